/*
 * Keeps a wheel's registration with the physics scene, its cached body and its reported pose and
 * ground contact. Enabling adds the wheel to the scene and marks it stepped; disabling takes it
 * out and drops its contact. The private state read here, such as spin, travel and the last hit,
 * is open to the scene and its wheel solver, which are friends of the class, while the public
 * settings are plain fields.
 */
#include "engine/physics/PhysicsWheel.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace Engine {

static const bool physicsWheelRegistered = Engine::Register<PhysicsWheel>();

void TyreGrip::Describe(Fields& fields) {
    fields.Add("PeakSlip", &TyreGrip::PeakSlip)
        .Add("PeakGrip", &TyreGrip::PeakGrip)
        .Add("SlideSlip", &TyreGrip::SlideSlip)
        .Add("SlideGrip", &TyreGrip::SlideGrip)
        .Add("Stiffness", &TyreGrip::Stiffness);
}

// The slide's sign is dropped, so both directions grip alike. Between the two slips the grip fades
// linearly: with the default values a slide of 1 m/s lies halfway from 0.5 to 1.5, which gives
// 0.85. The division cannot meet a zero, because equal slips leave no speed for the last branch.
float TyreGrip::At(float slip) const {
    float s = std::abs(slip);
    float grip = s <= PeakSlip    ? PeakGrip
                 : s >= SlideSlip ? SlideGrip
                                  : Math::Lerp(PeakGrip, SlideGrip, (s - PeakSlip) / (SlideSlip - PeakSlip));
    return std::max(0.0f, grip * Stiffness);
}

void PhysicsWheel::Describe(Fields& fields) {
    fields.Add("Mass", &PhysicsWheel::Mass)
        .Add("Radius", &PhysicsWheel::Radius)
        .Add("SuspensionDistance", &PhysicsWheel::SuspensionDistance)
        .Add("Spring", &PhysicsWheel::Spring)
        .Add("Damper", &PhysicsWheel::Damper)
        .Add("ForwardGrip", &PhysicsWheel::ForwardGrip)
        .Add("SidewaysGrip", &PhysicsWheel::SidewaysGrip)
        .Add("MotorTorque", &PhysicsWheel::MotorTorque)
        .Add("BrakeTorque", &PhysicsWheel::BrakeTorque)
        .Add("EngineBraking", &PhysicsWheel::EngineBraking)
        .Add("SteerAngle", &PhysicsWheel::SteerAngle)
        .Add("Ground", &PhysicsWheel::Ground);
}

void PhysicsWheel::OnEnable() {
    PhysicsScene::Current().Add(*this);
    stepped_ = true;
    // Bodies may have changed while the wheel was out of the scene, so the next call to Body()
    // searches again.
    bodyFound_ = false;
}

void PhysicsWheel::OnDisable() {
    PhysicsScene::Current().Remove(*this);
    stepped_ = false;
    grounded_ = false;
    hit_ = {};
}

RigidBody* PhysicsWheel::Body() const {
    // Asked for in every step: looked for again only when the transforms above differ or a body above came or went.
    uint64_t lineage = PhysicsScene::LineageOf(GetTransform());
    // A search that finds no body counts as found too, so a stepped wheel without one does not
    // search at every call.
    if (lineage != bodyLineage_ || !bodyFound_) {
        body_ = GetInParent<RigidBody>();
        bodyLineage_ = lineage;
        bodyFound_ = stepped_;
    }
    return body_.Get();
}

// In the air `hit` is left untouched, so read it only after a true result.
bool PhysicsWheel::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float PhysicsWheel::Rpm() const { return spin_ * 60.0f / (2 * Math::Pi); }

void PhysicsWheel::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = GetTransform();
    position = t.Position() - t.Up() * travel_;
    // Applied from right to left: the roll about the axle first, then the steering, then the
    // transform. Steering therefore turns the axle along with the wheel.
    rotation = t.Rotation() * Math::AngleAxis(SteerAngle, Math::Up) * Math::AngleAxis(spinAngle_, Math::Right);
}

} // namespace Engine
