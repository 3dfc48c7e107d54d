#pragma once
// Static triangles for level geometry: roads, buildings, terrain. Both faces stop bodies; rays and casts see
// only front faces (clockwise seen from the front). A mesh never joins a body's compound: under a body it
// follows the object's transform but does not collide with that body.

#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider final : public Collider {
public:
    /// Meshes are shared: colliders with the same mesh share its search tree.
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    const std::shared_ptr<const MeshData>& Mesh() const { return mesh_; }

    ColliderShape Shape() const override;

private:
    std::shared_ptr<const MeshData> mesh_;
};

} // namespace Engine
