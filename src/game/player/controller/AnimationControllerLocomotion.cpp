// Ground and air: the move request becomes forward, strafe and turn amounts, the body turns, the capsule takes
// its shape, the ground probe decides whether the body stands, and the step's velocity is set for walking,
// jumping and dashing on the ground, or steering and falling in the air.

#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/sensors/SurfaceSensor.h"

#include <cmath>
#include <limits>

namespace Game::Character::CharacterController {

namespace {
constexpr float Epsilon = std::numeric_limits<float>::epsilon();
// The ground probe takes him as standing up to 0.3 m over the ground, and a landing stops his fall there. Pulled down
// at the standing crawl from as high as 0.2 m, he hung a hand's width over the ground for two seconds after every
// landing. From 5 cm off the snap pulls at full rate; nearer, the capsule's round foot may rest that high over the
// ground under its middle on a slope of 30 degrees, where a harder pull would fight the slope.
constexpr float SnapHeightGap = 0.05f;     ///< metres off the ground from which the snap pulls at full rate
constexpr float SnapProbeLength = 0.7f;    ///< metres ahead in which a step or wall stops the ground snap
constexpr float PostWidth = 1;             ///< metres across, at most, of a still thing the walker goes round
constexpr float PostHeadOn = 0.5f;         ///< share of the move along a post's face below which it is met head on
constexpr float PostMemory = 0.1f;         ///< seconds a touch of a post is trusted
constexpr float CeilingProbeLength = 0.7f; ///< metres of free room a jump needs above the capsule
constexpr float CeilingProbeDrop = 0.2f;
constexpr float CapsuleHeightRate = 4; ///< metres per second
constexpr float CapsuleCentreRate = 2; ///< metres per second
constexpr float DashSpeedFactor = 3;   ///< of the air speed
constexpr float SuperJumpPitchFactor = 30;
constexpr float SuperJumpMaxFactor = 4; ///< of the jump power
constexpr float CameraPitchedUp = 0.2f; ///< camera forward y from which a sprint jump leaps instead of dashing
constexpr float AirForwardPush = 0.1f;  ///< metres per second per step along the body's forward
constexpr int FallSamplePeriod = 5;     ///< fixed steps between fall-velocity samples

float Length(Engine::Vec3 v) { return Engine::Math::Length(v); }
} // namespace

void AnimationController::ConvertMoveInput() {
    if (!input.sprint) {
        input.camMove *= moveToSprintMultiplier;
        input.inputMove *= moveToSprintMultiplier;
    }
    Engine::Vec3 m = GetTransform().InverseTransformDirection(input.camMove);
    const bool aim = input.AttackState && input.AttackState->Aim;
    if (aim || (isSuperFlying && !input.sprint)) {
        turnAmount = 0;
        forwardAmount = input.inputMove.y;
        strafeAmount = input.inputMove.x;
    } else {
        forwardAmount = m.z;
        turnAmount = std::atan2(m.x, m.z);
        strafeAmount = m.x;
    }
}

void AnimationController::TurnTowardsCameraForward() {
    if (std::abs(forwardAmount) >= 0.01f) return;
    Engine::Vec3 local = GetTransform().InverseTransformDirection(input.lookPos - GetTransform().Position());
    float angle = std::atan2(local.x, local.z) * Engine::Math::Rad2Deg;
    if (std::abs(angle) > advancedSettings.autoTurnThresholdAngle)
        turnAmount += angle * advancedSettings.autoTurnSpeed * 0.001f;
}

void AnimationController::ScaleCapsule() {
    if (!capsule) return;
    float factor = 1;
    if (animState == AnimState::Crouch && animOnGround)
        factor = advancedSettings.crouchHeightFactor;
    else if (animState == AnimState::Fly || animState == AnimState::FlyAim)
        factor = advancedSettings.FlyHeightFactor;
    const float dt = Engine::Time::Delta();
    const float target = factor * originalHeight;
    if (std::abs(capsule->Height() - target) > 0.01f)
        capsule->SetHeight(Engine::Math::MoveTowards(capsule->Height(), target, CapsuleHeightRate * dt));
    Engine::Vec3 centre{0, target * 0.5f, 0};
    if (capsule->Center() != centre)
        capsule->SetCenter(Engine::Math::MoveTowards(capsule->Center(), centre, CapsuleCentreRate * dt));
}

void AnimationController::SetCapsuleToVertical() {
    if (!capsule || capsule->Direction() == Engine::CapsuleAxis::Y) return;
    capsule->SetDirection(Engine::CapsuleAxis::Y);
    capsule->SetCenter({0, 1, 0});
}

void AnimationController::SetCapsuleToHorizontal() {
    if (!capsule) return;
    capsule->SetDirection(Engine::CapsuleAxis::Z);
    capsule->SetCenter({0, 0.55f, 0});
}

void AnimationController::ApplyExtraTurnRotation() {
    if (animState != AnimState::Move && animState != AnimState::Crouch && animState != AnimState::Fly) return;
    float speed =
        Engine::Math::Lerp(advancedSettings.stationaryTurnSpeed, advancedSettings.movingTurnSpeed, forwardAmount);
    GetTransform().Rotate({0, speed * turnAmount * Engine::Time::Delta(), 0});
}

bool AnimationController::ShouldStickToTheGround() const {
    switch (animState) {
    case AnimState::Jump:
    case AnimState::WallClimb:
    case AnimState::Fly:
    case AnimState::FlyAim:
        return false;
    default:
        return !ropeIsActive && !PlayerSwimming();
    }
}

void AnimationController::AnimOnGroundCheck() {
    if (animState == AnimState::Obstacle) return;
    const bool swimming = PlayerSwimming();
    if (swimming && !ropeIsActive) {
        if (rbody) rbody->SetUseGravity(false);
        animState = AnimState::Move;
    }
    const bool wasOnGround = animOnGround;
    bool probe = true;
    if (velocity.y < jumpPower * 0.5f) {
        animOnGround = false;
        if (rbody && !isSuperFlying && !swimming) rbody->SetUseGravity(true);
    } else if (isSuperFlying) {
        animOnGround = false;
    } else {
        // Rising fast: the ground it leaves must not cut the jump short.
        probe = false;
        if (!animOnGround) lastAirTime = Engine::Time::Now();
    }
    if (probe) {
        animOnGround = SurfaceSensor && SurfaceSensor->AboveGround();
        if (!animOnGround) {
            lastAirTime = Engine::Time::Now();
        } else if (ShouldStickToTheGround() && !isSuperFlying) {
            StickToTheGround();
            SetGliding(false);
            if (rbody) rbody->SetUseGravity(false);
        }
        if (animOnGround && animState == AnimState::Jump) animState = defAnimState;
    }
    if (animOnGround && !wasOnGround && !isSuperFlying && OnFallImpactCallback) {
        OnFallImpactCallback(prevFallVelocity);
        velocity.x = 0;
        velocity.z = 0;
    }
    if (FUCounts >= FallSamplePeriod) {
        prevFallVelocity = GetTransform().InverseTransformDirection(velocity);
        FUCounts = 0;
    }
}

// Pulls the body down onto the ground it stands on, unless a step or wall lies just ahead, and stands it upright.
void AnimationController::StickToTheGround() {
    if (!rbody || !SurfaceSensor || velocity.y > 0) return;
    Engine::Transform& body = GetTransform();
    if (Engine::Physics::Raycast(body.Position(), body.Forward(), SnapProbeLength, advancedSettings.GroundLayerMask,
                                 Engine::TriggerInteraction::Ignore))
        return;
    const float dt = Engine::Time::Delta();
    const float sticky = advancedSettings.groundStickyEffect;
    float s = std::max(Engine::Math::Dot(velocity, rbody->Rotation() * Engine::Math::Forward), 0.1f);
    const float ground = SurfaceSensor->CurrGroundSurfaceHeight();
    Engine::Vec3 position = rbody->Position();
    if (std::abs(ground - position.y) > SnapHeightGap) s = std::max(s, sticky);
    rbody->SetPosition(Engine::Math::MoveTowards(position, {position.x, ground, position.z}, s * dt * sticky));
    Engine::Quat upright = Engine::Math::Euler(0, Engine::Math::ToEuler(body.Rotation()).y, 0);
    rbody->SetRotation(upright);
    if (isPlayer) body.SetRotation(upright);
}

void AnimationController::SetFriction() {
    if (!coll) return;
    if (animOnGround && !isSuperFlying && Length(input.camMove) < Epsilon) {
        coll->SetMaterial(advancedSettings.highFrictionMaterial.Get());
        return;
    }
    coll->SetMaterial(advancedSettings.zeroFrictionMaterial.Get());
    if (rbody) rbody->SetLocks({true, false, true});
}

void AnimationController::NotePost(const Engine::Collision& collision) {
    // People, cars and whatever else moves are pushed or knock him down; a lamp that stands is walked round.
    if ((collision.Body && !collision.Body->IsKinematic()) || !collision.Collider || collision.Contacts.empty()) return;
    const Engine::Bounds bounds = collision.Collider->WorldBounds();
    const Engine::Vec3 size = bounds.Size();
    if (size.x > PostWidth || size.z > PostWidth) return;
    Engine::Vec3 normal = collision.Normal();
    normal.y = 0;
    if (Engine::Math::Length(normal) < 0.5f) return; // its top, not its side
    postNormal = Engine::Math::Normalize(normal);
    postMiddle = bounds.Center();
    postTouched = Engine::Time::Now();
}

// The solver stops a capsule dead against a flat face met square on, and the root motion drives it on into the
// face step after step: a thin post's side, met within its own width of its middle, held the walker there. He
// sidesteps along the face toward the edge he is nearer, as he slides round a post met off its middle.
Engine::Vec3 AnimationController::RoundPost(Engine::Vec3 move) const {
    if (!animOnGround || Engine::Time::Now() - postTouched > PostMemory) return move;
    const Engine::Vec3 flat(move.x, 0, move.z);
    const float speed = Engine::Math::Length(flat);
    const float into = Engine::Math::Dot(flat, postNormal);
    if (speed < Epsilon || into >= 0) return move;
    const Engine::Vec3 slide = flat - postNormal * into;
    if (Engine::Math::Length(slide) > speed * PostHeadOn) return move;
    const Engine::Vec3 along(postNormal.z, 0, -postNormal.x);
    const float off = Engine::Math::Dot(GetTransform().Position() - postMiddle, along);
    const float way = off != 0 ? off : Engine::Math::Dot(slide, along);
    const Engine::Vec3 round = along * (way < 0 ? -speed : speed);
    return {round.x, move.y, round.z};
}

bool AnimationController::CanJump() {
    if (!MainAnimator || !capsule) return false;
    if (!MainAnimator->GetCurrentStateInfo(BaseLayer).IsName("Grounded")) return false;
    if (Engine::Time::Now() <= lastAirTime + advancedSettings.jumpRepeatDelayTime) return false;
    const Engine::Transform& body = GetTransform();
    Engine::Vec3 top = capsule->WorldBounds().Max - body.Up() * CeilingProbeDrop;
    if (Engine::Physics::Raycast(top, body.Up(), CeilingProbeLength, advancedSettings.GroundLayerMask,
                                 Engine::TriggerInteraction::Ignore))
        return false;
    switch (animState) {
    case AnimState::Move:
    case AnimState::Jump:
    case AnimState::WallClimb:
    case AnimState::GetInOutVehicle:
        return true;
    default:
        return false;
    }
}

void AnimationController::HandleGroundedVelocities() {
    velocity.y = 0;
    // Standing still he stops at once, but for the step a blow takes in to its man.
    if (Length(input.camMove) < Epsilon && Length(input.stepIn) < Epsilon) {
        velocity.x = 0;
        velocity.z = 0;
    }
    if (input.jump && CanJump()) {
        if (input.sprint) {
            JumpEvent();
            float pitch = cameraTransform ? cameraTransform->Forward().y : 0;
            if (pitch < CameraPitchedUp) {
                velocity.x = input.camMove.x * airSpeed * DashSpeedFactor;
                velocity.z = input.camMove.z * airSpeed * DashSpeedFactor;
                velocity.y = jumpPower * 0.5f;
                MainAnimator->SetTrigger(animatorHashes.Dash);
                return;
            }
            animOnGround = false;
            velocity.x = input.camMove.x * airSpeed * DashSpeedFactor;
            velocity.z = input.camMove.z * airSpeed * DashSpeedFactor;
            velocity.y =
                Engine::Math::Clamp(pitch * SuperJumpPitchFactor, 0.0f, jumpPower * SuperJumpMaxFactor) + jumpPower;
        } else {
            JumpEvent();
            animOnGround = false;
            animState = AnimState::Jump;
            velocity.x = input.camMove.x * airSpeed;
            velocity.z = input.camMove.z * airSpeed;
            velocity.y = jumpPower;
        }
    }
    MainAnimator->ResetTrigger(animatorHashes.Dash);
    if (CharacterModel) CharacterModel->GetTransform().SetLocalRotation(Engine::Math::Identity);
}

void AnimationController::HandleAirborneVelocities() {
    if (rbody) rbody->SetUseGravity(!ropeIsActive && animState != AnimState::WallClimb);
    if (useGravityMults) {
        gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
    } else {
        float c = Engine::Math::Clamp01(Engine::Time::Delta() * airControl);
        velocity.x += (input.camMove.x * airSpeed - velocity.x) * c;
        velocity.z += (input.camMove.z * airSpeed - velocity.z) * c;
    }
    if (rbody && rbody->UseGravity()) {
        Engine::Vec3 g = Engine::Physics::Gravity();
        rbody->AddForce((g * gravityMultiplier - g) * BodyMass());
    }
    if (!isPlayer) return;
    if (rbody) {
        velocity += rbody->Rotation() * Engine::Math::Forward * AirForwardPush;
        if (rbody->Velocity().y < -jumpToFallSpeed && animState == AnimState::Jump) animState = AnimState::Move;
    }
    // A rope pull or a climb carries the body itself; only a free fall turns into a glide.
    SetGliding(!ropeIsActive && animState != AnimState::WallClimb && EnoughHeightForGlide());
    velocity.y = std::max(velocity.y, -MaxFallSpeed);
}

} // namespace Game::Character::CharacterController
