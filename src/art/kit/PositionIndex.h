#pragma once
// Numbers the distinct positions of a mesh, treating points closer than a tolerance as one. Welding, crease
// normals and the closed-surface checks all need to know which corners touch.

#include "art/kit/Types.h"

#include <cstdint>

namespace Art {

/// For each vertex, the number of its position group; groups are numbered in order of first appearance.
std::vector<uint32_t> GroupPositions(const std::vector<Vec3>& positions, float tolerance = 1e-5f);

} // namespace Art
