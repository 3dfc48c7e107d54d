/*
 * Runs a walking vehicle from the moment the player takes it over until it is left or pooled. On
 * each fixed step the controller gathers stick and buttons into one MechInputs, which drives both
 * the engine sounds and the animator parameters; the spider variant also fits its body to the
 * ground. The guns are a separate pooled object hung on the mech, reading their own buttons each
 * frame. Animation and lasers share one angle test, so the shooting pose and the actual shots
 * follow the same limit. Leaving must return the guns and unlock the body's rotation.
 */
#include "game/vehicles/Mech.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraManager.h"
#include "game/combat/projectiles/Projectile.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/controls/Controls.h"
#include "game/controls/InputManager.h"
#include "game/controls/panels/VehiclePanels.h"
#include "game/damage/CastResult.h"
#include "game/damage/HitEntity.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/player/Player.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/VehicleStatus.h"

#include <cmath>

namespace Game::Vehicle {

namespace {

const bool mechRegistered = Engine::Register<DrivableMech>() &&
                            Engine::Register<MechController>({.PlacedBy = Engine::Placement::Base}) &&
                            Engine::Register<MechBigfootController>() && Engine::Register<MechSpiderController>() &&
                            Engine::Register<MechAnimationController>() && Engine::Register<MechGunController>();

// Callers check PoolManager::Exists() first, since the manager is used here without a test. The
// object is activated only after it has been parented and posed.
Engine::SceneObject& HangFromPool(Engine::SceneObject& prefab, Engine::Transform& at) {
    Engine::SceneObject& made = PoolManager::Instance().GetFromPool(prefab);
    made.GetTransform().SetParent(&at, false);
    made.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
    made.SetActive(true);
    return made;
}

/// `rotation` stood upright on its own heading; a mech looking straight up or down has none and faces north.
Engine::Quat Upright(Engine::Quat rotation) {
    // Only the forward axis is kept, so both roll and pitch are dropped. A forward of (0.6, 0.8,
    // 0) flattens to (0.6, 0, 0), which is still long enough to give a heading along x.
    Engine::Vec3 forward = rotation * Engine::Math::Forward;
    forward.y = 0;
    return Engine::Math::Length(forward) > 1e-3f ? Engine::Math::LookRotation(forward) : Engine::Math::Identity;
}

} // namespace

// ---- DrivableMech ----

void DrivableMech::Describe(Engine::Fields& fields) {
    DrivableVehicle::Describe(fields);
    fields.Add("GunControllerPrefab", &DrivableMech::GunControllerPrefab)
        .Add("AnimationController", &DrivableMech::AnimationController)
        .Add("rotatedPart", &DrivableMech::rotatedPart)
        .Add("LasergunPoint1", &DrivableMech::LasergunPoint1)
        .Add("LasergunPoint2", &DrivableMech::LasergunPoint2)
        .Add("LauncherPoint1", &DrivableMech::LauncherPoint1);
}

void DrivableMech::Init() {
    DrivableVehicle::Init();
    if (Engine::RigidBody* body = MainRigidbody()) body->ResetInertiaTensor();
    // An animation controller set in the data wins; otherwise the one on the same object is used.
    if (!AnimationController) AnimationController = Get<MechAnimationController>();
}

// Covers a mech that goes back to its pool without GetOut having run. After a normal exit the
// repeated calls change nothing, as ReturnGuns stops when no guns are held.
void DrivableMech::DeInit() {
    DrivableVehicle::DeInit();
    ReturnGuns();
    FreezeRotation(false);
    if (Engine::RigidBody* body = MainRigidbody()) body->ResetInertiaTensor();
}

// With freeze on, x and z are locked and y stays free, so the driven mech can turn but physics
// cannot topple it.
void DrivableMech::FreezeRotation(bool freeze) {
    if (Engine::RigidBody* body = MainRigidbody())
        body->SetLocks(freeze ? Engine::RotationLocks{true, false, true} : Engine::RotationLocks{});
}

void DrivableMech::Drive(Character::Player& player) {
    DrivableVehicle::Drive(player);
    // Done before the early return, so a mech without guns is held upright too.
    FreezeRotation(true);
    if (!GunControllerPrefab || gunControll || !PoolManager::Exists()) return;
    Engine::SceneObject& made = HangFromPool(GunControllerPrefab->Owner(), GetTransform());
    // The pool runs this handler before it takes the guns back, so their weapons are released
    // however the return comes about. ReturnGuns relies on it and calls DeInit itself only when
    // the pool did not take them.
    PoolManager::Instance().AddBeforeReturnEvent(&made, *this, [](Engine::SceneObject& guns) {
        if (auto* gun = guns.Get<MechGunController>()) gun->DeInit();
    });
    gunControll = made.Get<MechGunController>();
    if (gunControll) gunControll->Init(*this, player);
}

void DrivableMech::GetOut() {
    DrivableVehicle::GetOut();
    FreezeRotation(false);
    ReturnGuns();
}

void DrivableMech::ReturnGuns() {
    if (!gunControll) return;
    // The member is cleared while a local reference keeps the target, so anything that runs during
    // the return already sees a mech without guns.
    Engine::Ref<MechGunController> guns = gunControll;
    gunControll.Reset();
    if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(guns.Get())) return;
    // Reached when there is no pool manager or it refused the object; the before-return handler
    // cannot be counted on then, so the guns are shut down directly.
    guns->DeInit();
}

