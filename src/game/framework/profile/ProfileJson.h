#pragma once
// The text form of values kept in the profile: compact JSON in which every plain value and array is wrapped
// with its type, as {"$content":5,"$type":"System.Int32"}, and a record carries "$type" as its last member.
// Floats are written as the short decimal a player typed, doubles with up to 15 significant digits.

#include "engine/core/Json.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Fields.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Game {

/// A stored text that cannot be read as the value asked for.
class ProfileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ProfileJson {

/// Writers of the unwrapped JSON form of plain values.
std::string Number(int64_t value);
std::string Number(float value);
std::string Number(double value);
std::string Text(std::string_view value);
inline std::string Boolean(bool value) { return value ? "true" : "false"; }

/// Parses stored text (accepting the \0 and \a escapes that older profiles may hold), checks its type and
/// gives the part to read: "$content" for plain values and arrays, the object for records.
/// Throws ProfileReadError when it is malformed, unwrapped, null or of another kind.
std::shared_ptr<const Engine::Json> Unwrap(std::string_view text, std::string_view type, bool record, bool array);
bool HoldsNull(std::string_view text);
size_t Size(const Engine::Json& array);
const Engine::Json& At(const Engine::Json& array, size_t index);

/// Reading plain values: converts numbers, booleans and texts the way the profile always has.
int64_t ToInteger(const Engine::Json& value);
double ToDouble(const Engine::Json& value);
bool ToBoolean(const Engine::Json& value);
std::string ToText(const Engine::Json& value);

/// Writes a record's fields (through its field list) as JSON members, without braces.
std::string RecordMembers(const Engine::Fields& fields, const void* record);
void ReadRecord(const Engine::Fields& fields, const Engine::Json& object, void* record);

} // namespace ProfileJson

/// How one C++ type is named and written in the profile.
template <class T, class Enable = void>
struct ProfileType;

template <>
struct ProfileType<int> {
    static constexpr const char* Name = "System.Int32";
    static std::string Write(int v) { return ProfileJson::Number(int64_t(v)); }
    static int Read(const Engine::Json& j) {
        int64_t wide = ProfileJson::ToInteger(j);
        if (wide < INT32_MIN || wide > INT32_MAX) throw ProfileReadError("does not fit an Int32");
        return int(wide);
    }
};
template <>
struct ProfileType<int64_t> {
    static constexpr const char* Name = "System.Int64";
    static std::string Write(int64_t v) { return ProfileJson::Number(v); }
    static int64_t Read(const Engine::Json& j) { return ProfileJson::ToInteger(j); }
};
template <>
struct ProfileType<bool> {
    static constexpr const char* Name = "System.Boolean";
    static std::string Write(bool v) { return ProfileJson::Boolean(v); }
    static bool Read(const Engine::Json& j) { return ProfileJson::ToBoolean(j); }
};
template <>
struct ProfileType<float> {
    static constexpr const char* Name = "System.Single";
    static std::string Write(float v) { return ProfileJson::Number(v); }
    static float Read(const Engine::Json& j) {
        double wide = ProfileJson::ToDouble(j);
        if (std::isfinite(wide) && std::fabs(wide) > double(std::numeric_limits<float>::max()))
            throw ProfileReadError("does not fit a Single");
        return float(wide);
    }
};
template <>
struct ProfileType<double> {
    static constexpr const char* Name = "System.Double";
    static std::string Write(double v) { return ProfileJson::Number(v); }
    static double Read(const Engine::Json& j) { return ProfileJson::ToDouble(j); }
};
template <>
struct ProfileType<std::string> {
    static constexpr const char* Name = "System.String";
    static std::string Write(const std::string& v) { return ProfileJson::Text(v); }
    static std::string Read(const Engine::Json& j) { return ProfileJson::ToText(j); }
};
template <class E>
struct ProfileType<E, std::enable_if_t<std::is_enum_v<E>>> {
    static inline const std::string Name = "Game." + std::string(Engine::TypeName<E>());
    static std::string Write(E v) { return ProfileJson::Number(int64_t(v)); }
    static E Read(const Engine::Json& j) { return static_cast<E>(ProfileJson::ToInteger(j)); }
};
template <class V>
struct ProfileType<std::vector<V>> {
    static inline const std::string Name = std::string(ProfileType<V>::Name) + "[]";
    static std::string Write(const std::vector<V>& values) {
        std::string out = "[";
        for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + ProfileType<V>::Write(values[i]);
        return out + "]";
    }
    static std::vector<V> Read(const Engine::Json& j);
};
/// Records describe their fields; they are written as objects with "$type" last.
template <class R>
struct ProfileType<R, std::enable_if_t<Engine::Described<R> && std::is_class_v<R>>> {
    static inline const std::string Name = "Game." + std::string(Engine::TypeName<R>());
    static constexpr bool IsRecord = true;
    static std::string Write(const R& v) { return "{" + ProfileJson::RecordMembers(Engine::FieldsOf<R>(), &v) + "}"; }
    static R Read(const Engine::Json& j) {
        R record{};
        ProfileJson::ReadRecord(Engine::FieldsOf<R>(), j, &record);
        return record;
    }
};

template <class T>
concept ProfileRecord = requires {
    ProfileType<T>::IsRecord;
};

class KorlaSerializier {
public:
    /// The stored text of a value: wrapped with "$content" and "$type", or a record with "$type" last.
    template <class T>
    static std::string JSONSerialize(const T& value) {
        using Type = ProfileType<T>;
        if constexpr (ProfileRecord<T>) {
            std::string members = ProfileJson::RecordMembers(Engine::FieldsOf<T>(), &value);
            return "{" + members + (members.empty() ? "" : ",") + "\"$type\":" + ProfileJson::Text(Type::Name) + "}";
        } else {
            return "{\"$content\":" + Type::Write(value) + ",\"$type\":" + ProfileJson::Text(std::string(Type::Name)) +
                   "}";
        }
    }

    /// Reads stored text as T. Throws ProfileReadError when it is malformed, unwrapped, null or of another type.
    template <class T>
    static T JSONDeserialize(std::string_view text) {
        auto part = ProfileJson::Unwrap(text, std::string(ProfileType<T>::Name), ProfileRecord<T>, IsArray<T>());
        return ProfileType<T>::Read(*part);
    }

    /// True when the stored text holds null (read as "no record").
    static bool HoldsNull(std::string_view text) { return ProfileJson::HoldsNull(text); }

private:
    template <class T>
    static constexpr bool IsArray() {
        return requires { typename T::value_type; }
        &&!std::is_same_v<T, std::string>;
    }
};

template <class V>
std::vector<V> ProfileType<std::vector<V>>::Read(const Engine::Json& j) {
    std::vector<V> values;
    for (size_t i = 0, n = ProfileJson::Size(j); i < n; ++i)
        values.push_back(ProfileType<V>::Read(ProfileJson::At(j, i)));
    return values;
}

} // namespace Game
