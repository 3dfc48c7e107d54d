/*
 * Aims and fires a police tank's turret gun at the hero. Setup finds the tank and its seated
 * driver through the autopilot and hands the tank and the driver's status to Init, which mounts
 * the launcher, keeps the turret's parts and sets isInit. From then on OnFixedStep turns the
 * turret, swings the barrel and asks the launcher to attack, and the launcher's attack event leads
 * to Shot. DeInit takes the launcher off and clears isInit, so that the gun can be mounted again.
 */
#include "game/traffic/AutoPilotGunController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/DummyDriver.h"
#include "game/vehicles/Tank.h"

namespace Game {

static const bool autoPilotGunControllerRegistered = Engine::Register<AutoPilotGunController>();

void AutoPilotGunController::Describe(Engine::Fields& fields) {
    fields.Add("LauncherPrefab", &AutoPilotGunController::LauncherPrefab)
        .Inline(&AutoPilotGunController::Gun)
        .Add("m_RelationManager", &AutoPilotGunController::m_RelationManager);
    fields.Operation("Setup", &AutoPilotGunController::Setup);
    fields.Operation("DeInit", &AutoPilotGunController::DeInit);
}

RangeWeaponProjectile* AutoPilotGunController::Launcher() const { return tankWeapon.Get(); }

void AutoPilotGunController::OnWake() { m_AutoPilot = Get<Autopilot>(); }

void AutoPilotGunController::Setup() {
    // Covers a Setup that comes before OnWake.
    if (!m_AutoPilot) m_AutoPilot = Get<Autopilot>();
    // A vehicle that is no tank gives null here, and Setup then ends without mounting anything.
    auto* tank = m_AutoPilot ? dynamic_cast<Vehicle::DrivableTank*>(m_AutoPilot->Vehicle()) : nullptr;
    DummyDriver* driver = tank ? tank->DummyDriver.Get() : nullptr;
    if (tank && driver && driver->OnVehicle()) Init(*tank, driver->DriverStatus.Get());
}

void AutoPilotGunController::Init(Vehicle::DrivableTank& tank, HitEntity* owner) {
    // A second call would mount another launcher over the first; only DeInit opens the way to a
    // new one.
    if (isInit) return;
    isInit = true;
    currTankController = dynamic_cast<Vehicle::TankController*>(tank.Controller());
    Tower = tank.Tower ? &tank.Tower->GetTransform() : nullptr;
    MainGun = tank.MainGun;
    MainGunOut = tank.MainGunOut;
    tankWeapon =
        LauncherPrefab && MainGunOut ? Vehicle::Turret::MountLauncher(*LauncherPrefab, *MainGunOut, owner) : nullptr;
    if (tankWeapon) tankWeapon->PerformAttackEvent = [this](Weapon& weapon) { Shot(weapon); };
    rigidBody = Tower ? Tower->Owner().Get<Engine::RigidBody>() : nullptr;
    if (rigidBody) rigidBody->SetMaxAngularVelocity(Gun.MaximumAngularVelocity);
    joint = Tower ? Tower->Owner().Get<Engine::HingeJoint>() : nullptr;
    if (joint) Vehicle::Turret::LimitHinge(*joint, Gun.UseLimitsForRotation, float(Gun.MaximumRotaitonLimit));
}

Engine::RigidBody* AutoPilotGunController::AimTarget() const {
    Character::PlayerInteractionsManager* hub = Character::PlayerInteractionsManager::Instance();
    if (hub && hub->IsDrivingAVehicle() && hub->LastDrivableVehicle) return hub->LastDrivableVehicle->MainRigidbody();
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* hero = players ? players->Player.Get() : nullptr;
    if (!hero || hero->CurrentRagdoll()) return nullptr;
    return hero->Get<Engine::RigidBody>();
}

void AutoPilotGunController::OnFixedStep() {
    if (!isInit || !m_AutoPilot || m_AutoPilot->DriverExit || m_AutoPilot->DriverWasKilled) return;
    // The gun works only while relations with the police are below zero: at -1 it aims, at 0 it
    // holds still.
    if (!m_RelationManager || m_RelationManager->GetPlayerRelations(Faction::Police).RelationValue >= 0) return;
    Engine::RigidBody* target = AimTarget();
    if (!target || !Tower || !MainGun) return;
    const Engine::Vec3 at = target->Position();
    const Engine::Vec3 local = Tower->InverseTransformPoint(at);
    const float distance = Engine::Math::Length(local);
    // The next step divides by this distance, so a target right at the turret's origin is skipped.
    if (distance < 1e-3f) return;
    // The sideways share of the direction, from -1 to 1, so the torque eases off as the turret
    // comes round to a target ahead. A target 3 to the right and 4 ahead gives 3 / 5 = 0.6.
    inputSteer = local.x / distance;
    if (rigidBody) rigidBody->AddTorque(Tower->Up() * (inputSteer * float(Gun.RotationTorque)));
    Vehicle::Turret::SwingBarrel(*MainGun, Engine::Math::Normalize(at - MainGun->Position()),
                                 Engine::Time::Delta() * float(Gun.MainGunSlerpSpeed), Gun.MaxElevationLimit,
                                 Gun.MinElevationLimit);
    // Checked only now, so that turret and barrel follow the hero even with no launcher mounted.
    if (!tankWeapon) return;
    const Engine::Vec3 toTarget = at - tankWeapon->GetTransform().Position();
    // Measured from the heading of the driver's seat, not the barrel's.
    if (InReach(Engine::Math::Length(toTarget), Engine::Math::Angle(GetTransform().Forward(), toTarget)))
        tankWeapon->Attack(tankWeapon->WeaponOwner.Get(), tankWeapon->GetTransform().Forward());
}

void AutoPilotGunController::Shot(Weapon& weapon) {
    Vehicle::Turret::Fire(weapon, Get<Engine::AudioSource>(), rigidBody.Get(), float(Gun.FirekickForce));
}

void AutoPilotGunController::DeInit() {
    if (!isInit) return;
    Vehicle::Turret::DismountLauncher(tankWeapon);
    // Negative pitch raises the barrel: with a limit of 20 it is left at -20 degrees.
    if (MainGun) MainGun->SetLocalEuler(Engine::Vec3(-Gun.MaxElevationLimit, 0, 0));
    currTankController.Reset();
    rigidBody.Reset();
    joint.Reset();
    isInit = false;
}

} // namespace Game
