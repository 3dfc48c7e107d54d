#pragma once
// Vertex colours: the city is coloured by its vertices, not by textures. Paint sets colours; Shade multiplies
// what is there, so a part can be painted first and darkened after.

#include "art/kit/Types.h"

#include <functional>

namespace Art {

void Paint(MeshData& mesh, Color color);
/// Paints only the triangles of one material's sub-meshes.
void PaintMaterial(MeshData& mesh, int material, Color color);
/// Paints whole triangles that `where` picks from their centre and face normal, with a crisp edge to their
/// neighbours (shared corners are split). For bands, stripes and trims that follow the mesh's own edges.
void PaintFacesWhere(MeshData& mesh, Color color, const std::function<bool(Vec3 centre, Vec3 normal)>& where);
/// From `bottom` at `fromHeight` to `top` at `toHeight` (metres); both zero means the mesh's own bounds.
void PaintHeightGradient(MeshData& mesh, Color bottom, Color top, float fromHeight = 0, float toHeight = 0);

/// Colours by which way a surface faces: blended from `down` through `side` to `up` by the normal's height.
struct FacingColors {
    Color Up, Side, Down;
};
void PaintByFacing(MeshData& mesh, const FacingColors& colors);

/// Multiplies every colour (alpha untouched).
void Shade(MeshData& mesh, float factor);
/// Darkens towards the bottom: `amount` (0..1) at `fromHeight`, none at `toHeight` and above.
void ShadeTowardsGround(MeshData& mesh, float amount, float fromHeight, float toHeight);

} // namespace Art
