#pragma once
// A code point of the theme's icon font. Assets write it as the icon font's hex code ("F4CE"), as the
// font's own tables list it, or as a plain number.

#include "engine/scene/Fields.h"

#include <cstdint>
#include <string>

namespace Engine {

struct IconCode {
    uint32_t Value = 0;
    explicit operator bool() const { return Value != 0; }
    char32_t CodePoint() const { return char32_t(Value); }
    bool operator==(const IconCode&) const = default;
};

/// The tag that draws the icon inside a line of text ("<icon=F4CE>").
std::string IconTag(IconCode icon);

namespace Codec {
void LoadIcon(const Json& json, IconCode& value, LoadContext& context);
void SaveIcon(const IconCode& value, Json& out);
} // namespace Codec

template <>
struct FieldCodec<IconCode> {
    static void Load(const Json& j, IconCode& v, LoadContext& c) { Codec::LoadIcon(j, v, c); }
    static void Copy(const IconCode& from, IconCode& to, const CopyContext&) { to = from; }
    static void Save(const IconCode& v, Json& out) { Codec::SaveIcon(v, out); }
};

} // namespace Engine
