#pragma once
// The easing curves of the game. Each goes from 0 at t = 0 to 1 at t = 1 (back and elastic curves overshoot);
// t is not clamped.

#include "engine/core/Math.h"

namespace Game::Tools {

enum class InterpolationMode {
    None = 0,
    InOutCubic = 1,
    InOutQuintic = 2,
    InOutSine = 3,
    InQuintic = 4,
    InQuartic = 5,
    InCubic = 6,
    InQuadratic = 7,
    InElastic = 8,
    InElasticSmall = 9,
    InElasticBig = 10,
    InSine = 11,
    InBack = 12,
    OutQuintic = 13,
    OutQuartic = 14,
    OutCubic = 15,
    OutInCubic = 16,
    OutInQuartic = 17,
    OutElastic = 18,
    OutElasticSmall = 19,
    OutElasticBig = 20,
    OutSine = 21,
    OutBack = 22,
    OutBackCubic = 23,
    OutBackQuartic = 24,
    BackInCubic = 25,
    BackInQuartic = 26,
};

class InterpolationHelper {
public:
    /// The curve of `mode` at t; a mode outside the table gives 0.
    static float Float(float t, InterpolationMode mode);
    /// v1 · (1 − s) + v2 · s with s the curve's value; not clamped.
    static Engine::Vec3 V3(Engine::Vec3 v1, Engine::Vec3 v2, float t, InterpolationMode mode);
    /// Moves value toward target by this frame's time × speed, never past it.
    static float LerpValue(float value, float target, float increaseSpeed, float decreaseSpeed);

    /// The curve as b + c · f(t) for polynomial curves (c is the change), and as b + (c − b) · f(t) for the
    /// sine, back and elastic curves (c is the end value); both give f(t) for b = 0, c = 1.
    static float Ease(InterpolationMode mode, float t, float b, float c);
};

} // namespace Game::Tools
