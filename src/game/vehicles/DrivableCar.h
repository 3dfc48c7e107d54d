#pragma once
// The car kind of vehicle: it finds its wheels, knows whether any of them touches the ground, holds itself up
// in corners with an anti-roll torque, and opens a door by borrowing its close-up part from the pool while the
// player gets in or out.

#include "engine/physics/PhysicsWheel.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class DrivableCar : public DrivableVehicle {
public:
    static void Describe(Engine::Fields& fields);

    bool HasEnterAnim = true;
    bool HasExitAnim = true;

    VehicleType GetVehicleType() const override { return VehicleType::Car; }
    bool HasEnterAnimation() const override { return HasEnterAnim; }
    bool HasExitAnimation() const override { return HasExitAnim; }
    /// The hero's get-in clip is made for the driver's door; from the other he slides across to the wheel.
    bool HasEnterAnimationFrom(const Engine::Transform& door) const override {
        return HasEnterAnim && &door == VehiclePoints.EnterPoint(0);
    }
    void ApplyStabilization(float force) override;
    void CheckLocationOnGround() override;
    bool IsAbleToEnter() override;
    void OpenVehicleDoor(VehicleDoor door, bool isGettingIn) override;
    void Drive(Character::Player& player) override;
    void DeInit() override;

protected:
    void OnWake() override;

private:
    static Engine::Routine ReturnToPoolVehicleSpecific(Engine::Ref<DrivableCar> car, float timeDelay);
    void ReturnBorrowedPart();
    void PartReturned(Engine::SceneObject& part);

    Engine::Ref<SteeringWheels> steeringWheels;
    Engine::Ref<VehicleSpecific> vehicleSpecific;
    bool whileDoorOpenLock = false;
    std::vector<Engine::Ref<Engine::PhysicsWheel>> wheels;
};

/// Keeps a wheel's visible model on its physics wheel, and lets a wheel that leaves the ground grow a little
/// to catch it again.
class SimpleWheelController : public Engine::Component {
public:
    static constexpr float Period = 0.1f;    ///< seconds between radius changes
    static constexpr float MaxGrowth = 1.5f; ///< of the start radius

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::PhysicsWheel> Wheel;
    Engine::Ref<Engine::Transform> WheelModel;
    Engine::Ref<Engine::Transform> WheelPoint;
    bool IsBikeWheel = false;

    void ResetWheelCollider();
    float StartRadius() const { return startWheelRadius; }

private:
    void OnWake() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void AdjustRadius();

    float maxWheelRadius = 0, startWheelRadius = 0;
    SlowUpdateProc slowUpdate;
    /// What the model was last posed from, and the model's own version just after.
    struct ShownPose {
        uint64_t Wheel = 0, Model = 0, Point = 0;
        Engine::PhysicsWheel::PoseInputs Inputs;
        bool operator==(const ShownPose&) const = default;
    };
    ShownPose shown_;
};

} // namespace Game::Vehicle
