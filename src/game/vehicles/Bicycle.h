#pragma once
// The bicycle: its vehicle kind (no damage, no sounds, the rider thrown off by a hard hit), the player's
// controller that pedals on stamina and jumps, and the animation of the bicycle and its rider, who sits down
// before he can pedal.

#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleController.h"

namespace Engine {
class Animator;
class PhysicsWheel;
} // namespace Engine

namespace Game::Vehicle {

class BikeTrigger;
class BikeController;

class DrivableBike : public DrivableVehicle {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> metarig;
    Engine::Ref<Engine::Transform> DriverStatPoint;
    Engine::Ref<Game::Vehicle::BikeTrigger> BikeTrigger;
    Engine::Ref<Engine::Animator> animator;

    VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
    bool HasEnterAnimation() const override { return false; }
    bool HasExitAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return true; }
    void Init() override {}
    void Drive(Character::Player& player) override;
    void GetOut() override;
    void CollisionStep(const Engine::Collision& collision) override;
};

/// Puts the rider's hands on the handlebar's grips once he sits: the seated clip only roughly places the arms,
/// and the bar turns under them. Runs in the IK pass of the bicycle's animator, which poses the rider.
class BikeGrips : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> LeftGrip, RightGrip; ///< where the wrists go, on the steering fork
    float SettleTime = 0.3f;                            ///< seconds for the hands to reach the grips
    float ElbowOut = 0.35f;                             ///< metres out to the side that the elbows bend toward

    float Weight() const { return weight; }

private:
    void OnAnimatorIK(int layer) override;
    float weight = 0;
};

/// Sits the rider down, then drives the bicycle's and rider's animator from the controller.
class BikeAnimatorController {
public:
    static constexpr float maxAnimatorSpid = 4, tweakingTimeout = 0.3f;
    static void Describe(Engine::Fields& fields);

    float TimeToSit = 0.5f; ///< seconds from "Enter" to "Sit"
    bool sit = false;
    bool isTweaking = false;

    void Init(BikeController& controller, Engine::Animator* bikeAnimator);
    void Frame();
    void LateFrame();
    void DeInit();

private:
    static Engine::Routine SeatDown(Engine::Ref<BikeController> controller);
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<BikeController> bikeController;
    float tweakingTimer = 0;
};

class BikeController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr const char* LeanAxisName = "Lean";
    static constexpr const char* JumpAxisName = "Jump";
    static constexpr float BikeMass = 500, DropSpeed = 14.8f, DropFromTimeOut = 0.05f, DropFromOffsetRate = 2;
    static constexpr float StaminaPerSecond = 1, StaminaPerJump = 3, jumpForce = 160000, ForcePopRagdoll = 400;
    static constexpr float SteerSpeedRate = 0.1f;
    static constexpr float MinStaminaToPedal = 10;

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::PhysicsWheel> FrontWheelCollider, RearWheelCollider;
    float EngineTorque = 1500;
    float MaxEngineRPM = 6000, MinEngineRPM = 1000;
    float SteerAngle = 40;
    float Speed = 0;      ///< km/h forward
    float maxSpeed = 180; ///< km/h
    float Brake = 2500;
    float MotorInput = 0, steerInput = 0, leanInput = 0;
    bool brakingNow = false, crashed = false, reversing = false;
    BikeAnimatorController Animation;

    Game::Vehicle::VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
    void Init(DrivableVehicle& drivableVehicle) override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    void DropFrom() override;
    void DropFromSpeed(float relativeSpeed);
    /// Jumps when the rear wheel is on the ground: costs stamina.
    void Jump();

protected:
    void OnFrame() override;
    void OnLateUpdate() override;
    void OnFixedStep() override;

private:
    static Engine::Routine DropRoutine(Engine::Ref<BikeController> self);
    Engine::Ref<DrivableVehicle> mainDrivableVehicle;
};

} // namespace Game::Vehicle
