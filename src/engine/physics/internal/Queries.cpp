// The query side of the physics facade: rays, swept spheres and capsules, and overlaps.

#include "engine/physics/Physics.h"

#include "engine/physics/internal/ExactRay.h"
#include "engine/physics/internal/Overlaps.h"
#include "engine/physics/internal/PhysicsScene.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace Engine {

namespace {

// A query without a limit still needs an end: this far covers the city with room to spare, and keeps the
// precision of hit distances below a millimetre.
constexpr float Reach = 5000; // metres

// The caller's layer mask and trigger choice, applied alike by rays, sweeps and overlaps.
struct Filter {
    LayerMask Mask;
    TriggerInteraction Triggers;
    bool Accepts(const ColliderState& state) const {
        // The layer is read from the owning object at the time of the query; a trigger passes only
        // when the query asks for Collide.
        return Mask.Contains(state.Owner->Owner().Layer()) &&
               (Triggers == TriggerInteraction::Collide || !state.Trigger);
    }
    /// A collider of its own that is refused is not tested against the query's shape at all; a body's parts are
    /// looked at one by one as they are hit.
    bool MayAccept(const btCollisionObject& object) const {
        // Index -1 asks for the collider that has the whole object to itself. Null means there is
        // no such single collider, so the object is let through and addSingleResult filters the
        // part that was hit.
        const ColliderState* own = PhysicsScene::ColliderAt(&object, -1);
        return !own || Accepts(*own);
    }
};

/// Keeps the nearest hits, in order, in a caller's buffer; or only the nearest one.
struct HitList {
    // The buffer belongs to the caller and its size is the limit. The first Count entries are
    // filled, sorted by rising distance.
    std::span<RaycastHit> Out;
    int Count = 0;
    void Add(const RaycastHit& hit) {
        if (Out.empty()) return;
        // With a full buffer, a hit no nearer than the last entry is dropped, so on a tie the
        // earlier one stays.
        if (Count == int(Out.size()) && hit.Distance >= Out.back().Distance) return;
        // Insertion from the back. With 2, 5, 9 in a buffer of three, adding 4 starts at index 2,
        // moves 5 over the 9, stops at 2 and writes 4 at index 1, which leaves 2, 4, 5.
        int at = std::min(Count, int(Out.size()) - 1);
        while (at > 0 && Out[size_t(at - 1)].Distance > hit.Distance) {
            Out[size_t(at)] = Out[size_t(at - 1)];
            --at;
        }
        Out[size_t(at)] = hit;
        Count = std::min(Count + 1, int(Out.size()));
    }
};

// Body stays null for a collider that belongs to no body. The normal is brought to unit length
// here, so callers may pass it as Bullet gave it.
RaycastHit MakeHit(const ColliderState& state, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.Collider = state.Owner;
    hit.Body = state.Body ? state.Body->Owner : nullptr;
    hit.Point = ToVec(point);
    hit.Normal = Math::Normalize(ToVec(normal));
    hit.Distance = distance;
    return hit;
}

// For a compound shape Bullet reports the child's index in m_triangleIndex. Without shape info the
// result is -1, the index of a collider on its own.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Bullet calls needsCollision for objects whose boxes the ray may cross, then addSingleResult for
// hits on their shapes. The value returned there is the fraction of the ray beyond which Bullet
// need not look.
struct RayQuery : btCollisionWorld::RayResultCallback {
    Filter Accept;
    btVector3 From, To;
    float Length;
    HitList Hits;
    bool All;
    RayQuery(Filter filter, btVector3 from, btVector3 to, float length, std::span<RaycastHit> out, bool all)
        : Accept(filter), From(from), To(to), Length(length), Hits{out}, All(all) {
        // Mesh triangles seen from behind are passed through.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) &&
               Accept.MayAccept(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderState* state = PhysicsScene::ColliderAt(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
        // Returning the unchanged fraction discards the hit without shortening the ray, so things
        // behind it are still found. A collider that holds the ray's start counts as no hit.
        if (!state || !Accept.Accepts(*state) || state->Owner->Contains(ToVec(From))) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Comes before the hit is recorded, because point, normal and distance are all taken from
        // the refined values.
        RefineRayHit(*state, From, To, r.m_hitFraction, normal);
        // The fraction runs from 0 to 1 along the ray: 0.25 of a 40 m ray gives a distance of 10
        // m.
        Hits.Add(MakeHit(*state, From.lerp(To, r.m_hitFraction), normal, r.m_hitFraction * Length));
        // When collecting all hits the fraction must stay as it was, or Bullet would skip the
        // farther ones. Otherwise it shrinks to this hit, which prunes the rest of the search.
        if (All) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// The sweep's counterpart of RayQuery. It keeps a pointer to the shape, which must outlive the
// query, and the start pose for the test on colliders already touched there.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
    Filter Accept;
    const btConvexShape* Shape;
    btTransform Start;
    float Length;
    HitList Hits;
    bool All;
    SweepQuery(Filter filter, const btConvexShape& shape, const btTransform& start, float length,
               std::span<RaycastHit> out, bool all)
        : Accept(filter), Shape(&shape), Start(start), Length(length), Hits{out}, All(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ConvexResultCallback::needsCollision(proxy) &&
               Accept.MayAccept(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderState* state = PhysicsScene::ColliderAt(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
        if (!state || !Accept.Accepts(*state) || !state->Shape) return m_closestHitFraction;
        // A collider with its own Bullet object takes that object's pose; a part of a body has its
        // pose worked out from its state.
        btTransform pose = state->Own ? state->Own->getWorldTransform() : state->WorldTransform();
        if (ShapesOverlap(*Shape, Start, *state->Shape, pose)) return m_closestHitFraction; // starts inside
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is in world space for convex sweeps, so unlike the
        // normal it needs no turning. The distance is how far the shape travelled, not how far the
        // point lies from its centre.
        Hits.Add(MakeHit(*state, r.m_hitPointLocal, normal, r.m_hitFraction * Length));
        if (All) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Returns how many entries of `out` were filled, nearest first.
int Ray(Vec3 origin, Vec3 direction, std::span<RaycastHit> out, float maxDistance, LayerMask mask,
        TriggerInteraction triggers, bool all) {
    Vec3 unit = Math::Normalize(direction);
    float length = std::min(maxDistance, Reach);
    // Written as !(length > 0) so that a NaN distance is refused along with zero and negative
    // ones.
    if (unit == Vec3(0) || !(length > 0) || !Math::IsFinite(origin)) return 0;
    PhysicsScene& scene = PhysicsScene::Current();
    // Brings transforms moved since the last step or query into the physics world; without it the
    // ray would test old poses.
    scene.Sync();
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    RayQuery query({mask, triggers}, from, to, length, out, all);
    scene.Dynamics().rayTest(from, to, query);
    return query.Hits.Count;
}

// Works as Ray does, with a convex shape in place of the point.
int Sweep(const btConvexShape& shape, Vec3 center, Quat rotation, Vec3 direction, std::span<RaycastHit> out,
          float maxDistance, LayerMask mask, TriggerInteraction triggers, bool all) {
    Vec3 unit = Math::Normalize(direction);
    float length = std::min(maxDistance, Reach);
    if (unit == Vec3(0) || !(length > 0) || !Math::IsFinite(center)) return 0;
    PhysicsScene& scene = PhysicsScene::Current();
    scene.Sync();
    // Both ends share one rotation, so the shape slides without turning.
    btTransform from = ToBt(center, rotation), to = ToBt(center + unit * length, rotation);
    SweepQuery query({mask, triggers}, shape, from, length, out, all);
    scene.Dynamics().convexSweepTest(&shape, from, to, query);
    return query.Hits.Count;
}

/// A capsule between two sphere centres, as Bullet's capsule along y at a pose.
struct CapsulePose {
    // Bullet's height is the distance between the sphere centres, without the caps. Points (0, 1,
    // 0) and (0, 3, 0) with radius 0.5 give height 2, centre (0, 2, 0) and no turn, 3 m from tip
    // to tip. Equal points give a sphere, with Up standing in for the missing direction.
    btCapsuleShape Shape;
    Vec3 Center;
    Quat Rotation;
    CapsulePose(Vec3 p1, Vec3 p2, float radius)
        : Shape(std::max(radius, 1e-4f), Math::Distance(p1, p2)), Center((p1 + p2) * 0.5f),
          Rotation(Math::FromToRotation(Math::Up, p2 - p1 == Vec3(0) ? Math::Up : p2 - p1)) {}
};

// Fills `results` in the order the colliders are found, not by distance, and returns the count.
int Overlap(const btCollisionShape& shape, const btTransform& pose, std::span<Ref<Collider>> results, LayerMask mask,
            TriggerInteraction triggers) {
    PhysicsScene& scene = PhysicsScene::Current();
    scene.Sync();
    Filter accept{mask, triggers};
    int count = 0;
    ForEachOverlap(
        scene, shape, pose,
        [&](const ColliderState& state) { return count < int(results.size()) && accept.Accepts(state); },
        [&](ColliderState& state) { results[size_t(count++)] = state.Owner; });
    return count;
}

} // namespace

// Null when the hit refers to no collider, as in a default RaycastHit.
SceneObject* RaycastHit::Object() const {
    Engine::Collider* c = Collider.Get();
    return c ? &c->Owner() : nullptr;
}

namespace Physics {

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             TriggerInteraction triggers) {
    // A span of one makes the caller's hit the whole buffer. On a miss nothing is written, so it
    // keeps its former contents.
    return Ray(origin, direction, std::span(&hit, 1), maxDistance, mask, triggers, false) > 0;
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, TriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask, TriggerInteraction triggers) {
    // The direction need not be of unit length, since Ray normalises it and the distance is passed
    // apart. Equal points give no direction and so no hit.
    return Raycast(from, to - from, hit, Math::Distance(from, to), mask, triggers);
}

int RaycastAll(Vec3 origin, Vec3 direction, std::span<RaycastHit> hits, float maxDistance, LayerMask mask,
               TriggerInteraction triggers) {
    // If more colliders are hit than fit, the nearest are kept and the count stops at the span's
    // size.
    return Ray(origin, direction, hits, maxDistance, mask, triggers, true);
}

bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                TriggerInteraction triggers) {
    // The floor of 1e-4 keeps a zero or negative radius from making a degenerate shape.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Sweep(sphere, origin, Math::Identity, direction, std::span(&hit, 1), maxDistance, mask, triggers, false) > 0;
}

int SphereCastAll(Vec3 origin, float radius, Vec3 direction, std::span<RaycastHit> hits, float maxDistance,
                  LayerMask mask, TriggerInteraction triggers) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Sweep(sphere, origin, Math::Identity, direction, hits, maxDistance, mask, triggers, true);
}

bool CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask, TriggerInteraction triggers) {
    // A local, so that the shape lives until the sweep is done with it.
    CapsulePose capsule(point1, point2, radius);
    return Sweep(capsule.Shape, capsule.Center, capsule.Rotation, direction, std::span(&hit, 1), maxDistance, mask,
                 triggers, false) > 0;
}

int CapsuleCastAll(Vec3 point1, Vec3 point2, float radius, Vec3 direction, std::span<RaycastHit> hits,
                   float maxDistance, LayerMask mask, TriggerInteraction triggers) {
    CapsulePose capsule(point1, point2, radius);
    return Sweep(capsule.Shape, capsule.Center, capsule.Rotation, direction, hits, maxDistance, mask, triggers, true);
}

int OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> results, LayerMask mask,
                  TriggerInteraction triggers) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(sphere, ToBt(center, Math::Identity), results, mask, triggers);
}

int OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Ref<Collider>> results, LayerMask mask,
               TriggerInteraction triggers) {
    // Negative half extents count as their absolute value, and a flat side is given a tiny
    // thickness.
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
    // Bullet takes a box's margin out of its half extents and setMargin makes up the difference,
    // so the box keeps its size.
    box.setMargin(0);
    return Overlap(box, ToBt(center, rotation), results, mask, triggers);
}

int OverlapCapsule(Vec3 point1, Vec3 point2, float radius, std::span<Ref<Collider>> results, LayerMask mask,
                   TriggerInteraction triggers) {
    CapsulePose capsule(point1, point2, radius);
    return Overlap(capsule.Shape, ToBt(capsule.Center, capsule.Rotation), results, mask, triggers);
}

bool CheckSphere(Vec3 center, float radius, LayerMask mask, TriggerInteraction triggers) {
    // One slot is enough: after the first accepted collider the others are refused.
    Ref<Collider> first;
    return OverlapSphere(center, radius, std::span(&first, 1), mask, triggers) > 0;
}

} // namespace Physics
} // namespace Engine