// ---- MechController ----

void MechController::Describe(Engine::Fields& fields) {
    VehicleController::Describe(fields);
    fields.Add("GroundMask", &MechController::GroundMask)
        .Add("FootStepsClip", &MechController::FootStepsClip)
        .Add("IdleClip", &MechController::IdleClip)
        .Add("StadUp", &MechController::StadUp)
        .Add("SitDown", &MechController::SitDown)
        .Add("IdlePitch", &MechController::IdlePitch)
        .Add("minMovePitch", &MechController::minMovePitch)
        .Add("maxMovePitch", &MechController::maxMovePitch);
}

void MechController::Init(DrivableVehicle& vehicle) {
    VehicleController::Init(vehicle);
    // Null for any other kind of vehicle, in which case MechFixedStep does nothing.
    drivableMech = dynamic_cast<DrivableMech*>(&vehicle);
    inputManager = Character::InputManager::Instance();
    animationController = GetInParent<MechAnimationController>(true);
    // Clears what the previous drive left behind; otherwise the first Footsteps call, which runs
    // before new input is read, would act on it.
    inputs = MechInputs{};
    timerForSpecialSound = 0;
    if (animationController) {
        animationController->SetEnabled(true);
        animationController->StandUp();
    }
    EffectForEnableOrDisable(true);
}

void MechController::DeInit(std::function<void()> callbackAfterDeInit) {
    if (MainRigidbody) MainRigidbody->ResetInertiaTensor();
    // Zeroed input is pushed through Move before Down, so the animator does not sit down with
    // walking values or a shooting pose still set.
    inputs = MechInputs{};
    if (animationController) {
        animationController->Move(inputs);
        animationController->Down();
    }
    // Needs the vehicle for its position, so it comes before BaseDeInit. The callback is handed on
    // straight away, without waiting for the sit-down animation.
    EffectForEnableOrDisable(false);
    if (EngineAudioSource) EngineAudioSource->Stop();
    drivableMech.Reset();
    BaseDeInit(callbackAfterDeInit);
}

void MechController::EffectForEnableOrDisable(bool enable) {
    Engine::AudioClip* clip = enable ? StadUp.Get() : SitDown.Get();
    DrivableVehicle* vehicle = Vehicle();
    if (!clip || !vehicle) return;
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlayCustomClipAtPoint(vehicle->GetTransform().Position(), clip, nullptr);
}

void MechController::OnFixedStep() { MechFixedStep(); }

