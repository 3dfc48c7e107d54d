/*
 * Pins down the numeric behaviour of the easing, orbit-angle and range helpers. Each test passes
 * plain values to functions that need no world and no frames, so the tests share no state and can
 * run in any order. Most inputs sit on a limit: the middle or end of a curve, an empty range, a
 * step that would overshoot, or limits given in the wrong order.
 */
#include "game/camera/utils/CameraMath.h"
#include "game/camera/utils/Interpolation.h"

#include <gtest/gtest.h>

using Game::Character::Utils::Interpolation;
using CameraMaths = Game::Character::Utils::Math;
namespace EM = Engine::Math;

namespace {

TEST(CameraMath, TheEasingCurvesWeighTheirEndsAsTheyShould) {
    // At t = 0.5 the three weights are 0.625, 0.5 and 0.375, so LerpS2 runs ahead of the middle
    // and LerpS3 behind it.
    EXPECT_FLOAT_EQ(Interpolation::LerpS2(0.0f, 10.0f, 0.5f), 6.25f);
    EXPECT_FLOAT_EQ(Interpolation::LerpS(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(Interpolation::LerpS3(0.0f, 10.0f, 0.5f), 3.75f);
    // The two weights add up to 1, so swapping the ends turns one curve into the other. As LerpS2
    // arrives at its second end at t = 1, LerpS3(2, 7, 1) is back at 2.
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_FLOAT_EQ(Interpolation::LerpS3(2.0f, 7.0f, t), Interpolation::LerpS2(7.0f, 2.0f, t));
    EXPECT_FLOAT_EQ(Interpolation::LerpS2(0.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Interpolation::Lerp(0, 10, 1.5f), 15.0f) << "no weight is clamped";
    EXPECT_NEAR(Interpolation::LerpExpN(0, 1, 0.5f, 2), 0.25f, 1e-6f);
    Engine::Vec3 halfway = Interpolation::LerpS(Engine::Vec3(0), Engine::Vec3(2, 4, 6), 0.5f);
    EXPECT_FLOAT_EQ(halfway.y, 2.0f);
    EXPECT_FLOAT_EQ(Interpolation::EaseInOutCubic(1, 0, 10, 2), 5.0f);
    EXPECT_FLOAT_EQ(Interpolation::InterpolateTowards(9.5f, 10, 2, 1), 0.5f) << "a step, not a position";
}

TEST(CameraMath, OrbitAnglesAndDirectionsTurnIntoEachOther) {
    // The directions have unit length because two angles cannot carry a length back.
    for (Engine::Vec3 dir : {Engine::Vec3{0, 0, 1}, EM::Normalize(Engine::Vec3{1, 2, -3}), Engine::Vec3{-1, 0, 0}}) {
        float rotX, rotZ;
        CameraMaths::ToSpherical(dir, rotX, rotZ);
        Engine::Vec3 back = CameraMaths::ToCartesian(rotX, rotZ);
        EXPECT_NEAR(back.x, dir.x, 1e-6f);
        EXPECT_NEAR(back.y, dir.y, 1e-6f);
        EXPECT_NEAR(back.z, dir.z, 1e-6f);
    }
    EXPECT_EQ(CameraMaths::VectorXZ(Engine::Vec3{0, 5, 0}), Engine::Vec3(0)) << "straight up has no heading";
    Engine::Quat rolled = EM::Euler(10, 30, 25);
    CameraMaths::CorrectRotationUp(rolled);
    EXPECT_NEAR(EM::ToEuler(rolled).z, 0, 1e-3f);
}

TEST(CameraMath, RangeHelpersHandleTheirEdges) {
    float angle = 4 * EM::Pi - 0.1f;
    CameraMaths::ToPIRange(angle);
    EXPECT_NEAR(angle, 2 * EM::Pi - 0.1f, 1e-5f) << "one step only";
    // An empty range counts as fully covered instead of dividing by its width of 0.
    EXPECT_FLOAT_EQ(CameraMaths::NormalizeValueInRange(5, 10, 10), 1.0f);
    EXPECT_FLOAT_EQ(CameraMaths::NormalizeValueInRange(15, 10, 20), 0.5f);
    // The weight 2 is clamped to 1; unclamped it would give 30.
    EXPECT_FLOAT_EQ(CameraMaths::DeNormalizeValueInRange(2, 10, 20), 20.0f);
    // The step is rate times time, 1 * 2, which would overshoot from 9.5, so it ends on the
    // target. The next case moves 0.25 * 2 from 1 toward 0.
    EXPECT_FLOAT_EQ(CameraMaths::ConvergeToValue(10, 9.5f, 1, 2), 10.0f);
    EXPECT_FLOAT_EQ(CameraMaths::ConvergeToValue(0, 1, 0.25f, 2), 0.5f);
    EXPECT_TRUE(CameraMaths::IsInRange(1, 1, 2));
    // The pitch band is in degrees looking down; the elevation in radians looking up.
    const float down30 = -30 * Game::Character::Utils::Radians;
    EXPECT_FLOAT_EQ(CameraMaths::ClampPitch(down30, -10, 60), down30);
    EXPECT_NEAR(CameraMaths::ClampPitch(down30, -10, 20), -20 * Game::Character::Utils::Radians, 1e-6f);
    EXPECT_NEAR(CameraMaths::ClampPitch(down30, 40, 60), -40 * Game::Character::Utils::Radians, 1e-6f);
    EXPECT_NEAR(CameraMaths::ClampPitch(down30, 40, 20), -40 * Game::Character::Utils::Radians, 1e-6f)
        << "crossed limits settle on the lower";
    // The planes x = 1, y = 2 and z = 3 meet in one point.
    Engine::Vec3 p = CameraMaths::Intersection3Planes({1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3});
    EXPECT_NEAR(p.x, 1, 1e-6f);
    EXPECT_NEAR(p.y, 2, 1e-6f);
    EXPECT_NEAR(p.z, 3, 1e-6f);
}

} // namespace
