#pragma once
// The tank: its vehicle kind (crushes the people it runs into, carries a pooled turret gun while the player
// drives), the player's controller (two tracks driven against each other, a steering torque, track brakes,
// the engine rumble, exhaust and dust, scrolling tracks), and the gun controller that swings the turret on
// its hinge toward the crosshair, raises the barrel within its limits and fires a shell with recoil.

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/TurretTuning.h"
#include "game/vehicles/VehicleController.h"

#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class HingeJoint;
class ParticleSystem;
class PhysicsWheel;
class Renderer;
class RigidBody;
namespace Ui {
class Image;
}
} // namespace Engine

namespace Game {
class RangeWeaponProjectile;
class Weapon;
} // namespace Game

namespace Game::Vehicle {

class TankController;
class TankGunController;

/// What the player's turret gun and an AI driver's share: the launcher on the muzzle, the hinge limits, the
/// barrel's swing and what a shot does to the turret.
namespace Turret {
/// Takes a launcher from the pool onto the muzzle, ready to fire for `owner`; null without one.
RangeWeaponProjectile* MountLauncher(Engine::SceneObject& prefab, Engine::Transform& muzzle, HitEntity* owner);
/// Gives the launcher back to its pool and forgets it.
void DismountLauncher(Engine::Ref<RangeWeaponProjectile>& launcher);
/// The turret's hinge turns ±`limit` degrees, or freely without limits.
void LimitHinge(Engine::HingeJoint& joint, bool useLimits, float limit);
/// Turns the barrel toward `direction` by `rate` of the way, then keeps its pitch between `up` degrees up and
/// `down` degrees down with no yaw or roll of its own.
void SwingBarrel(Engine::Transform& barrel, Engine::Vec3 direction, float rate, float up, float down);
/// A shot: its sound and flash, the turret kicked back, the launcher's reload started.
void Fire(Weapon& weapon, Engine::AudioSource* audio, Engine::RigidBody* turret, float kick);
} // namespace Turret

class DrivableTank : public DrivableVehicle {
public:
    static constexpr float CrushDamage = 100;

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> GunController; ///< template of the turret gun
    std::vector<Engine::Ref<Engine::Transform>> WheelTransformLeft, WheelTransformsRight;
    std::vector<Engine::Ref<Engine::PhysicsWheel>> WheelCollidersLeft, WheelCollidersRight;
    std::vector<Engine::Ref<Engine::Transform>> UselessGearTransformsLeft, UselessGearTransformsRight;
    std::vector<Engine::Ref<Engine::Transform>> TrackBoneTransformsLeft, TrackBoneTransformsRight;
    Engine::Ref<Engine::Renderer> TrackObjectLeft, TrackObjectRight;
    Engine::Ref<Engine::Transform> ExhaustGasPoint;
    Engine::Ref<Engine::SceneObject> Tower;
    Engine::Ref<Engine::Transform> MainGun, MainGunOut;

    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
    bool HasEnterAnimation() const override { return false; }
    bool HasExitAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return false; }
    /// Not while an AI driver sits in it: only once he got out or was killed.
    bool IsAbleToEnter() override;
    void Drive(Character::Player& player) override;
    void GetOut() override;
    void DeInit() override;
    void OnCollisionSpecific(const Engine::Collision& collision) override;

    TankGunController* GunControll() const { return gunControll.Get(); }

private:
    void ReturnGun();
    Engine::Ref<TankGunController> gunControll;
};