// Returns true only when input was read and passed on. Derived controllers can call it and then
// add their own work.
bool MechController::MechFixedStep() {
    if (!IsInitialized || !drivableMech) return false;
    if (drivableMech->DeepInWater) {
        // Out of the mech, the rest of this step has nothing left to drive.
        if (auto* hub = Character::PlayerInteractionsManager::Instance()) hub->GetOutFromVehicle(false);
        // Getting out may run DeInit inside the call above, which clears drivableMech, so both
        // conditions are tested again before going on.
        if (!IsInitialized || !drivableMech) return false;
    }
    // Runs before the new input is stored, so the sounds follow the stick of the previous fixed
    // step.
    Footsteps();
    Engine::Vec2 move(UI::Controls::GetAxis(SteerAxeName), UI::Controls::GetAxis(ThrottleAxeName));
    // The axis values are handed to the input manager, and its answer replaces them; without a
    // manager they are used as read.
    if (inputManager) move = inputManager->GetInput<Engine::Vec2>(Character::InputType::Move, move);
    inputs.move = move;
    inputs.fire = UI::Controls::GetButtonHeldOrPressed(LaserShootStateName);
    inputs.right90 = UI::Controls::GetButtonHeldOrPressed(TurnRightButtonName);
    inputs.left90 = UI::Controls::GetButtonHeldOrPressed(TurnLeftButtonName);
    if (animationController) animationController->Move(inputs);
    return true;
}

void MechController::Footsteps() {
    Engine::AudioSource* source = EngineAudioSource.Get();
    if (!source) return;
    // While a one-off sound is playing, the looped clips must not touch the source; this only
    // counts its time down.
    if (timerForSpecialSound > 0) {
        timerForSpecialSound -= Engine::Time::Delta();
        return;
    }
    float x = std::abs(inputs.move.x), y = std::abs(inputs.move.y),
          m = std::sqrt(inputs.move.x * inputs.move.x + inputs.move.y * inputs.move.y);
    // Evens out the pitch between directions. Full sideways (1, 0) gives 1 * 1.2 / 1.2, the whole
    // pitch range; straight ahead (0, 1) gives 1 / 1.2, about 0.83 of it; a full diagonal has
    // length 1.41 and gives 1.41 * 0.7 / 1.2, about 0.82. Without the 0.7 the diagonal would land
    // near 1.18 and overshoot maxMovePitch.
    float factor = (y <= 0.45f && x >= 0.75f) ? 1.2f : m >= 1.25f ? 0.7f : 1.0f;
    // Up to 0.2 on both axes counts as standing still and falls through to the idle sound.
    if (y > 0.2f || x > 0.2f) {
        float pitch = minMovePitch + m * factor * (maxMovePitch - minMovePitch) / 1.2f;
        // The clip is swapped only when it differs, so a loop already running is not cut off on
        // every step; its pitch still follows the stick.
        if (source->Clip.Get() != FootStepsClip.Get()) {
            source->Stop();
            source->Clip = FootStepsClip;
        }
        source->Loop = true;
        source->Pitch = pitch;
        if (!source->IsPlaying() && source->Clip) source->PlayDelayed(pitch);
    } else if (animationController && animationController->IsActiveAndEnabled()) {
        if (source->Clip.Get() != IdleClip.Get()) {
            source->Stop();
            source->Clip = IdleClip;
        }
        source->Loop = true;
        source->Pitch = IdlePitch;
        if (!source->IsPlaying() && source->Clip) source->PlayDelayed(IdlePitch);
    }
}

// ---- MechBigfootController ----

void MechBigfootController::Describe(Engine::Fields& fields) {
    MechController::Describe(fields);
    fields.Add("toSideRotation", &MechBigfootController::toSideRotation)
        .Add("toBackRotation", &MechBigfootController::toBackRotation);
}

void MechBigfootController::Init(DrivableVehicle& vehicle) {
    MechController::Init(vehicle);
    if (Registered<UI::MechControlPanel>()) UI::MechControlPanel::Instance().EnableToSideRotationButtons();
}

void MechBigfootController::Footsteps() {
    Engine::AudioSource* source = EngineAudioSource.Get();
    // Plays a clip once over the loop. The timer is set to its length, and the base Footsteps
    // leaves the source alone until that has run down: a 1.5 second clip holds it for 75 steps of
    // 0.02 seconds. After that the base sees a foreign clip, puts its own back and turns looping
    // on again.
    auto special = [&](Engine::AudioClip* clip) {
        if (!source || !clip) return;
        source->Stop();
        source->Clip = clip;
        source->Loop = false;
        source->Pitch = 1;
        source->Play();
        timerForSpecialSound = clip->Length();
    };
    if (inputs.right90 || (inputs.left90 && timerForSpecialSound <= 0)) special(toSideRotation.Get());
    // The stick can stay pulled back for many steps, so the timer keeps the sound from restarting
    // before it has finished.
    if (inputs.move.y <= turnBackInputValue && timerForSpecialSound <= 0) special(toBackRotation.Get());
    MechController::Footsteps();
}

