/*
 * Converts an Input into turning, ground contact, friction and animator parameters for one
 * character. Move does this in a fixed order: read the body's velocity, turn, probe the ground,
 * set friction and speed, feed the animator, write the velocity back. The members velocity and
 * onGround and the turn, forward and strafe amounts carry results from one step to the next.
 * ApplyRootMotion and ApplyLook are called apart from Move and work with what it left behind. Init
 * has to supply the animator and the character first, and after DeInit these methods return at
 * once.
 */
#include "game/combat/npc/SmartHumanoidAnimationController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/Explosions.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/aiming/TargetManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game {

static const bool smartHumanoidAnimationControllerRegistered = Engine::Register<SmartHumanoidAnimationController>();

namespace {
// The ray starts 0.1 above the character's position and is 0.5 long, so ground down to 0.4 below
// him still counts.
constexpr float GroundProbeUp = 0.1f, GroundProbeLength = 0.5f; ///< metres
constexpr float StickyVerticalSpeed = 2.5f;                     ///< metres per second below which the body may stand
constexpr float ClearAhead = 0.4f;                              ///< metres ahead that must be free to snap down
constexpr float DampTime = 0.1f;                                ///< seconds of the animator's float damping
constexpr float SmashAhead = 1;                                 ///< metres before the body
constexpr float RobotProbeUp = 3, RobotProbeLength = 5;         ///< metres

struct Hashes {
    int Forward = Engine::NameHash("Forward"), Turn = Engine::NameHash("Turn"), OnGround = Engine::NameHash("OnGround"),
        Strafe = Engine::NameHash("Strafe"), StrafeDir = Engine::NameHash("StrafeDir"),
        DoMelee = Engine::NameHash("DoMelee"), Melee = Engine::NameHash("Melee"), DoSmash = Engine::NameHash("DoSmash"),
        RangedWeaponType = Engine::NameHash("RangedWeaponType"),
        RangedWeaponShoot = Engine::NameHash("RangedWeaponShoot"),
        RangedWeaponRecharge = Engine::NameHash("RangedWeaponRecharge"), ForceGet = Engine::NameHash("ForceGet"),
        MeleeWeaponType = Engine::NameHash("MeleeWeaponType"), IsMoving = Engine::NameHash("IsMoving"),
        StartInCar = Engine::NameHash("StartInCar"), DeadInCar = Engine::NameHash("DeadInCar"),
        VehicleType = Engine::NameHash("VehicleType");
};
// Built on the first call, so each name is hashed once and shared by all characters.
const Hashes& Parameters() {
    static const Hashes hashes;
    return hashes;
}
} // namespace

void SmartHumanoidAnimationController::LookAtWeights::Describe(Engine::Fields& fields) {
    fields.Add("weight", &LookAtWeights::weight)
        .Add("bodyWeight", &LookAtWeights::bodyWeight)
        .Add("headWeight", &LookAtWeights::headWeight)
        .Add("eyesWeight", &LookAtWeights::eyesWeight)
        .Add("clampWeight", &LookAtWeights::clampWeight);
}

void SmartHumanoidAnimationController::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &SmartHumanoidAnimationController::DebugLog)
        .Add("AutoTurnThresholdAngle", &SmartHumanoidAnimationController::AutoTurnThresholdAngle)
        .Add("AutoTurnSpeed", &SmartHumanoidAnimationController::AutoTurnSpeed)
        .Add("StationaryTurnSpeed", &SmartHumanoidAnimationController::StationaryTurnSpeed)
        .Add("MovingTurnSpeed", &SmartHumanoidAnimationController::MovingTurnSpeed)
        .Add("MoveSpeedMultiplier", &SmartHumanoidAnimationController::MoveSpeedMultiplier)
        .Add("GroundLayerMask", &SmartHumanoidAnimationController::GroundLayerMask)
        .Add("GroundStickyEffect", &SmartHumanoidAnimationController::GroundStickyEffect)
        .Add("ZeroFrictionMaterial", &SmartHumanoidAnimationController::ZeroFrictionMaterial)
        .Add("HighFrictionMaterial", &SmartHumanoidAnimationController::HighFrictionMaterial)
        .Add("GravityMultiplier", &SmartHumanoidAnimationController::GravityMultiplier)
        .Add("LookAtWeights", &SmartHumanoidAnimationController::LookWeights)
        .Add("SmashPrefab", &SmartHumanoidAnimationController::SmashPrefab);
}

