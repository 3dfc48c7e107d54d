/*
 * Builds a flat band as a mesh and puts it on a scene object. Create makes the object and its
 * renderer, then calls Generate, which has GenerateGeometry compute the vertices and hands them to
 * the renderer's mesh. Calling Generate again reshapes the same object.
 */
#include "game/camera/utils/RingPrimitive.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::Utils {

namespace EM = Engine::Math;

namespace {
constexpr size_t MaxVertices = 60000;
}

void RingPrimitive::GenerateGeometry(Engine::MeshData& mesh, float radiusA, float radiusB, float thickness,
                                     int segments) {
    radiusA = std::clamp(radiusA, 0.0f, 100.0f);
    radiusB = std::clamp(radiusB, 0.0f, 100.0f);
    thickness = std::clamp(thickness, 0.0f, 100.0f);
    // At least three segments keep the band a closed shape and the division by n valid.
    segments = std::clamp(segments, 3, 100);
    // Starting from fresh data drops whatever the caller passed in, so the indices below can count
    // from vertex 0.
    mesh = Engine::MeshData{.Name = "DebugRing"};
    size_t n = size_t(segments);
    if (2 * n > MaxVertices) {
        Engine::Log::Error("Too much vertices!");
        return;
    }
    // The outer texture ring is squeezed by the ratio of the radii; a flat ring (radiusB 0) keeps it round.
    float k = radiusB > 0 ? 0.5f * radiusA / radiusB : 0.5f;
    // Each step appends an outer vertex and then an inner one, so segment i owns vertices 2i and
    // 2i + 1; the index loop relies on this order.
    for (size_t i = 0; i < n; ++i) {
        float a = 2 * EM::Pi * float(i) / float(n);
        float s = std::sin(a), c = std::cos(a);
        mesh.Positions.push_back({radiusA * s, 0, radiusB * c});
        mesh.UVs.push_back({0.5f + k * s, 0.5f + k * c});
        mesh.Positions.push_back({(radiusA - thickness) * s, 0, (radiusB - thickness) * c});
        mesh.UVs.push_back({0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    mesh.Normals.assign(2 * n, EM::Down);
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
        bool last = i + 1 == uint32_t(n);
        uint32_t outer = 2 * i, inner = 2 * i + 1;
        // The last segment joins back to vertices 0 and 1 to close the band: with 3 segments,
        // vertices 4 and 5 connect to 0 and 1.
        uint32_t nextOuter = last ? 0 : 2 * i + 2, nextInner = last ? 1 : 2 * i + 3;
        mesh.Indices.insert(mesh.Indices.end(), {inner, outer, nextInner, nextOuter, outer, nextInner});
    }
}

Engine::SceneObject& RingPrimitive::Create(float radiusA, float radiusB, float thickness, int segments,
                                           Engine::Color color) {
    Engine::SceneObject& ring = Engine::SceneObject::Create("DebugRing");
    auto& renderer = ring.Add<Engine::MeshRenderer>();
    renderer.SetMaterial(Engine::Material::Make(color));
    Generate(ring, radiusA, radiusB, thickness, segments);
    Engine::Transform& transform = ring.GetTransform();
    // Right() is read before the rotation changes, and the half turn is applied on the left, in
    // world space. It keeps x and mirrors z, so radiusA still lies across x.
    transform.SetRotation(EM::AngleAxis(180, transform.Right()) * transform.Rotation());
    return ring;
}

void RingPrimitive::Generate(Engine::SceneObject& obj, float radiusA, float radiusB, float thickness, int segments) {
    auto* renderer = obj.Get<Engine::MeshRenderer>();
    // An object without a mesh renderer is left untouched.
    if (!renderer) return;
    Engine::MeshData data;
    GenerateGeometry(data, radiusA, radiusB, thickness, segments);
    // An existing mesh is refilled in place, so other holders of it see the new shape too; the
    // first call from Create finds none and makes one.
    if (renderer->SharedMesh)
        renderer->SharedMesh->SetData(std::move(data));
    else
        renderer->SharedMesh = Engine::Mesh::Make(std::move(data));
}

} // namespace Game::Character::Utils
