#pragma once
// A person's body, assembled from slots: each slot is one skinned mesh on the shared skeleton, so clothes and
// accessories swap by building another slot, and a whole figure is one mesh of one material, drawn in one call.

#include "art/characters/Look.h"
#include "art/characters/Skeleton.h"

#include <array>

namespace Art::Characters {

enum class Slot : uint8_t {
    Head, ///< skull and face
    Hair,
    Torso, ///< the top garment, and the bottom garment's waist
    Arms,  ///< with their sleeves
    Hands,
    Legs,     ///< with trouser legs or a skirt
    Feet,     ///< footwear
    Headwear, ///< cap or helmet
    Neckwear, ///< scarf
    Eyewear,
    Back, ///< backpack, cape or wings
    Count
};
inline constexpr int SlotCount = int(Slot::Count);
std::string_view SlotName(Slot slot);

/// The skeleton of a body of this look: its height, and its build's shoulder width.
Skeleton SkeletonFor(const Look& look);
/// One slot, skinned to `skeleton` (which must be SkeletonFor(look)); empty when the look wears nothing there.
MeshData BuildSlot(Slot slot, const Look& look, const Skeleton& skeleton);

struct Body {
    Characters::Skeleton Skeleton;
    MeshData Mesh; ///< every slot, one sub-mesh
    std::array<size_t, SlotCount> SlotTriangles{};
};
Body BuildBody(const Look& look, std::string name = "Person");

} // namespace Art::Characters
