/*
 * Plays the camera shakes on a complete rig and measures what they do to the view. Effects come
 * from effects->Create, are tuned through their public fields and begin with Play; after that each
 * frame moves them on. The timing checks count frames of 1/60 s, and the movement checks compare
 * the view with a rest pose taken before Play. The fixture therefore lets the rig come to rest
 * first, or its own motion would be measured too.
 */
#include "CameraFixture.h"

#include "engine/scene/Time.h"
#include "game/camera/effects/Noise.h"

using namespace Engine;
using namespace Game::Character::CameraEffects;

namespace {

class EffectsTest : public Testing::CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        BuildRig();
        Frames(70); // past the hold behind the target after activation
    }
    /// Runs frames and writes down the effect's phase after each.
    std::vector<FadeState> Phases(CameraEffect& effect, int frames) {
        std::vector<FadeState> phases;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            phases.push_back(effect.State());
        }
        return phases;
    }
};

TEST_F(EffectsTest, FadesRunInTheirPhasesAndTheFadeOutWinsWhereTheyOverlap) {
    struct Case {
        float fadeIn, fadeOut;
        int fadeInFrames, fullFrames;
    };
    // With a length of 1 s, a fade-out of 0.5 s starts at frame 30. In the second case it cuts off
    // the fade-in, which would need 48 frames. The third case leaves 60 - 15 - 15 = 30 frames at
    // full strength.
    for (Case c : {Case{0.5f, 0.5f, 30, 0}, Case{0.8f, 0.5f, 30, 0}, Case{0.25f, 0.25f, 15, 30}}) {
        auto& shake = effects->Create<Earthquake>();
        shake.Length = 1, shake.FadeIn = c.fadeIn, shake.FadeOut = c.fadeOut;
        shake.Play();
        std::vector<FadeState> phases = Phases(shake, 60);
        int in = int(std::count(phases.begin(), phases.end(), FadeState::FadeIn));
        int full = int(std::count(phases.begin(), phases.end(), FadeState::Full));
        EXPECT_NEAR(in, c.fadeInFrames, 1) << c.fadeIn;
        EXPECT_NEAR(full, c.fullFrames, 1) << c.fadeIn;
        // Two frames beyond the length allow for the rounding of the summed frame times.
        Frames(2);
        EXPECT_FALSE(shake.Playing());
    }
}

TEST_F(EffectsTest, PlayClampsTheFadesAndALoopStartsAgain) {
    auto& shake = effects->Create<SprintShake>();
    EXPECT_EQ(&effects->Create<SprintShake>(), &shake) << "asked twice, the same effect";
    EXPECT_EQ(effects->Create(Type::SprintShake), &shake);
    // A type outside the enumeration gives null, not an exception, so callers have to check.
    EXPECT_EQ(effects->Create(Type(42)), nullptr);
    shake.Length = 0.5f, shake.FadeIn = 2, shake.FadeOut = 3, shake.Loop = true;
    shake.Play();
    // Play writes the clamped values back into the fields: fades of 2 and 3 are cut to the length
    // of 0.5.
    EXPECT_FLOAT_EQ(shake.FadeIn, 0.5f);
    EXPECT_FLOAT_EQ(shake.FadeOut, 0.5f);
    // 31 frames are 0.517 s, just past the length, so the elapsed time has started again near 0.
    Frames(31);
    EXPECT_TRUE(shake.Playing());
    EXPECT_LT(shake.Timeout(), 0.05f) << "it started again";
}

TEST_F(EffectsTest, ALandingDropsTheViewByAtMostTwoUnitsScaledByTheImpact) {
    auto& fall = effects->Create<Fall>();
    // No damping and a strong push make the spring run into its limit, so the test measures the
    // limit and not the spring. In both cases that is a fifth of the impact: 10 gives 2 and 2.5
    // gives 0.5.
    fall.Length = 3, fall.FadeIn = 0, fall.FadeOut = 0, fall.Mass = 1, fall.Strength = 1, fall.Damping = 0;
    fall.Force = 40, fall.ForceFrames = 10;
    for (auto [impact, limit] : {std::pair{10.0f, 2.0f}, std::pair{2.5f, 0.5f}}) {
        fall.ImpactVelocity = impact;
        // Lets the view settle from the previous round before its rest height is taken.
        Frames(30);
        float rest = View().Position().y;
        fall.Play();
        float deepest = 0;
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            deepest = std::max(deepest, rest - View().Position().y);
        }
        EXPECT_NEAR(deepest, limit, 1e-3f) << impact;
        fall.Stop();
    }
}

TEST_F(EffectsTest, AFireKickTiltsUpToItsAngleAndSettlesBack) {
    auto& kick = effects->Create<FireKick>();
    kick.Length = 0.5f, kick.FadeIn = 0, kick.FadeOut = 0, kick.KickTime = 0.1f, kick.KickAngle = 6;
    float rest = View().Euler().x;
    kick.Play();
    // 6 frames are the kick time of 0.1 s, when the tilt peaks. With 24 more the whole length of
    // 0.5 s is over.
    Frames(6);
    EXPECT_NEAR(Math::DeltaAngle(View().Euler().x, rest), 6, 0.05f) << "up by the kick angle at the kick time";
    Frames(24);
    EXPECT_NEAR(Math::DeltaAngle(View().Euler().x, rest), 0, 0.05f);

    for (int shot = 0; shot < 20; ++shot) { // a fast gun kicks again before each kick has settled
        kick.Play();
        // Three frames are half the kick time, so each new kick starts while the last is still
        // rising. Any remainder left behind per shot would add up over twenty shots.
        Frames(3);
    }
    Frames(40);
    EXPECT_NEAR(Math::DeltaAngle(View().Euler().x, rest), 0, 0.05f) << "the view comes back after a burst";
}

TEST_F(EffectsTest, DegenerateTuningLeavesTheViewFinite) {
    auto& kick = effects->Create<FireKick>();
    // A kick time equal to the length leaves 0 s for the way back, and a mass of 0 would divide
    // the spring's force by zero. Neither may put a NaN or an infinity into the view.
    kick.Length = 0.2f, kick.KickTime = 0.2f; // no time to settle back
    auto& stomp = effects->Create<Stomp>();
    stomp.Mass = 0; // a spring without mass
    kick.Play();
    stomp.Play();
    Frames(20);
    EXPECT_TRUE(Math::IsFinite(View().Position()));
    EXPECT_TRUE(Math::IsFinite(View().Rotation()));
    FractalNoise noise(1.27f, 2.04f, 8.36f, 7);
    for (float x = 0; x < 20; x += 0.37f) EXPECT_TRUE(std::isfinite(noise.HybridMultifractal(x, 15.73f, 0)));
}

TEST_F(EffectsTest, APausedFrameMovesNothing) {
    auto& explosion = effects->Create<ExplosionCFX>();
    explosion.Mass = 1, explosion.Distance = 0.5f, explosion.Strength = 20, explosion.Damping = 1, explosion.Length = 2;
    explosion.position = View().Position() + Vec3(5, 0, 0);
    explosion.Play();
    // The effect has to be under way, well within its 2 s, or a still view would prove nothing.
    Frames(5);
    Time::SetScale(0);
    Vec3 position = View().Position();
    Quat rotation = View().Rotation();
    Frames(20);
    // Exact equality is meant: with a time scale of 0 not even a tiny drift is allowed.
    EXPECT_EQ(View().Position(), position);
    EXPECT_EQ(View().Rotation(), rotation);
    Time::SetScale(1);
}

} // namespace
