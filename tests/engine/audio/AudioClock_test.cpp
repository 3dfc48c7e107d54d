/*
 * Checks that an audio source keeps correct time when nothing is audible: position, pausing,
 * looping, stopping and the loading of samples all follow a clock that the tests advance by
 * frames. Most tests take a source with a generated tone from the fixture, start it, run some
 * seconds and compare IsPlaying and Time with the expected position. The last two build clips
 * whose samples are read on the shared thread pool, and must wait for the pool to be idle before
 * looking at them.
 */
#include "AudioTestSupport.h"
#include "support/TestSupport.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/ThreadPool.h"
#include "engine/scene/Time.h"

#include <atomic>

using namespace Engine;

namespace {

// No device is open unless a test opens one: every source plays silently on its own clock.
class AudioClockTest : public Testing::WorldTest {
protected:
    // The fixture owns the clip and the source only points at it. A second call destroys the first
    // clip, which stops the source playing it, so a test can use this for one source at a time.
    AudioSource& Source(float clipSeconds) {
        clip = Testing::Tone(clipSeconds);
        AudioSource& source = SceneObject::Create("Speaker").Add<AudioSource>();
        source.Clip = clip.get();
        return source;
    }
    std::unique_ptr<AudioClip> clip;
};

TEST_F(AudioClockTest, IsPlayingFollowsTheClockWithNoDevice) {
    ASSERT_EQ(AudioDevice::Current(), nullptr);
    AudioSource& source = Source(1.0f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Seconds(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5f, 0.02f);
    Seconds(0.7f);
    EXPECT_FALSE(source.IsPlaying());
}

// One row of the table below. ExpectedTime is compared only when Playing is true, so rows that
// have ended leave it at 0.
struct ClockCase {
    const char* Name;
    bool Loop;
    float Pitch;
    float Delay;
    float CheckAt; ///< seconds after Play
    bool Playing;
    float ExpectedTime; ///< seconds into the clip
    // GoogleTest finds this by argument lookup and prints the case's name in a failure instead of
    // its raw bytes.
    friend void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.Name; }
};

class AudioClockCases : public AudioClockTest, public testing::WithParamInterface<ClockCase> {};

// The position is (CheckAt - Delay) * Pitch, held at 0 during the delay and wrapped at the clip's
// one second when looping. A delay of 0.5 checked at 1.25 gives 0.75, and half pitch at 1.5 also
// gives 0.75. Double pitch at 0.6 would be 1.2, past the end, so the source has stopped.
TEST_P(AudioClockCases, PlaybackPositionFollowsPitchLoopAndDelay) {
    const ClockCase& c = GetParam();
    AudioSource& source = Source(1.0f);
    source.Loop = c.Loop;
    source.Pitch = c.Pitch;
    source.PlayDelayed(c.Delay);
    Seconds(c.CheckAt);
    EXPECT_EQ(source.IsPlaying(), c.Playing);
    if (c.Playing) {
        EXPECT_NEAR(source.Time(), c.ExpectedTime, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioClockCases,
                         testing::Values(ClockCase{"LoopWrapsPastTheEnd", true, 1, 0, 1.25f, true, 0.25f},
                                         ClockCase{"DoublePitchEndsInHalfTheTime", false, 2, 0, 0.6f, false, 0},
                                         ClockCase{"HalfPitchRunsLonger", false, 0.5f, 0, 1.5f, true, 0.75f},
                                         ClockCase{"DelayedStartCountsAsPlayingWhileItWaits", false, 1, 0.5f, 0.25f,
                                                   true, 0},
                                         ClockCase{"DelayedStartShiftsTheEnd", false, 1, 0.5f, 1.25f, true, 0.75f}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(AudioClockTest, SoundGoesOnWhileGameTimeIsStopped) {
    AudioSource& source = Source(1.0f);
    Time::SetScale(0);
    source.Play();
    Seconds(1.2f);
    EXPECT_FALSE(source.IsPlaying());
    // The scale is global, so it is put back for the tests that follow.
    Time::SetScale(1);
}

TEST_F(AudioClockTest, SeekingPauseAndPitchChangesMoveTheClockAsAsked) {
    AudioSource& source = Source(2.0f);
    source.SetTime(0.5f); // set before playing: the next Play starts there
    source.Play();
    Seconds(0.5f);
    EXPECT_NEAR(source.Time(), 1.0f, 0.02f);
    source.Pause();
    Seconds(1.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 1.0f, 0.02f);
    source.UnPause();
    source.Pitch = 2;
    Seconds(0.25f);
    // A quarter second at double pitch moves 0.5 on from 1.0. Pitch doubles any error in the
    // elapsed time too, so the tolerance is twice the usual 0.02.
    EXPECT_NEAR(source.Time(), 1.5f, 0.04f);
    source.SetTime(0.1f);
    EXPECT_NEAR(source.Time(), 0.1f, 0.001f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

// After 2.5 seconds the source is halfway through its third pass. With Loop off it must finish
// that pass, not stop at once because more than one clip length has gone by: 0.4 more leaves it
// near 0.9, and a further 0.2 takes it past the end.
TEST_F(AudioClockTest, ALoopTurnedOffPlaysToTheEndOfItsCurrentPass) {
    AudioSource& source = Source(1.0f);
    source.Loop = true;
    source.Play();
    Seconds(2.5f);
    source.Loop = false;
    Frames(1);
    EXPECT_TRUE(source.IsPlaying());
    Seconds(0.4f);
    EXPECT_TRUE(source.IsPlaying());
    Seconds(0.2f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioClockTest, DisablingStopsAndPlayOnAwakeRestartsOnEnable) {
    AudioSource& source = Source(1.0f);
    source.PlayOnAwake = true;
    source.Loop = true;
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    // Enabling starts the clip again from the beginning and does not resume where it was.
    EXPECT_NEAR(source.Time(), 0.0f, 0.001f);

    source.Owner().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "an inactive source plays nothing";
}

TEST_F(AudioClockTest, WithoutASoundDeviceTheGameWarnsOnceAndPlaysSilentlyOnTheClock) {
    // No backend of that name exists, so opening finds no device on any machine.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    size_t warningsBefore = Log::WarningCount();
    std::unique_ptr<AudioDevice> device = AudioDevice::OpenDefault();
    // With no device to open, the result is still an object, one that reports itself silent, and
    // not null.
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->IsSilent());
    EXPECT_EQ(Log::WarningCount(), warningsBefore + 1);
    AudioSource& source = Source(1.0f);
    source.Play();
    Seconds(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    Seconds(0.7f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Log::WarningCount(), warningsBefore + 1);
}

// The references turn false when what they point to is destroyed, so they can be tested after the
// object has gone. The checks at 0.4 and 0.6 seconds lie on either side of the clip's 0.5.
TEST_F(AudioClockTest, AClipPlayedAtAPointRemovesItsObjectWhenItEnds) {
    clip = Testing::Tone(0.5f);
    Ref<AudioSource> shot = &AudioSource::PlayClipAtPoint(clip.get(), {3, 0, 4});
    Ref<SceneObject> object = &shot->Owner();
    EXPECT_TRUE(shot->Spatial);
    Seconds(0.4f);
    EXPECT_TRUE(object);
    Seconds(0.2f);
    EXPECT_FALSE(object);
}

TEST_F(AudioClockTest, ASourceWhoseClipIsDestroyedStopsPlaying) {
    AudioSource& source = Source(1.0f);
    source.Play();
    clip.reset();
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioClockTest, AClipReadOnUseIsInMemoryOnlyWhileSomethingPlaysIt) {
    // Atomic because the reader runs on a pool thread while the test reads the count on its own.
    std::atomic<int> reads = 0;
    // 1500 frames at 1000 a second last 1.5 seconds, and two channels make that 3000 samples.
    AudioClip song("song", 1000, 2, 1500, [&] {
        ++reads;
        return std::vector<int16_t>(3000, 7);
    });
    auto readsDone = [] { ThreadPool::Shared().WaitIdle(); };
    EXPECT_FALSE(song.Loaded());
    EXPECT_FLOAT_EQ(song.Length(), 1.5f) << "the length is known before the samples";
    AudioSource& first = SceneObject::Create("Radio").Add<AudioSource>();
    AudioSource& second = SceneObject::Create("Other radio").Add<AudioSource>();
    first.Clip = second.Clip = &song;

    first.Play();
    EXPECT_TRUE(first.IsPlaying()) << "the clock runs while the samples are read";
    readsDone();
    ASSERT_TRUE(song.Loaded());
    EXPECT_EQ(song.Samples().size(), 3000u);
    first.Play(); // restarted: kept, not read again
    second.PlayOneShot(&song);
    readsDone();
    // The restart and the one-shot on another source both share the samples of the first read.
    EXPECT_EQ(reads, 1);
    first.Stop();
    EXPECT_TRUE(song.Loaded()) << "the one-shot still plays it";
    Seconds(1.6f);
    EXPECT_FALSE(song.Loaded()) << "let go when the last playback ended";

    first.Play();
    first.Stop(); // let go before its read came back: the read is forgotten
    readsDone();
    EXPECT_FALSE(song.Loaded());
    first.Play();
    second.Play();
    readsDone();
    // The forgotten read still ran and counts as the second. The two sources started together
    // share the third.
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(song.Loaded());
    // With the second source destroyed, the paused one is the only holder left. Making its object
    // inactive then releases the samples at once, without waiting for a frame.
    Destroy(second.Owner());
    first.Pause();
    Frames(1);
    EXPECT_TRUE(song.Loaded()) << "a paused source keeps its clip";
    first.Owner().SetActive(false);
    EXPECT_FALSE(song.Loaded());
}

// Only 400 of the promised 1000 samples arrive. The rest are filled with zeros and one warning is
// logged, so the length given beforehand stays true: at 0.8 seconds the source is well past the
// real samples and still playing.
TEST_F(AudioClockTest, AClipThatReadsShortPlaysOutItsPromisedLengthInSilence) {
    AudioClip song("song", 1000, 1, 1000, [] { return std::vector<int16_t>(400, 9); });
    AudioSource& source = SceneObject::Create("Radio").Add<AudioSource>();
    source.Clip = &song;
    size_t warningsBefore = Log::WarningCount();
    source.Play();
    ThreadPool::Shared().WaitIdle();
    ASSERT_EQ(song.Samples().size(), 1000u);
    EXPECT_EQ(Log::WarningCount(), warningsBefore + 1);
    EXPECT_EQ(song.Samples()[399], 9);
    EXPECT_EQ(song.Samples()[400], 0);
    Seconds(0.8f);
    EXPECT_TRUE(source.IsPlaying());
}

} // namespace
