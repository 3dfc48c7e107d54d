// Wall climbing: the sensors' answer becomes the climb, the body is held against the wall facing it while
// root motion carries it up, down and along, a jump pushes it off, and at the top edge a short slide lifts it
// over onto the roof.

#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/player/abilities/ClimbingSensors.h"
#include "game/player/abilities/Rope.h"
#include "game/player/abilities/Tweener.h"
#include "game/player/controller/AnimationController.h"

#include <cmath>

namespace Game::Character::CharacterController {

namespace {
constexpr float TopOutReach = 1 / 1.5f; ///< metres past the high sensor that the lift over the edge ends
constexpr float TopOutTime = 0.2f;      ///< seconds
constexpr float CornerDot = 0.8f;       ///< contact normals further apart than this mean a corner
constexpr float LedgeClimb = 2.5f;      ///< metres above the lift's end that the top of a ledge is looked for
constexpr float LedgeCover = 1.5f;      ///< metres over that within which a roof over it is looked for
} // namespace

void AnimationController::DescribeClimbAndRope(Engine::Fields& fields) {
    using C = AnimationController;
    fields.Add("ClimbingSpeed", &C::ClimbingSpeed)
        .Add("JumpOffTheWallForce", &C::JumpOffTheWallForce)
        .Add("climbDotParameter", &C::climbDotParameter)
        .Add("ShootRopeButtons", &C::ShootRopeButtons)
        .Add("SprintButton", &C::SprintButton)
        .Add("WallsLayerMask", &C::WallsLayerMask)
        .Add("DoNotShootThroughThisLayerMask", &C::DoNotShootThroughThisLayerMask)
        .Add("DragLayerMask", &C::DragLayerMask)
        .Add("maxRopeXZDistance", &C::maxRopeXZDistance)
        .Add("ropeStartForce", &C::ropeStartForce)
        .Add("ropeForce", &C::ropeForce)
        .Add("flyStartDelay", &C::flyStartDelay)
        .Add("dragDelay", &C::dragDelay)
        .Add("rope", &C::rope)
        .Add("ropeExpandTime", &C::ropeExpandTime)
        .Add("ropeStraighteningTime", &C::ropeStraighteningTime)
        .Add("dragVerticalSpeedComponent", &C::dragVerticalSpeedComponent)
        .Add("targetOffset", &C::targetOffset)
        .Add("cooldownTime", &C::cooldownTime)
        .Add("StaminaCost", &C::StaminaCost);
}

void AnimationController::SetHasWall(bool wall) {
    if (wall == _hasWall) return;
    _hasWall = wall;
    CameraManager* cameras = CameraManager::Instance();
    Modes::CameraMode* mode = cameras ? cameras->GetCurrentCameraMode() : nullptr;
    if (mode) mode->SetCameraConfigMode(wall ? "WallClimb" : "Default");
}

bool AnimationController::IsClimbAngle(Engine::Vec3 normal) const {
    return std::abs(Engine::Math::Dot(normal, Engine::Math::Up)) < climbDotParameter;
}

void AnimationController::WallClimbCheck() {
    if (animOnGround)
        SetHasWall(false);
    else
        CheckClimbSensors();
    if (animState != AnimState::WallClimb) return;
    if (input.jump && WallNormal != Engine::Vec3(0)) {
        JumpOffTheWall();
        return;
    }
    if (animOnGround || !_hasWall) animState = AnimState::Move;
}

void AnimationController::CheckClimbSensors() {
    bool toTop = false, underLedge = false;
    if (climbingSensors) {
        ClimbingSensors::Answer answer = climbingSensors->CheckWall();
        SetHasWall(answer.hasWall);
        toTop = answer.shouldClimbToTop;
        underLedge = answer.underLedge;
    }
    if (input.jump && _hasWall && rbody && rbody->Velocity().y > 0) {
        // Jumping up against a wall frees the hands for it; the climb starts once the button is let go.
        if (weaponController) weaponController->FreeHands();
        return;
    }
    if (toTop && animState == AnimState::WallClimb && !tweening && rbody && climbingSensors->TopPoint) {
        Engine::Transform& body = rbody->GetTransform();
        Engine::Vec3 local = climbingSensors->TopPoint->LocalPosition() + Engine::Vec3(0, 0, TopOutReach);
        Engine::Vec3 target = body.TransformPoint(local);
        // Under a ledge the lift ends on top of it, found from above; a ledge with no top within reach (a deep
        // overhang, a ceiling) is no edge, and the climb goes on below it.
        Engine::RaycastHit ledgeTop;
        const bool edge = !underLedge || FindLedgeTop(target, ledgeTop);
        if (edge) {
            if (underLedge) target = ledgeTop.Point;
            tweening = true;
            Engine::Ref<AnimationController> self = this;
            Tweener::Instance().MoveTo(body, target, TopOutTime, [self] {
                if (self) self->tweening = false;
            });
            return;
        }
    }
    if (_hasWall && !animOnGround && !tweening && !input.jump && ropeState != RopeShootState::FlyStarting) {
        // The wall takes over from a rope throw that was still under way.
        if (ropeIsActive || ropeState != RopeShootState::Default) EndRopeStage();
        animState = AnimState::WallClimb;
        if (rbody) rbody->SetUseGravity(false);
        strafeAmount = input.inputMove.x;
        forwardAmount = input.inputMove.y;
        if (rope && rope->RopeEnabled()) rope->Disable();
    }
}

bool AnimationController::FindLedgeTop(Engine::Vec3 target, Engine::RaycastHit& top) const {
    const Engine::LayerMask layers = climbingSensors->HookLayerMask;
    const Engine::Vec3 from = target + Engine::Math::Up * LedgeClimb;
    // Up a house's gable end the eaves stop the hands, and near the ridge the roof's slope rises over where the
    // ledge is looked for from: from inside the roof, the first top below is the walls' own, under the tiles.
    // A top over that start with no underside between them (a sign or a plant room above would show one) means
    // the start is inside the roof, whose slope is then the top.
    Engine::RaycastHit over;
    if (Engine::Physics::Raycast(from + Engine::Math::Up * LedgeCover, Engine::Math::Down, over, LedgeCover, layers,
                                 Engine::TriggerInteraction::Ignore) &&
        over.Distance > 0 &&
        !Engine::Physics::Raycast(from, Engine::Math::Up, LedgeCover - over.Distance, layers,
                                  Engine::TriggerInteraction::Ignore)) {
        top = over;
        return true;
    }
    return Engine::Physics::Raycast(from, Engine::Math::Down, top, LedgeClimb, layers,
                                    Engine::TriggerInteraction::Ignore) &&
           top.Distance > 0;
}

void AnimationController::JumpOffTheWall() {
    animState = defAnimState;
    if (climbingSensors) climbingSensors->DisableSensorsForJumpOffTheWall();
    if (!rbody) return;
    // The body leaves without the climb's push into the wall and turned away from it: facing the wall, a glide
    // or the air's forward push would carry it straight back, and high up it would cling again for good.
    velocity.x = velocity.z = 0;
    rbody->SetVelocity(velocity);
    const Engine::Vec3 away{WallNormal.x, 0, WallNormal.z};
    if (Engine::Math::Length(away) > 0.01f) {
        rbody->GetTransform().SetRotation(Engine::Math::LookRotation(Engine::Math::Normalize(away), Engine::Math::Up));
        rbody->SetRotation(rbody->GetTransform().Rotation());
    }
    rbody->AddForce(WallNormal * JumpOffTheWallForce, Engine::ForceMode::Impulse);
}

void AnimationController::FaceWall(const Engine::Collision& collision) {
    if (animState != AnimState::WallClimb) return;
    WallNormal = Engine::Vec3(0);
    reverseTurn = false;
    for (const Engine::ContactPoint& contact : collision.Contacts) {
        if (WallNormal != Engine::Vec3(0) && Engine::Math::Dot(WallNormal, contact.Normal) < CornerDot)
            reverseTurn = true;
        if (IsClimbAngle(contact.Normal)) WallNormal += contact.Normal;
    }
    if (WallNormal == Engine::Vec3(0) || !_hasWall) return;
    WallNormal = Engine::Math::Normalize(WallNormal);
    if (rbody) rbody->GetTransform().SetRotation(Engine::Math::LookRotation(-WallNormal, Engine::Math::Up));
}

void AnimationController::OnCollisionStay(const Engine::Collision& collision) {
    FaceWall(collision);
    NotePost(collision);
}

} // namespace Game::Character::CharacterController
