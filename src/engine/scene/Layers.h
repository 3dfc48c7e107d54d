#pragma once
// The 32 named layers that filter physics, cameras and queries. Names come from Config/Layers.json.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A set of layers, one bit each.
struct LayerMask {
    uint32_t Bits = 0;
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (Bits >> layer) & 1u; }
    LayerMask With(int layer) const { return {Bits | (1u << layer)}; }
    LayerMask Without(int layer) const { return {Bits & ~(1u << layer)}; }
    bool operator==(const LayerMask&) const = default;
};

namespace Layers {
inline constexpr int Count = 32;
/// The layer with this name, or -1.
int FromName(std::string_view name);
/// The name of a layer, "" when it has none.
const std::string& Name(int layer);
void SetName(int layer, std::string_view name);
/// A mask of the named layers; unknown names are left out (and logged).
LayerMask Mask(std::initializer_list<std::string_view> names);

/// A layer's number, looked up by name when first asked for and kept from then on. A lookup that finds no
/// such layer (the names are not loaded yet) is not kept: it is asked again the next time.
class Named {
public:
    explicit constexpr Named(std::string_view name) : name_(name) {}
    int Number() const;

private:
    std::string_view name_;
    mutable int number_ = -1;
};
} // namespace Layers

} // namespace Engine
