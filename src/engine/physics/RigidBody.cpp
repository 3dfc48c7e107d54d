/*
 * Holds a body's settings and passes changes on to the simulation. `state_` decides the path:
 * while it is null, setters only store their values or write the transform; once it is set, they
 * act on the Bullet body or tell the scene, which owns the wider consequences. Velocity has two
 * homes for that reason, the stored fields outside the simulation and the Bullet body inside it.
 * Vectors that are not finite are refused with a logged error before they reach either, and most
 * setters return early when nothing changes, which spares needless rebuilding and waking.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/scene/Time.h"

namespace Engine {

static const bool rigidBodyRegistered = Engine::Register<RigidBody>();

void RotationLocks::Describe(Fields& fields) {
    fields.Add("X", &RotationLocks::X).Add("Y", &RotationLocks::Y).Add("Z", &RotationLocks::Z);
}

void RigidBody::Describe(Fields& fields) {
    fields.Add("Mass", &RigidBody::mass_)
        .Add("Drag", &RigidBody::drag_)
        .Add("AngularDrag", &RigidBody::angularDrag_)
        .Add("MaxAngularVelocity", &RigidBody::maxAngularVelocity_)
        .Add("UseGravity", &RigidBody::useGravity_)
        .Add("IsKinematic", &RigidBody::kinematic_)
        .Add("RotationLocks", &RigidBody::locks_);
}

// The scene may already be gone when a body is destroyed, so it is asked for in a way that can
// yield null.
RigidBody::~RigidBody() {
    if (state_)
        if (PhysicsScene* scene = PhysicsScene::Existing()) scene->Remove(*this);
}

void RigidBody::OnEnable() { PhysicsScene::Current().Add(*this); }

void RigidBody::OnDisable() {
    // A body that comes back starts at rest, unless it is given a velocity while away.
    velocity_ = angularVelocity_ = Vec3(0);
    PhysicsScene::Current().Remove(*this);
}

// One NaN would spread through the solver to whatever the body touches, so callers drop the whole
// value and keep what they had.
bool RigidBody::Accepts(Vec3 value, const char* what) const {
    if (Math::IsFinite(value)) return true;
    Log::Error("{}: refused a non-finite {}", DebugName(), what);
    return false;
}

// Mass, centre, inertia and locks all report through here. Outside the simulation there is nothing
// to tell: the fields alone carry the change.
void RigidBody::Changed() {
    if (state_) PhysicsScene::Current().MassChanged(*this);
}

void RigidBody::SetMass(float kilograms) {
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would pass.
    if (!Math::IsFinite(kilograms) || kilograms <= 0) {
        Log::Error("{}: refused a mass of {} kg", DebugName(), kilograms);
        return;
    }
    if (kilograms == mass_) return;
    mass_ = kilograms;
    Changed();
}

Vec3 RigidBody::CenterOfMass() const {
    // The centre follows the colliders until it is set, so the scene is brought up to date before
    // the field is read.
    if (state_) PhysicsScene::Current().Sync();
    return center_;
}

void RigidBody::SetCenterOfMass(Vec3 local) {
    // An equal value is skipped only when the centre was already set by hand. Setting the value
    // the colliders happen to give still pins it, so later collider changes no longer move it.
    if (!Accepts(local, "centre of mass") || (customCenter_ && local == center_)) return;
    center_ = local;
    customCenter_ = true;
    Changed();
}

Vec3 RigidBody::WorldCenterOfMass() const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * CenterOfMass();
}

Vec3 RigidBody::InertiaTensor() const {
    if (state_) PhysicsScene::Current().Sync();
    return inertia_;
}

void RigidBody::SetInertiaTensor(Vec3 moments) {
    // Signs are dropped, and the comparison uses the same absolute values as the stored ones: (-1,
    // 2, 3) after (1, 2, 3) is no change.
    if (!Accepts(moments, "inertia tensor") || (customInertia_ && glm::abs(moments) == inertia_)) return;
    inertia_ = glm::abs(moments);
    customInertia_ = true;
    Changed();
}

void RigidBody::ResetInertiaTensor() {
    customInertia_ = false;
    Changed();
}

void RigidBody::SetDrag(float perSecond) {
    // A negative drag becomes 0; a value that is not finite is ignored without a message, and so
    // it is for the two setters below.
    if (Math::IsFinite(perSecond)) drag_ = std::max(0.0f, perSecond);
}
void RigidBody::SetAngularDrag(float perSecond) {
    if (Math::IsFinite(perSecond)) angularDrag_ = std::max(0.0f, perSecond);
}
void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
    if (Math::IsFinite(radiansPerSecond)) maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

void RigidBody::SetUseGravity(bool use) {
    // Controllers set this every step: only a real change reaches the simulation.
    if (use == useGravity_) return;
    useGravity_ = use;
    // A kinematic body only remembers the setting.
    if (!state_ || kinematic_) return;
    // Bullet keeps gravity per body, so switching it off means giving this one a zero vector. The
    // body is woken because a sleeping one would not begin to fall or float.
    state_->Body->setGravity(use ? ToBt(PhysicsScene::Current().Gravity()) : btVector3(0, 0, 0));
    state_->Body->activate();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (state_) PhysicsScene::Current().KinematicChanged(*this);
}

void RigidBody::SetGivesWay(bool givesWay) {
    if (givesWay == givesWay_) return;
    givesWay_ = givesWay;
    if (state_) PhysicsScene::Current().GivingWayChanged(*this);
}

void RigidBody::SetPassesThrough(RigidBody* other) {
    if (other == passesThrough_.Get()) return;
    passesThrough_ = other;
    if (state_) PhysicsScene::Current().PassingChanged(*this);
}

void RigidBody::SetLocks(RotationLocks locks) {
    if (locks == locks_) return;
    locks_ = locks;
    Changed();
}

// In the simulation the Bullet body holds the true velocity; the field matters only outside it.
Vec3 RigidBody::Velocity() const { return state_ ? ToVec(state_->Body->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(Vec3 velocity) {
    if (!Accepts(velocity, "velocity")) return;
    if (!state_) {
        velocity_ = velocity;
        return;
    }
    // A kinematic body moves by its pose alone, so a velocity written to it is dropped, not kept
    // for later.
    if (kinematic_) return;
    // Controllers set a body's velocity at every step, mostly the one it already has: only a real change wakes the
    // body and starts its rest over, so that a person standing still comes to rest like anything else.
    constexpr float SameVelocity = 0.01f; // m/s
    btRigidBody& rb = *state_->Body;
    const btVector3 set = ToBt(velocity);
    // Squared lengths spare a root. A difference of 0.005 m/s is still written below but does not
    // wake the body; one of 0.02 m/s does.
    const bool changed = (set - rb.getLinearVelocity()).length2() > SameVelocity * SameVelocity;
    rb.setLinearVelocity(set);
    if (changed) rb.activate();
}

Vec3 RigidBody::AngularVelocity() const {
    return state_ ? ToVec(state_->Body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    if (!Accepts(velocity, "angular velocity")) return;
    // Scaled as a whole so that the axis stays the same: with a limit of 7, (0, 14, 0) becomes (0,
    // 7, 0). This comes before the branch, so a stored velocity obeys the limit as well.
    if (float length = Math::Length(velocity); length > maxAngularVelocity_) velocity *= maxAngularVelocity_ / length;
    if (!state_) {
        angularVelocity_ = velocity;
        return;
    }
    if (kinematic_) return;
    state_->Body->setAngularVelocity(ToBt(velocity));
    state_->Body->activate();
}

bool RigidBody::IsSleeping() const {
    return state_ && !kinematic_ && state_->Body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    if (!state_ || kinematic_) return;
    // Cleared first, so that the body does not resume its old motion when something wakes it.
    state_->Body->setLinearVelocity(btVector3(0, 0, 0));
    state_->Body->setAngularVelocity(btVector3(0, 0, 0));
    state_->Body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (state_ && !kinematic_) state_->Body->activate(true);
}

void RigidBody::SetDownAsleep() {
    if (state_ && !kinematic_) PhysicsScene::Current().SetDownAsleep(*state_);
}

Vec3 RigidBody::Position() const { return GetTransform().Position(); }
Quat RigidBody::Rotation() const { return GetTransform().Rotation(); }
void RigidBody::SetPosition(Vec3 position) { GetTransform().SetPosition(position); }
void RigidBody::SetRotation(Quat rotation) { GetTransform().SetRotation(rotation); }

void RigidBody::MovePosition(Vec3 position) {
    if (!Accepts(position, "position")) return;
    if (!state_) {
        GetTransform().SetPosition(position);
        return;
    }
    // The first move since the last one was taken up fills in the other half of the pose from the
    // transform. A later call leaves that half alone, so MovePosition and MoveRotation combine in
    // either order, and the last call of each kind wins.
    if (!state_->MovePending) state_->MoveRotation = GetTransform().Rotation();
    state_->MovePosition = position;
    state_->MovePending = true;
}

void RigidBody::MoveRotation(Quat rotation) {
    if (!Math::IsFinite(rotation)) {
        Log::Error("{}: refused a rotation that is not finite", DebugName());
        return;
    }
    if (!state_) {
        GetTransform().SetRotation(rotation);
        return;
    }
    if (!state_->MovePending) state_->MovePosition = GetTransform().Position();
    // Normalised because a quaternion that is not of unit length would not be a pure rotation.
    state_->MoveRotation = Math::Normalize(rotation);
    state_->MovePending = true;
}

} // namespace Engine
