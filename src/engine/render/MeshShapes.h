#pragma once
// Small meshes that drawing itself needs: quads for sprites and blob shadows, grids for water, boxes for
// props and tests. Generators of the city's meshes live with the art, not here.

#include "engine/core/MeshData.h"

namespace Engine::MeshShapes {

/// A flat grid on the xz plane, centred on the origin, facing up; `cells` squares along each side.
MeshData Grid(Vec2 size, int cells);
/// A quad on the xy plane facing -z (towards a camera that looks along +z), centred on the origin.
MeshData Quad(Vec2 size);
/// A box centred on the origin with flat faces and a colour.
MeshData Box(Vec3 size, Color color = {});

} // namespace Engine::MeshShapes
