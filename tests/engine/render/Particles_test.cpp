/*
 * Checks particle systems, trails and lines by stepping a world and reading the components' own
 * state, with no picture drawn. Make supplies an emitter that stays silent until a test gives it a
 * rate, a burst or an Emit call. Time then advances through Seconds or Frames, and the tests
 * compare particle counts, positions and velocities with values worked out by hand. Colour and
 * size curves are sampled directly by age, without stepping. Settings have to be in place before
 * the step or Emit call that is meant to use them.
 */
#include "support/TestSupport.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

class ParticlesTest : public Testing::WorldTest {
protected:
    ParticleSystem& Make(Vec3 position = {}) {
        SceneObject& object = SceneObject::Create("Emitter");
        object.GetTransform().SetPosition(position);
        auto& system = object.Add<ParticleSystem>();
        // A zero rate and a fixed one-second life make the counts depend on what each test asks
        // for.
        system.Rate = 0;
        system.StartLifetime = {1, 1};
        return system;
    }
};

TEST_F(ParticlesTest, BurstsRatesAndEmitCallsAddTheirCounts) {
    ParticleSystem& system = Make();
    system.Bursts = {{0.5f, 7}};
    system.Rate = 30;
    // A life of ten seconds outlasts the test, so the live count equals the number emitted: 30 per
    // second for one second plus the burst of 7. The tolerance of one allows for frame steps.
    system.StartLifetime = {10, 10};
    system.Duration = 1;
    system.Looping = false;
    Seconds(1.1f); // past the end of the one cycle: emission has stopped
    EXPECT_NEAR(int(system.ParticleCount()), 30 + 7, 1);
    EXPECT_FALSE(system.IsPlaying()) << "a one-shot stops after its duration";
    // Emit adds particles even though the system has stopped playing: 37 + 5 = 42.
    system.Emit(5);
    EXPECT_NEAR(int(system.ParticleCount()), 42, 1);
    // The cap is now below the live count. None of the ten may be added, but the check does not
    // require the surplus to be removed.
    system.MaxParticles = 40;
    system.Emit(10);
    EXPECT_LE(system.ParticleCount(), 42u) << "no particles past the cap";
}

TEST_F(ParticlesTest, ALoopingSystemRepeatsItsBurstsEachCycle) {
    ParticleSystem& system = Make();
    system.Bursts = {{0.1f, 4}};
    system.Duration = 0.5f;
    system.StartLifetime = {10, 10};
    // Bursts fall at 0.1, 0.6 and 1.1 s, and the next would be at 1.6 s, so three bursts of 4 give
    // 12.
    Seconds(1.45f);
    EXPECT_EQ(system.ParticleCount(), 12u);
}

TEST_F(ParticlesTest, AOneShotThatPlaysOnAwakeBurstsAgainEachTimeItIsSwitchedOn) {
    ParticleSystem& system = Make();
    system.Bursts = {{0, 6}};
    system.Duration = 0.2f;
    system.Looping = false;
    system.StartLifetime = {0.1f, 0.1f};
    // Switched off before any frame runs, so that both passes of the loop start with a change from
    // off to on.
    system.Owner().SetActive(false);
    for (int shown = 0; shown < 2; ++shown) {
        system.Owner().SetActive(true);
        Frames(2);
        EXPECT_EQ(system.ParticleCount(), 6u) << "shown " << shown + 1 << " times";
        // Half a second outlasts the 0.2 s cycle plus the 0.1 s life, so nothing is left when the
        // object is switched on again.
        Seconds(0.5f);
        EXPECT_FALSE(system.IsAlive());
        system.Owner().SetActive(false);
    }
}

