#pragma once
// The basic solids, with low and controllable segment counts. Every one is centred on the origin unless it says
// otherwise, closed and facing outwards; sizes are metres.

#include "art/kit/Types.h"

namespace Art {

/// A box whose edges and corners are rounded by `bevelRadius` in `bevelSegments` steps; no bevel gives a sharp
/// box of 12 triangles, and each bevel step adds 24 edge and 8 corner triangles per step squared.
MeshData Box(Vec3 size, float bevelRadius = 0, int bevelSegments = 0);
/// Upright, base at y = 0, `segments` around; flat caps.
MeshData Cylinder(float radius, float height, int segments);
/// Upright frustum from `bottomRadius` at y = 0 to `topRadius` at `height`; a top radius of 0 is a cone.
MeshData Cone(float bottomRadius, float topRadius, float height, int segments);
/// `rings` bands from pole to pole.
MeshData Sphere(float radius, int segments, int rings);
/// Upright, base at y = 0, `height` overall (at least the diameter); `capRings` bands in each round end.
MeshData Capsule(float radius, float height, int segments, int capRings);
/// A ramp: full height at the back (+z), falling to nothing at the front (-z); base at y = 0.
MeshData Wedge(Vec3 size);
/// A flat plate in the xz plane, rounded in plan, `thickness` tall with its base at y = 0.
MeshData RoundedSlab(Vec2 size, float thickness, float cornerRadius, int cornerSegments);
/// A closed solid from its faces, each a convex loop of corners; faces are turned to face away from the centre.
MeshData Polyhedron(const std::vector<std::vector<Vec3>>& faces);

} // namespace Art
