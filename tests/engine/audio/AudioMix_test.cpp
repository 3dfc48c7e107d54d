/*
 * Checks what is heard rather than what is set: sources play in a small world with one listener, a
 * loopback device renders their sound, and the tests compare root-mean-square levels, sample steps
 * or zero crossings. Mix alternates one world frame with one rendered block, so the world's clock
 * and the sound stay in step. Settled drops two blocks first, for measurements that follow a
 * change. Many levels are compared with one another, so those checks don't depend on the exact
 * gain.
 */
#include "AudioTestSupport.h"
#include "support/TestSupport.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ThreadPool.h"
#include "engine/scene/Transform.h"

#include <cmath>

using namespace Engine;

namespace {

constexpr int Rate = 44100;
// 44100 / 60 is exactly 735 sample frames, so sixty blocks make one second and no drift builds up.
constexpr int FramesPerStep = Rate / 60;

// The real mixer, rendering into memory: each frame of the world is followed by its 1/60 s of sound.
class AudioMixTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        device = AudioDevice::OpenLoopback(Rate);
        ASSERT_NE(device, nullptr);
        SceneObject& ears = SceneObject::Create("Camera");
        ears.Add<AudioListener>();
    }
    void TearDown() override {
        // The world goes first, while the device its sources play through still exists.
        world.reset();
        device.reset();
        WorldTest::TearDown();
    }
    AudioSource& Speaker(AudioClip& clip, Vec3 position = {0, 0, 0}, bool spatial = false) {
        SceneObject& object = SceneObject::Create("Speaker");
        object.GetTransform().SetPosition(position);
        AudioSource& source = object.Add<AudioSource>();
        source.Clip = &clip;
        source.Spatial = spatial;
        // Looping keeps a source sounding however long a test measures; the shared tone is only
        // one second long.
        source.Loop = true;
        return source;
    }
    /// The mixer eases a change of gain or pitch over a few milliseconds; measure after it.
    std::vector<float> Settled(float seconds) {
        Mix(2.0f / 60);
        return Mix(seconds);
    }
    /// Runs frames for `seconds` and returns the interleaved stereo they mixed.
    std::vector<float> Mix(float seconds) {
        std::vector<float> out;
        // Rounds to the nearest whole step, since a product such as seconds * 60 may fall just
        // under a whole number: 0.25 s gives 15 steps, or 11025 stereo frames.
        int steps = int(seconds * 60 + 0.5f);
        std::vector<float> block(FramesPerStep * 2);
        for (int i = 0; i < steps; ++i) {
            Frames(1);
            device->Render(block);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }
    std::unique_ptr<AudioDevice> device;
    // At 441 Hz a cycle is exactly 100 samples, and one second holds 441 whole cycles, so the tone
    // loops without a seam.
    std::unique_ptr<AudioClip> tone = Testing::Tone(1.0f);
};

TEST_F(AudioMixTest, ASoundToTheLeftOfTheListenerIsLouderOnTheLeft) {
    AudioSource& source = Speaker(*tone, {-5, 0, 0}, true);
    source.Play();
    std::vector<float> mixed = Mix(0.25f);
    float left = Testing::Rms(mixed, 0), right = Testing::Rms(mixed, 1);
    EXPECT_GT(left, 0.05f);
    EXPECT_GT(left, right * 1.5f);

    // Turning the listener round puts the sound on the right.
    world->Find<AudioListener>()->GetTransform().SetEuler({0, 180, 0});
    mixed = Mix(0.25f);
    EXPECT_GT(Testing::Rms(mixed, 1), Testing::Rms(mixed, 0) * 1.5f);
}

TEST_F(AudioMixTest, DistanceMakesASpatialSoundQuieterAndLinearRolloffSilencesItAtTheEdge) {
    AudioSource& near = Speaker(*tone, {0, 0, 2}, true);
    near.Play();
    float nearLevel = Testing::Rms(Mix(0.2f));
    near.GetTransform().SetPosition({0, 0, 40});
    float farLevel = Testing::Rms(Mix(0.2f));
    EXPECT_LT(farLevel, nearLevel * 0.25f);
    near.Rolloff = AudioRolloff::Linear;
    near.MaxDistance = 30;
    // The source stands at 40, beyond the new limit of 30, so the linear curve gives nothing.
    // Without settling, the tail of the easing would be measured too.
    EXPECT_LT(Testing::Rms(Settled(0.2f)), 1e-4f);
}

TEST_F(AudioMixTest, MixerGroupVolumeAndMuteActOnTheMixedOutput) {
    // This local hides the fixture's world for the rest of the test. The source names no group,
    // yet it follows the Effects volume below.
    AudioSource& world = Speaker(*tone);
    world.Play();
    float full = Testing::Rms(Mix(0.2f));
    ASSERT_GT(full, 0.05f);

    AudioMixer::SetVolume("Effects", 0.5f);
    EXPECT_NEAR(Testing::Rms(Settled(0.2f)) / full, 0.5f, 0.02f);
    AudioMixer::SetVolume("Master", 0.5f);
    // Group volumes multiply: 0.5 for Effects times 0.5 for Master leaves a quarter.
    EXPECT_NEAR(Testing::Rms(Settled(0.2f)) / full, 0.25f, 0.01f);

    // While paused the world falls silent and the interface still speaks.
    AudioMixer::SetMuted("Effects", true);
    EXPECT_LT(Testing::Rms(Settled(0.2f)), 1e-4f);
    AudioSource& click = Speaker(*tone);
    click.Mixer = "Interface";
    click.Play();
    // Only Master's 0.5 applies to Interface, and the muted Effects source adds nothing to the
    // mix.
    EXPECT_NEAR(Testing::Rms(Settled(0.2f)) / full, 0.5f, 0.02f);
    EXPECT_TRUE(world.IsPlaying()) << "a muted source keeps its clock";
}

