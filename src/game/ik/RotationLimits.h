#pragma once
// Keeps a bone's local rotation, measured against its default local rotation, within a range about one axis.
// Left alone a limit applies itself after animation in every late update; a solver that owns the bone
// disables it and applies it after each of its own turns. Main thread only.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Game::OstravelinIK {

class RotationLimit : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("axis", &RotationLimit::axis); }

    Engine::Vec3 axis{0, 0, 1}; ///< the main axis in the bone's default local frame
    Engine::Quat defaultLocalRotation{1, 0, 0, 0};
    bool initiated = false;
    bool applicationQuit = false;
    bool defaultLocalRotationSet = false;

    Engine::Vec3 secondaryAxis() const { return {axis.y, axis.z, axis.x}; }
    Engine::Vec3 crossAxis() const { return Engine::Math::Cross(axis, secondaryAxis()); }

    void SetDefaultLocalRotation();
    /// The limited form of a local rotation; `changed` tells whether limiting changed it.
    Engine::Quat GetLimitedLocalRotation(Engine::Quat localRotation, bool& changed);
    /// Limits the bone's local rotation now; true when that changed it.
    bool Apply();
    /// Sets the limit up when needed and switches its own late-update step off; its solver applies it.
    void Disable();

    /// The rotation with its swing away from `axis` removed.
    static Engine::Quat Limit1DOF(Engine::Quat rotation, Engine::Vec3 axis);
    /// The rotation with its twist about `axis` (measured on `orthoAxis`) kept within `twistLimit` degrees.
    static Engine::Quat LimitTwist(Engine::Quat rotation, Engine::Vec3 axis, Engine::Vec3 orthoAxis, float twistLimit);
    /// Degrees between two directions, both flattened onto the plane of `normal`.
    static float GetOrthogonalAngle(Engine::Vec3 v1, Engine::Vec3 v2, Engine::Vec3 normal);

protected:
    /// A rotation relative to the default, limited.
    virtual Engine::Quat LimitRotation(Engine::Quat rotation) = 0;

private:
    void OnWake() override { Initiate(); }
    void OnLateUpdate() override { Apply(); }
    void Initiate();
};

/// Swing within a cone about the axis, and twist about it.
class RotationLimitAngle : public RotationLimit {
public:
    static void Describe(Engine::Fields& fields);
    float limit = 45;       ///< degrees of swing
    float twistLimit = 180; ///< degrees of twist

protected:
    Engine::Quat LimitRotation(Engine::Quat rotation) override;

private:
    Engine::Quat LimitSwing(Engine::Quat rotation) const;
};

/// Rotation about the axis only, between two angles. The angle accumulates from call to call, so the hinge can
/// pass half a turn within its range.
class RotationLimitHinge : public RotationLimit {
public:
    static void Describe(Engine::Fields& fields);
    bool useLimits = true;
    float min = -45, max = 90; ///< degrees
    float zeroAxisDisplayOffset = 0;
    Engine::Quat lastRotation{1, 0, 0, 0};
    float lastAngle = 0;

protected:
    Engine::Quat LimitRotation(Engine::Quat rotation) override;
};

/// Twist about the axis only.
class TwistLimit : public RotationLimit {
public:
    static void Describe(Engine::Fields& fields);
    float twistLimit = 180; ///< degrees
    Engine::Quat lastRotation{1, 0, 0, 0};
    float lastAngle = 0;

protected:
    Engine::Quat LimitRotation(Engine::Quat rotation) override;
};

} // namespace Game::OstravelinIK
