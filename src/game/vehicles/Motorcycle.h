#pragma once
// Two-wheelers throw their rider off. The motorcycle: its vehicle kind (roll locked while ridden, an AI rider
// knocked off by a hard hit or a shot), its close-up part with the handlebar, the player's controller that
// leans it into turns, the trigger that throws the player off when the bike touches something, and the
// rider's arms following the handlebar.

#include "game/vehicles/CarController.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Engine {
class Collider;
}

namespace Game::Vehicle {

class SimpleWheelController;
class BikeTrigger;

/// Frees the roll of a two-wheeler and gives it back the inertia of its box.
void FreeTwoWheeler(DrivableVehicle& vehicle);

class DrivableMotorcycle : public DrivableVehicle {
public:
    static constexpr float SpeedForDrop = 5;                ///< m/s of impact that knocks an AI rider off
    static constexpr float DamageForDropMultipler = 0.003f; ///< push per point of damage when shot off

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> DriverStatPoint;
    Engine::Ref<Game::Vehicle::BikeTrigger> BikeTrigger;

    VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
    bool HasEnterAnimation() const override { return true; }
    bool HasExitAnimation() const override { return true; }
    bool IsControlsPlayerAnimations() const override { return false; }
    bool IsAbleToEnter() override;
    void Init() override;
    void Drive(Character::Player& player) override;
    void GetOut() override;
    void StopVehicle() override;
    void ConstraintsSetup(bool isIn) override;
    void SteerStabilization(float steer) override;
    void ApplyStabilization(float /*force*/) override {}
    Engine::Vec3 GetExitPosition(bool toLeft) const override;
    bool IsDoorBlockedOffset(Engine::LayerMask blockedLayerMask, const Character::Player& driver, Engine::Vec3& offset,
                             bool horizontalCheckOnly) const override;
    void CollisionStep(const Engine::Collision& collision) override;
    /// Seats a rider of the city, who falls off when shot.
    void SetDummyDriver(Game::DummyDriver* driver) override;
    void OnDriverStatusDamageEvent(float damage, HitEntity* owner);

private:
    /// Throws the rider of the city off as a ragdoll and lets the empty bike fall over.
    void DropRider(HitEntity* attacker, Engine::Vec3 push, bool canWakeUp);
};

class MotorcycleSpecific : public CarSpecific {
public:
    static constexpr float IKDriverUpdateTime = 3;

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> DriverModel;
    Engine::Ref<Engine::SceneObject> Helm; ///< the handlebar
    float HelmAngle = 40;                  ///< degrees of handlebar turn at full steer
    Engine::Ref<Engine::SceneObject> FrontWheelPoint;
    float MaxLeanAngle = 35; ///< degrees
};

class MotorcycleController : public CarController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr const char* LeanAxisName = "Lean";
    static constexpr float BikeMass = 500, DropSpeed = 15, DropFromTimeOut = 0.05f, DropFromOffsetRate = 2;
    static constexpr float StaminaPerSecond = 1, LeanRate = 4, SteerSpeedRate = 0.25f, ForcePopRagdoll = 4000;

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::PhysicsWheel> FrontWheelCollider, RearWheelCollider;
    float EngineTorque = 1500;
    float MaxEngineRPM = 6000, MinEngineRPM = 1000;
    float SteerAngle = 40; ///< degrees of front wheel at full steer and standstill
    float maxSpeed = 180;  ///< km/h
    float Brake = 2500;
    float MotorInput = 0, steerInput = 0, leanInput = 0;
    bool crashed = false, reversing = false;

    Game::Vehicle::VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
    void Init(DrivableVehicle& drivableVehicle) override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    void DropFrom() override;
    void DropFromSpeed(float relativeSpeed);

protected:
    void OnFrame() override;
    void OnLateUpdate() override;
    /// Driving runs every frame; nothing runs in the fixed step.
    void OnFixedStep() override {}

private:
    static Engine::Routine DropRoutine(Engine::Ref<MotorcycleController> self);
    bool AnyWheelGrounded() const;

    Engine::Ref<DrivableVehicle> mainDrivableVehicle;
    Engine::Ref<Engine::Transform> helm;
    Engine::Vec3 helmStartRotation{0};
    Engine::Ref<MotorcycleSpecific> motorcycleSpecific;
    float helmAngleMultiplier = 1;
    float leanAngle = 35;
    Engine::Ref<SimpleWheelController> FrontWheelController, RearWheelController;
};

/// Throws the player off when the two-wheeler touches something that is neither a player nor a sensor.
class BikeTrigger : public Engine::Component {
public:
    static void Describe(Engine::Fields&) {}
    /// Arms the two-wheeler's trigger when a ride begins (its controller is attached by then) and disarms it
    /// when the ride ends; a vehicle without one rides untouched.
    static void SwitchForRide(BikeTrigger* trigger, bool riding);
    void Init();
    VehicleController* Controller() const { return controller.Get(); }

private:
    void OnWake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    Engine::Ref<VehicleController> controller;
};

/// Bends the rider's arms and spine with the handlebar, between poses authored for full left, middle and full
/// right.
class MotorcicleHandsPositionController : public Engine::Component {
public:
    struct BoneState {
        Engine::Vec3 rotation{0}; ///< local Euler angles
        static void Describe(Engine::Fields& fields);
        Engine::Quat Rotation() const;

    private:
        mutable bool computed = false;
        mutable Engine::Quat cached{1, 0, 0, 0};
    };
    struct BoneHandler {
        Engine::Ref<Engine::Transform> bone;
        BoneState TurnLeftState, MiddleState, TurnRightState;
        static void Describe(Engine::Fields& fields);
        void Blend(float t) const;
    };
    struct Arm {
        BoneHandler Upperarm, Forearm;
        static void Describe(Engine::Fields& fields);
    };
    struct Spine {
        Engine::Ref<Engine::Transform> spineTransform, chestTransform;
        Engine::Vec3 maxSpinePosition{0}, zeroSpinePosition{0}, maxChestPosition{0}, zeroChestPosition{0};
        static void Describe(Engine::Fields& fields);
    };

    static void Describe(Engine::Fields& fields);

    Spine spine;
    Arm LeftArm, RightArm;
    Engine::Ref<Engine::Transform> SteeringWheel;
    float MaxSteeringAngle = 40, ZeroSteeringAngle = 0;

    /// The blend of the handlebar's turn, -1 full left to 1 full right.
    float SteerBlend() const;

private:
    void OnLateUpdate() override;
};

} // namespace Game::Vehicle