// ---- MechSpiderController ----

void MechSpiderController::Init(DrivableVehicle& vehicle) {
    MechController::Init(vehicle);
    // Cleared first so that a camera from an earlier drive is not kept. Without one the body still
    // follows the ground, but OnFrame leaves the rotated part alone.
    cameraTransform.Reset();
    if (Character::CameraManager* camera = Character::CameraManager::Instance())
        if (camera->ViewCamera) cameraTransform = &camera->ViewCamera->GetTransform();
}

void MechSpiderController::OnFixedStep() {
    MechFixedStep();
    // The hero may have been put out of the mech in deep water during the call above, so the state
    // is tested again here.
    if (!IsInitialized || !MainRigidbody) return;
    const Engine::Transform& t = MainRigidbody->GetTransform();
    Engine::RaycastHit hit;
    // The ray goes along the mech's own down axis, not the world's, so it still meets the surface
    // when the body is tilted. The target turns the body by the shortest arc from its up axis to
    // the surface normal: ground leaning 20 degrees away from that axis adds a 20 degree turn and
    // no extra spin.
    if (Engine::Physics::Raycast(t.Position(), -t.Up(), hit, RayDistance, GroundMask,
                                 Engine::TriggerInteraction::Ignore))
        targetRotation = Engine::Math::FromToRotation(t.Up(), hit.Normal) * t.Rotation();
    else
        // Over nothing it stands on (off a ledge, on a car's roof) it levels out but keeps facing where it faced.
        targetRotation = Upright(t.Rotation());
}

void MechSpiderController::OnFrame() {
    if (!IsInitialized || !MainRigidbody) return;
    Engine::Transform& t = MainRigidbody->GetTransform();
    // The target is set on fixed steps and approached here every frame. A frame of 0.02 seconds
    // covers 0.1 of the remaining turn; from 0.2 seconds on the clamp makes it the whole turn and
    // prevents overshoot.
    t.SetRotation(Engine::Math::Slerp(t.Rotation(), targetRotation, std::clamp(Engine::Time::Delta() * 5, 0.0f, 1.0f)));
    if (drivableMech && drivableMech->rotatedPart && cameraTransform) {
        // Aims at a point CameraOffset ahead of the camera instead of copying its rotation,
        // because the part sits elsewhere and would otherwise point along a parallel line.
        Engine::Vec3 look = cameraTransform->Position() + cameraTransform->Forward() * CameraOffset;
        Engine::Transform& part = *drivableMech->rotatedPart;
        Engine::Vec3 to = look - part.Position();
        // A zero vector has no direction to look along, so the part then keeps its rotation.
        if (Engine::Math::Length(to) > 0) part.SetRotation(Engine::Math::LookRotation(to));
    }
}

// ---- MechAnimationController ----

void MechAnimationController::Describe(Engine::Fields& fields) {
    fields.Add("isSpider", &MechAnimationController::isSpider);
}

void MechAnimationController::OnWake() {
    animator = Get<Engine::Animator>();
    if (!animator) animator = GetInChildren<Engine::Animator>(true);
    drivableMech = Get<DrivableMech>();
    // Names are hashed once here, so the calls on every fixed step need no strings.
    TurnHash = Engine::NameHash("Turn");
    ForwardHash = Engine::NameHash("Forward");
    UpHash = Engine::NameHash("Up");
    DownHash = Engine::NameHash("Down");
    Right90Hash = Engine::NameHash("Right90");
    Left90Hash = Engine::NameHash("Left90");
    Turn180Hash = Engine::NameHash("Turn180");
    makeShootHash = Engine::NameHash("MakeShoot");
}

