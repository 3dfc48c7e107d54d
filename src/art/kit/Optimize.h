#pragma once
// Getting meshes ready for a phone's GPU: vertex order for the post-transform cache, less overdraw, fewer
// triangles for distant versions.

#include "art/kit/Types.h"

namespace Art {

/// Welds identical vertices, then orders each sub-mesh's triangles for the vertex cache and for overdraw, and the
/// vertices for fetching. What is drawn does not change.
void Optimize(MeshData& mesh);
/// A lighter version with about `ratio` of the triangles, moving the surface by at most `maxError` as a fraction
/// of the mesh's size; borders between sub-meshes and open edges stay where they are.
MeshData Simplified(const MeshData& mesh, float ratio, float maxError = 0.02f);

} // namespace Art
