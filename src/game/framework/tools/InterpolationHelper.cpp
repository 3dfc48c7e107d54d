/*
 * Evaluates easing curves and moves values over time. Float and Ease first ask PolynomialOf for
 * coefficients, and a mode it does not know goes on to Shaped, so a new curve belongs in one of
 * those two switches. V3 blends two vectors with the result of Float. LerpValue uses no curve: it
 * steps by the frame's time, and the caller keeps the value between frames.
 */
#include "game/framework/tools/InterpolationHelper.h"

#include "engine/scene/Time.h"

#include <cmath>

namespace Game::Tools {

namespace {

constexpr float Pi = 3.1415927f;

// Polynomial coefficients for t^5 .. t^1 of the curves that are plain polynomials.
struct Polynomial {
    float a5, a4, a3, a2, a1;
    // Nested multiplication avoids powers. There is no constant term, so the value at 0 is 0, and
    // at 1 it is the sum of the coefficients, which must therefore be 1 in each row below.
    float At(float t) const { return (((a5 * t + a4) * t + a3) * t + a2) * t * t + a1 * t; }
};

// On false, p is left unset and must not be read.
bool PolynomialOf(InterpolationMode mode, Polynomial& p) {
    switch (mode) {
    case InterpolationMode::None:
        p = {0, 0, 0, 0, 1};
        return true;
    case InterpolationMode::InOutCubic:
        p = {0, 0, -2, 3, 0};
        return true;
    case InterpolationMode::InOutQuintic:
        p = {6, -15, 10, 0, 0};
        return true;
    case InterpolationMode::InQuintic:
        p = {1, 0, 0, 0, 0};
        return true;
    case InterpolationMode::InQuartic:
        p = {0, 1, 0, 0, 0};
        return true;
    case InterpolationMode::InCubic:
        p = {0, 0, 1, 0, 0};
        return true;
    case InterpolationMode::InQuadratic:
        p = {0, 0, 0, 1, 0};
        return true;
    // The coefficients add up to 33 - 59 + 32 - 5 = 1.
    case InterpolationMode::InElasticSmall:
        p = {33, -59, 32, -5, 0};
        return true;
    case InterpolationMode::InElasticBig:
        p = {56, -105, 60, -10, 0};
        return true;
    case InterpolationMode::OutQuintic:
        p = {1, -5, 10, -10, 5};
        return true;
    case InterpolationMode::OutQuartic:
        p = {0, -1, 4, -6, 4};
        return true;
    case InterpolationMode::OutCubic:
        p = {0, 0, 1, -3, 3};
        return true;
    // Flattens out in the middle: at t = 0.5 the value is 0.5 and the slope 12t² - 12t + 3 is 0.
    case InterpolationMode::OutInCubic:
        p = {0, 0, 4, -6, 3};
        return true;
    case InterpolationMode::OutInQuartic:
        p = {0, 0, 6, -9, 4};
        return true;
    case InterpolationMode::OutElasticSmall:
        p = {33, -106, 126, -67, 15};
        return true;
    case InterpolationMode::OutElasticBig:
        p = {56, -175, 200, -100, 20};
        return true;
    // Passes the end and comes back: at t = 0.5 it is 0.5 - 2.25 + 3 = 1.25.
    case InterpolationMode::OutBackCubic:
        p = {0, 0, 4, -9, 6};
        return true;
    case InterpolationMode::OutBackQuartic:
        p = {0, -2, 10, -15, 8};
        return true;
    // Dips below the start first: at t = 0.5 it is 0.5 - 0.75 = -0.25.
    case InterpolationMode::BackInCubic:
        p = {0, 0, 4, -3, 0};
        return true;
    case InterpolationMode::BackInQuartic:
        p = {0, 2, 2, -3, 0};
        return true;
    default:
        return false;
    }
}

// The sine, back and elastic curves: f(t) from 0 to 1.
float Shaped(InterpolationMode mode, float t) {
    switch (mode) {
    case InterpolationMode::InOutSine:
        return -0.5f * (std::cos(Pi * t) - 1.0f);
    case InterpolationMode::InSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case InterpolationMode::OutSine:
        return std::sin(t * Pi / 2.0f);
    case InterpolationMode::InBack:
        return t * t * (2.70158f * t - 1.70158f);
    // The mirror of InBack, 1 - InBack(1 - t): about 1.088 at t = 0.5, where InBack is about
    // -0.088.
    case InterpolationMode::OutBack: {
        float u = t - 1.0f;
        return u * u * (2.70158f * u + 1.70158f) + 1.0f;
    }
    case InterpolationMode::InElastic:
        // The formula gives about -0.0005 at t = 0, so the start is returned exactly.
        if (t == 0) return 0;
        if (t == 1) return 1;
        return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - 0.075f) * 2.0f * Pi / 0.3f);
    case InterpolationMode::OutElastic:
        if (t == 0) return 0;
        // Here it is the end that the formula misses, by about 0.0005.
        if (t == 1) return 1;
        return 1.0f + std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * 2.0f * Pi / 0.3f);
    default:
        return 0;
    }
}

} // namespace

float InterpolationHelper::Float(float t, InterpolationMode mode) {
    Polynomial p;
    if (PolynomialOf(mode, p)) return p.At(t);
    return Shaped(mode, t);
}

float InterpolationHelper::Ease(InterpolationMode mode, float t, float b, float c) {
    Polynomial p;
    if (PolynomialOf(mode, p)) return b + c * p.At(t);
    // Returns the end values themselves, with no rounding from the blend below.
    if ((mode == InterpolationMode::InElastic || mode == InterpolationMode::OutElastic) && (t == 0 || t == 1))
        return t == 0 ? b : c;
    return b + (c - b) * Shaped(mode, t);
}

Engine::Vec3 InterpolationHelper::V3(Engine::Vec3 v1, Engine::Vec3 v2, float t, InterpolationMode mode) {
    float s = Float(t, mode);
    // A curve value beyond 1 carries the result past v2: s = 1.25 gives -0.25 · v1 + 1.25 · v2.
    return v1 * (1.0f - s) + v2 * s;
}

float InterpolationHelper::LerpValue(float value, float target, float increaseSpeed, float decreaseSpeed) {
    if (value == target) return target;
    float dt = Engine::Time::Delta();
    // The step is cut at the target: from 0.9 toward 1 with speed 2 and a frame of 0.1 s, 1.1
    // becomes 1.
    if (value < target) return std::min(value + dt * increaseSpeed, target);
    return std::max(value - dt * decreaseSpeed, target);
}

} // namespace Game::Tools