class TankController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr float MaxAngularVelocity = 5, RpmMultipler = 6, OffsetReducer = 1000, MaxWheelRpm = 1000;
    static constexpr float SmoothBrakeTorqueReducer = 5, SmoothBrakeSpeed = 25, MinSpeedToHardBrake = 50;
    static constexpr float SpeedToReversing = 50, AccelerationReducer = 10, ToShowSpeedMultipler = 3;
    static constexpr float EngineRpmMultipler = 5, SmokeInitMinSpeed = 25, NormalExhaustMaxSpeed = 15;
    static constexpr float DeInitBrakeMultipler = 10, MoveDownRpm = -10;
    static constexpr float ReverseSpeedLimit = 30; ///< of `speed`, below which reverse drives

    static void Describe(Engine::Fields& fields);

    float TrackOffset = 0;
    float TrackScrollSpeedMultipler = 1;
    Engine::Curve EngineTorqueCurve = Engine::Curve::Constant(1);
    float EngineTorque = 250;
    float BrakeTorque = 250;
    float MinEngineRPM = 1000, MaxEngineRPM = 5000;
    float MaxSpeed = 80;
    float SteerTorque = 3;
    Engine::Ref<Engine::AudioSource> EngineRunningAudioSource;
    Engine::Ref<Engine::AudioClip> EngineRunningAudioClip;
    Engine::Ref<Engine::SceneObject> WheelSlipPrefab, NormalExhaustGas, HeavyExhaustGas;

    Game::Vehicle::VehicleType GetVehicleType() const override { return VehicleType::Tank; }
    void Init(DrivableVehicle& drivableVehicle) override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    void Drowning() override;
    void DisableEngine() override;
    void ProceedEnginePitchSound(float throttle);

    float Speed() const { return speed; }
    float MotorInput() const { return motorInput; }
    float CurrentVolume() const { return currentVolume; }
    /// Holds any pooled exhaust or dust effect.
    bool HasEffects() const;
    const std::vector<Engine::Ref<Engine::PhysicsWheel>>& LeftWheels() const { return WheelCollidersLeft; }
    const std::vector<Engine::Ref<Engine::PhysicsWheel>>& RightWheels() const { return WheelCollidersRight; }

protected:
    void OnFixedStep() override;
    void OnFrame() override;
    void OnDestroy() override { RemoveVolumeListener(); }

private:
    void ReturnEffects();
    void RemoveVolumeListener();
    void SideTorque(std::vector<Engine::Ref<Engine::PhysicsWheel>>& side, float s);
    void TrackVisuals(std::vector<Engine::Ref<Engine::PhysicsWheel>>& colliders,
                      std::vector<Engine::Ref<Engine::Transform>>& models,
                      std::vector<Engine::Ref<Engine::Transform>>& gears,
                      std::vector<Engine::Ref<Engine::Transform>>& bones, std::vector<float>& rotation,
                      Engine::Renderer* track);

    std::vector<Engine::Ref<Engine::Transform>> WheelTransformLeft, WheelTransformsRight;
    std::vector<Engine::Ref<Engine::PhysicsWheel>> WheelCollidersLeft, WheelCollidersRight;
    std::vector<Engine::Ref<Engine::Transform>> UselessGearTransformsLeft, UselessGearTransformsRight;
    std::vector<Engine::Ref<Engine::Transform>> TrackBoneTransformsLeft, TrackBoneTransformsRight;
    Engine::Ref<Engine::Renderer> TrackObjectLeft, TrackObjectRight;
    Engine::Ref<Engine::Transform> ExhaustGasPoint;
    bool reversing = false;
    std::vector<Engine::Ref<Engine::PhysicsWheel>> allWheelColliders;
    std::vector<float> rotationValueLeft, rotationValueRight;
    float speed = 0, acceleration = 0, lastVelocity = 0, engineRPM = 0;
    float motorInput = 0, steerInput = 0;
    float currentVolume = 1;
    Engine::ListenerId volumeListener;
    std::vector<Engine::Ref<Engine::ParticleSystem>> wheelParticles;
    Engine::Ref<Engine::ParticleSystem> initedNormalExhaustGas, initedHeavyExhaustGas;
    bool reducePitch = false;
    float averageSpeed = 0;
};

class TankGunController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> Tower, MainGun, MainGunOut;
    Engine::Ref<Engine::SceneObject> LauncherPrefab;
    Engine::Ref<Engine::AudioSource> AudioSource;
    Engine::Vec3 GunAxis{0};
    TurretTuning Gun;

    void Init(DrivableTank& drivableTank, HitEntity* driver);
    void DeInit();
    void MoveBarrel(Engine::Vec3 target);

    RangeWeaponProjectile* Launcher() const;
    Engine::HingeJoint* Joint() const;
    float InputSteer() const { return inputSteer; }

private:
    void OnWake() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void Shot(Weapon& weapon);
    bool EngineOn() const;

    Engine::Ref<Engine::RigidBody> rigidBody;
    Engine::Ref<RangeWeaponProjectile> tankWeapon;
    Engine::Ref<Engine::HingeJoint> joint;
    float inputSteer = 0;
    Engine::Ref<Engine::Ui::Image> shootIndicator;
    Engine::Ref<TankController> currTankController;
};

} // namespace Game::Vehicle
