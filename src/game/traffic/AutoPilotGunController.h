#pragma once
// The turret gun of a tank that the police drive. It rides with the tank's autopilot: when the chase starts it
// mounts a launcher on the tank's muzzle for the officer inside, and while he sits there and the hero is
// wanted it swings the turret and barrel toward the hero and fires when he is near and in front.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/vehicles/TurretTuning.h"

namespace Engine {
class HingeJoint;
class RigidBody;
class Transform;
} // namespace Engine

namespace Game {

class Autopilot;
class HitEntity;
class RangeWeaponProjectile;
class RelationManager;
class Weapon;
namespace Vehicle {
class DrivableTank;
class TankController;
} // namespace Vehicle

class AutoPilotGunController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    static constexpr float FireAngle = 35;    ///< degrees off the driver's heading within which it fires
    static constexpr float FireDistance = 15; ///< metres from the launcher within which it fires

    Engine::Ref<Engine::Transform> Tower, MainGun, MainGunOut;
    Engine::Ref<Engine::SceneObject> LauncherPrefab;
    Vehicle::TurretTuning Gun;
    Engine::Ref<RelationManager> m_RelationManager;

    /// The chase started: mounts the gun when the autopilot drives a tank with an officer in it.
    void Setup();
    void Init(Vehicle::DrivableTank& tank, HitEntity* owner);
    /// The autopilot stopped: the launcher goes back and the barrel is raised.
    void DeInit();

    bool IsInit() const { return isInit; }
    RangeWeaponProjectile* Launcher() const;
    /// Where it aims this step: the hero's vehicle while he drives, else the hero unless he lies limp.
    Engine::RigidBody* AimTarget() const;
    /// Fires at a target this far from the launcher, seen at this angle from the driver's heading.
    static bool InReach(float distance, float degrees) { return distance < FireDistance && degrees < FireAngle; }

private:
    void OnWake() override;
    void OnFixedStep() override;
    void Shot(Weapon& weapon);

    Engine::Ref<Engine::RigidBody> rigidBody;
    Engine::Ref<RangeWeaponProjectile> tankWeapon;
    Engine::Ref<Engine::HingeJoint> joint;
    float inputSteer = 0;
    Engine::Ref<Vehicle::TankController> currTankController;
    Engine::Ref<Autopilot> m_AutoPilot;
    bool isInit = false;
};

} // namespace Game
