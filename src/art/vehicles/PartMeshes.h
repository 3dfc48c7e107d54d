#pragma once
// Small pieces that every vehicle generator shares: a mesh of one material and colour, faces split off into
// another material, and wheels with their tyres.

#include "art/kit/Types.h"

#include <functional>

namespace Art::Vehicles {

/// The mesh coloured `color` and tagged as one sub-mesh of `material`.
MeshData Coloured(MeshData mesh, int material, Color color = Color(1, 1, 1));
/// Moves the triangles that `where` picks (by centre and face normal) out of `mesh` and returns them.
MeshData TakeFaces(MeshData& mesh, const std::function<bool(Vec3 centre, Vec3 normal)>& where);
/// Each mesh kept whole as one sub-mesh of its material, grouped so that each material is one draw.
struct Piece {
    MeshData Mesh;
    int Material;
};
MeshData Combine(const std::vector<Piece>& pieces, std::string name);

/// A wheel standing on its hub at the origin, axle along x: a rubber tyre of `radius` and `width` metres
/// around a trim hub. `segments` around the axle; the rim's radius is `rimShare` of the tyre's, and from
/// `SpokedRim` up the wheel is a thin rim on spokes.
inline constexpr float SpokedRim = 0.8f;
MeshData WheelMesh(float radius, float width, int segments = 8, float rimShare = 0.58f);

/// Tube of `radius` metres along straight pieces through `points`.
MeshData Tube(const std::vector<Vec3>& points, float radius, int sides = 5);

/// A sharp box from `min` to `max` corners.
MeshData BoxBetween(Vec3 min, Vec3 max, float bevel = 0);

} // namespace Art::Vehicles
