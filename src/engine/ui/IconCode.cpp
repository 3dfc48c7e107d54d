/*
 * Converts icon codes between their number and upper-case hex text, for inline tags and for JSON.
 */
#include "engine/ui/IconCode.h"

#include "engine/core/JsonFull.h"

#include <charconv>
#include <fmt/format.h>

namespace Engine {

std::string IconTag(IconCode icon) { return fmt::format("<icon={:X}>", icon.Value); }

namespace Codec {

// A JSON number is taken by value, so 62670 and "F4CE" mean the same icon. On an error `value`
// keeps what it held.
void LoadIcon(const Json& json, IconCode& value, LoadContext& context) {
    if (json.is_number_unsigned()) {
        value.Value = json.get<uint32_t>();
        return;
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        std::string_view digits = text;
        if (digits.starts_with("U+") || digits.starts_with("0x")) digits.remove_prefix(2);
        uint32_t code = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
        // The parse must use up the whole text: "F4CEZ" stops at the Z and is refused, as is a
        // bare "U+". The upper bound is the last Unicode code point.
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && code <= 0x10FFFF) {
            value.Value = code;
            return;
        }
    }
    context.Error("an icon is the icon font's hex code, such as \"F4CE\"");
}

void SaveIcon(const IconCode& value, Json& out) { out = fmt::format("{:X}", value.Value); }

} // namespace Codec
} // namespace Engine
