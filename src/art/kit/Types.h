#pragma once
// The engine's types that the mesh kit speaks in, brought into the Art namespace so that generators read plainly.

#include "engine/core/MeshData.h"

#include <vector>

namespace Art {

using Engine::Color;
using Engine::Mat4;
using Engine::MeshData;
using Engine::Quat;
using Engine::Vec2;
using Engine::Vec3;
using Engine::Vec4;
namespace Math = Engine::Math;

/// A closed 2D polygon; the kit keeps outer outlines counter-clockwise (x right, y up) and holes clockwise.
using Outline = std::vector<Vec2>;
/// A closed ring of points in space, one cross-section of a loft or sweep; a single point is a pole.
using Ring = std::vector<Vec3>;

} // namespace Art