void SmartHumanoidAnimationController::Init(BaseNPC& npc) {
    root = &npc;
    animator = npc.NPCAnimator;
    body = npc.NPCRigidbody;
    collider = npc.StatusNpc ? npc.StatusNpc->MainCollider : Engine::Ref<Engine::Collider>{};
    // A character whose status names no main collider falls back on the collider of its own
    // object.
    if (!collider) collider = npc.Get<Engine::Collider>();
    isRobot = npc.Owner().CompareTag("Robot");
    // Starting on the ground keeps the first CheckGround from reporting a landing for a character
    // that has just been placed.
    onGround = true;
    turnAmount = forwardAmount = strafeAmount = 0;
}

void SmartHumanoidAnimationController::DeInit() {
    // Gravity, root motion and friction are put back before the references go, as Move may have
    // left any of them switched for the last step.
    if (body) body->SetUseGravity(true);
    if (animator) animator->ApplyRootMotion = true;
    if (collider) collider->SetMaterial(nullptr);
    animator.Reset();
    body.Reset();
    collider.Reset();
    root.Reset();
    LookTarget.Reset();
}

// Reads the flag that StartInCar sets with force. SmartHumanoidController::OnFrame skips its whole
// step, attack included, while this is true.
bool SmartHumanoidAnimationController::CantMove() const { return animator && animator->GetBool(Parameters().ForceGet); }

void SmartHumanoidAnimationController::StartInCar(int vehicleType, bool force, bool driverDead) {
    if (!animator) return;
    // The values are set before the trigger, so the transition it starts already sees the right
    // vehicle type and flags.
    animator->SetInt(Parameters().VehicleType, vehicleType);
    animator->SetBool(Parameters().ForceGet, force);
    animator->SetBool(Parameters().DeadInCar, driverDead);
    animator->SetTrigger(Parameters().StartInCar);
}

void SmartHumanoidAnimationController::Smash(HitEntity* owner, std::vector<Engine::Ref<Engine::SceneObject>> ignored) {
    if (!SmashPrefab || !root || !PoolManager::Exists()) return;
    const Engine::Transform& self = root->GetTransform();
    // The explosion appears one metre before the character and faces as he does.
    Engine::SceneObject& smash = PoolManager::Instance().GetFromPool(
        *SmashPrefab, self.Position() + self.Forward() * SmashAhead, self.Rotation());
    if (auto* explosion = smash.Get<ExplosionBase>()) explosion->Init(owner, std::move(ignored));
}

bool SmartHumanoidAnimationController::HasRobotInFront() const {
    if (!root) return false;
    const Engine::Transform& self = root->GetTransform();
    // Without a TargetManager the ray tests every layer.
    Engine::LayerMask mask = Engine::LayerMask::All();
    if (Character::CharacterController::TargetManager* targets =
            Character::CharacterController::TargetManager::Instance())
        mask = targets->AimingLayerMask;
    Engine::RaycastHit hit;
    // The ray runs level, 3 m above the character's position and 5 m forward, so whatever stays
    // below that height does not count as standing in front.
    if (!Engine::Physics::Raycast(self.Position() + Engine::Math::Up * RobotProbeUp, self.Forward(), hit,
                                  RobotProbeLength, mask))
        return false;
    // Just the one hit is looked at, by the tag of the collider's own object: a wall between the
    // two hides a robot behind it.
    Engine::SceneObject& other = hit.Collider->Owner();
    return other.CompareTag("Player") || other.CompareTag("Robot");
}

