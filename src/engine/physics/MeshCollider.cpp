/*
 * Passes a shared triangle mesh to physics as a collider's shape.
 */
#include "engine/physics/MeshCollider.h"

namespace Engine {

static const bool meshColliderRegistered = Engine::Register<MeshCollider>({.PlacedBy = Engine::Placement::Code});

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    // No equality test here: setting the same mesh again still calls ShapeChanged.
    mesh_ = std::move(mesh);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.Type = ColliderShape::Kind::Mesh;
    shape.Mesh = mesh_;
    return shape;
}

} // namespace Engine
