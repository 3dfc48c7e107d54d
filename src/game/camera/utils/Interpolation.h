#pragma once
// The easing curves with which the camera blends: parameter sets, trigger tweens and shakes. Each blend
// returns (1 − w)·a + w·b for a weight w of t; no weight is clamped, so t outside 0..1 extrapolates.

#include "engine/core/Math.h"

namespace Game::Character::Utils {

struct Interpolation {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }

    /// Smooth step: w = 3t² − 2t³.
    static float WeightS(float t) { return t * t * (3 - 2 * t); }
    /// w = t + t² − t³: covers 62.5 % of the way at half time.
    static float WeightS2(float t) { return t + t * t - t * t * t; }
    /// w = 1 − t − t² + t³, so that LerpS3(a, b, t) == LerpS2(b, a, t).
    static float WeightS3(float t) { return 1 - WeightS2(t); }

    template <class V>
    static V LerpS(V a, V b, float t) {
        return Blend(a, b, WeightS(t));
    }
    template <class V>
    static V LerpS2(V a, V b, float t) {
        return Blend(a, b, WeightS2(t));
    }
    template <class V>
    static V LerpS3(V a, V b, float t) {
        return Blend(a, b, WeightS3(t));
    }
    /// w = tⁿ, as exp(n · ln t).
    static float LerpExpN(float a, float b, float t, float n);

    static Engine::Vec3 Cubic(Engine::Vec3 y0, Engine::Vec3 y1, Engine::Vec3 y2, Engine::Vec3 y3, float t);
    /// The spline through p1 and p2 with tension 0.5.
    static Engine::Vec3 CatmullRom(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3, float t);
    /// t from 0 to d eases from b to b + c.
    static float EaseInOutCubic(float t, float b, float c, float d);
    /// A step, not a position: toward pNext by at most pSpeed · pDt.
    static float InterpolateTowards(float pPrev, float pNext, float pSpeed, float pDt);

private:
    template <class V>
    static V Blend(V a, V b, float w) {
        return a * (1 - w) + b * w;
    }
};

} // namespace Game::Character::Utils