void SmartHumanoidAnimationController::Move(const Input& next) {
    if (!animator || !root) return;
    input = next;
    lookPos = input.LookPos;
    // Taken before the ground check, which needs the falling speed as physics left it.
    velocity = body ? body->Velocity() : Engine::Vec3(0);
    // Turning comes before CheckGround, whose probe for a clear way ahead uses the new forward
    // direction.
    ConvertMoveInput();
    CheckGround();
    const bool standing = Engine::Math::Length(input.CamMove) < std::numeric_limits<float>::min();
    // High friction holds a standing body in place, on a slope for instance; a moving or falling
    // one gets zero friction so that it does not catch on what it touches.
    if (collider) collider->SetMaterial(onGround && standing ? HighFrictionMaterial.Get() : ZeroFrictionMaterial.Get());
    const float dt = Engine::Time::Delta();
    if (onGround) {
        velocity.y = 0;
        if (standing) velocity.x = velocity.z = 0;
    } else {
        Engine::Vec3 air = input.CamMove * AirSpeed;
        // Steering in the air closes part of the gap to the wanted speed: a step of 0.02 s gives
        // 0.02 * 2 = 4 % of it. The vertical speed is left to gravity.
        Engine::Vec3 flat = Engine::Math::Lerp(Engine::Vec3{velocity.x, 0, velocity.z}, Engine::Vec3{air.x, 0, air.z},
                                               Engine::Math::Clamp01(dt * AirControl));
        velocity.x = flat.x;
        velocity.z = flat.z;
        if (body) {
            body->SetUseGravity(true);
            // The body's own gravity already pulls once, so this adds the rest: a
            // GravityMultiplier of 2 adds one more, and 1 adds nothing.
            body->AddForce(Engine::Physics::Gravity() * (GravityMultiplier - 1), Engine::ForceMode::Acceleration);
        }
    }
    UpdateAnimator();
    if (body) body->SetVelocity(velocity);
}

void SmartHumanoidAnimationController::ConvertMoveInput() {
    Engine::Transform& self = root->GetTransform();
    Engine::Vec3 local = self.InverseTransformDirection(input.CamMove);
    // In radians, by direction alone: straight ahead gives 0, straight right about 1.57, however
    // small the move is. No move at all gives 0.
    turnAmount = std::atan2(local.x, local.z);
    forwardAmount = local.z;
    strafeAmount = local.x;
    if (input.AttackState.Aim) {
        // While aiming, the stick decides the steps, so that the character can walk sideways with
        // his eyes on the target.
        forwardAmount = input.InputMove.y;
        strafeAmount = input.InputMove.x;
    }
    if (std::abs(forwardAmount) < 0.01f) {
        Engine::Vec3 toLook = self.InverseTransformDirection(lookPos - self.Position());
        float angle = std::atan2(toLook.x, toLook.z) * Engine::Math::Rad2Deg;
        // With the defaults, a look point 120 degrees aside adds 120 * 2 * 0.001 = 0.24, which at
        // 180 degrees per second turns a standing body by about 43 degrees a second. At 100
        // degrees or less nothing is added.
        if (std::abs(angle) > AutoTurnThresholdAngle) turnAmount += angle * AutoTurnSpeed * 0.001f;
    }
    const float rate = Engine::Math::Lerp(StationaryTurnSpeed, MovingTurnSpeed, forwardAmount);
    self.Rotate({0, turnAmount * rate * Engine::Time::Delta(), 0});
    // The physics body gets the same rotation as the transform, so the two do not disagree.
    if (body) body->SetRotation(self.Rotation());
}

void SmartHumanoidAnimationController::CheckGround() {
    Engine::Transform& self = root->GetTransform();
    const bool wasOnGround = onGround;
    const Engine::Vec3 at = self.Position();
    int count = Engine::Physics::RaycastAll(at + Engine::Math::Up * GroundProbeUp, Engine::Math::Down, hits,
                                            GroundProbeLength, GroundLayerMask, Engine::TriggerInteraction::Ignore);
    // The loop below stops at the first solid hit, which must be the nearest ground. The entries
    // beyond count do not belong to this cast.
    std::sort(hits.begin(), hits.begin() + count,
              [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.Distance < b.Distance; });
    if (velocity.y < StickyVerticalSpeed) {
        onGround = false;
        if (body) body->SetUseGravity(true);
        for (int i = 0; i < count; ++i) {
            const Engine::RaycastHit& hit = hits[size_t(i)];
            if (!hit.Collider || hit.Collider->IsTrigger()) continue;
            onGround = true;
            // With something solid within 0.4 m ahead the character still counts as on the ground,
            // but his height is not pulled down and gravity stays on.
            const bool clearAhead =
                !Engine::Physics::Raycast(at + Engine::Math::Up * GroundProbeUp, self.Forward(), ClearAhead,
                                          GroundLayerMask, Engine::TriggerInteraction::Ignore);
            if (velocity.y <= 0 && clearAhead) {
                // Closes the gap to the ground little by little: a GroundStickyEffect of 1 and a
                // step of 0.02 s cover 2 % of it.
                self.SetPosition(Engine::Math::Lerp(at, hit.Point, Engine::Time::Delta() * GroundStickyEffect));
                // Keeps the heading and takes out pitch and roll, so the body stands upright.
                self.SetEuler({0, self.Euler().y, 0});
                if (body) body->SetUseGravity(false);
            }
            break;
        }
    }
    // Called before Move sets the vertical speed to zero, so the listener gets the speed of the
    // fall.
    if (!wasOnGround && onGround && OnFallImpactCallback) OnFallImpactCallback(velocity.y);
}

