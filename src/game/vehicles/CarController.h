#pragma once
// Drives a car from the on-screen steering and throttle: a pull on the body and torque on the wheels scaled
// by a six-gear model, brakes when the throttle pushes against the travel, the engine's pitch and gear sounds,
// brake lights and squeal, sparks when the car scrapes along something, and the door on the way out.

#include "game/vehicles/VehicleController.h"

#include <vector>

namespace Engine {
class AudioClip;
class PhysicsMaterial;
class PhysicsWheel;
} // namespace Engine

namespace Game::Vehicle {

class CarSpecific;
class VehicleStatus;

class CarController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr float SteerMaxAngle = 30; ///< degrees
    static constexpr float EngineTorque = 30000, PullForce = 800000, RotateForce = 1000;
    static constexpr float StabilizationForce = 3000000, BrakeTorque = 100, FullBrakeTorque = 800000;
    static constexpr int GearsCount = 6;
    static constexpr float lastGearOverallPercentage = 0.3f;
    static constexpr float StartPitch = 0.7f, IdleEnginePitch = 0.3f;
    static constexpr float minScratchVelocity = 3, normalizedImpactAngle = 0.7f, HALFSQRTOFTWO = 0.707f;
    static constexpr float relativeSpeedForStrongHit = 30;
    static constexpr float ScratchLifetime = 1; ///< seconds

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> ScratchParticles;
    Engine::Ref<Engine::PhysicsMaterial> minFrictionMaterial, standartFrictionMaterial;

    void Init(DrivableVehicle& drivableVehicle) override;
    void Animate(DrivableVehicle& drivableVehicle) override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    void FinishDeInitNow() override;
    void StopVehicle(bool inMoment) override;
    void Particles(const Engine::Collision& collision) override;
    bool EnabledToExit() override;
    void Drowning() override;

    virtual void ProceedEnginePitchSound(float throttle);
    void ShiftGears(float throttle);
    void BrakeEffect();
    float CalcMaxSpeed(bool reverse) const;
    float CalcSpeedKmh() const;
    /// Every wheel on the ground and the body tilted at most 45 degrees.
    bool OnGround() const;

    float Speed() const { return speed; }
    int CurrentGear() const { return currGear; }
    bool IsBraking() const { return isBraking; }

protected:
    void OnFrame() override;
    void OnFixedStep() override;
    void ProceedEngineSound(int id);

    float speed = 0;
    Engine::Ref<CarSpecific> carSpecific;
    Engine::Ref<VehicleStatus> vehicleStatus;
    std::vector<Engine::Ref<Engine::PhysicsWheel>> wheels, steerWheels;
    float hitTimer = 1;
    std::function<void()> deInitAction;
    // The controller's own copy of the sound set, so that one car's clips never change another's.
    Engine::Ref<Engine::AudioClip> gearShiftSound;
    std::vector<Engine::Ref<Engine::AudioClip>> engineSounds;
    int currGear = 0;
    float speedToNextGear = 0, gearEffect = 0, shiftGearTimer = 0, shiftGearTimeOut = 0.9f;
    float averageSpeed = 0;
    bool reducePitch = false, isBraking = false, inited = false;

private:
    Engine::TimerHandle exitTimer;
};

} // namespace Game::Vehicle
