#pragma once
// The volumes that swimmers, drowning bodies, sinking cars and the camera feel water in: boxes whose top lies on
// a body of water's surface, over the ground the water covers and no more, so that a dry hole dug below sea
// level inside the island (a metro station's stairwell) stays dry.

#include "art/city/SectorArt.h"
#include "engine/core/Bounds.h"

#include <vector>

namespace Art::City {

inline constexpr float WaterVolumeDepth = 60; ///< metres below the surface, past the deepest bed
inline constexpr float SeaVolumeReach = 800;  ///< metres from the island's centre that the sea's volume covers

/// Boxes that together hold every point of the body's water, from its surface down WaterVolumeDepth. They may
/// reach a little over its dry banks, which lie above the surface and so are never inside them.
std::vector<Engine::Bounds> WaterVolumes(const WaterBody& body);

} // namespace Art::City