void SmartHumanoidAnimationController::UpdateAnimator() {
    Engine::Animator& a = *animator;
    const Hashes& p = Parameters();
    const float dt = Engine::Time::Delta();
    const bool aiming = input.AttackState.Aim;
    // In the air the animation must not move the body, because the velocity that Move works out
    // does.
    a.ApplyRootMotion = onGround;
    a.SetBool(p.Strafe, aiming);
    a.SetFloat(p.StrafeDir, strafeAmount);
    a.SetFloat(p.Forward, forwardAmount, DampTime, dt);
    a.SetBool(p.IsMoving, std::abs(strafeAmount) >= 0.1f || std::abs(forwardAmount) > 0.1f);
    if (!aiming) a.SetFloat(p.Turn, turnAmount, DampTime, dt);
    a.SetBool(p.OnGround, onGround);
    a.Speed = AnimSpeedMultiplier;
    // Cleared on every pass, so the early return for a character without a melee attack leaves no
    // blow pending.
    a.SetBool(p.DoMelee, false);
    if (isRobot) a.SetBool(p.DoSmash, false);
    const AttackState& attack = input.AttackState;
    if (attack.MeleeAttackState == MeleeAttackState::None) {
        // The enums reach the animator as bare numbers, so changing their order changes what it
        // receives.
        a.SetInt(p.RangedWeaponType, int(attack.RangedWeaponType));
        a.SetBool(p.RangedWeaponShoot, attack.RangedAttackState == RangedAttackState::Shoot);
        a.SetBool(p.RangedWeaponRecharge, attack.RangedAttackState == RangedAttackState::Recharge);
        return;
    }
    a.SetBool(p.DoMelee, true);
    // HasRobotInFront comes last, so its ray is cast just for a robot that has a smash to use.
    if (isRobot && SmashPrefab && !HasRobotInFront()) {
        a.SetBool(p.DoSmash, true);
    } else {
        a.SetInt(p.Melee, int(attack.MeleeAttackState));
        a.SetInt(p.MeleeWeaponType, int(attack.MeleeWeaponType));
    }
    a.SetBool(p.RangedWeaponRecharge, false);
}

void SmartHumanoidAnimationController::ApplyRootMotion() {
    if (!animator || !root) return;
    Engine::Transform& self = root->GetTransform();
    self.SetRotation(animator->RootRotation());
    if (body) body->SetRotation(self.Rotation());
    const float dt = Engine::Time::Delta();
    if (onGround && dt > 0 && body) {
        // Turns the animation's step into a speed: 0.05 m in 0.02 s is 2.5 m/s. The dt test above
        // keeps a halted clock from dividing by zero.
        Engine::Vec3 step = animator->DeltaPosition() * MoveSpeedMultiplier / dt;
        body->SetVelocity({step.x, 0, step.z});
    }
}

void SmartHumanoidAnimationController::ApplyLook() {
    if (!animator) return;
    const LookAtWeights& w = LookWeights;
    animator->SetLookAtWeight(w.weight, w.bodyWeight, w.headWeight, w.eyesWeight, w.clampWeight);
    // Without a LookTarget the head follows the look point of the last Move, so that point is as
    // fresh as the last Input.
    animator->SetLookAtPosition(LookTarget ? LookTarget->Position() : lookPos);
}

} // namespace Game
