/*
 * Evaluates power-weighted blends, cubic curves through four points, and eased or limited steps,
 * all without stored state.
 */
#include "game/camera/utils/Interpolation.h"

#include <cmath>

namespace Game::Character::Utils {

// With t 0.5 and n 2 the weight is 0.25; t must not be negative, since its logarithm is taken.
float Interpolation::LerpExpN(float a, float b, float t, float n) { return Blend(a, b, std::exp(n * std::log(t))); }

// Gives y1 at t 0 and y2 at t 1; y0 and y3 only shape the path between them.
Engine::Vec3 Interpolation::Cubic(Engine::Vec3 y0, Engine::Vec3 y1, Engine::Vec3 y2, Engine::Vec3 y3, float t) {
    Engine::Vec3 a0 = y3 - y2 - y0 + y1;
    Engine::Vec3 a1 = y0 - y1 - a0;
    Engine::Vec3 a2 = y2 - y0;
    return a0 * (t * t * t) + a1 * (t * t) + a2 * t + y1;
}

Engine::Vec3 Interpolation::CatmullRom(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return p0 * (-0.5f * t + t2 - 0.5f * t3) + p1 * (1 - 2.5f * t2 + 1.5f * t3) + p2 * (0.5f * t + 2 * t2 - 1.5f * t3) +
           p3 * (-0.5f * t2 + 0.5f * t3);
}

// Halving d maps t onto 0..2, one cubic for each half; both give b + c/2 at the middle. d must not
// be zero.
float Interpolation::EaseInOutCubic(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

float Interpolation::InterpolateTowards(float pPrev, float pNext, float pSpeed, float pDt) {
    float diff = pNext - pPrev;
    if (diff + pPrev >= 0) return std::min(diff, pSpeed * pDt);
    return std::max(diff, -pSpeed * pDt);
}

} // namespace Game::Character::Utils
