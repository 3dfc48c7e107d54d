#pragma once
// The ground of the island and the sea bed round it: a height grid per sector, coloured by what lies there
// (grass, paving, sand, concrete), and the harbour's quay walls and slipways. The same surfaces are the
// walkable colliders, so what is seen is what is stood on.

#include "art/city/CityLayout.h"
#include "art/city/Sector.h"

namespace Art::City {

inline constexpr float GroundCell = 4;     ///< metres between grid points near the player
inline constexpr float FarGroundCell = 20; ///< metres between grid points in the far version

/// The height grid over one sector, heights from CityLayout::GroundHeight, `lift` metres higher.
MeshData GroundSurface(const CityLayout& layout, SectorId id, float cell, float lift = 0);
/// Leaves out of a collider's `surface`, cut to sector `id`, each triangle that lies on a level stretch of that
/// sector's height grid of `cell` metres: the ground's own triangles are that surface already, and a body on both
/// would be tested against each and held up twice. Keeps positions and triangles only, as a collider needs.
void LeaveOutWhatTheGroundCovers(MeshData& surface, const CityLayout& layout, SectorId id, float cell);
/// Quay walls with their coping and the slipways, over the whole island.
MeshData ShoreWorks(const CityLayout& layout);
/// The colour of the bare ground at a point.
Color GroundColour(const CityLayout& layout, Vec2 p, float height);

} // namespace Art::City
