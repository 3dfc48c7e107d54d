#pragma once
// Angle and vector operations of the camera modes. An orbit is kept as two angles in radians: rotX, the
// yaw atan2(x, z), and rotZ (called rotY by the modes), the elevation, positive looking up.

#include "engine/core/Math.h"

#include <array>
#include <limits>

namespace Engine {
class Camera;
}

namespace Game::Character::Utils {

/// Degrees to radians: the configs give their angles in degrees.
inline constexpr float Radians = 0.017453292f;
/// Radians to degrees.
inline constexpr float Degrees = 57.29578f;
/// Below this a length or a time counts as nothing.
inline constexpr float Tiny = std::numeric_limits<float>::min();

struct Math {
    static void ToSpherical(Engine::Vec3 dir, float& rotX, float& rotZ);
    static void ToCartesian(float rotX, float rotZ, Engine::Vec3& dir);
    static Engine::Vec3 ToCartesian(float rotX, float rotZ);
    /// The flat heading of v; zero stays zero.
    static Engine::Vec3 VectorXZ(Engine::Vec3 v);
    /// Removes roll: looks along rot's forward with the world up.
    static void CorrectRotationUp(Engine::Quat& rot);
    /// One step each way into −π..π.
    static void ToPIRange(float& angle);
    static float ExpN(float x, float n);
    static float NormalizeValueInRange(float a, float min, float max);
    static float DeNormalizeValueInRange(float a, float min, float max);
    static bool IsInRange(float a, float min, float max) { return min <= a && a <= max; }
    /// rotZ held to a config's RotationYMin..RotationYMax, given in degrees of pitch, positive looking down.
    /// The lower limit is tested first, so crossed limits settle on it.
    static float ClampPitch(float rotZ, float lowDegrees, float highDegrees);
    static float Sqr(float x) { return x * x; }
    /// Moves val toward target by timeRel · speedPerSec without passing it.
    static float ConvergeToValue(float target, float val, float timeRel, float speedPerSec);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    /// Corners of the near plane: bottom left, bottom right, top right, top left.
    static std::array<Engine::Vec3, 4> GetNearPlanePoints(const Engine::Camera& camera);
    /// The common point of three planes, each (normal, distance) with normal · p + distance = 0.
    static Engine::Vec3 Intersection3Planes(Engine::Vec4 p0, Engine::Vec4 p1, Engine::Vec4 p2);
    template <class T>
    static void Swap(T& a, T& b) {
        T c = a;
        a = b;
        b = c;
    }
};

} // namespace Game::Character::Utils
