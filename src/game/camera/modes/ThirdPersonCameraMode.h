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
    /// The camera's field of view from the set, the view turned to keep the line through the crosshair.
    void UpdateFOV();
    /// The view turned back onto the point under the crosshair after the set has moved the camera.
    void KeepSightPoint();
    /// Whether the view is going into its aiming set, in it, or coming back out of it.
    void UpdateAimingView();
    void RotateCamera(Engine::Vec2 input);
    void UpdateFollow();
    void UpdateYRotation();
    void UpdateDir();
    void UpdateAutoReset(Engine::Vec3& dir);
    /// Turns toward the auto-aim target for a moment when aiming starts.
    void UpdateAutoAim();
    /// Turns the view by the yaw and pitch that take the direction `line` onto `goal`; returns the old forward.
    Engine::Vec3 TurnLine(Engine::Vec3 line, Engine::Vec3 goal);
    /// Turns the view by `turnX` of yaw and `turnY` of pitch (radians); returns the old forward.
    Engine::Vec3 TurnView(float turnX, float turnY);

    bool hasRotated = false;
    float currentAutoAimDuration = 0; ///< seconds spent turning toward the target
    bool currentAutoAimPerformed = false;
    float fieldOfView = 0;        ///< degrees this mode last gave the camera
    bool aimingView = false;      ///< the set is an aiming one, or was until a moment ago
    float sinceAiming = 0;        ///< seconds since the set was last an aiming one
    float sightDepth = -1;        ///< metres to the point kept under the crosshair; below 0: none yet
    float placedDistance = -1;    ///< the boom at the last placing, metres; below 0: not placed yet
    Engine::Vec3 placedOffset{0}; ///< the set's look-point offset at the last placing
    Engine::Vec3 zoomShift{0};    ///< how far the turns with the field of view moved the camera this frame
    float targetVelocity = 0;     ///< horizontal speed of the followed point, metres per second
};

/// The same camera for a large character, tuned by its own parameter set.
class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonBig; }

protected:
    Config::Config* FindConfig() const override;
};

} // namespace Game::Character::Modes
