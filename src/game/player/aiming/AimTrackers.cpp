/*
 * Three independent components that write transforms from the current view or rotation. The first
 * casts a ray through the crosshair and moves to the hit; the other two take a rotation apart with
 * Extensions::Twist, one to remove the twist from its bone and one to show both parts on separate
 * targets.
 */
#include "game/player/aiming/AimTrackers.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/framework/tools/Extensions.h"
#include "game/player/aiming/TargetManager.h"

namespace Game::Character::CharacterController {

static const bool aimTrackersRegistered =
    Engine::Register<ShootFromCamTracker>() && Engine::Register<TwistBlocker>() && Engine::Register<IKGeometryHelper>();

void ShootFromCamTracker::Track() {
    TargetManager* aim = TargetManager::Instance();
    Engine::Camera* camera = Engine::Camera::Main();
    if (!aim || !camera) return;
    Engine::Ray ray = camera->ScreenPointToRay(aim->CurrCrosshairPosition());
    Engine::RaycastHit hit;
    // When the ray meets nothing within the far clip, the marker keeps its last position.
    if (!Engine::Physics::Raycast(ray.Origin, ray.Direction, hit, camera->FarClip, aim->ShootingLayerMask,
                                  Engine::TriggerInteraction::Ignore))
        return;
    bool player = hit.Collider && hit.Collider->Owner().Tag() == "Player";
    GetTransform().SetPosition(player ? hit.Point + ray.Direction * PastThePlayer : hit.Point);
}

void TwistBlocker::Describe(Engine::Fields& fields) {
    fields.Add("zeroTwistReference", &TwistBlocker::zeroTwistReference);
}

// Records the rest rotation and the axis that OnFixedStep works with. Without a reference or child
// the axis stays at its default, the Y axis.
void TwistBlocker::OnWake() {
    if (!zeroTwistReference && GetTransform().ChildCount() > 0) zeroTwistReference = GetTransform().Child(0);
    initialRotation = GetTransform().Rotation();
    if (auto* reference = zeroTwistReference.Get()) axis = Engine::Math::Normalize(reference->LocalPosition());
}

// The turn since waking is the current rotation times the inverse of the first one. If the bone
// has turned 30 degrees purely about the axis, that whole turn is twist, and taking it off
// restores the initial rotation.
void TwistBlocker::OnFixedStep() {
    Engine::Quat rotation = GetTransform().Rotation();
    Engine::Quat twist = Tools::Extensions::Twist(rotation * Engine::Math::Inverse(initialRotation), axis);
    GetTransform().SetRotation(Engine::Math::Inverse(twist) * rotation);
}

void IKGeometryHelper::Describe(Engine::Fields& fields) {
    fields.Add("axis", &IKGeometryHelper::axis)
        .Add("TwistTarget", &IKGeometryHelper::TwistTarget)
        .Add("SwingTarget", &IKGeometryHelper::SwingTarget)
        .Add("GizmoLength", &IKGeometryHelper::GizmoLength);
}

void IKGeometryHelper::OnFrame() {
    Engine::Quat rotation = GetTransform().Rotation();
    Engine::Quat twist = Tools::Extensions::Twist(rotation, Engine::Math::Normalize(axis));
    // Taking the twist off on the right means rotation = swing x twist, the order in which Check
    // multiplies them again.
    Engine::Quat swing = rotation * Engine::Math::Inverse(twist);
    if (auto* target = TwistTarget.Get()) target->SetRotation(twist);
    if (auto* target = SwingTarget.Get()) target->SetRotation(swing);
    Check = swing * twist;
}

} // namespace Game::Character::CharacterController
