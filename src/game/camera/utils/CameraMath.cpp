/*
 * Converts between directions and the two orbit angles, holds angles and values to ranges, and
 * finds the corners of a camera's near plane. Nothing is kept between calls: smoothing velocity
 * lives with the caller.
 */
#include "game/camera/utils/CameraMath.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace Game::Character::Utils {

namespace EM = Engine::Math;

// Only the ratios of the components count, so dir need not have unit length: (0, 2, 2) gives yaw 0
// and elevation π/4.
void Math::ToSpherical(Engine::Vec3 dir, float& rotX, float& rotZ) {
    rotX = std::atan2(dir.x, dir.z);
    rotZ = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
}

void Math::ToCartesian(float rotX, float rotZ, Engine::Vec3& dir) {
    dir = {std::cos(rotZ) * std::sin(rotX), std::sin(rotZ), std::cos(rotZ) * std::cos(rotX)};
}

Engine::Vec3 Math::ToCartesian(float rotX, float rotZ) {
    Engine::Vec3 dir;
    ToCartesian(rotX, rotZ, dir);
    return dir;
}

Engine::Vec3 Math::VectorXZ(Engine::Vec3 v) { return EM::Normalize(Engine::Vec3{v.x, 0, v.z}); }

void Math::CorrectRotationUp(Engine::Quat& rot) { rot = EM::LookRotation(rot * EM::Forward, EM::Up); }

// One turn at most is added or taken, so an input beyond ±3π stays out of range; 3.5 becomes about
// -2.78.
void Math::ToPIRange(float& angle) {
    if (angle < -EM::Pi) angle += 2 * EM::Pi;
    if (angle > EM::Pi) angle -= 2 * EM::Pi;
}

// The sign flips on the way in and out: with limits -40 and 70, a rotZ of -1.4 is a pitch of about
// 80 degrees and comes back as about -1.22.
float Math::ClampPitch(float rotZ, float lowDegrees, float highDegrees) {
    const float pitch = -rotZ * Degrees;
    if (pitch < lowDegrees) return -lowDegrees * Radians;
    if (pitch > highDegrees) return -highDegrees * Radians;
    return rotZ;
}

// Computes x to the power n through the logarithm, so x has to be positive.
float Math::ExpN(float x, float n) { return std::exp(std::log(x) * n); }

float Math::NormalizeValueInRange(float a, float min, float max) {
    // An empty or reversed range counts as fully reached, which also keeps the division below from
    // a zero divisor.
    if (max <= min) return 1;
    return (EM::Clamp(a, min, max) - min) / (max - min);
}

float Math::DeNormalizeValueInRange(float a, float min, float max) { return EM::Clamp01(a) * (max - min) + min; }

float Math::ConvergeToValue(float target, float val, float timeRel, float speedPerSec) {
    float step = timeRel * speedPerSec;
    if (val < target) return std::min(val + step, target);
    return std::max(val - step, target);
}

float Math::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
    // The engine call takes deltaTime before maxSpeed, the reverse of this signature; both are
    // floats, so a mix-up would still compile.
    return EM::SmoothDamp(current, target, currentVelocity, smoothTime, deltaTime, maxSpeed);
}

// Solves the three plane equations by Cramer's rule. The normals must be linearly independent,
// because det, the divisor, is zero otherwise.
Engine::Vec3 Math::Intersection3Planes(Engine::Vec4 p0, Engine::Vec4 p1, Engine::Vec4 p2) {
    Engine::Vec3 n0(p0), n1(p1), n2(p2);
    Engine::Vec3 c12 = EM::Cross(n1, n2), c20 = EM::Cross(n2, n0), c01 = EM::Cross(n0, n1);
    float det = EM::Dot(n0, c12);
    return (-p0.w * c12 - p1.w * c20 - p2.w * c01) / det;
}

std::array<Engine::Vec3, 4> Math::GetNearPlanePoints(const Engine::Camera& camera) {
    // Planes come left, right, bottom, top, near, far.
    const auto& planes = camera.GetFrustum().Planes;
    const Engine::Vec4 &left = planes[0], &right = planes[1], &bottom = planes[2], &top = planes[3],
                       &nearPlane = planes[4];
    return {Intersection3Planes(nearPlane, left, bottom), Intersection3Planes(nearPlane, right, bottom),
            Intersection3Planes(nearPlane, right, top), Intersection3Planes(nearPlane, left, top)};
}

} // namespace Game::Character::Utils
