#pragma once
// Measures of a mesh's surface: whether it is closed, which way it faces, how much it holds. Generators use them
// to check what they build; a closed part that leaks shows seams and confuses the occlusion bake.

#include "art/kit/Types.h"

namespace Art {

struct EdgeReport {
    size_t Open = 0;        ///< edges with one triangle
    size_t Overshared = 0;  ///< edges with three or more
    size_t Misoriented = 0; ///< edges that two triangles run the same way, so one of them is flipped
    bool Watertight() const { return Open == 0 && Overshared == 0 && Misoriented == 0; }
};

/// Edges are matched by position, so split normals and UV seams do not count as openings.
EdgeReport CheckEdges(const MeshData& mesh, float tolerance = 1e-5f);
/// Cubic metres; positive when a closed mesh faces outwards.
float SignedVolume(const MeshData& mesh);
/// How many triangles have a stored normal at a corner that disagrees (by more than 90 degrees) with the face.
size_t NormalsAgainstWinding(const MeshData& mesh);

} // namespace Art
