/*
 * Describes the data of a vehicle's close-up part and puts a car's part back into its rest pose
 * after use. The reset takes the prefab the part was made from as its model: CopyPoses walks both
 * animated trees side by side, then the animator is rebound. Both trees therefore need the same
 * child order.
 */
#include "game/vehicles/VehicleSpecific.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/framework/pools/PoolManager.h"

namespace Game::Vehicle {

namespace {

// Evaluated for its side effect of registering both types; CarSpecific is reached only if the
// first registration yields true.
const bool vehicleSpecificRegistered = Engine::Register<VehicleSpecific>() && Engine::Register<CarSpecific>();

/// Copies the local pose of every transform below `from` onto the same place below `to`.
void CopyPoses(const Engine::Transform& from, Engine::Transform& to) {
    // The starting pair is copied too, not just what lies below it. Only position and rotation are
    // written; scale is left alone.
    to.SetLocalPose(from.LocalPosition(), from.LocalRotation());
    // Children are paired by index, not by name. If one side has three children and the other two,
    // only 0 and 1 are copied and the third keeps its pose.
    for (size_t i = 0; i < from.ChildCount() && i < to.ChildCount(); ++i) CopyPoses(from.Child(i), to.Child(i));
}

} // namespace

// VehicleSpecific lists this whole struct under the single name ikTargets.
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
    // Adds the shared fields first; without this call a car's seat, size and tuning values would
    // not be described.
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
    // The pool is what knows the prefab, and the animator's transform is the top of the tree to
    // reset, so without either one nothing is done.
    if (!PoolManager::Exists() || !CarAnimator) return;
    Engine::SceneObject* prefab = PoolManager::Instance().PrefabOf(Owner());
    // If the prefab is unknown or has no CarSpecific or animator, the poses stay as they are, but
    // the animator is still rebound below.
    CarSpecific* original = prefab ? prefab->Get<CarSpecific>() : nullptr;
    // Copying starts at the animator's own transform, so parts of the model outside that tree are
    // not reset.
    if (original && original->CarAnimator)
        CopyPoses(original->CarAnimator->GetTransform(), CarAnimator->GetTransform());
    // Shut is not enough: the animator also forgets its swing. A part taken back mid-swing (the hero got in
    // as a driver's door opened) would otherwise finish that swing on its next car, and then play that car's
    // own swing after it, the door open while it drives away.
    CarAnimator->Rebind();
}

} // namespace Game::Vehicle
