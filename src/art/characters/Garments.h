#pragma once
// The clothes and accessories the wardrobe can put on a body, by name ("DenimJacket", "RedCap"): each changes
// a look and is drawn in the wear slots it covers, fitted to whichever body wears it. A garment's mesh for
// one slot of one body is the named mesh "people/BODY/SLOT/GARMENT" ("people/Hero/Body/DenimJacket").

#include "art/characters/WearSlots.h"

#include <functional>
#include <optional>
#include <span>

namespace Art::Characters {

struct Garment {
    std::string_view Name;
    std::vector<WearSlot> Covers;    ///< the wear slots it is drawn in
    std::function<void(Look&)> Wear; ///< puts it on
};

std::span<const Garment> Garments();
const Garment* GarmentNamed(std::string_view name);
/// One wear slot of a body wearing the garment; nothing when the garment does not cover that slot.
std::optional<MeshData> BuildGarment(const Look& body, const Garment& garment, WearSlot slot);

} // namespace Art::Characters
