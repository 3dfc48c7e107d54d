#pragma once
// Compile-time names of types and enumeration members, so that assets, saved keys and logs
// can use the names written in the code without a hand-kept table.

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {
template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}
constexpr std::string_view StripQualifiers(std::string_view name) {
    // Keep the last component of a qualified name, ignoring template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}
} // namespace Detail

/// The class name without namespaces: TypeName<Game::Traffic::TrafficDriver>() == "TrafficDriver".
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view raw = Detail::RawTypeName<T>();
    constexpr std::string_view key = "T = ";
    constexpr size_t begin = raw.find(key) + key.size();
    constexpr size_t end = raw.find_first_of(";]", begin);
    return Detail::StripQualifiers(raw.substr(begin, end - begin));
}

namespace Detail {
template <auto V>
constexpr std::string_view RawValueName() {
    return __PRETTY_FUNCTION__;
}
template <auto V>
constexpr std::string_view ValueName() {
    constexpr std::string_view raw = RawValueName<V>();
    constexpr std::string_view key = "V = ";
    constexpr size_t begin = raw.find(key) + key.size();
    constexpr size_t end = raw.find_first_of(";]", begin);
    constexpr std::string_view value = raw.substr(begin, end - begin);
    // An unnamed value prints as a cast, "(E)5"; a member prints as a qualified name.
    if constexpr (value.empty() || value[0] == '(' || (value[0] >= '0' && value[0] <= '9') || value[0] == '-')
        return {};
    else
        return StripQualifiers(value);
}
template <class E, int First, size_t... I>
constexpr auto EnumNameTable(std::index_sequence<I...>) {
    return std::array<std::string_view, sizeof...(I)>{ValueName<static_cast<E>(First + int(I))>()...};
}
} // namespace Detail

/// Range of values whose names are found; an enumeration with members outside it can widen it.
template <class E>
struct EnumRange {
    static constexpr int First = -2;
    static constexpr int Last = 64;
};

template <class E>
struct EnumInfo {
    static constexpr int First = EnumRange<E>::First;
    static constexpr auto Names =
        Detail::EnumNameTable<E, First>(std::make_index_sequence<EnumRange<E>::Last - EnumRange<E>::First + 1>());
};

/// The member name of an enumeration value, or "" for a value without one.
template <class E>
requires std::is_enum_v<E>
constexpr std::string_view EnumName(E value) {
    int index = static_cast<int>(value) - EnumInfo<E>::First;
    if (index < 0 || index >= int(EnumInfo<E>::Names.size())) return {};
    return EnumInfo<E>::Names[size_t(index)];
}

/// The value whose member name is `name`.
template <class E>
requires std::is_enum_v<E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (size_t i = 0; i < EnumInfo<E>::Names.size(); ++i)
        if (!EnumInfo<E>::Names[i].empty() && EnumInfo<E>::Names[i] == name)
            return static_cast<E>(int(i) + EnumInfo<E>::First);
    return std::nullopt;
}

/// Every named value in ascending order.
template <class E>
requires std::is_enum_v<E>
auto EnumValues() {
    std::vector<E> values;
    for (size_t i = 0; i < EnumInfo<E>::Names.size(); ++i)
        if (!EnumInfo<E>::Names[i].empty()) values.push_back(static_cast<E>(int(i) + EnumInfo<E>::First));
    return values;
}

} // namespace Engine
