#pragma once
// Turns touching pairs into enter, stay and exit callbacks. Contacts come from Bullet's manifolds after
// solving; trigger overlaps from the scene's own tests. A pair is keyed by its colliders' handles, so that it
// is recognised across steps; a pair whose party has gone or been switched off is dropped without an exit.
// Private to the physics layer.

#include "engine/physics/Collision.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

class btDispatcher;

namespace Engine {

class Collider;
class PhysicsScene;
struct ColliderState;

/// A box along the world's axes.
struct WorldBox {
    btVector3 Min, Max;
};

class ContactEvents {
public:
    void GatherCollisions(btDispatcher& dispatcher);
    void GatherTriggers(PhysicsScene& scene);
    /// Calls the hooks of both parties; callbacks may change the world freely.
    void Dispatch();
    /// A collider left the simulation: its pairs end without an exit, and start again with an enter.
    void Forget(const Collider& collider);

    struct Pair {
        uint64_t KeyA = 0, KeyB = 0;
        Ref<Collider> A, B;
        Ref<RigidBody> BodyA, BodyB;
        uint32_t First = 0, Count = 0; ///< points, with normals toward A
        Vec3 ImpulseOnA{0};
        Vec3 VelocityA{0}, VelocityB{0};
        Vec3 AngularVelocityA{0}, AngularVelocityB{0};
        bool Resting = false; ///< neither party moves: a sleeping pair stays quiet
        bool operator<(const Pair& o) const { return KeyA != o.KeyA ? KeyA < o.KeyA : KeyB < o.KeyB; }
        bool SameAs(const Pair& o) const { return KeyA == o.KeyA && KeyB == o.KeyB; }
    };

private:
    struct RawPoint {
        uint64_t KeyA, KeyB;
        ColliderState *A, *B;
        ContactPoint Point;
        bool Resting;
        uint32_t Found; ///< its place in the solver's own order
    };
    enum class Stage { Enter, Stay, Exit };
    struct Event {
        Stage When;
        bool Trigger;
        const Pair* Of;
    };

    void AddPoint(ColliderState* a, ColliderState* b, ContactPoint point, bool resting);
    void GroupPoints();
    void CollectEvents(const std::vector<Pair>& now, const std::vector<Pair>& before, bool trigger);
    void SendCollision(const Event& event);
    void SendTrigger(const Event& event);

    std::vector<RawPoint> raw_;
    std::vector<ContactPoint> points_, flipped_;
    std::vector<Pair> contacts_, lastContacts_;
    std::vector<Pair> overlaps_, lastOverlaps_;
    struct PairOrder {
        uint64_t KeyA, KeyB;
        uint32_t At; ///< in the pairs as found
    };
    std::vector<PairOrder> order_;
    std::vector<Pair> sorted_;
    std::vector<Event> events_;
    std::vector<uint64_t> forgotten_;
    std::vector<WorldBox> nearChanges_; ///< the still changes inside one trigger's box

    void DropForgotten();
};

} // namespace Engine
