#pragma once
// Which colliders a shape overlaps, found without Bullet's pair search, so that static and sleeping colliders
// count too and nothing is allocated. Private to the physics layer.

#include "engine/physics/internal/PhysicsScene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace Engine {

/// True when two shapes at their poses touch or overlap. Two meshes never do.
bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb);

/// Every collision object whose box meets [min, max].
template <class Visit>
void ForEachInBox(PhysicsScene& scene, const btVector3& min, const btVector3& max, Visit&& visit) {
    btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    std::vector<const btDbvtNode*>& stack = scene.QueryStack();
    for (btDbvt& tree : scene.Broadphase().m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
                visit(*static_cast<btCollisionObject*>(proxy->m_clientObject));
            }
        }
    }
}

/// Every collider that a shape at a pose overlaps, compound members one by one.
template <class Visit>
void ForEachOverlap(PhysicsScene& scene, const btCollisionShape& shape, const btTransform& pose, Visit&& visit) {
    btVector3 min, max;
    shape.getAabb(pose, min, max);
    ForEachInBox(scene, min, max, [&](btCollisionObject& object) {
        if (BodyState* body = PhysicsScene::BodyOf(&object)) {
            if (!body->Compound) return;
            const btTransform& frame = object.getWorldTransform();
            for (int i = 0; i < body->Compound->getNumChildShapes(); ++i) {
                btTransform child = frame * body->Compound->getChildTransform(i);
                const btCollisionShape& childShape = *body->Compound->getChildShape(i);
                if (ShapesOverlap(shape, pose, childShape, child))
                    if (ColliderState* state = PhysicsScene::ColliderOfShape(&childShape)) visit(*state);
            }
            return;
        }
        auto* state = static_cast<ColliderState*>(object.getUserPointer());
        if (ShapesOverlap(shape, pose, *object.getCollisionShape(), object.getWorldTransform())) visit(*state);
    });
}

} // namespace Engine