TEST_F(AudioMixTest, ALoopingClipPlaysThroughItsSeamWithoutAGapOrJump) {
    auto whole = Testing::Tone(0.2f, 440); // 88 whole cycles
    AudioSource& source = Speaker(*whole);
    source.Play();
    std::vector<float> mixed = Mix(1.0f);
    float biggestStep = 0;
    // Starts after the first rendered block, so that the onset is not taken for a jump, and moves
    // by two floats to compare the left channel with itself.
    for (size_t i = 2 * FramesPerStep; i + 2 < mixed.size(); i += 2)
        biggestStep = std::max(biggestStep, std::abs(mixed[i + 2] - mixed[i]));
    // A 440 Hz sine of this level moves at most 2π·440/44100 × amplitude per sample.
    float level = Testing::Rms(std::span(mixed).subspan(4 * FramesPerStep)) * std::sqrt(2.0f);
    EXPECT_LT(biggestStep, level * 2 * 3.1416f * 440 / Rate * 1.2f);
    // Each window is 8820 stereo frames, just the clip's length, so a gap at the seam would lower
    // its level. Window 0 is left out because it holds the start of playback.
    for (int window = 1; window < 4; ++window) {
        auto part = std::span(mixed).subspan(size_t(window) * 2 * 8820, 2 * 8820);
        EXPECT_NEAR(Testing::Rms(part) * std::sqrt(2.0f), level, level * 0.05f) << "window " << window;
    }
}

TEST_F(AudioMixTest, InTheBackgroundEverySourceFallsSilentAndHoldsItsPlace) {
    AudioSource& source = Speaker(*tone);
    source.Play();
    source.PlayOneShot(tone.get());
    Mix(0.5f);
    float before = source.Time();
    world->AnnouncePause(true);
    std::vector<float> block(FramesPerStep * 2);
    device->Render(block); // the mixer's short fade to silence
    // Overwrites the block, so that only what follows the fade is measured.
    device->Render(block);
    EXPECT_LT(Testing::Rms(block), 1e-4f);
    Frames(30);
    EXPECT_NEAR(source.Time(), before, 1e-4f);
    EXPECT_TRUE(source.IsPlaying());

    world->AnnouncePause(false);
    EXPECT_GT(Testing::Rms(Settled(0.1f)), 0.05f);
    // Settled ran 2 + 6 steps, about 0.133 s. Starting from about 0.5 s, that stays short of the
    // one-second loop, so the time has not wrapped.
    EXPECT_NEAR(source.Time(), before + 0.1f + 2.0f / 60, 0.02f);
}

TEST_F(AudioMixTest, OneShotsOverlapTheSourcesOwnClipAndPitchRaisesTheTone) {
    auto low = Testing::Tone(1.0f, 220);
    AudioSource& source = Speaker(*low);
    source.Play();
    float alone = Testing::Rms(Mix(0.2f));
    source.PlayOneShot(tone.get());
    float both = Testing::Rms(Mix(0.2f));
    // Two unrelated tones of equal level give √2, about 1.41 times the level of one; 1.3 leaves
    // some room.
    EXPECT_GT(both, alone * 1.3f) << "two tones of equal level add their power";
    EXPECT_TRUE(source.IsPlaying());

    auto crossings = [](const std::vector<float>& mixed) {
        int count = 0;
        // Counts sign changes in the left channel, two to a cycle: 220 Hz over half a second gives
        // about 220, and twice the pitch about 440.
        for (size_t i = 2; i < mixed.size(); i += 2) count += (mixed[i - 2] < 0) != (mixed[i] < 0);
        return count;
    };
    source.Stop();
    source.Play();
    int atOne = crossings(Mix(0.5f));
    source.Pitch = 2;
    int atTwo = crossings(Settled(0.5f));
    EXPECT_NEAR(double(atTwo) / atOne, 2.0, 0.1);
}

TEST_F(AudioMixTest, AClipReadOnUseSoundsEachTimeItIsPlayedAgainAfterBeingLetGo) {
    // The clip knows its length from the start but gets its samples through the callback, which
    // copies those of the shared tone, so the two can be compared by level.
    AudioClip song("song", Rate, 1, tone->Frames(),
                   [&] { return std::vector<int16_t>(tone->Samples().begin(), tone->Samples().end()); });
    AudioSource& source = Speaker(song);
    float kept = 0;
    {
        AudioSource& reference = Speaker(*tone);
        reference.Play();
        kept = Testing::Rms(Settled(0.25f));
        reference.Stop();
    }
    // Two rounds, because one play alone would not show that samples released by Stop can be read
    // in again.
    for (int time = 0; time < 2; ++time) {
        source.Play();
        Frames(1);
        // Without this wait the measurement could begin before the samples are there and come out
        // too quiet.
        ThreadPool::Shared().WaitIdle(); // the read, off the main thread
        EXPECT_NEAR(Testing::Rms(Settled(0.25f)), kept, kept * 0.05f) << "play " << time;
        source.Stop();
        EXPECT_FALSE(song.Loaded());
        EXPECT_LT(Testing::Rms(Settled(0.1f)), kept * 0.01f);
    }
}

} // namespace