void MechAnimationController::Move(const MechInputs& inputs) {
    if (!animator) return;
    animator->SetFloat(ForwardHash, inputs.move.y);
    animator->SetFloat(TurnHash, inputs.move.x);
    // A spider takes only the two movement values; the quarter turns, the about-turn and the
    // shooting pose below are not for it.
    if (isSpider) return;
    makeShoot = false;
    // buttonsAvailableForUse makes each press count once: a button held for 50 steps fires its
    // trigger on the first and is ignored on the rest. The latch opens again when both buttons are
    // up and the stick is no longer pulled back. If several are given together, right goes before
    // left and left before the about-turn.
    if (inputs.right90 && buttonsAvailableForUse) {
        animator->SetTrigger(Right90Hash);
        buttonsAvailableForUse = false;
    } else if (inputs.left90 && buttonsAvailableForUse) {
        animator->SetTrigger(Left90Hash);
        buttonsAvailableForUse = false;
    } else if (inputs.move.y <= turnBackInputValue && buttonsAvailableForUse) {
        animator->SetTrigger(Turn180Hash);
        buttonsAvailableForUse = false;
    } else if (!inputs.right90 && !inputs.left90 && inputs.move.y >= turnBackInputValue) {
        buttonsAvailableForUse = true;
    }
    // The shooting pose is only for a mech that is neither turning nor walking forward. It tests
    // the camera's forward direction, while LaserShots tests each gun's own shot direction.
    if (std::abs(inputs.move.x) < 0.1f && inputs.move.y < 0.1f && inputs.fire) {
        MechGunController* guns = drivableMech ? drivableMech->GunController() : nullptr;
        Character::CameraManager* camera = Character::CameraManager::Instance();
        if (guns && camera && camera->ViewCamera)
            makeShoot = guns->DirectionPermittedForShooting(camera->ViewCamera->GetTransform().Forward());
    }
    // Written on every call, so the pose ends by itself once a condition above fails.
    animator->SetBool(makeShootHash, makeShoot);
}

void MechAnimationController::StandUp() {
    // Climbing back in soon after leaving would otherwise let the timer started by Down switch the
    // animator off during the new drive.
    disableTimer.Cancel();
    ResetMechPosition();
    if (!animator) return;
    animator->SetEnabled(true);
    // A trigger stays set until a transition uses it, so an unused Down is cleared or the mech
    // could sit down again right after standing up. Down does the same with Up.
    animator->ResetTrigger(DownHash);
    animator->SetTrigger(UpHash);
}

void MechAnimationController::Down() {
    if (!animator) return;
    animator->ResetTrigger(UpHash);
    animator->SetTrigger(DownHash);
    // The mech may be gone before the delay is over, so the timer holds a reference it can test
    // instead of a plain pointer. The delay leaves the animator running long enough to play the
    // way down.
    Engine::Ref<MechAnimationController> self = this;
    disableTimer = Invoke(
        [self] {
            if (self) self->DisableAnimator();
        },
        DisableAnimatorDelay);
}

void MechAnimationController::ResetMechPosition() {
    // Stood upright on its own heading: a mech the hero turned round, left and climbs back into stays facing the
    // way he left it rather than swinging round to face north.
    if (Engine::RigidBody* body = drivableMech ? drivableMech->MainRigidbody() : nullptr)
        body->SetRotation(Upright(body->Rotation()));
    else
        GetTransform().SetRotation(Upright(GetTransform().Rotation()));
}

void MechAnimationController::DisableAnimator() {
    disableTimer = {};
    if (animator) animator->SetEnabled(false);
}

// ---- MechGunController ----

void MechGunController::Describe(Engine::Fields& fields) {
    fields.Add("LimitedShotDirections", &MechGunController::LimitedShotDirections)
        .Add("PermittedAngleForShooting", &MechGunController::PermittedAngleForShooting)
        .Add("WeaponLayerMask", &MechGunController::WeaponLayerMask)
        .Add("GroundLayerMask", &MechGunController::GroundLayerMask)
        .Add("RangedWeaponPrefab", &MechGunController::RangedWeaponPrefab)
        .Add("LauncherPrefab", &MechGunController::LauncherPrefab);
}

void MechGunController::OnWake() { audioSource = Get<Engine::AudioSource>(); }

