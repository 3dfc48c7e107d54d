#pragma once
// Moving, mirroring and welding whole meshes. Left/right symmetry of vehicles and people is built as one half
// and mirrored.

#include "art/kit/Types.h"

namespace Art {

enum class Axis { X, Y, Z };

/// The mesh moved by `transform`; a transform that mirrors (negative determinant) also turns the triangles
/// over, so that the result still faces outwards.
MeshData Transformed(MeshData mesh, const Mat4& transform);
MeshData Translated(MeshData mesh, Vec3 offset);
/// Mirror image across the plane through the origin perpendicular to `axis`.
MeshData Mirrored(MeshData mesh, Axis axis = Axis::X);
/// The mesh and its mirror image as one, welded where they meet on the mirror plane; the join is smooth unless
/// the two halves meet there at more than `creaseDegrees`. A half of several materials comes back with each range
/// twice; mirror parts before putting them in an Assembly to keep one range per material.
MeshData WithMirror(const MeshData& half, Axis axis = Axis::X, float creaseDegrees = 40);
/// Merges vertices that agree in every attribute exactly; changes nothing that can be seen.
void WeldIdentical(MeshData& mesh);
/// Merges vertices whose positions lie within `tolerance` metres and whose other attributes agree closely,
/// then drops triangles that have collapsed.
void Weld(MeshData& mesh, float tolerance = 1e-4f);
/// Drops triangles with two corners on the same vertex or position, and vertices that no triangle uses.
void RemoveDegenerate(MeshData& mesh);
void RemoveUnusedVertices(MeshData& mesh);

} // namespace Art
