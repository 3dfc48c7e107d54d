#pragma once
// Surfaces laid out on the level island (streets, pavements, markings, quays) laid over the hills: triangles on
// a hill are cut small enough to follow its curve and raised by its height, so that a street climbs with the
// ground beneath it instead of cutting into it.

#include "art/city/CityLayout.h"
#include "art/kit/Types.h"

namespace Art::City {

/// Metres that a straight edge on a hill may stray from the hill's curve: well inside the lift between a
/// drawn street and the ground it covers, so the ground never shows through.
inline constexpr float DrapeAllowance = 0.02f;

/// Raises every vertex by the hill height under it, first cutting triangles on the hills until no edge strays
/// from the hill by more than `allowance`. Triangles off every hill are kept as they are, and so are sub-meshes.
void DrapeOverHills(MeshData& mesh, const CityLayout& layout, float allowance = DrapeAllowance);

} // namespace Art::City
