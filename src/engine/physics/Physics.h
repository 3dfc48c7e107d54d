#pragma once
// Questions to the physics world of the current run: rays, swept shapes and overlaps; and its settings:
// gravity and which layers collide. Every query first sees transforms written since the last step, also while
// the game is paused. A query ignores the colliders that it starts inside. Results go into the caller's
// buffers, so that steady use allocates nothing. Main thread only.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Layers.h"

#include <array>
#include <span>

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

/// Whether queries see trigger colliders.
enum class TriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Ref<Engine::Collider> Collider;
    Ref<Engine::RigidBody> Body; ///< empty for a static collider
    Vec3 Point{0};
    Vec3 Normal{0};     ///< unit, facing the query
    float Distance = 0; ///< metres travelled by the ray or shape

    SceneObject* Object() const; ///< the collider's own object
};

/// Pairs of layers that pass through each other. By default every layer collides with every layer.
struct LayerCollisionMatrix {
    std::array<uint32_t, Layers::Count> Collides;
    LayerCollisionMatrix() { Collides.fill(~0u); }
    void Ignore(int a, int b, bool ignore = true);
    bool Collide(int a, int b) const { return (Collides[size_t(a)] >> b) & 1u; }
};

namespace Physics {

inline constexpr float NoLimit = Math::Infinity;

void SetLayerCollisions(const LayerCollisionMatrix& matrix);
const LayerCollisionMatrix& LayerCollisions();
void IgnoreLayerCollision(int a, int b, bool ignore = true);

Vec3 Gravity(); ///< m/s², (0, -9.81, 0) at the start of a run
void SetGravity(Vec3 gravity);

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = NoLimit,
             LayerMask mask = LayerMask::All(), TriggerInteraction triggers = TriggerInteraction::Collide);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = NoLimit, LayerMask mask = LayerMask::All(),
             TriggerInteraction triggers = TriggerInteraction::Collide);
bool Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask = LayerMask::All(),
              TriggerInteraction triggers = TriggerInteraction::Collide);
/// Every hit, nearest first; returns how many were written. Past the buffer's size the nearest are kept.
int RaycastAll(Vec3 origin, Vec3 direction, std::span<RaycastHit> hits, float maxDistance = NoLimit,
               LayerMask mask = LayerMask::All(), TriggerInteraction triggers = TriggerInteraction::Collide);

bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = NoLimit,
                LayerMask mask = LayerMask::All(), TriggerInteraction triggers = TriggerInteraction::Collide);
int SphereCastAll(Vec3 origin, float radius, Vec3 direction, std::span<RaycastHit> hits, float maxDistance = NoLimit,
                  LayerMask mask = LayerMask::All(), TriggerInteraction triggers = TriggerInteraction::Collide);
/// A capsule whose end spheres are centred on point1 and point2.
bool CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = NoLimit,
                 LayerMask mask = LayerMask::All(), TriggerInteraction triggers = TriggerInteraction::Collide);
int CapsuleCastAll(Vec3 point1, Vec3 point2, float radius, Vec3 direction, std::span<RaycastHit> hits,
                   float maxDistance = NoLimit, LayerMask mask = LayerMask::All(),
                   TriggerInteraction triggers = TriggerInteraction::Collide);

/// The colliders that overlap a shape; returns how many were written.
int OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> results, LayerMask mask = LayerMask::All(),
                  TriggerInteraction triggers = TriggerInteraction::Collide);
int OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Ref<Collider>> results,
               LayerMask mask = LayerMask::All(), TriggerInteraction triggers = TriggerInteraction::Collide);
int OverlapCapsule(Vec3 point1, Vec3 point2, float radius, std::span<Ref<Collider>> results,
                   LayerMask mask = LayerMask::All(), TriggerInteraction triggers = TriggerInteraction::Collide);
bool CheckSphere(Vec3 center, float radius, LayerMask mask = LayerMask::All(),
                 TriggerInteraction triggers = TriggerInteraction::Collide);

} // namespace Physics
} // namespace Engine
