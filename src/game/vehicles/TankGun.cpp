// The tank's turret gun: the pieces the player's gun and a police driver's share, and the player's own, which
// swings toward the crosshair and fires on the Fire button.

#include "game/vehicles/Tank.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/VehiclePanels.h"
#include "game/damage/CastResult.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/aiming/TargetManager.h"

#include <algorithm>
#include <cmath>

namespace Game::Vehicle {

namespace {
// Runs the turret gun while the tank's engine is on. Init takes the turret, barrel and muzzle from
// the tank, mounts a pooled launcher and hooks its events. After that, the frame step drives the
// reload indicator and the trigger, while the fixed step turns the aimed point into hinge torque
// and barrel pitch. A shot comes back through the launcher's attack event into Turret::Fire.
// DeInit hands the launcher back, and with no launcher both steps do nothing until the next Init.
const bool tankGunRegistered = Engine::Register<TankGunController>();
} // namespace

// ---- the turret ----

RangeWeaponProjectile* Turret::MountLauncher(Engine::SceneObject& prefab, Engine::Transform& muzzle, HitEntity* owner) {
    if (!PoolManager::Exists()) return nullptr;
    Engine::SceneObject& made = PoolManager::Instance().GetFromPool(prefab);
    made.GetTransform().SetParent(&muzzle, false);
    // A pooled launcher may still carry the pose of its last use, so it is zeroed to sit exactly
    // on the muzzle.
    made.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
    made.SetActive(true);
    auto* launcher = made.Get<RangeWeaponProjectile>();
    if (!launcher) return nullptr;
    launcher->Init();
    launcher->SetWeaponOwner(owner);
    return launcher;
}

// Empties the caller's own reference, so a second call does nothing.
void Turret::DismountLauncher(Engine::Ref<RangeWeaponProjectile>& launcher) {
    if (!launcher) return;
    // The handlers lead back into the gun that mounted the launcher, so they are cleared before
    // the pool can hand it to another one.
    launcher->RechargeStartedEvent = nullptr;
    launcher->PerformAttackEvent = nullptr;
    launcher->DeInit();
    // Fetched before the reset, which drops the reference the object is reached through.
    Engine::SceneObject& owner = launcher->Owner();
    launcher.Reset();
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&owner);
}

void Turret::LimitHinge(Engine::HingeJoint& joint, bool useLimits, float limit) {
    joint.UseLimits = useLimits;
    joint.Limits.Min = -limit;
    joint.Limits.Max = limit;
}

void Turret::SwingBarrel(Engine::Transform& barrel, Engine::Vec3 direction, float rate, float up, float down) {
    Engine::Quat look = Engine::Math::LookRotation(direction, barrel.Up());
    barrel.SetRotation(Engine::Math::Slerp(barrel.Rotation(), look, rate));
    // DeltaAngle makes the pitch signed, and negative is up. With limits of 25 up and 10 down, an
    // Euler angle of 340 becomes -20 and stays, while 320 becomes -40 and is held at -25. Clamping
    // the raw 340 would wrongly give 10.
    float pitch = Engine::Math::DeltaAngle(0, barrel.LocalEuler().x);
    barrel.SetLocalEuler(Engine::Vec3(std::clamp(pitch, -up, down), 0, 0));
}

// A weapon that isn't ranged still sounds and kicks the turret, but gets no flash and no reload.
void Turret::Fire(Weapon& weapon, Engine::AudioSource* audio, Engine::RigidBody* turret, float kick) {
    auto* launcher = dynamic_cast<RangedWeapon*>(&weapon);
    if (audio) weapon.PlayAttackSound(audio);
    if (WeaponManager* effects = WeaponManager::Instance(); effects && launcher)
        effects->StartShootSFX(&weapon.GetTransform(), launcher->ShotSfx);
    if (turret) turret->AddForce(-turret->GetTransform().Forward() * kick, Engine::ForceMode::VelocityChange);
    if (launcher) launcher->RechargeCall();
}

// ---- the turret gun ----

void TankGunController::Describe(Engine::Fields& fields) {
    // Tower, MainGun and MainGunOut are not listed because Init copies them from the tank.
    fields.Add("LauncherPrefab", &TankGunController::LauncherPrefab)
        .Add("AudioSource", &TankGunController::AudioSource)
        .Add("GunAxis", &TankGunController::GunAxis)
        .Inline(&TankGunController::Gun);
}

Engine::HingeJoint* TankGunController::Joint() const { return joint.Get(); }
RangeWeaponProjectile* TankGunController::Launcher() const { return tankWeapon.Get(); }

void TankGunController::OnWake() {
    if (!AudioSource) AudioSource = Get<Engine::AudioSource>();
}

