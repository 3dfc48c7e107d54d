#pragma once
// Fields that a screen may leave out to take the theme's value: null or absent means "from the style".

#include "engine/scene/Fields.h"

#include <optional>

namespace Engine {

namespace Codec {
bool IsNull(const Json& json);
} // namespace Codec

template <class V>
struct FieldCodec<std::optional<V>> {
    static void Load(const Json& j, std::optional<V>& v, LoadContext& c) {
        if (Codec::IsNull(j)) {
            v.reset();
            return;
        }
        V value{};
        FieldCodec<V>::Load(j, value, c);
        v = value;
    }
    static void Copy(const std::optional<V>& from, std::optional<V>& to, const CopyContext&) { to = from; }
    static void Save(const std::optional<V>& v, Json& out) {
        if (v)
            FieldCodec<V>::Save(*v, out);
        else
            Codec::SaveNull(out);
    }
};

} // namespace Engine
