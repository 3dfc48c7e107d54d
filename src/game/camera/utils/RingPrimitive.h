#pragma once
// A flat ring (or ellipse band) that the following cameras show around their target for developers: the size
// of the dead zone at a glance.

#include "engine/core/MeshData.h"
#include "engine/scene/SceneObject.h"

namespace Game::Character::Utils {

struct RingPrimitive {
    /// A new object "DebugRing" showing the ring in `color`, turned over so that it faces up.
    static Engine::SceneObject& Create(float radiusA, float radiusB, float thickness, int segments,
                                       Engine::Color color);
    /// Rebuilds the ring of an object made by Create.
    static void Generate(Engine::SceneObject& obj, float radiusA, float radiusB, float thickness, int segments);
    /// The band between the ellipse of radii (radiusA, radiusB) across x and z and the one `thickness` inside
    /// it: two vertices per segment, normals down. Radii and thickness are held to 0..100, segments to 3..100.
    static void GenerateGeometry(Engine::MeshData& mesh, float radiusA, float radiusB, float thickness, int segments);
};

} // namespace Game::Character::Utils