void TankGunController::Init(DrivableTank& tank, HitEntity* driver) {
    // With a controller of another kind this stays empty, EngineOn is false, and the gun neither
    // aims nor fires.
    currTankController = dynamic_cast<TankController*>(tank.Controller());
    Tower = tank.Tower ? &tank.Tower->GetTransform() : nullptr;
    MainGun = tank.MainGun;
    MainGunOut = tank.MainGunOut;
    tankWeapon = LauncherPrefab && MainGunOut ? Turret::MountLauncher(*LauncherPrefab, *MainGunOut, driver) : nullptr;
    if (tankWeapon) {
        tankWeapon->PerformAttackEvent = [this](Weapon& weapon) { Shot(weapon); };
        Engine::Ref<TankGunController> self = this;
        tankWeapon->RechargeStartedEvent = [self](Weapon& weapon) {
            if (self && self->AudioSource)
                if (auto* ranged = dynamic_cast<RangedWeapon*>(&weapon))
                    ranged->PlayRechargeSound(self->AudioSource.Get());
        };
    }
    rigidBody = Tower ? Tower->Owner().Get<Engine::RigidBody>() : nullptr;
    if (rigidBody) rigidBody->SetMaxAngularVelocity(Gun.MaximumAngularVelocity);
    joint = Tower ? Tower->Owner().Get<Engine::HingeJoint>() : nullptr;
    if (joint) Turret::LimitHinge(*joint, Gun.UseLimitsForRotation, float(Gun.MaximumRotaitonLimit));
    shootIndicator.Reset();
}

bool TankGunController::EngineOn() const { return currTankController && currTankController->EngineEnabled(); }

void TankGunController::OnFrame() {
    if (!EngineOn() || !tankWeapon) return;
    // While the indicator is empty, the lookup is repeated every frame.
    if (!shootIndicator) {
        try {
            shootIndicator = UI::TankControlPanel::Instance().ReloadIndicator;
        } catch (const std::exception&) {
            // No tank panel in this scene: the gun still fires.
        }
    }
    // The fill runs opposite to the recharge status: 0.25 shows as 0.75.
    if (shootIndicator) shootIndicator->FillAmount = 1 - tankWeapon->GetRechargeStatus();
    if (UI::Controls::GetButtonHeldOrPressed("Fire"))
        tankWeapon->Attack(tankWeapon->WeaponOwner.Get(), tankWeapon->GetTransform().Forward());
}

void TankGunController::OnFixedStep() {
    if (!EngineOn() || !tankWeapon) return;
    Character::CharacterController::TargetManager* targets = Character::CharacterController::TargetManager::Instance();
    if (!targets) return;
    const CastResult& hit =
        targets->ShootFromCamera(tankWeapon->WeaponOwner.Get(), tankWeapon->ScatterVector(), tankWeapon.Get());
    MoveBarrel(hit.HitPosition);
}

void TankGunController::MoveBarrel(Engine::Vec3 target) {
    if (!MainGun || !MainGunOut) return;
    Engine::Vec3 from = MainGun->Position();
    Engine::Vec3 d = Engine::Math::Normalize(target - from);
    Engine::Vec3 g = Engine::Math::Normalize(MainGunOut->Position() - from);
    // The vertical part of the cross product gives the side and size of the horizontal error: a
    // barrel along +z and a target along +x give 1.
    float a = Engine::Math::Cross(g, d).y;
    inputSteer = a;
    // The dead zone of 0.05, about 3 degrees when both directions are level, stops the turret from
    // being pushed back and forth around the target. Beyond it the torque shrinks with the error:
    // 0.5 with a RotationTorque of 100 gives 50.
    if (rigidBody && joint && std::abs(a) > 0.05f) {
        Engine::Vec3 axis = Engine::Math::Normalize(joint->Axis);
        rigidBody->AddRelativeTorque(axis * (std::abs(a) * float(Gun.RotationTorque) * (a > 0 ? 1.0f : -1.0f)));
    }
    Turret::SwingBarrel(*MainGun, d, Engine::Time::Delta() * float(Gun.MainGunSlerpSpeed), Gun.MaxElevationLimit,
                        Gun.MinElevationLimit);
}

void TankGunController::Shot(Weapon& weapon) {
    Turret::Fire(weapon, AudioSource.Get(), rigidBody.Get(), float(Gun.FirekickForce));
}

void TankGunController::DeInit() {
    Turret::DismountLauncher(tankWeapon);
    // Leaves the barrel parked at its highest pitch, since negative is up.
    if (MainGun) MainGun->SetLocalEuler(Engine::Vec3(-Gun.MaxElevationLimit, 0, 0));
    currTankController.Reset();
    shootIndicator.Reset();
    rigidBody.Reset();
    joint.Reset();
}

} // namespace Game::Vehicle
