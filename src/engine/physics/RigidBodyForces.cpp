// Pushing a body: forces, torques and explosions, held until the next step.

#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/scene/Time.h"

namespace Engine {

// Gathers the push in one of two sums: impulses, whose effect depends on the mass, and velocity
// changes, which ignore it. The modes that act over a step are multiplied by its length, so with a
// step of 0.02 s a force of 100 N would add 2 N·s. Outside the simulation, or on a kinematic body,
// the push is dropped, not saved.
void RigidBody::AddLinear(Vec3 amount, ForceMode mode) {
    if (!state_ || kinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        state_->Impulse += amount * Time::FixedStep;
        break;
    case ForceMode::Impulse:
        state_->Impulse += amount;
        break;
    case ForceMode::VelocityChange:
        state_->VelocityChange += amount;
        break;
    case ForceMode::Acceleration:
        state_->VelocityChange += amount * Time::FixedStep;
        break;
    }
}

// The same split for turning, in sums of its own.
void RigidBody::AddAngular(Vec3 amount, ForceMode mode) {
    if (!state_ || kinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        state_->AngularImpulse += amount * Time::FixedStep;
        break;
    case ForceMode::Impulse:
        state_->AngularImpulse += amount;
        break;
    case ForceMode::VelocityChange:
        state_->AngularVelocityChange += amount;
        break;
    case ForceMode::Acceleration:
        state_->AngularVelocityChange += amount * Time::FixedStep;
        break;
    }
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (Accepts(force, "force")) AddLinear(force, mode);
}

void RigidBody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    // Turned into world axes at once, so turning the body later in the same step does not redirect
    // the push.
    if (Accepts(localForce, "force")) AddLinear(GetTransform().TransformDirection(localForce), mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (Accepts(torque, "torque")) AddAngular(torque, mode);
}

void RigidBody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    if (Accepts(localTorque, "torque")) AddAngular(GetTransform().TransformDirection(localTorque), mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!Accepts(force, "force") || !Accepts(worldPoint, "force position")) return;
    AddLinear(force, mode);
    // The lever arm runs from the centre of mass, so a push through it causes no turning. A force
    // of (0, 0, 10) applied 2 m along x gives a torque of (0, -20, 0).
    AddAngular(Math::Cross(worldPoint - WorldCenterOfMass(), force), mode);
}

void RigidBody::AddExplosionForce(float force, Vec3 center, float radius, float upwards, ForceMode mode) {
    if (!Math::IsFinite(force) || !Math::IsFinite(radius) || !Math::IsFinite(upwards) || !Accepts(center, "centre")) {
        Log::Error("{}: refused an explosion that is not finite", DebugName());
        return;
    }
    Vec3 target = WorldCenterOfMass();
    // Lowering the origin only tilts the push upwards; the fading below still measures from the
    // real centre.
    Vec3 from = center - Math::Up * upwards;
    float distance = Math::Distance(target, center);
    if (radius > 0 && distance > radius) return;
    // Fades linearly: a force of 1000 with a radius of 10 m gives 600 at 4 m. A radius of 0 or
    // less means full strength at any distance.
    float share = radius > 0 ? 1 - distance / radius : 1;
    Vec3 direction = Math::Normalize(target - from);
    // A body exactly at the origin has no direction away from it, so it is sent up.
    if (direction == Vec3(0)) direction = Math::Up;
    AddLinear(direction * (force * share), mode);
}

} // namespace Engine
