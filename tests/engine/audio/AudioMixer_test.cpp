/*
 * Checks the mixer's group tree by its numbers alone, without rendering sound: volumes multiply
 * down from Master, a mute above a group silences it, and bad names are counted as logged errors.
 * The groups are reached through static calls, so they are shared state that has to end with the
 * world, which the last test checks.
 */
#include "support/TestSupport.h"

#include "AudioTestSupport.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

using namespace Engine;

namespace {

class AudioMixerTest : public Testing::WorldTest {};

TEST_F(AudioMixerTest, AGroupIsScaledByItsParentsAndSilencedByAnyMute) {
    AudioMixer::SetVolume("Master", 0.8f);
    AudioMixer::SetVolume("Effects", 0.5f);
    AudioMixer::SetVolume("Ambience", 0.5f);
    // Ambience 0.5 × Effects 0.5 × Master 0.8 = 0.2. Interface lies outside Effects and so keeps
    // Master's 0.8.
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume("Ambience"), 0.2f);
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume("Interface"), 0.8f);
    AudioMixer::SetMuted("Effects", true);
    EXPECT_EQ(AudioMixer::EffectiveVolume("Ambience"), 0);
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume("Music"), 0.8f);
    AudioMixer::SetVolume("Music", 3);
    EXPECT_EQ(AudioMixer::Volume("Music"), 1) << "volumes are clamped to 0..1";
}

TEST_F(AudioMixerTest, NewGroupsHangUnderExistingOnesAndNeverUnderTheirOwnChildren) {
    AudioMixer::AddGroup("Radio", "Music");
    AudioMixer::SetVolume("Music", 0.5f);
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume("Radio"), 0.5f);
    // Music is already Radio's parent, so this would close a loop with no way up to Master.
    EXPECT_EQ(Testing::ErrorsLoggedBy([] { AudioMixer::AddGroup("Music", "Radio"); }), 1u);
    EXPECT_EQ(Testing::ErrorsLoggedBy([] { AudioMixer::AddGroup("Choir", "Nowhere"); }), 1u);
    EXPECT_FALSE(AudioMixer::HasGroup("Choir"));
    EXPECT_EQ(Testing::ErrorsLoggedBy([] { AudioMixer::SetVolume("Nowhere", 1); }), 1u);
}

TEST_F(AudioMixerTest, ASourceOnAnUnknownGroupIsReportedOnceAndPlaysAsMaster) {
    auto clip = Testing::Tone(1.0f);
    AudioSource& source = SceneObject::Create("Speaker").Add<AudioSource>();
    source.Clip = clip.get();
    source.Mixer = "Efects";
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] {
                  source.Play();
                  source.Play();
              }),
              1u);
    AudioMixer::SetVolume("Master", 0.3f);
    EXPECT_FLOAT_EQ(AudioMixer::EffectiveVolume(source.Mixer), 0.3f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioMixerTest, GroupSettingsEndWithTheRun) {
    AudioMixer::SetMuted("Effects", true);
    AudioMixer::AddGroup("Radio", "Music");
    // The old world has to be gone before the new one is built; assigning directly would create
    // the new one first.
    world.reset();
    world = std::make_unique<World>();
    EXPECT_FALSE(AudioMixer::Muted("Effects"));
    EXPECT_FALSE(AudioMixer::HasGroup("Radio"));
}

} // namespace
