#pragma once
// The player's hands on a vehicle. The vehicle takes one from the pool when the player starts driving and
// hangs it below itself; the controller borrows the vehicle's close-up part, switches the on-screen controls
// and the camera to the vehicle, plays the engine, keeps the player's stats regenerating and turns the engine
// off while the vehicle sinks. The kinds of vehicle have controllers of their own derived from this one.

#include "engine/scene/Component.h"
#include "game/camera/modes/ModeType.h"
#include "game/vehicles/VehicleType.h"

#include <functional>

namespace Engine {
class AudioSource;
class RigidBody;
struct Collision;
} // namespace Engine

namespace Game::Character {
class Player;
}

namespace Game::Vehicle {

class DrivableVehicle;
class VehicleSpecific;

class VehicleController : public Engine::Component {
public:
    static constexpr float PartReturnDelay = 0.5f; ///< seconds before the close-up part goes back

    static void Describe(Engine::Fields& fields);

    Character::Modes::Type CameraModeType = Character::Modes::Type::ThirdPersonVehicle;
    std::string ConfigName = "Default";
    Game::Vehicle::VehicleType VehicleType = VehicleType::Car;
    Engine::Ref<Engine::AudioSource> EngineAudioSource;
    Engine::Ref<Engine::AudioSource> BrakeAudioSource;

    bool IsInitialized = false;

    virtual Game::Vehicle::VehicleType GetVehicleType() const { return VehicleType; }
    virtual void Init(DrivableVehicle& drivableVehicle);
    virtual void Animate(DrivableVehicle& /*drivableVehicle*/) {}
    void DeInit() { DeInit(nullptr); }
    /// Lets go of the vehicle; `callbackAfterDeInit` runs once the controller is done (a car plays its door
    /// animation first).
    virtual void DeInit(std::function<void()> callbackAfterDeInit);
    /// Finishes a let-go that is still waiting at once; the vehicle calls it when it goes back to its pool.
    virtual void FinishDeInitNow() {}
    virtual void StopVehicle(bool /*inMoment*/) {}
    virtual void Particles(const Engine::Collision& /*collision*/) {}
    virtual void EnableEngine() { engineEnabled = true; }
    virtual void DisableEngine();
    virtual bool EnabledToExit() { return true; }
    virtual void DropFrom() {}
    virtual void Drowning() { DisableEngine(); }
    virtual void SetCameraFollowTarget(DrivableVehicle& drivableVehicle);

    DrivableVehicle* Vehicle() const;
    VehicleSpecific* Specific() const;
    bool EngineEnabled() const { return engineEnabled; }

protected:
    void OnFixedStep() override { BaseFixedStep(); }
    void BaseFixedStep();
    /// The base let-go: stops the engine, gives back the close-up part and runs the callback.
    void BaseDeInit(const std::function<void()>& callbackAfterDeInit);

    Engine::Ref<Character::Player> player;
    Engine::Ref<Engine::RigidBody> MainRigidbody;
    Engine::Ref<DrivableVehicle> drivableVehicle;
    Engine::Vec3 primordialCenterOfMass{0};
    Engine::Ref<VehicleSpecific> vehicleSpecific;
    bool engineEnabled = true;
};

} // namespace Game::Vehicle
