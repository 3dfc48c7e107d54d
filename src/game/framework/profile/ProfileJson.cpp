/*
 * Turns plain values and records into profile JSON text and reads them back. On the way out,
 * Number, Text and RecordMembers produce fragments that the serializer in the header wraps with a
 * type. On the way in, Unwrap repairs and parses the text through ParseText, checks the type and
 * hands out the part to read, which the To... converters, Size and At, or ReadRecord then take
 * apart. Stored text that fails to parse or convert is reported as ProfileReadError.
 */
#include "game/framework/profile/ProfileJson.h"

#include "engine/core/JsonFull.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Game::ProfileJson {

namespace {

// Writes a double in the general form with at most 15 significant digits, "." and "E" for exponents, and
// ".0" when the text would otherwise read back as a whole number.
std::string General(double value) {
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    // C-style exponents carry a sign and at least two digits already ("1E+20", "1E-05").
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

void AppendUtf16Escape(std::string& out, uint32_t unit) { out += fmt::format("\\u{:04x}", unit); }

// Decodes one UTF-8 sequence; a malformed byte is taken as Latin-1 so that nothing is lost.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A plain ASCII byte, a stray continuation byte or a sequence cut off by the end of the text
    // is returned as it is. A final 0xC3, for example, expects one more byte and gives 0xC3.
    if (extra == 0 || i + size_t(extra) >= text.size()) {
        ++i;
        return c;
    }
    // The mask keeps the payload bits of the lead byte: five, four or three for one, two or three
    // continuation bytes. For 0xC3 0xA9 that leaves 3, and the loop makes it (3 << 6) | 0x29 =
    // 0xE9.
    uint32_t code = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the bytes after it are decoded afresh by the next
            // calls.
            ++i;
            return c;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    i += size_t(extra) + 1;
    return code;
}

} // namespace

std::string Number(int64_t value) { return std::to_string(value); }

std::string Number(float value) {
    if (!std::isfinite(value) || value == std::numeric_limits<float>::max() ||
        value == std::numeric_limits<float>::lowest())
        return General(double(value));
    // Through a short decimal first, so that 0.7f is written 0.7 and not 0.699999988.
    char buffer[32];
    // Seven significant digits are kept, so longer values are rounded: 16777216 is written as
    // 16777220.0.
    std::snprintf(buffer, sizeof buffer, "%.7G", double(value));
    return General(std::strtod(buffer, nullptr));
}

std::string Number(double value) { return General(value); }

std::string Text(std::string_view value) {
    std::string out = "\"";
    for (size_t i = 0; i < value.size();) {
        uint32_t code = NextCodePoint(value, i);
        switch (code) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        // NUL and BEL keep the short escapes that profiles have always carried; the reader below accepts them.
        case 0x00:
            out += "\\0";
            break;
        case 0x07:
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (code > 0x7F) {
                if (code > 0xFFFF) {
                    code -= 0x10000;
                    AppendUtf16Escape(out, 0xD800 + (code >> 10));
                    AppendUtf16Escape(out, 0xDC00 + (code & 0x3FF));
                } else {
                    AppendUtf16Escape(out, code);
                }
            } else {
                // The remaining control characters go out raw here, and ParseText has to escape
                // them before the strict parser sees them.
                out += char(code);
            }
        }
    }
    return out + "\"";
}

namespace {
Engine::Json ParseText(std::string_view text) {
    // Profiles write NUL and BEL as \0 and \a, and other control characters raw: make them standard JSON first.
    std::string fixed;
    fixed.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash and the character after it are consumed together. An escaped quote therefore
        // does not end the string, and an escaped backslash followed by 0 is not mistaken for the
        // NUL escape.
        if (inString && c == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == '0')
                fixed += "\\u0000";
            else if (next == 'a')
                fixed += "\\u0007";
            else {
                fixed += c;
                fixed += next;
            }
            ++i;
            continue;
        }
        if (c == '"') inString = !inString;
        // Outside strings, line breaks and tabs are legal whitespace and stay as they are.
        if (inString && static_cast<unsigned char>(c) < 0x20) {
            fixed += fmt::format("\\u{:04x}", unsigned(static_cast<unsigned char>(c)));
            continue;
        }
        fixed += c;
    }
    try {
        // Library exceptions are translated here so that callers have one type to catch; HoldsNull
        // depends on it.
        return Engine::Json::parse(fixed);
    } catch (const nlohmann::json::exception& error) {
        throw ProfileReadError(std::string("not readable: ") + error.what());
    }
}
} // namespace

