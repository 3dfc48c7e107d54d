#pragma once
// The small arithmetic that the traffic's drivers and its manager share.

#include "engine/core/Math.h"

namespace Game::Driving {

/// Speeds are tuned in km/h; the bodies move in m/s.
inline constexpr float KmhToMs = 1 / 3.6f;

/// The direction of v; a zero vector stays zero.
inline Engine::Vec3 Unit(Engine::Vec3 v) { return Engine::Math::LengthSquared(v) > 0 ? Engine::Math::Normalize(v) : v; }

} // namespace Game::Driving
