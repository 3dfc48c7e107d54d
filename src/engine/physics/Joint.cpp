/*
 * Registers the joints and works out what places them: the frame in the object's space
 * (LocalFrame) and the rest pose against the connected body or the world (Capture). Waking and
 * Connect take the rest pose; enabling and disabling add the joint to the physics scene and remove
 * it.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace Engine {

static const bool hinges = Engine::Register<HingeJoint>();
static const bool characterJoints = Engine::Register<CharacterJoint>({.PlacedBy = Engine::Placement::Code});

Joint::~Joint() {
    if (state_)
        if (PhysicsScene* scene = PhysicsScene::Existing()) scene->Remove(*this);
}

void Joint::Describe(Fields& fields) {
    fields.Add("ConnectedBody", &Joint::ConnectedBody)
        .Add("Anchor", &Joint::Anchor)
        .Add("Axis", &Joint::Axis)
        .Add("EnableCollision", &Joint::EnableCollision);
}

Vec3 Joint::SecondaryAxis() const {
    Vec3 axis = Math::Normalize(Axis);
    // The dot product is the cosine of the angle to up: an axis within about 26 degrees of
    // vertical uses Forward, since up would be nearly parallel to it.
    return std::abs(Math::Dot(axis, Math::Up)) < 0.9f ? Math::Up : Math::Forward;
}

Quat Joint::LocalFrame() const {
    Vec3 x = Math::Normalize(Axis);
    if (x == Vec3(0)) x = Math::Right;
    // Removes the part along x: Axis (2, 0, 0) with secondary (1, 1, 0) gives x (1, 0, 0) and y
    // (0, 1, 0). Parallel axes leave zero, so a fallback is chosen, and the projection after it
    // makes that square to x too.
    Vec3 y = Math::Normalize(SecondaryAxis() - x * Math::Dot(SecondaryAxis(), x));
    if (y == Vec3(0)) y = std::abs(x.y) < 0.9f ? Math::Up : Math::Forward;
    y = Math::Normalize(y - x * Math::Dot(y, x));
    Vec3 z = Math::Cross(x, y);
    return Math::Normalize(glm::quat_cast(Mat3(x, y, z)));
}

void Joint::Capture() {
    const Transform& t = GetTransform();
    if (RigidBody* other = ConnectedBody.Get()) {
        const Transform& ct = other->GetTransform();
        Quat inverse = Math::Inverse(ct.Rotation());
        // Undoing the other's rotation expresses the offset in its own axes, so the rest pose
        // holds wherever the pair is moved together.
        restPosition_ = inverse * (t.Position() - ct.Position());
        restRotation_ = inverse * t.Rotation();
    } else {
        restPosition_ = t.Position();
        restRotation_ = t.Rotation();
    }
    capturedFor_ = ConnectedBody.GetHandle();
    captured_ = true;
}

void Joint::Connect(RigidBody* body) {
    // Must be set before Capture, which reads it.
    ConnectedBody = body;
    Capture();
}

void Joint::OnWake() { Capture(); }
void Joint::OnEnable() { PhysicsScene::Current().Add(*this); }
void Joint::OnDisable() { PhysicsScene::Current().Remove(*this); }

void HingeLimits::Describe(Fields& fields) { fields.Add("Min", &HingeLimits::Min).Add("Max", &HingeLimits::Max); }

void HingeMotor::Describe(Fields& fields) {
    fields.Add("TargetVelocity", &HingeMotor::TargetVelocity).Add("Force", &HingeMotor::Force);
}

void HingeJoint::Describe(Fields& fields) {
    Joint::Describe(fields);
    fields.Add("UseLimits", &HingeJoint::UseLimits)
        .Add("Limits", &HingeJoint::Limits)
        .Add("UseMotor", &HingeJoint::UseMotor)
        .Add("Motor", &HingeJoint::Motor);
}

void CharacterJoint::Describe(Fields& fields) {
    Joint::Describe(fields);
    fields.Add("SwingAxis", &CharacterJoint::SwingAxis)
        .Add("LowTwistLimit", &CharacterJoint::LowTwistLimit)
        .Add("HighTwistLimit", &CharacterJoint::HighTwistLimit)
        .Add("Swing1Limit", &CharacterJoint::Swing1Limit)
        .Add("Swing2Limit", &CharacterJoint::Swing2Limit);
}

} // namespace Engine
