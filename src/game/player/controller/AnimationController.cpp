/*
 * Runs a humanoid body's locomotion step and keeps its aiming arm lined up with the gun in hand.
 * Initialization has to run before Move, since it gathers the references and animator hashes that
 * the step relies on. Move then stores a request, settles flight and the locomotion state, lets
 * the heading, ground, air, climb and rope steps work on one shared velocity, and ends by feeding
 * the animator and writing that velocity back to the rigid body. Beside this, AimAlong picks the
 * points of the aim line, and for the player each step slides a long gun's starting point between
 * the shoulders and swaps hands half way.
 */
#include "game/player/controller/AnimationController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/combat/Explosions.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/pools/PoolManager.h"
#include "game/ik/ArmIK.h"
#include "game/ik/IKAim.h"
#include "game/ik/LookSolver.h"
#include "game/player/Player.h"
#include "game/player/abilities/ClimbingSensors.h"
#include "game/player/aiming/AimIK.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/controller/LookIKWeightContainer.h"
#include "game/player/sensors/SurfaceSensor.h"

namespace Game::Character::CharacterController {

// Runs during static initialisation. Because && stops at the first false, the asset type is
// registered only if registering the component yields true.
static const bool animationControllerRegistered =
    Engine::Register<AnimationController>() && Engine::RegisterAsset<LookIKWeightContainer>();

void AdvancedSettings::Describe(Engine::Fields& fields) {
    fields.Add("stationaryTurnSpeed", &AdvancedSettings::stationaryTurnSpeed)
        .Add("movingTurnSpeed", &AdvancedSettings::movingTurnSpeed)
        .Add("crouchHeightFactor", &AdvancedSettings::crouchHeightFactor)
        .Add("FlyHeightFactor", &AdvancedSettings::FlyHeightFactor)
        .Add("autoTurnThresholdAngle", &AdvancedSettings::autoTurnThresholdAngle)
        .Add("autoTurnSpeed", &AdvancedSettings::autoTurnSpeed)
        .Add("zeroFrictionMaterial", &AdvancedSettings::zeroFrictionMaterial)
        .Add("highFrictionMaterial", &AdvancedSettings::highFrictionMaterial)
        .Add("jumpRepeatDelayTime", &AdvancedSettings::jumpRepeatDelayTime)
        .Add("runCycleLegOffset", &AdvancedSettings::runCycleLegOffset)
        .Add("GroundLayerMask", &AdvancedSettings::GroundLayerMask)
        .Add("groundStickyEffect", &AdvancedSettings::groundStickyEffect)
        .Add("DefaultSpeedMult", &AdvancedSettings::DefaultSpeedMult)
        .Add("UnderWaterSpeedMult", &AdvancedSettings::UnderWaterSpeedMult);
}

void AnimationController::Describe(Engine::Fields& fields) {
    using C = AnimationController;
    fields.Add("jumpPower", &C::jumpPower)
        .Add("airSpeed", &C::airSpeed)
        .Add("airControl", &C::airControl)
        .Add("gravityMultiplier", &C::gravityMultiplier)
        .Add("moveToSprintMultiplier", &C::moveToSprintMultiplier)
        .Add("moveSpeedMultiplier", &C::moveSpeedMultiplier)
        .Add("animSpeedMultiplier", &C::animSpeedMultiplier)
        .Add("advancedSettings", &C::advancedSettings)
        .Add("useGravityMults", &C::useGravityMults)
        .Add("jumpGravityMultiplier", &C::jumpGravityMultiplier)
        .Add("fallGravityMultiplier", &C::fallGravityMultiplier)
        .Add("MaxFallSpeed", &C::MaxFallSpeed)
        .Add("jumpToFallSpeed", &C::jumpToFallSpeed)
        .Add("useIKLook", &C::useIKLook)
        .Add("DebugLog", &C::DebugLog)
        .Add("SmashPrefab", &C::SmashPrefab)
        .Add("SmashOffset", &C::SmashOffset)
        .Add("WeightContainer", &C::WeightContainer)
        .Add("CharacterModel", &C::CharacterModel)
        .Add("SurfaceSensor", &C::SurfaceSensor)
        .Add("MainAnimator", &C::MainAnimator)
        .Add("useSuperheroLandings", &C::useSuperheroLandings)
        .Add("KeepFlyingAfterRagdoll", &C::KeepFlyingAfterRagdoll)
        .Add("MaxHigh", &C::MaxHigh)
        .Add("OverHighDamagePerTic", &C::OverHighDamagePerTic)
        .Add("UseSuperFly", &C::UseSuperFly)
        .Add("useRope", &C::useRope)
        .Add("UseRopeWhileFlying", &C::UseRopeWhileFlying)
        .Add("EnableClimbWalls", &C::EnableClimbWalls)
        .Add("RDExpInvulOnFly", &C::RDExpInvulOnFly)
        .Add("RDCollInvulOnFly", &C::RDCollInvulOnFly)
        .Add("Wings", &C::Wings)
        .Add("FlyInputs", &C::FlyInputs)
        .Add("FlyInputsCD", &C::FlyInputsCD)
        .Add("MaxAngleNearTheGround", &C::MaxAngleNearTheGround)
        .Add("FlySprintGroundReach", &C::FlySprintGroundReach)
        .Add("FlySprintClimbRate", &C::FlySprintClimbRate)
        .Add("FlySprintClimbSpeed", &C::FlySprintClimbSpeed)
        .Add("SuperFlyDefaultSpeed", &C::SuperFlyDefaultSpeed)
        .Add("SuperFlyDefaultSprintSpeed", &C::SuperFlyDefaultSprintSpeed)
        .Add("FlyRotationLerpMult", &C::FlyRotationLerpMult)
        .Add("MinHeightForGlide", &C::MinHeightForGlide)
        .Add("superheroAirSpeed", &C::superheroAirSpeed)
        .Add("superheroFastAirSpeed", &C::superheroFastAirSpeed)
        .Add("ClimbingForwardSpeed", &C::ClimbingForwardSpeed)
        .Add("LeftArm", &C::LeftArm)
        .Add("RightArm", &C::RightArm)
        .Add("LeftLeg", &C::LeftLeg)
        .Add("RightLeg", &C::RightLeg)
        .Add("SpineIK", &C::SpineIK)
        .Add("AimRightArm", &C::AimRightArm)
        .Add("OneHandedAimFrom", &C::OneHandedAimFrom)
        .Add("LongGunAimFrom", &C::LongGunAimFrom)
        .Add("LeftShoulderAimFrom", &C::LeftShoulderAimFrom)
        .Add("LeftHandPlaceholder", &C::LeftHandPlaceholder);
    // The climbing and rope tuning is added by its own method, after the fields above.
    DescribeClimbAndRope(fields);
    // These methods are published by name beside the fields, and all of them take no arguments.
    fields.Operation("Smash", &C::Smash).Operation("ClimbEnd", &C::ClimbEnd);
    fields.Operation("StartTweak", &C::StartTweak)
        .Operation("ExitAnimStart", &C::ExitAnimStart)
        .Operation("ExitAnimEnd", &C::ExitAnimEnd);
}

// Chooses the aim line's pole, muzzle and starting point, falling back to the hand's own points
// and the shoulder. Passing no pole or no muzzle is therefore how a caller puts the hand's own
// line back.
void AnimationController::AimAlong(Engine::Transform* pole, Engine::Transform* muzzle, bool oneHanded) {
    TessavarIK::IKAim* aim = AimRightArm.Get();
    if (!aim) return;
    TessavarIK::AimSolver& solver = *aim->solver.Get();
    // The authored points are saved on the first call, before anything below overwrites them. The
    // flag keeps a later call from saving a gun's points in their place. Until then
    // `shoulderAimFrom` is empty and PutLongGunToTheCamerasShoulder does nothing.
    if (!handPointsTaken) {
        handPole = aim->Pole;
        handMuzzle = aim->Muzzle;
        shoulderAimFrom = solver.PoleTarget;
        handPointsTaken = true;
    }
    // The two points count only as a pair. With one of them missing, both come from the hand, so
    // the line never runs from a gun's point to the hand's.
    const bool barrel = pole && muzzle;
    Engine::Ref<Engine::Transform> newPole = barrel ? Engine::Ref<Engine::Transform>(pole) : handPole;
    Engine::Ref<Engine::Transform> newMuzzle = barrel ? Engine::Ref<Engine::Transform>(muzzle) : handMuzzle;
    // From the shoulder the hand would lie right of his neck, and over his left shoulder the camera would see
    // nothing of the gun: a one-handed gun is held out before his chest, a long gun put to the shoulder the
    // camera looks over.
    Engine::Ref<Engine::Transform> newFrom = shoulderAimFrom;
    // A one-handed weapon starts from the chest point even without a barrel of its own. A long gun
    // needs a barrel and both left-shoulder points to use the moving start; in all other cases the
    // shoulder stays.
    if (oneHanded && OneHandedAimFrom)
        newFrom = OneHandedAimFrom;
    else if (!oneHanded && barrel && LongGunAimFrom && LeftShoulderAimFrom)
        newFrom = LongGunAimFrom;
    // An unchanged choice ends here, so repeated calls with the same gun do not set the chain up
    // again.
    if (newPole == aim->Pole && newMuzzle == aim->Muzzle && newFrom == solver.PoleTarget) return;
    aim->Pole = newPole;
    aim->Muzzle = newMuzzle;
    solver.PoleTarget = newFrom;
    // A gun changed while the arm aims: set the chain up again for the new barrel, or it keeps the old one's.
    if (aim->IsActiveAndEnabled()) aim->EnableAction();
}

// Moves `LongGunAimFrom` between the shoulders whatever he holds, so the side is already settled
// when a long gun comes to hand. Without the points, the cameras or an earlier AimAlong it leaves
// everything as it was.
void AnimationController::PutLongGunToTheCamerasShoulder(float dt) {
    Engine::Transform* from = LongGunAimFrom.Get();
    CameraManager* cameras = CameraManager::Instance();
    if (!from || !LeftShoulderAimFrom || !shoulderAimFrom || !cameras || !cameras->ViewCamera) return;
    const Engine::Transform& body = GetTransform();
    // The camera's offset along the body's right gives the side: 0.4 metres to his left yields
    // -0.4 and so the left shoulder, while exactly 0 counts as right.
    const Engine::Vec3 camera = cameras->ViewCamera->GetTransform().Position();
    // The shoulder is taken as he aims; carried, the gun stays where he last aimed it from, so that it does
    // not change hands each time the view crosses on a walk, and a shot loosed from the carry comes from the
    // side it was carried at.
    if (input.AttackState && input.AttackState->Aim)
        longGunWantsLeft = Engine::Math::Dot(camera - body.Position(), body.Right()) < 0;
    // The swap velocity must live on between steps, as SmoothDamp reads and updates it to ease the
    // weight toward 0 or 1.
    longGunOnTheLeft = Engine::Math::SmoothDamp(longGunOnTheLeft, longGunWantsLeft ? 1.0f : 0.0f, longGunSwapVelocity,
                                                LongGunSwapTime, dt);
    // A straight blend in world space, worked out afresh each step because both shoulder points
    // move with the body. A weight of 0.25 puts the start a quarter of the way from the right
    // point to the left.
    from->SetPosition(shoulderAimFrom->Position() +
                      (LeftShoulderAimFrom->Position() - shoulderAimFrom->Position()) * longGunOnTheLeft);
    // The long guns' carry, aim, shot and reload blend into their mirrors as the gun crosses, and half way,
    // where both hands are before his chest, the gun changes hands.
    if (MainAnimator) MainAnimator->SetFloat(animatorHashes.GunSide, longGunOnTheLeft);
    // The solver starts from `LongGunAimFrom` only when AimAlong chose it, so this comparison
    // tells a long gun from a one-handed one, which stays in the right hand. At exactly 0.5 the
    // gun is still in the right.
    TessavarIK::IKAim* aim = AimRightArm.Get();
    const bool longGun = aim && aim->solver->PoleTarget == LongGunAimFrom;
    HoldLongGunInLeftHand(longGun && longGunOnTheLeft > 0.5f);
}

// Works in two parts. The gun's own move is checked on every call, so that a weapon changed on the
// same side is noticed; the aiming chain is rebuilt only when the side changes.
void AnimationController::HoldLongGunInLeftHand(bool left) {
    TessavarIK::IKAim* aim = AimRightArm.Get();
    Engine::Transform* placeholder = LeftHandPlaceholder.Get();
    if (!aim || !placeholder) return;
    Game::Weapon* weapon = weaponController ? weaponController->CurrentWeapon() : nullptr;
    Engine::Transform* gun = weapon ? &weapon->GetTransform() : nullptr;
    // A gun put away, or gone back to its pool, leaves his left hand; one still there goes back to the hand
    // it came from, keeping its place in it.
    if (Engine::Transform* held = gunInLeftHand.Get(); held && (!left || held != gun)) {
        // The gun is handed back only while it still hangs from the left placeholder. If something
        // else has given it a new parent, pulling it back would tear it away from there.
        if (held->Parent() == placeholder && gunTakenFrom) {
            // The local pose is read before the parent changes and written again afterwards, so
            // the gun sits under the new parent with the same numbers as under the old.
            const Engine::Vec3 position = held->LocalPosition();
            const Engine::Quat rotation = held->LocalRotation();
            held->SetParent(gunTakenFrom.Get(), false);
            held->SetLocalPose(position, rotation);
        }
        // Both references are cleared even when the gun was not moved back, which lets the next
        // test take up a new gun in the same call.
        gunInLeftHand.Reset();
        gunTakenFrom.Reset();
    }
    // A gun already under the placeholder is not taken, or `gunTakenFrom` would name the
    // placeholder itself and the way back to the right hand would be lost.
    if (left && gun && !gunInLeftHand && gun->Parent() != placeholder) {
        gunTakenFrom = gun->Parent();
        const Engine::Vec3 position = gun->LocalPosition();
        const Engine::Quat rotation = gun->LocalRotation();
        gun->SetParent(placeholder, false);
        gun->SetLocalPose(position, rotation);
        gunInLeftHand = gun;
    }
    // Set ahead of the early return below, so the grip is told the side on each call that gets
    // this far.
    if (auto* grip = Get<ShootinIKHandler>()) grip->RightHandOnGrip = left;
    if (left == aimArmIsLeft) return;
    // The chain runs over the arm that holds the gun, from that shoulder.
    if (rightAimArm.empty()) rightAimArm = aim->BoneTransforms;
    // Starting from a copy of the authored right arm keeps the settings of each bone other than
    // its transform and axis, and makes the return to the right an exact restore.
    std::vector<TessavarIK::BoneSerializer> arm = rightAimArm;
    if (left) {
        // The left arm is found by climbing straight up from the placeholder, so hand, forearm and
        // upper arm must be direct parents with no helper bone between them. If one is absent, or
        // the authored chain is not three bones long, the chain stays as it is and, with
        // `aimArmIsLeft` unchanged, the next call tries again.
        Engine::Transform* hand = placeholder->Parent();
        Engine::Transform* forearm = hand ? hand->Parent() : nullptr;
        Engine::Transform* upper = forearm ? forearm->Parent() : nullptr;
        if (!upper || arm.size() != 3) return;
        Engine::Transform* bones[] = {upper, forearm, hand};
        for (size_t i = 0; i < 3; ++i) {
            arm[i].transform = bones[i];
            arm[i].axis = Engine::Vec3(0); // taken from the left bone's child at set-up
        }
    }
    aim->BoneTransforms = std::move(arm);
    // The basis has to follow the chain to the other arm: it is the parent of the first bone, so
    // the chain must not be empty.
    aim->solver->basis = aim->BoneTransforms[0].transform->Parent();
    aimArmIsLeft = left;
    if (aim->IsActiveAndEnabled()) aim->EnableAction();
}

// ComponentInitialize goes first because SetUpAnimator reads the player's stats, and the player is
// found there.
void AnimationController::Initialization() {
    ComponentInitialize();
    SetUpAnimator();
    if (Engine::Camera* camera = Engine::Camera::Main()) cameraTransform = &camera->GetTransform();
    // The layer numbers are looked up by name once here; before that they hold -1.
    SimpleObjectsLH = Engine::Layers::FromName("SimpleStaticObject");
    ComplexObjectsLH = Engine::Layers::FromName("ComplexStaticObject");
    SmallDynamicLH = Engine::Layers::FromName("SmallDynamic");
}

void AnimationController::ComponentInitialize() {
    rbody = Get<Engine::RigidBody>();
    // Records the drag as it stands at set-up. Running this again while the drag is altered would
    // make the altered value the default.
    if (rbody) defaultDrag = rbody->Drag();
    coll = Get<Engine::Collider>();
    weaponController = Get<Game::WeaponController>();
    player = GetInParent<Character::Player>(true);
    // A sensor assigned beforehand wins; the search only fills an empty reference.
    if (!SurfaceSensor) SurfaceSensor = GetInChildren<Character::SurfaceSensor>(true);
    // Move tests this flag before flight, wall climbing, the rope and the long gun's change of
    // shoulder, so a body without a player skips them all.
    isPlayer = bool(player);
    if (!MainAnimator) MainAnimator = GetInChildren<Engine::Animator>(true);
    // The cast of a null collider is null as well, so a body with no collider ends in the error
    // branch together with one of another shape.
    capsule = dynamic_cast<Engine::CapsuleCollider*>(coll.Get());
    if (capsule) {
        originalHeight = capsule->Height();
        // Half the height as the centre puts the capsule's bottom at the body's origin: a height
        // of 2 gives a centre 1 metre up.
        capsule->SetCenter({0, originalHeight * 0.5f, 0});
    } else {
        Engine::Log::Error("{}: {} collider cannot be cast to CapsuleCollider", DebugName(),
                           coll ? coll->Type().Name : std::string("no"));
    }
    animatorHashes.InitHashes();
    climbingSensors = GetInChildren<Character::ClimbingSensors>(true);
}

void AnimationController::SetUpAnimator() {
    MainAnimator = Get<Engine::Animator>();
    UpdatePlayerStats();
}

void AnimationController::SetAnimator(Engine::Animator* animator) { MainAnimator = animator; }

void AnimationController::DisableLimbIK() {
    for (auto* limb : {LeftArm.Get(), RightArm.Get(), LeftLeg.Get(), RightLeg.Get()})
        if (limb) limb->SetEnabled(false);
}

// A body without a player keeps the speeds it already has.
void AnimationController::UpdatePlayerStats() {
    if (!player) return;
    using Stats::StatsList;
    meleeWeaponAttackSpeedMultipler = player->stats.GetPlayerStat(StatsList::MeleeWeaponAttackSpeed);
    const float m = player->stats.GetPlayerStat(StatsList::SuperFlySpeedMult);
    // The speeds are worked out from the default values, not from the current ones, so repeated
    // calls do not compound. With a stat of 1.5 and the defaults of 10 and 30, forward becomes 15,
    // strafe and backward 7.5, and sprint 45.
    SuperFlySpeed = SuperFlyDefaultSpeed * m;
    SuperFlyStrafeSpeed = SuperFlyBackwardsSpeed = SuperFlyDefaultSpeed * m * 0.5f;
    SuperFlySprintSpeed = SuperFlyDefaultSprintSpeed * m;
}

// The order of the calls matters, since each step reads what earlier ones left in the members.
// Without an animator the whole step is skipped, and the request is not even stored.
void AnimationController::Move(const Input& request) {
    if (!MainAnimator) return;
    input = request;
    // Flight is settled first because UpdateAnimState turns `isSuperFlying` into the Fly or Move
    // state within the same step.
    if (isPlayer) ManageSuperFlying();
    UpdateAnimState();
    lookPos = input.lookPos;
    // From here to the end of the step changes belong in `velocity`; a speed set directly on the
    // rigid body in between is overwritten by the last line.
    if (rbody) velocity = rbody->Velocity();
    ConvertMoveInput();
    TurnTowardsCameraForward();
    ScaleCapsule();
    ApplyExtraTurnRotation();
    AnimOnGroundCheck();
    SetFriction();
    // A swimmer takes the grounded branch even with nothing underfoot. A super-flying player gets
    // neither handler, so neither gravity nor ground handling from them disturbs his flight speed.
    if (animOnGround || PlayerSwimming()) {
        if (ShouldStickToTheGround() && (!isPlayer || !isSuperFlying)) HandleGroundedVelocities();
    } else if (!isPlayer || !isSuperFlying) {
        HandleAirborneVelocities();
    }
    if (isPlayer) {
        if (EnableClimbWalls && !isSuperFlying) WallClimbCheck();
        // A sprinting flier may not use the rope. If it is already active when the sprint begins,
        // the branch below ends it.
        if (RopeAllowed() && !(animState == AnimState::Fly && input.sprint))
            HandleRopeStage();
        else if (ropeIsActive)
            EndRopeStage(); // the ability went away in mid-throw
        // Back on his feet after a climb, the rope or a swim, the hero draws again what he held before it.
        if (weaponController && animOnGround && !PlayerSwimming() && animState != AnimState::WallClimb)
            weaponController->TakeBackAfterFreeHands();
    }
    // Comes after climbing and the rope so that the animator is given the state and velocity this
    // step ended with.
    UpdateAnimator();
    if (isPlayer) PutLongGunToTheCamerasShoulder(Engine::Time::Delta());
    if (rbody) rbody->SetVelocity(velocity);
}

// Settles the resting state first, Move on foot or Fly in super flight, and then picks the current
// state from the request, falling back to the resting one.
void AnimationController::UpdateAnimState() {
    AnimState d = defAnimState;
    if (d == AnimState::Fly && !isSuperFlying) d = AnimState::Move;
    if (d == AnimState::Move && isSuperFlying) d = AnimState::Fly;
    defAnimState = d;
    const AnimState s = animState;
    const bool flying = s == AnimState::Fly || s == AnimState::FlyAim;
    // Dying outranks crouching, which outranks aiming. A flier ignores crouch: in FlyAim with
    // crouch and aim both held he stays in FlyAim. States that have no case here, such as
    // WallClimb, hold until other code changes them.
    switch (s) {
    case AnimState::Move:
    case AnimState::MoveAim:
    case AnimState::Crouch:
    case AnimState::Fly:
    case AnimState::FlyAim:
        if (input.die)
            animState = AnimState::Death;
        else if (input.crouch && !flying)
            animState = AnimState::Crouch;
        else if (input.AttackState && input.AttackState->Aim)
            animState = flying ? AnimState::FlyAim : AnimState::MoveAim;
        else
            animState = d;
        break;
    case AnimState::Death:
        // Death is left only on a reset; no other part of the request can revive the body here.
        if (input.reset) animState = d;
        break;
    case AnimState::Jump:
        if (isSuperFlying) animState = AnimState::Fly;
        break;
    default:
        break;
    }
}

void AnimationController::UpdateAnimator() {
    Engine::Animator& animator = *MainAnimator;
    if (!animator.IsInitialised()) return;
    const AnimatorHashes& h = animatorHashes;
    const float dt = Engine::Time::Delta();
    const bool swimming = PlayerSwimming();
    const bool aim = input.AttackState && input.AttackState->Aim;
    animator.SetBool(h.Flying, ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying);
    // Off the ground, outside flight and water, root motion is off and the clip does not drive the
    // body.
    animator.ApplyRootMotion = animOnGround || isSuperFlying || swimming;
    animator.SetBool(h.NearWall, _hasWall);
    animator.SetBool(h.Gliding, _gliding);
    animator.SetBool(h.UseSuperheroLandings, useSuperheroLandings);
    animator.SetBool(h.Strafe, aim);
    animator.SetFloat(h.StrafeDir, strafeAmount);
    // Forward is damped over 0.1 seconds, while the strafe value above is passed on at once.
    animator.SetFloat(h.Forward, forwardAmount, 0.1f, dt);
    animator.SetBool(h.IsOnWater, swimming);
    animator.SetBool(h.Sprint, input.sprint);
    animator.SetBool(h.IsFlying, isSuperFlying);
    if (PlayerIsRobot()) {
        // Must follow the general IsOnWater above: a drowning robot overrides it with false and
        // walks on at the underwater speed.
        bool drowning = PlayerDrowning();
        if (drowning) animator.SetBool(h.IsOnWater, false);
        animator.SetFloat(h.GroundedSpeedMultiplier,
                          drowning ? advancedSettings.UnderWaterSpeedMult : advancedSettings.DefaultSpeedMult);
    }
    animator.SetBool(h.IsMoving, strafeAmount != 0 || std::abs(forwardAmount) > 0.1f);
    // While `isAiming` is set, Turn and Crouch keep the values they last had.
    if (!isAiming) {
        animator.SetFloat(h.Turn, turnAmount * float(turnAnimMult), 0.1f, dt);
        animator.SetBool(h.Crouch, animState == AnimState::Crouch);
    }
    // Each trigger clears its opposite, so that one the animator has not yet consumed cannot fire
    // later. If a request carries both, the second block wins and the body dies.
    if (input.reset) {
        animator.SetTrigger(h.Reset);
        animator.ResetTrigger(h.Die);
    }
    if (input.die) {
        animator.SetTrigger(h.Die);
        animator.ResetTrigger(h.Reset);
    }
    animator.SetBool(h.OnGround, animOnGround);
    // Jump carries the vertical speed only in the air; on the ground or in water it keeps its last
    // value.
    if (!animOnGround && !swimming) animator.SetFloat(h.Jump, velocity.y);
    float t = animator.GetCurrentStateInfo(BaseLayer).NormalizedTime;
    // The whole loops are dropped and the leg offset added: a time of 3.45 with an offset of 0.2
    // gives 3.65, then 0.65. That is past half a cycle, so a forward amount of 0.8 makes JumpLeg
    // -0.8.
    float p = Engine::Math::Repeat(t + advancedSettings.runCycleLegOffset, 1);
    if (animOnGround) animator.SetFloat(h.JumpLeg, (p < 0.5f ? 1.0f : -1.0f) * forwardAmount);
    // The playback speed changes only while there is movement input and the multiplier is at least
    // 1; otherwise it is left as it was.
    if (animSpeedMultiplier >= 1 && Engine::Math::Length(input.camMove) > 0)
        animator.Speed = animOnGround && !isSuperFlying ? animSpeedMultiplier : 1;
    // The look and the smash flag are put back to their resting values each step, before the melee
    // update, which may change them again for this step alone.
    useIKLook = true;
    animator.SetBool("DoSmash", false);
    if (input.AttackState) {
        UpdateMeleeParameters();
        UpdateRangedParameters();
    }
}

// Chooses between a plain blow and the smash, and lets a finished blow go over two steps: the
// first clears DoMelee, the second shows the crosshair.
void AnimationController::UpdateMeleeParameters() {
    Engine::Animator& animator = *MainAnimator;
    const Game::AttackState& attack = *input.AttackState;
    TargetManager* aim = TargetManager::Instance();
    if (attack.MeleeAttackState == MeleeAttackState::None) {
        // The crosshair comes back one step after the blow has been let go in the animator.
        if (meleePerformed) {
            animator.SetBool(animatorHashes.DoMelee, false);
            meleePerformed = false;
        } else if (aim) {
            aim->HideCrosshair = false;
        }
        return;
    }
    // No crosshair over a punch or a smash: nothing is aimed.
    if (aim) aim->HideCrosshair = true;
    // The ray is cast only when there is a smash prefab. A robot in reach gets the plain blow
    // instead of the smash.
    if (!SmashPrefab || HasRobotInFront()) {
        meleePerformed = true;
        animator.SetBool(animatorHashes.DoMelee, true);
        animator.SetFloat(animatorHashes.MeleeWeaponAttackSpeed, meleeWeaponAttackSpeedMultipler);
        animator.SetInt(animatorHashes.Melee, int(attack.MeleeAttackState));
        animator.SetInt(animatorHashes.MeleeWeaponType, int(attack.MeleeWeaponType));
    } else {
        // The smash turns the look off for this step and leaves `meleePerformed` alone.
        useIKLook = false;
        animator.SetBool(animatorHashes.DoMelee, false);
        animator.SetBool("DoSmash", true);
    }
}

void AnimationController::UpdateRangedParameters() {
    Engine::Animator& animator = *MainAnimator;
    const Game::AttackState& attack = *input.AttackState;
    const bool recharge = attack.RangedAttackState == RangedAttackState::Recharge;
    const bool shoot = attack.RangedAttackState == RangedAttackState::Shoot;
    // Renewed on every step that shoots, so it marks the end of a burst rather than its start.
    if (shoot) lastShootTime = Engine::Time::Now();
    animator.SetBool(animatorHashes.RangedWeaponShoot, shoot);
    animator.SetInt(animatorHashes.RangedWeaponType, int(attack.RangedWeaponType));
    animator.SetBool(animatorHashes.RangedWeaponRecharge, recharge);
}

bool AnimationController::HasRobotInFront() const {
    const Engine::Transform& body = GetTransform();
    // Only the length of the offset is used, applied straight up: (0, 1.2, 0.5) raises the ray by
    // 1.3 metres.
    float raise = player ? Engine::Math::Length(player->NPCShootVectorOffset()) : 0;
    const TargetManager* aim = TargetManager::Instance();
    // With no target manager the ray tests every layer.
    const Engine::LayerMask mask = aim ? aim->ShootingLayerMask : Engine::LayerMask::All();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(body.Position() + Engine::Math::Up * raise, body.Forward(), hit, 4, mask))
        return false;
    // Only the object the ray reports counts, so a wall standing before a robot hides it.
    const Engine::SceneObject* object = hit.Object();
    return object && (object->CompareTag("Player") || object->CompareTag("Robot"));
}

