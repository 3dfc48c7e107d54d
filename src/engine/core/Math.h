#pragma once
// Vectors, rotations and the scalar helpers that every layer shares.
// Space is left-handed: x right, y up, z forward. Angles are degrees unless a name says otherwise.
// Euler angles apply z, then x, then y; positive yaw turns right and positive pitch looks down.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

/// Linear colour with alpha, 0..1 per channel.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    static Color Hex(uint32_t rgb, float alpha = 1); ///< 0xRRGGBB
    Vec4 ToVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};
Color Lerp(Color a, Color b, float t);

namespace Math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-5f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline constexpr Vec3 Zero{0, 0, 0};
inline constexpr Vec3 One{1, 1, 1};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Down{0, -1, 0};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Left{-1, 0, 0};
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Back{0, 0, -1};
inline const Quat Identity{1, 0, 0, 0};

bool IsFinite(float v);
bool IsFinite(Vec3 v);
bool IsFinite(Quat q);

float Clamp(float v, float lo, float hi); ///< tests the lower bound first, so crossed bounds give lo
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t); ///< t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v); ///< clamped; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float Sign(float v); ///< 1 for zero and positive, like the game expects
bool Approximately(float a, float b);
float SmoothStep(float from, float to, float t);

/// Signed shortest difference from one angle to another, in -180..180.
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float NormalizeAngle360(float degrees); ///< 0..360

/// Spring-like approach that never overshoots; velocity is kept by the caller between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = Infinity);

/// Float to int that is defined for every input: NaN gives 0, out-of-range values saturate.
int ToInt(float v);
int FloorToInt(float v);
int RoundToInt(float v); ///< halves go to the even neighbour

// Vectors
float Length(Vec3 v);
float LengthSquared(Vec3 v);
float Distance(Vec3 a, Vec3 b);
Vec3 Normalize(Vec3 v); ///< zero (or nearly) gives zero
Vec2 Normalize(Vec2 v);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Lerp(Vec3 a, Vec3 b, float t); ///< t clamped
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Vec3 ClampLength(Vec3 v, float maxLength);
Vec3 Project(Vec3 v, Vec3 onNormal);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 Reflect(Vec3 v, Vec3 normal);
float Angle(Vec3 from, Vec3 to); ///< unsigned, degrees
/// Spherical blend of directions that also blends length.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
/// Turns a direction towards another by at most maxRadians and changes its length by at most maxLengthDelta.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta);
bool Approximately(Vec3 a, Vec3 b); ///< squared distance below 1e-10

// Rotations
Quat Euler(Vec3 degrees);
Quat Euler(float x, float y, float z);
Vec3 ToEuler(Quat q); ///< each angle in 0..360
Quat AngleAxis(float degrees, Vec3 axis);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible. Finite for any input.
Quat LookRotation(Vec3 forward, Vec3 up = Up);
Quat FromToRotation(Vec3 from, Vec3 to); ///< finite for zero, parallel and opposite input
Quat Slerp(Quat a, Quat b, float t);     ///< t clamped, short way
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat Lerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
Quat Inverse(Quat q);
Quat Normalize(Quat q);
float Angle(Quat a, Quat b);        ///< degrees between two rotations
bool Approximately(Quat a, Quat b); ///< dot above 0.999999

/// Translation, rotation, scale in one matrix.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

} // namespace Math
} // namespace Engine
