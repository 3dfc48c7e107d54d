// What the animator hands back: root motion, which alone moves the body on the ground and in water, and the IK
// pass, where the head and spine look at the look point. Also the reset that clears the locomotion state.

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/ik/LookSolver.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/controller/LookIKWeightContainer.h"
#include "game/player/sensors/SurfaceSensor.h"

#include <cmath>

namespace Game::Character::CharacterController {

namespace {
constexpr float AimTurnRate = 10;     ///< per second, for a smooth turn to the aim point
constexpr float AimLookClamp = 0.2f;  ///< the look may turn far while aiming
constexpr float IdleLookClamp = 0.6f; ///< and less at rest
} // namespace

void AnimationController::OnAnimatorMove() {
    if (isGetinOutState || !MainAnimator || !rbody) return;
    Engine::Animator& animator = *MainAnimator;
    Engine::Transform& body = GetTransform();
    const float dt = Engine::Time::Delta();
    Engine::Vec3 l = body.InverseTransformDirection(lookPos - body.Position());
    const bool swimming = PlayerSwimming();
    switch (animState) {
    case AnimState::WallClimb: {
        Engine::Vec3 local = body.InverseTransformDirection(animator.Velocity());
        rbody->SetVelocity(body.TransformDirection({local.x, local.y, reverseTurn ? 0 : ClimbingForwardSpeed}));
        break;
    }
    case AnimState::MoveAim: {
        float angle = std::atan2(l.x, l.z) * Engine::Math::Rad2Deg;
        if (input.smoothAimRotation) angle *= dt * AimTurnRate;
        body.Rotate({0, angle, 0});
        rbody->SetRotation(body.Rotation());
        break;
    }
    default:
        break;
    }
    if (isSuperFlying) {
        SuperFlyMovement(l);
    } else {
        rbody->SetRotation(animator.RootRotation());
        if ((animOnGround || swimming) && dt > 0) {
            Engine::Vec3 delta = animator.DeltaPosition() * moveSpeedMultiplier / dt;
            // A punch plays on the spot; aimed at a man a step off, the swing carries the hero in to him.
            if (!swimming) delta = RoundPost(delta + input.stepIn);
            rbody->SetVelocity({delta.x, 0, delta.z});
        }
    }
    const bool recharging = input.AttackState && input.AttackState->RangedAttackState == RangedAttackState::Recharge;
    isAiming = (animState == AnimState::MoveAim || animState == AnimState::FlyAim) && !recharging;
}

void AnimationController::OnAnimatorIK(int) {
    // The seated look runs only while the animator is off; the animator's own look-at turns the head otherwise.
    if (SpineIK && SpineIK->Enabled()) SpineIK->SetEnabled(false);
    if (!MainAnimator || !useIKLook || !input.AttackState || !WeightContainer) return;
    const auto& weights = WeightContainer->Weights;
    const bool attacking = input.AttackState->Aim || input.AttackState->CanAttack;
    const size_t entry = attacking ? 1 : 0;
    if (weights.size() <= entry) return;
    const LookIkWeight& w = weights[entry];
    MainAnimator->SetLookAtWeight(w.Weight, w.BodyWeight, w.HeadWeight, 0, attacking ? AimLookClamp : IdleLookClamp);
    if (lookTarget) lookPos = lookTarget->Position();
    // The aim offset of the weapon in hand shifts the look sideways and up with distance, so that the barrel
    // rather than the eyes points at the look point; at rest the head looks straight at it.
    Engine::Vec2 offset(0);
    if (attacking)
        if (PlayerManager* players = PlayerManager::Instance(); players && players->WeaponController)
            if (Weapon* weapon = players->WeaponController->CurrentWeapon()) offset = weapon->AimOffset;
    const Engine::Transform& body = GetTransform();
    const float d = Engine::Math::Distance(body.Position(), lookPos);
    MainAnimator->SetLookAtPosition(lookPos + body.Right() * (offset.x * d) + body.Up() * (offset.y * d));
}

void AnimationController::Reset() {
    if (input.AttackState) input.AttackState->Aim = false;
    input.crouch = input.jump = input.die = input.shootRope = false;
    animOnGround = true;
    animState = defAnimState;
    SetHasWall(false);
    strafeAmount = forwardAmount = turnAmount = 0;
    velocity = prevFallVelocity = Engine::Vec3(0);
    if (SurfaceSensor) SurfaceSensor->SetAboveGround(true);
    // The flight restarts at the next step when the player still flies; the body stands upright meanwhile.
    if (isSuperFlying) SetCapsuleToVertical();
    isSuperFlying = false;
    // A rope throw or pull does not survive a reset: jumping, shooting and sprinting would stay blocked.
    EndRopeStage();
    Move(input);
}

} // namespace Game::Character::CharacterController