TEST_F(ParticlesTest, ParticlesDieAtTheEndOfTheirLifetimeAndFallWithGravity) {
    ParticleSystem& system = Make({0, 10, 0});
    system.StartSpeed = {0, 0};
    system.Gravity = 1;
    system.StartLifetime = {0.5f, 0.5f};
    system.Emit(3);
    Seconds(0.25f);
    // Stops the test here if particles are missing, since the next check indexes the first one.
    ASSERT_EQ(system.ParticleCount(), 3u);
    // Free fall for a quarter second (stepped per frame): about g t² / 2 below the start.
    EXPECT_NEAR(system.Particles()[0].Position.y, 10 - 0.5f * 9.81f * 0.25f * 0.25f, 0.06f);
    Seconds(0.3f);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticlesTest, ColourAndSizeFollowTheirCurvesOverLife) {
    ParticleSystem& system = Make();
    // The start alpha multiplies the curve's alpha. At age 0.75 the curve is half-way from 1 to 0,
    // and 0.5 * 0.5 gives the expected 0.25.
    system.StartColor = {1, 1, 1, 0.5f};
    // The three colours sit at ages 0, 0.5 and 1, so age 0.25 is an even mix of red and blue.
    system.ColorOverLife = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 0}};
    system.SizeOverLife = Curve::Linear(0, 1, 1, 3);
    struct Case {
        float Age;
        Color Expected;
        float Size;
    };
    for (const Case& c : {Case{0, {1, 0, 0, 0.5f}, 1}, Case{0.25f, {0.5f, 0, 0.5f, 0.5f}, 1.5f},
                          Case{0.75f, {0, 0, 1, 0.25f}, 2.5f}, Case{1, {0, 0, 1, 0}, 3}}) {
        Color got = system.ColorAt(c.Age);
        EXPECT_NEAR(got.r, c.Expected.r, 1e-4f) << c.Age;
        EXPECT_NEAR(got.b, c.Expected.b, 1e-4f) << c.Age;
        EXPECT_NEAR(got.a, c.Expected.a, 1e-4f) << c.Age;
        EXPECT_NEAR(system.SizeAt(c.Age), c.Size, 1e-3f) << c.Age;
    }
}

// The bounds decide what is culled and which glows may be drawn together, so they must hold the drawn quad
// at its grown size, whichever way it is turned.
TEST_F(ParticlesTest, BoundsHoldAGrownParticlesQuad) {
    ParticleSystem& system = Make();
    system.StartSpeed = {0, 0};
    system.StartSize = {1, 1};
    system.SizeOverLife = Curve::Constant(3);
    system.Emit(1);
    Vec3 size = system.WorldBounds().Size();
    EXPECT_GE(std::min(size.x, size.y), 3 * std::sqrt(2.0f)) << "a 3 m quad turned by 45 degrees";
}

TEST_F(ParticlesTest, ConeEmissionStaysInsideItsAngle) {
    ParticleSystem& system = Make();
    // The cone opens around the emitter's forward axis. Pointing that axis up lets the angle be
    // measured against Up.
    system.GetTransform().SetForward(Math::Up);
    system.ConeAngle = 20;
    system.StartSpeed = {1, 1};
    system.Emit(200);
    for (const Particle& p : system.Particles()) EXPECT_LE(Math::Angle(p.Velocity, Math::Up), 20.01f);
}

TEST_F(ParticlesTest, ATrailForgetsPointsOlderThanItsLifetimeAndStartsAfreshWhenReenabled) {
    SceneObject& object = SceneObject::Create("Bullet");
    auto& trail = object.Add<TrailRenderer>();
    trail.Lifetime = 0.2f;
    for (int i = 0; i < 6; ++i) {
        object.GetTransform().SetPosition({float(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(trail.PointCount(), 6u);
    // Twenty frames outlast the 0.2 s lifetime, while the six before them fit inside it.
    Frames(20); // standing still: old points expire, the head stays
    EXPECT_LE(trail.PointCount(), 2u);
    EXPECT_LT(trail.WorldBounds().Max.x, 5.5f);
    object.SetActive(false);
    object.SetActive(true);
    // Without this reset, an object reused elsewhere would draw a streak from its old place to its
    // new one. No frame has run since, so not even a new head point exists.
    EXPECT_EQ(trail.PointCount(), 0u);
}

TEST_F(ParticlesTest, ALineWithNoPointsHasNothingToDraw) {
    auto& line = SceneObject::Create("Laser").Add<LineRenderer>();
    line.SetPositions({{0, 0, 0}, {0, 0, 10}});
    EXPECT_FALSE(line.WorldBounds().Empty());
    line.SetPositions({});
    EXPECT_TRUE(line.WorldBounds().Empty());
}

} // namespace
