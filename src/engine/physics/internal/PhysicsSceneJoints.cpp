// Joints as Bullet constraints: built when both bodies are in the world, dropped when one leaves, with their
// limits and motors refreshed every step.

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {

// Bullet's hinge turns about its frame's z axis and its cone about x; ours turn about x.
const btQuaternion HingeFromJointFrame(btVector3(0, 1, 0), Math::Pi / 2);

constexpr float ConeSoftness = 1.0f, ConeBias = 0.3f, ConeRelaxation = 1.0f;

// SyncJoints runs this for every live constraint, new or old, so limits and motor settings can
// change without a rebuild. The static casts hold because Build picks the constraint's type from
// the same owner.
void ApplySettings(const Joint& owner, btTypedConstraint& constraint) {
    if (auto* hinge = dynamic_cast<const HingeJoint*>(&owner)) {
        auto& c = static_cast<btHingeConstraint&>(constraint);
        if (hinge->UseLimits)
            c.setLimit(hinge->Limits.Min * Math::Deg2Rad, hinge->Limits.Max * Math::Deg2Rad);
        else
            c.setLimit(1, -1); // a low above the high frees the hinge
        // Bullet takes the motor's strength as an impulse per step, hence force times step length:
        // 100 over a 0.02 s step would be 2. A negative force counts as zero.
        c.enableAngularMotor(hinge->UseMotor, hinge->Motor.TargetVelocity * Math::Deg2Rad,
                             std::max(0.0f, hinge->Motor.Force) * Time::FixedStep);
    } else if (auto* joint = dynamic_cast<const CharacterJoint*>(&owner)) {
        auto& c = static_cast<btConeTwistConstraint&>(constraint);
        // Bullet wants the twist to either side of the middle: limits of -20 and 70 degrees give
        // 45. A high below the low gives zero.
        float twist = std::max(0.0f, joint->HighTwistLimit - joint->LowTwistLimit) * 0.5f;
        c.setLimit(std::max(joint->Swing2Limit, 0.0f) * Math::Deg2Rad,
                   std::max(joint->Swing1Limit, 0.0f) * Math::Deg2Rad, twist * Math::Deg2Rad, ConeSoftness, ConeBias,
                   ConeRelaxation);
    }
}

// Both frames are relative to their body's centre of mass. A joint of neither kind gives null,
// which SyncJoints skips.
std::unique_ptr<btTypedConstraint> Build(const Joint& owner, btRigidBody& a, btTransform frameA, btRigidBody& b,
                                         btTransform frameB) {
    if (dynamic_cast<const HingeJoint*>(&owner)) {
        // Multiplied on the right, the quarter turn about y acts in the frame's own axes and
        // brings its z onto the joint's x.
        frameA.setRotation(frameA.getRotation() * HingeFromJointFrame);
        frameB.setRotation(frameB.getRotation() * HingeFromJointFrame);
        return std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
    }
    if (auto* joint = dynamic_cast<const CharacterJoint*>(&owner)) {
        // The cone's twist is symmetric: turn the connected frame to the middle of the range, which leaves the
        // swing axes where they were authored.
        float middle = (joint->LowTwistLimit + joint->HighTwistLimit) * 0.5f * Math::Deg2Rad;
        // Limits of -20 and 70 degrees turn it by 25.
        frameB.setRotation(frameB.getRotation() * btQuaternion(btVector3(1, 0, 0), middle));
        return std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    }
    return nullptr;
}

} // namespace

// Only registers the joint; SyncJoints builds its constraint once the bodies it needs are there.
void PhysicsScene::Add(Joint& joint) {
    auto state = std::make_unique<JointState>();
    state->Owner = &joint;
    joint.state_ = state.get();
    joints_.push_back(std::move(state));
}

// The constraint must leave the world before erasing the state destroys it.
void PhysicsScene::Remove(Joint& joint) {
    JointState* state = joint.state_;
    if (!state) return;
    if (state->Constraint) world_->removeConstraint(state->Constraint.get());
    joint.state_ = nullptr;
    std::erase_if(joints_, [state](const auto& j) { return j.get() == state; });
}

// Rebuild calls this too, since a moved centre of mass makes the frames stale. The states stay in
// the list, so the next SyncJoints builds the constraints again.
void PhysicsScene::DetachJoints(BodyState& body) {
    for (auto& joint : joints_)
        if (joint->Constraint && (joint->A == &body || joint->B == &body)) {
            world_->removeConstraint(joint->Constraint.get());
            joint->Constraint.reset();
            joint->A = joint->B = nullptr;
        }
}

// Step calls this after Sync, when the bodies' centres are up to date.
void PhysicsScene::SyncJoints() {
    for (auto& state : joints_) {
        JointState& joint = *state;
        Joint& owner = *joint.Owner;
        RigidBody* own = owner.Get<RigidBody>();
        BodyState* a = own ? own->state_ : nullptr;
        // Tells a joint that names no body, and is fixed to the world, from one whose named body
        // is absent and must be waited for.
        bool named = owner.ConnectedBody.GetHandle().Generation != 0;
        RigidBody* other = owner.ConnectedBody.Get();
        BodyState* b = other ? other->state_ : nullptr;
        if (joint.Constraint && (joint.A != a || joint.B != b)) {
            world_->removeConstraint(joint.Constraint.get());
            joint.Constraint.reset();
        }
        if (!joint.Constraint) {
            if (!a || (named && !b) || a == b) continue;
            // The rest pose is kept until the connected body changes, so a rebuild does not take a
            // bent joint's current pose as its rest.
            if (!owner.captured_ || !(owner.capturedFor_ == owner.ConnectedBody.GetHandle())) owner.Capture();
            Vec3 anchor = owner.Anchor * owner.GetTransform().LossyScale();
            // An anchor 0.5 above the object's origin, with the centre of mass at 0.2, lies at 0.3
            // in Bullet's frame.
            btTransform frameA = ToBt(anchor - a->Center, owner.LocalFrame());
            Vec3 connected = owner.restPosition_ + owner.restRotation_ * anchor - (b ? b->Center : Vec3(0));
            btTransform frameB = ToBt(connected, owner.restRotation_ * owner.LocalFrame());
            btRigidBody& bodyB = b ? *b->Body : btTypedConstraint::getFixedBody();
            joint.Constraint = Build(owner, *a->Body, frameA, bodyB, frameB);
            if (!joint.Constraint) continue;
            joint.A = a;
            joint.B = b;
            // Bullet's flag disables collision between the linked bodies, hence the negation.
            world_->addConstraint(joint.Constraint.get(), !owner.EnableCollision);
            a->Body->activate();
            if (b) b->Body->activate();
        }
        ApplySettings(owner, *joint.Constraint);
    }
}

// In degrees, and zero while no constraint is built.
float HingeJoint::Angle() const {
    if (!state_ || !state_->Constraint) return 0;
    auto& hinge = static_cast<btHingeConstraint&>(*state_->Constraint);
    return hinge.getHingeAngle() * Math::Rad2Deg;
}

} // namespace Engine
