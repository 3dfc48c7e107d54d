#pragma once
// The triangles of one mesh as Bullet searches them, shared by every collider that uses that mesh.

#include "engine/core/MeshData.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <memory>

namespace Engine {

struct MeshShape {
    std::shared_ptr<const MeshData> Data;
    btTriangleIndexVertexArray Triangles;
    std::unique_ptr<btBvhTriangleMeshShape> Tree;
    btTriangleInfoMap Edges; ///< the angle at each edge, so that a seam in a plane is no ridge

    /// The shared shape of a mesh; null for one without triangles.
    static std::shared_ptr<MeshShape> For(const std::shared_ptr<const MeshData>& mesh);
};

} // namespace Engine
