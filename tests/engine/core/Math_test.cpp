/*
 * Pins down the conventions of the maths, curve and random helpers: which way angles turn, the
 * order of rotations, what degenerate or out-of-range input gives, and how seeded streams repeat.
 * Results are compared with a small tolerance where rounding matters. The shared random streams
 * are global state, so the tests that use them seed them first instead of relying on what ran
 * before.
 */
#include "support/TestSupport.h"

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <limits>
#include <vector>

using namespace Engine;

namespace {

TEST(Math, PositiveYawTurnsRightAndPositivePitchLooksDown) {
    EXPECT_TRUE(Math::Approximately(Math::Euler(0, 90, 0) * Math::Forward, Math::Right));
    Vec3 pitched = Math::Euler(30, 0, 0) * Math::Forward;
    EXPECT_LT(pitched.y, 0);
    EXPECT_TRUE(Math::Approximately(Math::Euler(0, 0, 90) * Math::Right, Math::Up));
}

TEST(Math, EulerAppliesZThenXThenYAndReadsBackInZeroTo360) {
    Quat composed = Math::Euler(0, 40, 0) * Math::Euler(20, 0, 0) * Math::Euler(0, 0, 10);
    EXPECT_TRUE(Math::Approximately(Math::Euler(20, 40, 10), composed));
    // Negative angles come back a full turn higher: -30 as 330 and -90 as 270.
    Vec3 back = Math::ToEuler(Math::Euler(-30, -90, 10));
    EXPECT_NEAR(back.x, 330, 1e-3);
    EXPECT_NEAR(back.y, 270, 1e-3);
    EXPECT_NEAR(back.z, 10, 1e-3);
    // Rotations are compared, not angles, because different Euler angles can describe the same
    // rotation. A pitch of 89 comes close to 90, where yaw and roll turn about the same axis and
    // can't be told apart.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(89, 0, 0), Vec3(350, 180, 5)})
        EXPECT_TRUE(Math::Approximately(Math::Euler(Math::ToEuler(Math::Euler(e))), Math::Euler(e))) << e.x;
}

TEST(Math, RotationProductAppliesTheRightOperandFirst) {
    Quat yaw = Math::Euler(0, 90, 0), pitch = Math::Euler(90, 0, 0);
    // Pitch first (forward goes down), then yaw leaves straight down unchanged.
    EXPECT_TRUE(Math::Approximately((yaw * pitch) * Math::Forward, Math::Down));
    // Yaw first takes Forward to Right, which lies on the pitch axis, so the pitch then changes
    // nothing.
    EXPECT_TRUE(Math::Approximately((pitch * yaw) * Math::Forward, Math::Right));
}

TEST(Math, LookAndFromToStayFiniteForDegenerateInput) {
    // Zero, parallel, opposite and tiny vectors, for which a normalisation can divide by zero.
    // Each pair serves as direction and up for one function and as start and target for the other.
    Vec3 cases[][2] = {{Math::Zero, Math::Up},
                       {Math::Up, Math::Up},
                       {Math::Down, Math::Up},
                       {Math::Forward, Math::Zero},
                       {Vec3(1e-9f), Math::Up}};
    for (auto& c : cases) {
        EXPECT_TRUE(Math::IsFinite(Math::LookRotation(c[0], c[1])));
        EXPECT_TRUE(Math::IsFinite(Math::FromToRotation(c[0], c[1])));
    }
    // Opposite directions leave the turning axis open, since any axis at right angles will do;
    // only where Forward ends up is checked.
    EXPECT_TRUE(Math::Approximately(Math::FromToRotation(Math::Forward, Math::Back) * Math::Forward, Math::Back));
    EXPECT_TRUE(Math::Approximately(Math::LookRotation(Math::Right) * Math::Forward, Math::Right));
    EXPECT_TRUE(Math::Approximately(Math::LookRotation(Math::Up) * Math::Forward, Math::Up));
}

TEST(Math, BlendsClampTakeTheShortWayAndVectorSlerpBlendsLength) {
    EXPECT_FLOAT_EQ(Math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_TRUE(Math::Approximately(Math::Slerp(Math::Identity, Math::Euler(0, 90, 0), -1.0f), Math::Identity));
    // The short way from 350 to 10 is +20, so halfway is 360, which is not wrapped back to 0.
    EXPECT_NEAR(Math::LerpAngle(350, 10, 0.5f), 360, 1e-3);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(350, 10), 20);
    Quat halfway = Math::Slerp(Math::Euler(0, 350, 0), Math::Euler(0, 10, 0), 0.5f);
    EXPECT_NEAR(Math::Angle(halfway, Math::Identity), 0, 1e-2);
    Vec3 blended = Math::Slerp(Math::Right * 2.0f, Math::Forward * 4.0f, 0.5f);
    EXPECT_NEAR(Math::Length(blended), 3.0f, 1e-4);
    EXPECT_NEAR(Math::Angle(blended, Math::Right), 45.0f, 1e-3);
}

TEST(Math, ClampTestsItsLowerBoundFirstAndConversionIsSafe) {
    // 5 is below the lower bound of 10, and that settles the answer before the upper bound of 0
    // counts.
    EXPECT_EQ(Math::Clamp(5.0f, 10.0f, 0.0f), 10.0f) << "crossed bounds give the lower";
    EXPECT_EQ(Math::ToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // Converting a float outside the range of int is undefined in C++, so such values have to be
    // held at the nearest end.
    EXPECT_EQ(Math::ToInt(1e20f), INT_MAX);
    EXPECT_EQ(Math::ToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Math::ToInt(-2.7f), -2);
    EXPECT_EQ(Math::RoundToInt(2.5f), 2) << "halves go to the even neighbour";
    EXPECT_EQ(Math::Normalize(Math::Zero), Math::Zero);
}

TEST(Math, TowardsFunctionsNeverOvershoot) {
    EXPECT_TRUE(
        Math::Approximately(Math::RotateTowards(Math::Identity, Math::Euler(0, 90, 0), 30), Math::Euler(0, 30, 0)));
    // The vector form takes radians, where the quaternion form above takes degrees. Its last
    // argument limits the change of length, here from 1 towards 3 by 1.
    Vec3 turned = Math::RotateTowards(Math::Forward, Math::Right * 3.0f, Math::Pi / 4, 1.0f);
    EXPECT_NEAR(Math::Length(turned), 2.0f, 1e-4);
    float velocity = 0, value = 0;
    // The velocity is carried from step to step. 300 steps of 1/60 s are five seconds, many times
    // the 0.3 s smoothing time, so the value has settled by the end.
    for (int i = 0; i < 300; ++i) {
        value = Math::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3);
}

TEST(Curve, EvaluatesClampedOrLooping) {
    Curve ramp = Curve::Linear(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(ramp.Evaluate(2), 10);
    // 1.25 wraps to 0.25, a quarter of the way up the ramp to 10.
    EXPECT_NEAR(Curve(ramp.Keys(), Curve::Wrap::Loop).Evaluate(1.25f), 2.5f, 1e-4);
    EXPECT_FLOAT_EQ(Curve::Smooth({{0, 0}, {1, 1}, {2, 0}}).Evaluate(1), 1);
}

TEST(Random, IntegerRangesExcludeTheTopAndFloatRangesIncludeIt) {
    Random random(7);
    for (int i = 0; i < 100000; ++i) {
        int n = random.Range(0, 3);
        ASSERT_TRUE(n >= 0 && n < 3);
        float f = random.Range(0.0f, 1.0f);
        ASSERT_TRUE(f >= 0.0f && f <= 1.0f);
    }
    // Equal bounds give that bound, even for integers, where leaving out the top would leave no
    // value to draw.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next()) << "the same seed gives the same stream";
}

TEST(Random, EachPartOfTheGameDrawsFromItsOwnStreamThatASeedRepeats) {
    auto traffic = [] {
        std::vector<uint32_t> draws;
        for (int i = 0; i < 8; ++i) draws.push_back(Random::Shared(RandomStream::Traffic).Next());
        return draws;
    };
    Random::SeedStreams(99);
    const std::vector<uint32_t> quiet = traffic();
    Random::SeedStreams(99);
    // If the streams shared one generator, these fifty draws would move the traffic's along and
    // the comparison would fail.
    for (int i = 0; i < 50; ++i) Random::Shared(RandomStream::Effects).Next();
    EXPECT_EQ(traffic(), quiet) << "sparks drawn in between leave the traffic's choices as they were";
    Random::SeedStreams(100);
    EXPECT_NE(traffic(), quiet) << "another seed, another city";
    Random::SeedStreams(99);
    EXPECT_NE(Random::Shared(RandomStream::Combat).Next(), Random::Shared(RandomStream::Traffic).Next())
        << "no two streams run alike";
}

TEST(Random, WhatIsDrawnUnderAStandInLeavesTheStreamAsItWasAndIsPutBackInTurn) {
    auto draw = [] { return Random::Shared(RandomStream::Traffic).Next(); };
    Random::SeedStreams(99);
    const uint32_t first = draw(), second = draw();
    Random::SeedStreams(99);
    EXPECT_EQ(draw(), first);
    Random outer(5), inner(6), outerAlike(5), innerAlike(6);
    {
        RandomStandIn standIn(RandomStream::Traffic, outer);
        EXPECT_EQ(draw(), outerAlike.Next()) << "the stand-in's own draws";
        {
            RandomStandIn nested(RandomStream::Traffic, inner);
            EXPECT_EQ(draw(), innerAlike.Next());
        }
        // This is outer's second number: it kept its place while the inner one stood in.
        EXPECT_EQ(draw(), outerAlike.Next()) << "the outer stand-in is back once the inner one ends";
        EXPECT_EQ(&Random::Shared(RandomStream::Combat), &Random::Shared(RandomStream::Combat));
        EXPECT_NE(&Random::Shared(RandomStream::Combat), &outer) << "only the named stream is stood in for";
    }
    EXPECT_EQ(draw(), second) << "the run's stream goes on as if nothing had been drawn in between";
}

} // namespace