void AnimationController::Smash() {
    if (!SmashPrefab || !PoolManager::Exists()) return;
    const Engine::Transform& body = GetTransform();
    // The offset is laid along the body's own axes, so the default of (0, 0, 1) puts the smash 1
    // metre ahead whichever way he faces.
    Engine::Vec3 at =
        body.Position() + body.Right() * SmashOffset.x + body.Up() * SmashOffset.y + body.Forward() * SmashOffset.z;
    Engine::SceneObject& smash = PoolManager::Instance().GetFromPool(*SmashPrefab, at, body.Rotation());
    // The blast is the hero's own: it is credited to him and passes over his body.
    if (auto* blast = smash.GetInChildren<ExplosionSimple>())
        blast->Init(GetInParent<Character::Human>(true), {Engine::Ref<Engine::SceneObject>(&Owner())});
}

// Returns the body to its resting state and gives it back gravity and its capsule. UpdateAnimState
// does not leave WallClimb by itself, so this call is one that must come for the climb to end.
void AnimationController::ClimbEnd() {
    animState = defAnimState;
    if (rbody) rbody->SetUseGravity(true);
    if (capsule) capsule->SetEnabled(true);
}

bool AnimationController::CanShootInCurrentState() const {
    // The rope and the wall are ruled out first, so they forbid shooting even when the body also
    // counts as on the ground.
    if (ropeIsActive || animState == AnimState::WallClimb) return false;
    return isSuperFlying || PlayerSwimming() || animOnGround;
}

// As the game has it, the speed knock-down runs only during a get-in or get-out.
bool AnimationController::NeedSpeedCheckInCurrentState() const {
    return !isSuperFlying && !useSuperheroLandings && !useRope && animOnGround && isGetinOutState;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
    // The rope and gliding waive the collision check outright, whereas super flight waives it only
    // with the immunity switch on.
    if (ropeIsActive || _gliding) return false;
    return !(isSuperFlying && RDCollInvulOnFly);
}

Engine::RigidBody* AnimationController::Body() const { return rbody.Get(); }

bool AnimationController::PlayerSwimming() const { return player && player->IsSwiming; }
bool AnimationController::PlayerDrowning() const { return player && player->IsDrowning; }
bool AnimationController::PlayerIsRobot() const { return player && player->IsTransformer; }
float AnimationController::BodyMass() const {
    // The player's main body is preferred to the one on this object. The result is 0 when there is
    // none, so a caller that divides by the mass must allow for that.
    Engine::RigidBody* body = player ? player->MainRigidbody() : rbody.Get();
    return body ? body->Mass() : 0;
}

} // namespace Game::Character::CharacterController