// Fills only what is missing: each weapon is skipped when its instance is already held or its
// mount is not set. Without a pool manager the dial is still found, but no weapon is hung.
void MechGunController::Init(DrivableMech& mech, HitEntity& driver) {
    currentMech = &mech;
    vehStatus = mech.GetVehicleStatus();
    if (!RechargeIndicator && Registered<UI::MechControlPanel>())
        RechargeIndicator = UI::MechControlPanel::Instance().ReloadIndicator;
    if (!PoolManager::Exists()) return;
    if (LauncherPrefab && mech.LauncherPoint1 && !rangeWeaponProjectile) {
        // The launcher hangs beside its point, on the point's parent, and uses the point itself as
        // the muzzle; a point with no parent puts it on the mech.
        Engine::Transform* holder = mech.LauncherPoint1->Parent();
        rangeWeaponProjectile =
            HangFromPool(LauncherPrefab->Owner(), holder ? *holder : mech.GetTransform()).Get<RangeWeaponProjectile>();
        if (RangeWeaponProjectile* launcher = rangeWeaponProjectile.Get()) {
            launcher->Muzzle = mech.LauncherPoint1;
            launcher->Init();
            // The driver known to the vehicle status comes first, and the one passed in is the
            // fallback.
            launcher->SetWeaponOwner(vehStatus ? vehStatus->GetVehicleDriver() : &driver);
            launcher->PerformAttackEvent = [this](Weapon& w) { WeaponAttackEvent(w); };
        }
    }
    std::array<Engine::Transform*, 2> points{mech.LasergunPoint1.Get(), mech.LasergunPoint2.Get()};
    std::array<Engine::Ref<RangedWeapon>*, 2> guns{&rangedWeapon1, &rangedWeapon2};
    for (size_t i = 0; i < 2 && RangedWeaponPrefab; ++i) {
        // A missing point leaves its slot empty, and LaserShots passes over it, so a mech with one
        // laser works.
        if (*guns[i] || !points[i]) continue;
        *guns[i] = HangFromPool(RangedWeaponPrefab->Owner(), *points[i]).Get<RangedWeapon>();
        RangedWeapon* gun = guns[i]->Get();
        if (!gun) continue;
        gun->Init();
        gun->SetWeaponOwner(&driver);
        gun->InflictDamageEvent = [this](Weapon& w, HitEntity* owner, HitEntity& victim, Engine::Vec3 at,
                                         Engine::Vec3 direction, float reduction) {
            InflictDamageEvent(w, owner, victim, at, direction, reduction);
        };
        // Both lasers fire on the same button, so only the first reports its attack and a volley
        // makes one sound.
        if (i == 0) gun->PerformAttackEvent = [this](Weapon& w) { OverallWeaponAttackEvent(w); };
        gun->SetScatterCalculateFromMuzzle();
    }
}

void MechGunController::DeInit() {
    GiveBackToPool(rangeWeaponProjectile);
    GiveBackToPool(rangedWeapon1);
    GiveBackToPool(rangedWeapon2);
    // Without a mech OnFrame returns at once, so no button can fire after this.
    currentMech.Reset();
    vehStatus.Reset();
}

void MechGunController::OnFrame() {
    if (!currentMech) return;
    if (UI::Controls::GetButtonHeldOrPressed(SecondWeaponShootStateName)) LauncherShot();
    if (UI::Controls::GetButtonHeldOrPressed(FirstWeaponShootStateName)) LaserShots();
    // The dial reads as on the tank and the helicopter: full as the rockets go, empty once they are ready again.
    if (RechargeIndicator && rangeWeaponProjectile)
        RechargeIndicator->FillAmount = std::clamp(1 - rangeWeaponProjectile->GetRechargeStatus(), 0.0f, 1.0f);
}

void MechGunController::LauncherShot() {
    RangeWeaponProjectile* launcher = rangeWeaponProjectile.Get();
    auto* targets = Character::CharacterController::TargetManager::Instance();
    if (!launcher || !targets) return;
    HitEntity* driver = vehStatus ? vehStatus->GetVehicleDriver() : nullptr;
    Engine::Vec3 direction(0);
    // The aim is worked out once and used in two ways: a plain rocket takes the direction, a
    // homing one takes the hit itself.
    const CastResult& result = targets->ShootFromCamera(driver, launcher->ScatterVector(), direction,
                                                        launcher->AttackDistance, launcher, false);
    // Decided by the type of the projectile the launcher carries, so changing that projectile
    // changes the way of firing without a separate setting.
    bool homing = launcher->Projectile && dynamic_cast<HomingProjectile*>(launcher->Projectile.Get());
    if (!homing) {
        launcher->Attack(driver, direction);
        return;
    }
    // With an entity under the crosshair the rocket is given that entity as its target; otherwise
    // it gets the fixed point that was hit.
    if (result.HitEntity)
        launcher->HomingAttack(driver, *result.HitEntity);
    else
        launcher->HomingAttack(driver, result.HitPosition);
}

