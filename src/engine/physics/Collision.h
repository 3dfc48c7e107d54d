#pragma once
// What a contact callback is told: the other party, where the two touch and how hard they met.
// Every vector is seen from the receiver: normals point toward it.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <span>

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 Point;       ///< world position, metres
    Vec3 Normal;      ///< unit, from the other collider toward the receiver
    float Separation; ///< metres; negative while the two overlap
    float Impulse;    ///< N·s pushed along the normal in this step
};

struct Collision {
    Ref<Engine::Collider> Collider;     ///< the other party
    Ref<Engine::Collider> ThisCollider; ///< the receiver's own collider
    Ref<Engine::RigidBody> Body;        ///< the other party's body; empty for a static collider
    /// The points of this step; valid only during the callback. Empty for an exit.
    std::span<const ContactPoint> Contacts;
    Vec3 Impulse{0}; ///< N·s, the sum over the points, pushing the receiver away from the other
    /// Velocity of the other party minus the receiver's, in m/s, before this step's solving. Head-on, its dot
    /// product with the normal is positive.
    Vec3 RelativeVelocity{0};
    /// The receiver's own velocity in m/s, at the same moment: with the other party's, it tells which of the two
    /// drove into the other.
    Vec3 Velocity{0};
    /// The other party's angular velocity in rad/s at the same moment; zero for a static collider.
    Vec3 OtherAngularVelocity{0};

    SceneObject* Object() const; ///< the other collider's own object
    /// The first point's normal, or zero for an exit.
    Vec3 Normal() const { return Contacts.empty() ? Vec3(0) : Contacts.front().Normal; }
};

} // namespace Engine