std::shared_ptr<const Engine::Json> Unwrap(std::string_view text, std::string_view type, bool record, bool array) {
    if (text.empty()) throw ProfileReadError("nothing is stored");
    auto json = std::make_shared<Engine::Json>(ParseText(text));
    if (!json->is_object() || !json->contains("$type") || !(*json)["$type"].is_string())
        throw ProfileReadError(json->is_null() ? "a null is stored" : "the stored value carries no type");
    std::string stored = (*json)["$type"].get<std::string>();
    if (record) {
        if (stored != type) throw ProfileReadError("stored as " + stored);
        return json;
    }
    // Plain values and arrays need the wrapper, so an object without "$content" can only be read
    // as a record.
    if (!json->contains("$content")) throw ProfileReadError("stored as a record of " + stored);
    const Engine::Json& content = (*json)["$content"];
    // Tested before the array check, because a null asked for as a plain value would pass that
    // check and reach the converters.
    if (content.is_null()) throw ProfileReadError("a null is stored");
    if (content.is_array() != array) throw ProfileReadError("stored as " + stored);
    // Arrays must match their type name exactly, but a plain value may be read as another plain
    // type: 5 stored as System.Int32 gives "5" when asked for as a string.
    if (array && stored != type) throw ProfileReadError("stored as " + stored);
    // The returned pointer addresses the content but shares ownership of the whole document, which
    // keeps the content alive without a copy.
    return std::shared_ptr<const Engine::Json>(json, &content);
}

// True for a bare null as well as a wrapped one. Empty or malformed text gives false, not an
// exception.
bool HoldsNull(std::string_view text) {
    try {
        Engine::Json json = ParseText(text);
        return json.is_null() || (json.is_object() && json.contains("$content") && json["$content"].is_null());
    } catch (const ProfileReadError&) {
        return false;
    }
}

size_t Size(const Engine::Json& array) {
    if (!array.is_array()) throw ProfileReadError("not an array");
    return array.size();
}
// An index past the end throws the JSON library's own exception, not ProfileReadError, so callers
// keep below Size.
const Engine::Json& At(const Engine::Json& array, size_t index) { return array.at(index); }

int64_t ToInteger(const Engine::Json& value) {
    // Must come before the integer test, which also accepts unsigned values: one above INT64_MAX
    // would turn negative in the conversion.
    if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX))
        throw ProfileReadError("does not fit a whole number: " + value.dump());
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        // A stored fraction reads as the nearest whole number, a half as the even one.
        double d = std::nearbyint(value.get<double>());
        // The limit lies just under 2^63, about 9.223e18, so the cast below cannot overflow. The
        // negated form rejects NaN too.
        if (!(d >= -9.2e18 && d <= 9.2e18)) throw ProfileReadError("does not fit a whole number: " + value.dump());
        return int64_t(d);
    }
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE
        // would be taken for this call's.
        errno = 0;
        long long parsed = std::strtoll(text.c_str(), &end, 10);
        if (errno == ERANGE) throw ProfileReadError("does not fit a whole number: " + text);
        // The whole text must be a number: "12" is accepted, "12a" and "1.5" are not. An empty
        // text also ends at its terminator, hence the separate test.
        if (!text.empty() && end && *end == '\0') return parsed;
    }
    throw ProfileReadError("not a whole number: " + value.dump());
}

double ToDouble(const Engine::Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
        char* end = nullptr;
        double parsed = std::strtod(text.c_str(), &end);
        if (!text.empty() && end && *end == '\0') return parsed;
    }
    throw ProfileReadError("not a number: " + value.dump());
}

bool ToBoolean(const Engine::Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Any number other than zero counts as true, fractions included.
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "true" || text == "True") return true;
        if (text == "false" || text == "False") return false;
    }
    throw ProfileReadError("not a boolean: " + value.dump());
}

std::string ToText(const Engine::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Capitalised, unlike the JSON literals; ToBoolean accepts both spellings.
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number()) return value.dump();
    throw ProfileReadError("not a text: " + value.dump());
}

std::string RecordMembers(const Engine::Fields& fields, const void* record) {
    Engine::Json object;
    fields.Save(record, object);
    std::string out;
    for (auto& [key, value] : object.items()) {
        if (!out.empty()) out += ",";
        // Invalid UTF-8 inside a value is replaced during the dump instead of raising an
        // exception. Keys go through Text and so come out in ASCII.
        out += Text(key) + ":" + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return out;
}

void ReadRecord(const Engine::Fields& fields, const Engine::Json& object, void* record) {
    // Loading a field requires a context; this one drops errors and deferred paths and answers
    // null to template and asset lookups.
    struct Quiet final : Engine::LoadContext {
        void Error(std::string_view) override {}
        void DeferPath(Engine::Handle*, std::string, Engine::RefPicker, std::string_view) override {}
        Engine::SceneObject* Template(std::string_view) override { return nullptr; }
        Engine::Object* Asset(std::string_view, Engine::RefTypeCheck, std::string_view) override { return nullptr; }
    } context;
    // Problems found while building a record are not raised: the result is whatever could be read.
    for (auto& [key, value] : object.items()) {
        if (key == "$type") continue;
        // Unknown keys are skipped, and a field with no member in the object keeps the value the
        // caller gave the record.
        if (const Engine::FieldInfo* field = fields.Find(key)) field->Ops->Load(value, field->Address(record), context);
    }
}

} // namespace Game::ProfileJson
