/*
 * Implements the scalar, vector and rotation helpers as free functions that keep no state;
 * SmoothDamp alone hands something back through an argument, the caller's velocity. Much of the
 * code deals with degenerate input: the Normalize functions turn a near-zero vector into zero and
 * a near-zero quaternion into Identity, and the rotation builders test for that zero before they
 * go on. Dot products are clamped before acos, because rounding can push them just past 1 and acos
 * would then give NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <climits>

namespace Engine {

// The top byte is ignored. 0xFF8000 gives red 1, green 128 / 255 = 0.502 and blue 0.
Color Color::Hex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

Color Lerp(Color a, Color b, float t) {
    t = Math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Math {

bool IsFinite(float v) { return std::isfinite(v); }
bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// NaN fails both comparisons and comes back as NaN, so clamping does not make a value finite.
float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
int Clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a falling range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Floor, unlike fmod, wraps negative values upwards: -30 with length 360 gives 330. The clamp
// catches rounding at the ends. The length must be positive, since 0 leads to NaN.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a sawtooth of twice the length: 7 with length 5 stays 7 within 0..10 and gives 5 - 2 = 3.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// The tolerance is 0.000008 for small values and grows with the larger one above 8; near 1000 it
// is 0.001.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float NormalizeAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
// From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
// Exactly opposite angles give 180, not -180.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The speed limit works by pulling the target closer, so the real one is kept aside for the
    // overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits the length of the whole offset, not each axis, so the speed cap does not bend the
    // direction of travel.
    Vec3 change = ClampLength(current - target, maxSpeed * smoothTime);
    Vec3 originalTarget = target;
    target = current - change;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = target + (change + temp) * decay;
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = Zero;
    }
    return output;
}

int ToInt(float v) {
    if (std::isnan(v)) return 0;
    // As a float this constant is 2147483648, one more than an int holds, so the test must include
    // equality. Casting a value out of range would be undefined.
    if (v >= 2147483647.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}
int FloorToInt(float v) { return ToInt(std::floor(v)); }
int RoundToInt(float v) { return ToInt(std::nearbyint(v)); }

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float LengthSquared(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
Vec3 Normalize(Vec3 v) {
    float length = Length(v);
    return length > Epsilon ? v / length : Zero;
}
Vec2 Normalize(Vec2 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > Epsilon ? v / length : Vec2{0, 0};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 delta = target - current;
    float distance = Length(delta);
    // The zero test matters when maxDistance is negative: equal points would otherwise divide by
    // zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}
Vec3 ClampLength(Vec3 v, float maxLength) {
    float lengthSquared = LengthSquared(v);
    if (lengthSquared > maxLength * maxLength && lengthSquared > 0.0f) return v / std::sqrt(lengthSquared) * maxLength;
    return v;
}
// Dividing by the squared length lets onNormal have any length: (3,4,0) on (2,0,0) gives 6 / 4 * 2
// = 3 along x. A near-zero normal gives Zero, so ProjectOnPlane then returns v unchanged.
Vec3 Project(Vec3 v, Vec3 onNormal) {
    float lengthSquared = LengthSquared(onNormal);
    if (lengthSquared < Epsilon * Epsilon) return Zero;
    return onNormal * (Dot(v, onNormal) / lengthSquared);
}
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
// The normal must have unit length; (1,-1,0) on Up gives (1,1,0).
Vec3 Reflect(Vec3 v, Vec3 normal) { return v - 2.0f * Dot(v, normal) * normal; }
float Angle(Vec3 from, Vec3 to) {
    float denominator = std::sqrt(LengthSquared(from) * LengthSquared(to));
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Rad2Deg;
}
namespace {
// A vector along Right has no cross product with Right, so Up takes over; no direction is parallel
// to both.
Vec3 AnyPerpendicular(Vec3 v) {
    Vec3 axis = Cross(Right, v);
    if (LengthSquared(axis) < 1e-8f) axis = Cross(Up, v);
    return Normalize(axis);
}

// Expects unit vectors. Parallel ones need no turn, while opposite ones have no axis of their own
// and turn about any perpendicular one.
Vec3 RotateDirection(Vec3 from, Vec3 to, float angleRadians) {
    Vec3 axis = Cross(from, to);
    if (LengthSquared(axis) < 1e-12f) {
        if (Dot(from, to) > 0.0f) return from;
        axis = AnyPerpendicular(from);
    }
    return glm::angleAxis(angleRadians, Normalize(axis)) * from;
}
} // namespace

// Direction and length blend separately: halfway from (1,0,0) to (0,3,0) points at 45 degrees with
// length 2. A near-zero end has no direction, hence the plain Lerp.
Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    float la = Length(a), lb = Length(b);
    if (la < Epsilon || lb < Epsilon) return Lerp(a, b, t);
    Vec3 da = a / la, db = b / lb;
    float angle = std::acos(Clamp(Dot(da, db), -1.0f, 1.0f));
    return RotateDirection(da, db, angle * t) * (la + (lb - la) * t);
}

Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) {
    float lc = Length(current), lt = Length(target);
    if (lc < Epsilon || lt < Epsilon) return MoveTowards(current, target, maxLengthDelta);
    Vec3 dc = current / lc, dt = target / lt;
    float angle = std::acos(Clamp(Dot(dc, dt), -1.0f, 1.0f));
    float newLength = MoveTowards(lc, lt, maxLengthDelta);
    if (angle <= maxRadians) return dt * newLength;
    return RotateDirection(dc, dt, maxRadians) * newLength;
}

bool Approximately(Vec3 a, Vec3 b) { return LengthSquared(a - b) < 9.99999944e-11f; }

// The right factor of a quaternion product acts first. ToEuler's formulas rest on this order, so
// change both together.
Quat Euler(Vec3 degrees) {
    Quat qx = glm::angleAxis(degrees.x * Deg2Rad, Right);
    Quat qy = glm::angleAxis(degrees.y * Deg2Rad, Up);
    Quat qz = glm::angleAxis(degrees.z * Deg2Rad, Forward);
    return qy * qx * qz;
}
Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

Vec3 ToEuler(Quat q) {
    Mat3 m = glm::mat3_cast(Normalize(q)); // m[column][row]
    // The y part of the rotated forward axis is minus the sine of the pitch.
    float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near straight up or down, yaw and roll turn about the same axis. Roll is set to 0 and
        // yaw takes the whole turn, read from the right axis.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {NormalizeAngle360(x * Rad2Deg), NormalizeAngle360(y * Rad2Deg), NormalizeAngle360(z * Rad2Deg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalize(axis);
    if (LengthSquared(n) == 0.0f) return Identity;
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    if (LengthSquared(f) == 0.0f) return Identity;
    Vec3 r = Cross(up, f);
    if (LengthSquared(r) < 1e-10f) {
        // Looking straight along up leaves no sideways axis. For the default up, these substitutes
        // keep right at +x both when looking up and when looking down.
        r = Cross(f.y > 0 ? Back : Forward, f);
        // Reached when up is zero and forward lies along z, for example.
        if (LengthSquared(r) < 1e-10f) r = AnyPerpendicular(f);
    }
    r = Normalize(r);
    Vec3 u = Cross(f, r);
    return Normalize(glm::quat_cast(Mat3(r, u, f)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = Normalize(from), b = Normalize(to);
    if (LengthSquared(a) == 0.0f || LengthSquared(b) == 0.0f) return Identity;
    float d = Clamp(Dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f) return Identity;
    // Opposite directions have a vanishing cross product, so the half turn needs an axis from
    // elsewhere.
    if (d < -0.999999f) return glm::angleAxis(Pi, AnyPerpendicular(a));
    return glm::angleAxis(std::acos(d), Normalize(Cross(a, b)));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float cosine = glm::dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one takes the shorter way
    // round.
    if (cosine < 0.0f) {
        b = -b;
        cosine = -cosine;
    }
    // At small angles the sine below comes close to zero, so a normalised straight blend replaces
    // the division.
    if (cosine > 0.9995f)
        return Normalize(
            Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
    float angle = std::acos(cosine);
    float s = std::sin(angle);
    float wa = std::sin((1.0f - t) * angle) / s, wb = std::sin(t * angle) / s;
    return Normalize(Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}
Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return Normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}
// The dot product is the cosine of half the angle, hence the factor 2; fabs treats a quaternion
// and its negative as equal.
float Angle(Quat a, Quat b) {
    float d = std::fabs(glm::dot(Normalize(a), Normalize(b)));
    return d > 0.999999f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * Rad2Deg;
}
Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below. With 90 degrees to go and a limit of 30, t is 1/3.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
Quat Inverse(Quat q) { return glm::inverse(q); }
Quat Normalize(Quat q) {
    float length = std::sqrt(glm::dot(q, q));
    if (length < 1e-12f || !std::isfinite(length)) return Identity;
    return Quat(q.w / length, q.x / length, q.y / length, q.z / length);
}
bool Approximately(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) > 0.999999f; }

// Points are scaled first, then rotated, then moved. The rotation should have unit length, as it
// is not normalised here.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat3 r = glm::mat3_cast(rotation);
    Mat4 m(1.0f);
    m[0] = Vec4(r[0] * scale.x, 0);
    m[1] = Vec4(r[1] * scale.y, 0);
    m[2] = Vec4(r[2] * scale.z, 0);
    m[3] = Vec4(position, 1);
    return m;
}

} // namespace Math
} // namespace Engine