void MechGunController::LaserShots() {
    auto* targets = Character::CharacterController::TargetManager::Instance();
    if (!targets) return;
    // Each laser aims for itself, with its own scatter and range, and is tested by itself, so near
    // the edge of the permitted angle one may fire while the other does not.
    for (RangedWeapon* gun : {rangedWeapon1.Get(), rangedWeapon2.Get()}) {
        if (!gun) continue;
        Engine::Vec3 direction(0);
        targets->ShootFromCamera(gun->WeaponOwner.Get(), gun->ScatterVector(), direction, gun->AttackDistance, gun,
                                 false);
        if (DirectionPermittedForShooting(direction)) gun->Attack(gun->WeaponOwner.Get(), direction);
    }
}

// Measures how far a shot swings sideways from straight behind the forward axis. With forward (0,
// 0, 1) and direction (0.5, 0, -0.866) the dot product is -0.866, which passes, and the cross
// product's y is -0.5, so the angle is -30 degrees: allowed at a limit of 45, refused at 20. The
// dot test has to come first, because the arcsine gives the same -30 for (0.5, 0, 0.866) on the
// opposite side.
bool MechGunController::PermittedForShooting(Engine::Vec3 forward, Engine::Vec3 direction, float permittedAngle) {
    Engine::Vec3 d = Engine::Math::Normalize(direction);
    // The model faces away from the object's forward axis: shots go out against it.
    if (Engine::Math::Dot(forward, d) > -0.2f) return false;
    // Rounding could push the value slightly past 1, where asin returns NaN and the comparison
    // below would refuse the shot.
    float s = std::clamp(Engine::Math::Cross(d, forward).y, -1.0f, 1.0f);
    float a = std::asin(s) * Engine::Math::Rad2Deg;
    return -permittedAngle <= a && a <= permittedAngle;
}

bool MechGunController::DirectionPermittedForShooting(Engine::Vec3 direction) const {
    // With the limit off every direction passes. LauncherShot does not ask this test at all, so it
    // binds only the lasers and the shooting pose.
    if (!LimitedShotDirections) return true;
    Engine::Vec3 forward = currentMech ? currentMech->GetTransform().Forward() : GetTransform().Forward();
    return PermittedForShooting(forward, direction, float(PermittedAngleForShooting));
}

// Sound and muzzle effect are each optional and skipped when their manager or asset is missing.
// RechargeCall stands outside those tests, so the recharge is started even when nothing is heard
// or seen.
void MechGunController::WeaponAttackEvent(Weapon& weapon) {
    auto* launcher = dynamic_cast<RangedWeapon*>(&weapon);
    if (!launcher) return;
    if (launcher->SoundAttack)
        if (PointSoundManager* sounds = PointSoundManager::Instance())
            sounds->PlaySoundAtPoint(launcher->GetTransform().Position(), launcher->SoundAttack.Get(), 1);
    if (WeaponManager* manager = WeaponManager::Instance())
        if (launcher->Muzzle) manager->StartShootSFX(launcher->Muzzle.Get(), launcher->ShotSfx);
    launcher->RechargeCall();
}

void MechGunController::InflictDamageEvent(Weapon& weapon, HitEntity* owner, HitEntity& victim, Engine::Vec3 at,
                                           Engine::Vec3 direction, float reduction) {
    // Damage needs someone to credit, so a hit without an owner is dropped.
    if (!owner) return;
    victim.OnHit(DamageType::Bullet, owner, weapon.Damage, at, direction, reduction);
}

// Plays through the gun controller's own audio source, unlike the launcher, whose sound is placed
// at a point in the world.
void MechGunController::OverallWeaponAttackEvent(Weapon& weapon) { weapon.PlayAttackSound(audioSource.Get()); }

} // namespace Game::Vehicle
