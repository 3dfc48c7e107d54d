#pragma once
// A 64-bit hash of what a generated sound is made from, so that a baked file is remade exactly when its
// description or the synthesis code changes. Any thread.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Art {

/// Raise when the synthesis itself changes, so that every baked sound is made again.
inline constexpr uint32_t SynthesisVersion = 2;

class Hasher {
public:
    Hasher() { Add(SynthesisVersion); }
    Hasher& AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001B3ull;
        return *this;
    }
    Hasher& Add(std::string_view text) {
        AddBytes(text.data(), text.size());
        return Add(uint32_t(text.size()));
    }
    template <class T>
    requires std::is_arithmetic_v<T> Hasher& Add(T value) { return AddBytes(&value, sizeof value); }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

} // namespace Art
