#pragma once
// The small geometry that every solver of the body shares: the tolerances of its zero and equality tests, and
// a look rotation that stays finite for every input, because the limb solver feeds it whatever bend normal the
// pose gives.

#include "engine/core/Math.h"

#include <cmath>

namespace Engine {
class Transform;
}

namespace Game::IK {

/// A vector whose squared length is below this counts as zero; two vectors closer than its root are equal.
inline constexpr float ZeroTolerance = 9.99999944e-11f;
/// Two rotations whose quaternions have a dot product above this, in size, are equal: q and -q are one rotation.
inline constexpr float SameRotation = 0.999999f;

inline bool IsZero(Engine::Vec3 v) { return Engine::Math::LengthSquared(v) < ZeroTolerance; }
inline bool Same(Engine::Vec3 a, Engine::Vec3 b) { return IsZero(a - b); }
inline bool Same(Engine::Quat a, Engine::Quat b) { return std::fabs(glm::dot(a, b)) > SameRotation; }

/// The rotation that turns +Z onto `forward` and +Y as close to `up` as it can. A zero forward gives the
/// identity; a zero up, or one along the forward, gives the shortest rotation from +Z to the forward.
Engine::Quat Look(Engine::Vec3 forward, Engine::Vec3 up);

/// A world position or rotation seen from `basis`.
Engine::Vec3 ToBasis(const Engine::Transform& basis, Engine::Vec3 world);
Engine::Quat ToBasis(const Engine::Transform& basis, Engine::Quat world);

/// lerp(a, b, t) = a + (b - a) * t with t as given.
inline Engine::Vec3 LerpVector(Engine::Vec3 a, Engine::Vec3 b, float t) { return a + (b - a) * t; }

/// Quaternion lerp from the identity to `r` by `t` (clamped), normalised.
inline Engine::Quat FromIdentity(Engine::Quat r, float t) { return Engine::Math::Lerp(Engine::Math::Identity, r, t); }

} // namespace Game::IK
