#pragma once
// The cameras that follow a fast player: behind a driven vehicle, and behind the player on the rope or
// gliding. They read the look stick directly, pull back with speed, and once the player stops steering them
// swing round behind the direction of travel. The fly camera also takes its pitch from the flight.

#include "game/camera/modes/FollowingCameraMode.h"

namespace Game::GlobalComponent {

class SpeedCameraMode : public Game::Character::Modes::FollowingCameraMode {
public:
    void Init() override;
    void OnActivate() override;
    void Reset() override { activateTimeout = 1.0f; }
    void FixedStepUpdate() override;
    void PostUpdate() override;

    Engine::Vec3 TargetVelocity() const { return targetVelocity; }
    bool TurningBehindTravel() const { return autoCameraVelocityTurn; }
    float RollbackDistance() const { return rollbackDistance; }
    float AutoRotSpeed() const { return autoRotSpeed; }

protected:
    virtual Game::Character::Config::Config* FindConfig() const = 0;
    /// The pitch the camera returns to, radians of elevation.
    virtual float GoalPitch() const = 0;
    virtual bool IsFly() const = 0;
    /// The pitch of the filtered velocity, as the fly camera uses it.
    float FlightPitch() const;

    Engine::Vec3 targetVelocity{0};
    std::optional<Game::Character::PositionFilter> velocityFilter;

private:
    void RotateCamera();
    void UpdateDir();
    void UpdateAutoReset();

    float rollbackDistance = 0;
    bool autoCameraVelocityTurn = false;
    float autoRotSpeed = 0; ///< degrees per second
    /// The driving camera's boom still to be put out at its full length, on the first frame after the switch.
    bool boomToPutOut = false;
};

/// Behind any driven vehicle.
class VehicleCameraMode : public SpeedCameraMode {
public:
    Game::Character::Modes::Type Type() const override { return Game::Character::Modes::Type::ThirdPersonVehicle; }

protected:
    Game::Character::Config::Config* FindConfig() const override;
    float GoalPitch() const override;
    bool IsFly() const override { return false; }
};

/// Behind the player on the rope and while gliding.
class FlyCameraMode : public SpeedCameraMode {
public:
    Game::Character::Modes::Type Type() const override { return Game::Character::Modes::Type::Fly; }
    void Init() override;
    void GameUpdate() override;

protected:
    Game::Character::Config::Config* FindConfig() const override;
    float GoalPitch() const override { return FlightPitch(); }
    bool IsFly() const override { return true; }
};

} // namespace Game::GlobalComponent
