#pragma once
// Normals that follow the look: smooth across gentle bends, hard where a surface folds by more than a crease angle.

#include "art/kit/Types.h"

namespace Art {

/// Replaces the normals. Faces meeting at a corner share a normal when they differ by less than `creaseDegrees`;
/// otherwise the corner is split. Corner angles weight the faces, so a quad's diagonal does not skew the result.
void SetCreaseNormals(MeshData& mesh, float creaseDegrees);
/// Every triangle its own face normal: the faceted look.
inline void SetFlatNormals(MeshData& mesh) { SetCreaseNormals(mesh, 0); }
/// Turns every triangle over, normals too.
void FlipFaces(MeshData& mesh);

} // namespace Art
