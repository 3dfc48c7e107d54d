#pragma once
// Which colliders a shape overlaps, found without Bullet's pair search, so that static and sleeping colliders
// count too and nothing is allocated. Private to the physics layer.

#include "engine/physics/internal/PhysicsScene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <utility>

namespace Engine {

/// True when two shapes at their poses touch or overlap. Two meshes never do. Against a mesh, `touched` (when
/// given) names the triangle to try first, and is left naming the one touched, or -1.
bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                   int* touched = nullptr);

/// Every collision object whose box in the broadphase meets [min, max], walked with the stack given.
template <class Visit>
void ForEachInBox(btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack, const btVector3& min,
                  const btVector3& max, Visit&& visit) {
    btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    for (btDbvt& tree : broadphase.m_sets) {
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

/// Every collision object whose box meets [min, max].
template <class Visit>
void ForEachInBox(PhysicsScene& scene, const btVector3& min, const btVector3& max, Visit&& visit) {
    ForEachInBox(scene.Broadphase(), scene.QueryStack(), min, max, std::forward<Visit>(visit));
}

/// Every collision object that moves with a body (bodies, and the triggers and meshes that ride on one) whose
/// box meets [min, max]: a search that leaves out all that stands still. Needs PhysicsScene::IndexMoving first.
template <class Visit>
void ForEachMovingInBox(PhysicsScene& scene, const btVector3& min, const btVector3& max, Visit&& visit) {
    const std::vector<PhysicsScene::MovingBox>& boxes = scene.MovingBoxes();
    // Only boxes starting less than the widest one's width before `min` can reach it.
    auto first = std::lower_bound(boxes.begin(), boxes.end(), min.x() - scene.WidestMoving(),
                                  [](const PhysicsScene::MovingBox& box, float x) { return box.MinX < x; });
    for (auto it = first; it != boxes.end() && it->MinX <= max.x(); ++it) {
        if (it->MaxX < min.x()) continue;
        const btBroadphaseProxy* proxy = it->Object->getBroadphaseHandle();
        if (TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax)) visit(*it->Object);
    }
}

/// The colliders of one collision object that a shape at a pose overlaps, compound members one by one.
/// `wanted` is asked first, so that a collider that would be turned away anyway costs no shape test.
template <class Wanted, class Visit>
void OverlapsWith(btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, Wanted&& wanted,
                  Visit&& visit) {
    if (BodyState* body = PhysicsScene::BodyOf(&object)) {
        if (!body->Compound) return;
        const btTransform& frame = object.getWorldTransform();
        // A ragdoll or a car has many parts and a trigger usually meets few: parts whose boxes miss the shape's
        // box are passed over without a shape test.
        btVector3 min, max;
        shape.getAabb(pose, min, max);
        for (int i = 0; i < body->Compound->getNumChildShapes(); ++i) {
            const btCollisionShape& childShape = *body->Compound->getChildShape(i);
            ColliderState* state = PhysicsScene::ColliderOfShape(&childShape);
            if (!state || !wanted(*state)) continue;
            btTransform childPose = frame * body->Compound->getChildTransform(i);
            btVector3 childMin, childMax;
            childShape.getAabb(childPose, childMin, childMax);
            if (!TestAabbAgainstAabb2(min, max, childMin, childMax)) continue;
            if (ShapesOverlap(shape, pose, childShape, childPose)) visit(*state);
        }
        return;
    }
    auto* state = static_cast<ColliderState*>(object.getUserPointer());
    if (!wanted(*state)) return;
    if (ShapesOverlap(shape, pose, *object.getCollisionShape(), object.getWorldTransform())) visit(*state);
}

/// Every collider that a shape at a pose overlaps; see OverlapsWith.
template <class Wanted, class Visit>
void ForEachOverlap(PhysicsScene& scene, const btCollisionShape& shape, const btTransform& pose, Wanted&& wanted,
                    Visit&& visit) {
    btVector3 min, max;
    shape.getAabb(pose, min, max);
    ForEachInBox(scene, min, max, [&](btCollisionObject& object) { OverlapsWith(object, shape, pose, wanted, visit); });
}

} // namespace Engine
