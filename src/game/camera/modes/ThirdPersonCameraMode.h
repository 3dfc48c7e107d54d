#pragma once
// The camera of the player on foot, and the usual start mode: behind and above the player at the distance
// the collision allows, turned by the look input, trailing the player through a filter, a dead zone and a
// spring, turning by itself behind a walking player, easing its pitch back while the player moves and
// swinging back behind the player a moment after the last manual turn.

#include "game/camera/modes/FollowingCameraMode.h"

namespace Game::Character::Modes {

class ThirdPersonCameraMode : public FollowingCameraMode {
public:
    static void Describe(Engine::Fields& fields);

    float AutoResetTimeout = 1.0f; ///< seconds without look input before the swing back
    float AutoResetSpeed = 1.0f;
    bool AutoReset = true;
    float AutoAimSensitivity = 1.0f;
    float AutoAimDuration = 0.2f; ///< seconds

    Modes::Type Type() const override { return Modes::Type::ThirdPerson; }
    void Init() override;
    void OnActivate() override;
    void Reset() override { activateTimeout = 1.0f; }
    void GameUpdate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    float TargetVelocity() const { return targetVelocity; }
    bool HasRotated() const { return hasRotated; }

protected:
    /// The parameter set of this copy of the mode.
    virtual Config::Config* FindConfig() const;

private:
    void RotateCamera(Engine::Vec2 input);
    void UpdateFollow();
    void UpdateYRotation();
    void UpdateDir();
    void UpdateAutoReset(Engine::Vec3& dir);
    /// Turns toward the auto-aim target for a moment when aiming starts.
    void UpdateAutoAim();

    bool hasRotated = false;
    float currentAutoAimDuration = 0; ///< seconds spent turning toward the target
    bool currentAutoAimPerformed = false;
    float targetVelocity = 0; ///< horizontal speed of the followed point, metres per second
};

/// The same camera for a large character, tuned by its own parameter set.
class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonBig; }

protected:
    Config::Config* FindConfig() const override;
};

} // namespace Game::Character::Modes
