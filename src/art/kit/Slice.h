#pragma once
// Cutting a mesh along horizontal planes. Vertex colours only change at vertices, so a tall wall needs a row of
// them near its foot before ground darkening or a plinth colour can stay near the ground.

#include "art/kit/Types.h"

#include <span>

namespace Art {

/// Splits every triangle that crosses one of the heights (metres, y); the surface and its attributes do not move.
/// Neighbours share the new vertices, so a closed mesh stays closed.
void SliceAtHeights(MeshData& mesh, std::span<const float> heights);

} // namespace Art
