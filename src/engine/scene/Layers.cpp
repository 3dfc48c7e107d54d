/*
 * Keeps a table of layer names, built on first use with only layer 0 named, and translates between
 * names, numbers and bit masks. Lookups by name go through FromName, whose -1 makes the mask
 * builders report that entry and carry on with the rest.
 */
#include "engine/scene/Layers.h"

#include "engine/core/JsonFull.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"

#include <array>

namespace Engine {

namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
} // namespace

namespace Layers {
int FromName(std::string_view name) {
    for (int i = 0; i < Count; ++i)
        if (Names()[size_t(i)] == name) return i;
    return -1;
}
// The reference points into the table for a valid layer, so a later SetName changes the text seen
// through it.
const std::string& Name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[size_t(layer)] : none;
}
void SetName(int layer, std::string_view name) {
    if (layer >= 0 && layer < Count) Names()[size_t(layer)] = std::string(name);
}
LayerMask Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto name : names) {
        int layer = FromName(name);
        if (layer < 0)
            Log::Error("there is no layer named {}", name);
        else
            mask = mask.With(layer);
    }
    return mask;
}
// Once a number is kept, later renames no longer affect it.
int Named::Number() const {
    if (number_ < 0) number_ = FromName(name_);
    return number_;
}
} // namespace Layers

} // namespace Engine

namespace Engine::Codec {
void LoadLayerMask(const Json& json, LayerMask& value, LoadContext& context) {
    // A number is taken as raw bits: 5 selects layers 0 and 2.
    if (json.is_number_unsigned() || json.is_number_integer()) {
        value.Bits = json.get<uint32_t>();
        return;
    }
    if (!json.is_array()) {
        context.Error("a layer mask is a list of layer names");
        return;
    }
    // Cleared only now, so JSON of the wrong type leaves the old mask as it was.
    value = {};
    for (auto& name : json) {
        int layer = name.is_string() ? Layers::FromName(name.get<std::string>()) : -1;
        if (layer < 0)
            context.Error("there is no layer named " + name.dump());
        else
            value = value.With(layer);
    }
}
void SaveLayerMask(const LayerMask& value, Json& out) {
    out = Json::array();
    for (int i = 0; i < Layers::Count; ++i)
        if (value.Contains(i)) out.push_back(Layers::Name(i));
}
} // namespace Engine::Codec
