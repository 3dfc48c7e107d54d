#pragma once
// The body as the game dresses it: twelve slots, each a skinned mesh of its own on the shared skeleton, so
// that the wardrobe can put another garment's mesh on one renderer. They are cut from the builder's slots,
// arms and legs at the elbow and knee by the bone each triangle follows most.

#include "art/characters/Body.h"

#include <optional>

namespace Art::Characters {

enum class WearSlot : uint8_t {
    Head,     ///< skull, face, hair and what the body wears on its head
    Face,     ///< glasses
    Body,     ///< the top garment and the bottom garment's waist
    Arms,     ///< upper arms and their sleeves
    Forearms, ///< forearms and their sleeves
    Hands,
    Thighs,
    Shins,
    Foots,
    ExternalBody,     ///< what hangs over the body: scarf, backpack, cape
    ExternalFoots,    ///< nothing worn over the shoes yet
    ExternalForearms, ///< nothing worn over the forearms yet
    Count
};
inline constexpr int WearSlotCount = int(WearSlot::Count);
std::string_view WearSlotName(WearSlot slot);
std::optional<WearSlot> WearSlotNamed(std::string_view name);

/// The slot's mesh, skinned to `skeleton` (SkeletonFor(look)); empty when the look wears nothing there.
MeshData BuildWearSlot(WearSlot slot, const Look& look, const Skeleton& skeleton);

} // namespace Art::Characters
