#include "game/vehicles/VehicleSpecific.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Game::Vehicle {

namespace {

const bool registered = Engine::Register<VehicleSpecific>() && Engine::Register<CarSpecific>();

} // namespace

void PlayerIKTargets::Describe(Engine::Fields& fields) {
    fields.Add("SkeletonHipsTarget", &PlayerIKTargets::SkeletonHipsTarget)
        .Add("LeftLeg", &PlayerIKTargets::LeftLeg)
        .Add("RightLeg", &PlayerIKTargets::RightLeg)
        .Add("LeftHand", &PlayerIKTargets::LeftHand)
        .Add("RightHand", &PlayerIKTargets::RightHand)
        .Add("LeftLegHint", &PlayerIKTargets::LeftLegHint)
        .Add("RightLegHint", &PlayerIKTargets::RightLegHint);
}

void VehicleSpecific::Describe(Engine::Fields& fields) {
    fields.Add("Name", &VehicleSpecific::Name)
        .Add("Skeleton", &VehicleSpecific::Skeleton)
        .Add("SkeletonDead", &VehicleSpecific::SkeletonDead)
        .Add("DriverStatusPosition", &VehicleSpecific::DriverStatusPosition)
        .Add("DriverStatusRotation", &VehicleSpecific::DriverStatusRotation)
        .Add("PlayerOnlySkeleton", &VehicleSpecific::PlayerOnlySkeleton)
        .Add("PlayerOnlyDeadSkeleton", &VehicleSpecific::PlayerOnlyDeadSkeleton)
        .Add("ikTargets", &VehicleSpecific::ikTargets)
        .Add("PlayerDriverStatusPosition", &VehicleSpecific::PlayerDriverStatusPosition)
        .Add("PlayerDriverStatusRotation", &VehicleSpecific::PlayerDriverStatusRotation)
        .Add("ShowDriverStatusesPoint", &VehicleSpecific::ShowDriverStatusesPoint)
        .Add("MaxLength", &VehicleSpecific::MaxLength)
        .Add("MaxHeight", &VehicleSpecific::MaxHeight)
        .Add("MaxWidth", &VehicleSpecific::MaxWidth)
        .Add("HasRadio", &VehicleSpecific::HasRadio)
        .Add("forceGetOutAnimationLength", &VehicleSpecific::forceGetOutAnimationLength)
        .Add("PullForce", &VehicleSpecific::PullForce)
        .Add("EngineTorque", &VehicleSpecific::EngineTorque)
        .Add("RotateForce", &VehicleSpecific::RotateForce)
        .Add("BrakeTorque", &VehicleSpecific::BrakeTorque)
        .Add("SteerMaxAngle", &VehicleSpecific::SteerMaxAngle)
        .Add("ArrowPosOffset", &VehicleSpecific::ArrowPosOffset);
}

void CarSpecific::Describe(Engine::Fields& fields) {
    VehicleSpecific::Describe(fields);
    fields.Add("CarAnimator", &CarSpecific::CarAnimator)
        .Add("GetOutAnimationTime", &CarSpecific::GetOutAnimationTime)
        .Add("PitchOffset", &CarSpecific::PitchOffset)
        .Add("Taillights", &CarSpecific::Taillights)
        .Add("GearShiftSound", &CarSpecific::GearShiftSound)
        .Add("EngineSounds", &CarSpecific::EngineSounds)
        .Add("BrakeSound", &CarSpecific::BrakeSound)
        .Add("m_Renderers", &CarSpecific::m_Renderers);
}

void CarSpecific::DeInit() {
    // Binding the door animator afresh puts every door back on its hinge, shut, in the shut state, with no
    // swing asked for: a part taken back mid-swing (the driver got in as the door opened) would otherwise
    // finish that swing and then play the next vehicle's on top, its door open while it drives away.
    if (CarAnimator) CarAnimator->Rebind();
}

} // namespace Game::Vehicle
