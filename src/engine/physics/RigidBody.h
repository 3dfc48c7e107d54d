#pragma once
// Puts an object under physics: gravity, forces and contacts move it, and its transform follows. Its
// colliders and those of its children (down to the next body) form its shape. Every setting may change at
// run time. Forces, impulses and velocity changes add up until the next step, so a velocity written after
// them does not erase them. Writing the transform teleports the body and keeps its velocity.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Engine {

struct BodyState;

enum class ForceMode {
    Force,          ///< newtons, over one step
    Impulse,        ///< N·s, at once
    VelocityChange, ///< m/s, at once, whatever the mass
    Acceleration    ///< m/s², over one step, whatever the mass
};

/// Axes of the body's own frame about which it may not turn.
struct RotationLocks {
    bool X = false, Y = false, Z = false;
    static void Describe(Fields& fields);
    bool operator==(const RotationLocks&) const = default;
};

class RigidBody final : public Component {
public:
    ~RigidBody() override;
    static void Describe(Fields& fields);

    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Metres along the object's own axes from its origin. Follows the colliders until set.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(Vec3 local);
    Vec3 WorldCenterOfMass() const;
    /// Principal moments about the object's axes through the centre of mass, kg·m². Follows the colliders until set.
    Vec3 InertiaTensor() const;
    void SetInertiaTensor(Vec3 moments);
    void ResetInertiaTensor();

    float Drag() const { return drag_; }
    void SetDrag(float perSecond); ///< each step, velocity × (1 − drag × step)
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// A kinematic body is moved only by its transform or MovePosition/MoveRotation, and pushes others.
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    /// A kinematic body that gives way still meets others and reports its contacts, but the solver pushes
    /// neither party: what runs into it goes on through. Meant for a body that an animation drives, which would
    /// otherwise stop whatever it meets as a wall of infinite mass would. A dynamic body always pushes and is
    /// pushed, whatever this says, so that it never falls through the ground.
    bool GivesWay() const { return givesWay_; }
    void SetGivesWay(bool givesWay);
    RotationLocks Locks() const { return locks_; }
    void SetLocks(RotationLocks locks);

    Vec3 Velocity() const; ///< m/s
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const; ///< rad/s, world axes
    void SetAngularVelocity(Vec3 velocity);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force); ///< N·m, world axes
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// A push away from `center` that fades to nothing at `radius`; `upwards` lifts the push's origin, metres.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwards = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    /// Puts a body that stands on wheels down where its springs carry its weight over what lies under them, and
    /// lets it sleep there, as the next step begins: a car left at the kerb stands still from the first and
    /// wakes only when something meets it or drives it. A body none of whose wheels finds ground within a metre
    /// below its reach is left as it is, awake.
    void SetDownAsleep();

    /// The object's pose, which the body follows: writing it teleports the body and keeps its velocity.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);

    /// Kinematic bodies travel to the pose during the next step and push what lies in the way; others jump there.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    /// The one body that this one passes through and that passes through it, colliders and all, such as the
    /// vehicle a rocket leaves from; none by default.
    RigidBody* PassesThrough() const { return passesThrough_.Get(); }
    void SetPassesThrough(RigidBody* other);

private:
    void OnEnable() override;
    void OnDisable() override;
    bool Accepts(Vec3 value, const char* what) const;
    void AddLinear(Vec3 amount, ForceMode mode);
    void AddAngular(Vec3 amount, ForceMode mode);
    void Changed();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool givesWay_ = false;
    RotationLocks locks_;
    bool customCenter_ = false, customInertia_ = false;
    Vec3 center_{0};
    Vec3 inertia_{1};
    // Kept while the body is out of the simulation and handed to it when it enters.
    Vec3 velocity_{0}, angularVelocity_{0};
    Ref<RigidBody> passesThrough_;

    BodyState* state_ = nullptr;
    friend class PhysicsScene;
    friend struct WheelSolver;
};

} // namespace Engine
