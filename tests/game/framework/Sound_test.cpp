/*
 * Checks sounds played at a point, the volume and muting they follow, and the pausing of the game,
 * which mutes them. Emitters are copies of a template taken from a pool, so the fixture sets up
 * the pool manager and the template before a test builds its sound manager. Volume and pause are
 * global state that several objects share. The later tests therefore check who may change that
 * state and what is restored afterwards.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/framework/sound/SoundControllers.h"
#include "game/framework/sound/SoundManager.h"

using namespace Engine;
using namespace Game;

namespace {

class SoundTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        profile = std::make_unique<Testing::TemporaryProfile>();
        SceneObject::Create("Pools").Add<PoolManager>();
        emitter = &world->CreateTemplateObject("pointSound");
        emitter->Add<AudioSource>();
    }
    void TearDown() override {
        WorldTest::TearDown();
        profile.reset();
    }
    // Makes 8000 samples of a constant 0.1 for each second, so 0.5 s gives 4000. The caller owns
    // the clip and has to keep it while it plays, since the sound table and the play calls get
    // only the raw pointer.
    std::unique_ptr<AudioClip> Clip(const char* name, float seconds) {
        return AudioClip::FromFloats(name, 8000, 1, std::vector<float>(size_t(8000 * seconds), 0.1f));
    }
    // The object is kept inactive while the component is added and filled in, so the manager wakes
    // with its emitter and table already set.
    PointSoundManager& Manager(std::vector<PointSoundManager::AudioClipConfig> table) {
        SceneObject& object = SceneObject::Create("Sounds");
        object.SetActive(false);
        PointSoundManager& manager = object.Add<PointSoundManager>();
        manager.pointSound = emitter;
        manager.AudioClips = std::move(table);
        object.SetActive(true);
        return manager;
    }
    std::unique_ptr<Testing::TemporaryProfile> profile;
    SceneObject* emitter = nullptr;
};

// Two entries share a kind, so 200 plays should give each about 100. The bounds of 60 and 140 lie
// more than five standard deviations (about 7) away, which an even choice will practically never
// cross.
TEST_F(SoundTest, AKindPlaysOneOfItsEntriesAtRandomAndAMissingKindIsAnError) {
    auto horn1 = Clip("Horn1", 0.5f), horn2 = Clip("Horn2", 0.5f), boom = Clip("Boom", 0.5f);
    PointSoundManager& sounds = Manager({{"horn", nullptr, horn1.get(), 1, TypeOfSound::Klaxon},
                                         {"horn", nullptr, horn2.get(), 1, TypeOfSound::Klaxon},
                                         {"boom", nullptr, boom.get(), 1, TypeOfSound::Explosion}});
    int first = 0;
    for (int i = 0; i < 200; ++i) {
        sounds.PlaySoundAtPoint({0, 0, 0}, TypeOfSound::Klaxon);
        SceneObject* played = nullptr;
        for (auto* source : world->FindAll<AudioSource>())
            if (source->IsPlaying() && source->Owner().Name() == "pointSound(Clone)") played = &source->Owner();
        ASSERT_NE(played, nullptr);
        AudioClip* clip = played->Get<AudioSource>()->Clip.Get();
        ASSERT_TRUE(clip == horn1.get() || clip == horn2.get());
        first += clip == horn1.get();
        // Giving the copy back in each pass leaves no earlier one playing, so the search above
        // cannot pick up the wrong emitter.
        PoolManager::Instance().ReturnToPool(played);
    }
    EXPECT_GT(first, 60);
    EXPECT_LT(first, 140);
    // A kind or name without an entry is logged and play goes on; nothing is thrown.
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { sounds.PlaySoundAtPoint({0, 0, 0}, TypeOfSound::Fail); }), 1u);
    EXPECT_EQ(Log::LastError(), "Wrong type");
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { sounds.PlaySoundAtPoint({0, 0, 0}, std::string("nope")); }), 1u);
    EXPECT_EQ(Log::LastError(), "Wrong sound name");
}

// The clip is handed over directly, so the table may be empty. At 2.4 s of 2.5 s the emitter is
// still out, and at 2.6 s it has been switched off.
TEST_F(SoundTest, AnEmitterGoesBackToItsPoolWhenItsClipHasEnded) {
    auto clip = Clip("Long", 2.5f);
    PointSoundManager& sounds = Manager({});
    sounds.PlaySoundAtPoint({1, 2, 3}, clip.get(), 1.0f);
    SceneObject* copy = world->FindObject("pointSound(Clone)");
    ASSERT_NE(copy, nullptr);
    Seconds(2.4f);
    EXPECT_TRUE(copy->ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(SoundTest, MutingTheWorldSilencesGameSoundOnlyAndRestoresTheVolumeAfter) {
    SoundManager& sound = SoundManager::instance();
    PointSoundManager& points = Manager({});
    sound.SetSoundValue(0.5f);
    EXPECT_FLOAT_EQ(points.CurrentVolume(), 0.5f);
    SceneObject& radio = SceneObject::Create("Radio");
    // Inactive until both components are on, so the controller finds its AudioSource when it
    // wakes.
    radio.SetActive(false);
    AudioSource& plain = radio.Add<AudioSource>();
    radio.Add<BaseSoundController>();
    radio.SetActive(true);
    // -1 is no volume, so a later reading of 0.5 proves that the listener was really called.
    float heardSound = -1;
    sound.SoundChanged.Add(radio, [&](float v) { heardSound = v; });
    sound.SetGameSoundMuted(true);
    EXPECT_FLOAT_EQ(points.CurrentVolume(), 0.0f);
    EXPECT_FLOAT_EQ(heardSound, 0.5f) << "sound listeners stay at the volume";
    EXPECT_FLOAT_EQ(plain.Volume, 0.5f);
    EXPECT_FLOAT_EQ(sound.GetSoundValue(), 0.5f);
    // Unmuting has to bring back exactly 0.5; applying the volume twice would give 0.25.
    sound.SetGameSoundMuted(false);
    EXPECT_FLOAT_EQ(points.CurrentVolume(), 0.5f) << "the notified value alone, not squared";
}

} // namespace

#include "engine/scene/Time.h"
#include "game/framework/GameplayUtils.h"

namespace {
// The second pause must not record the time scale that the first one left, or the 0.5 would be
// lost. Pauses are not counted either: one resume ends both.
TEST_F(SoundTest, PausingTwiceThenResumingRestoresTheTimeScaleOfBeforeTheFirstPause) {
    Time::SetScale(0.5f);
    GameplayUtils::PauseGame();
    GameplayUtils::PauseGame();
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
    GameplayUtils::ResumeGame();
    EXPECT_FLOAT_EQ(Time::Scale(), 0.5f);
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}

TEST_F(SoundTest, AScreenResumesOnlyThePauseItMadeAndTakesOverOneThatAnotherEnded) {
    // The shop pauses, a dialogue opens over it and closes: the shop still holds the game.
    GameplayUtils::PauseGame();
    // Hold takes the pause only if the game is running, and Holding tells whether it did. Release
    // without holding changes nothing, so a screen cannot end a pause that belongs to another.
    ScreenPause dialogue, panel;
    dialogue.Hold();
    EXPECT_FALSE(dialogue.Holding());
    dialogue.Release();
    EXPECT_TRUE(GameplayUtils::OnPause());
    // Ends the pause made at the top, so that the second half starts with the game running.
    GameplayUtils::ResumeGame();

    // A dialogue pauses, a panel opens over it; the dialogue ends, and the panel's next look takes over.
    dialogue.Hold();
    panel.Hold();
    EXPECT_TRUE(dialogue.Holding());
    EXPECT_FALSE(panel.Holding());
    dialogue.Release();
    EXPECT_FALSE(GameplayUtils::OnPause());
    // Hold may be called again and again. The earlier call found the game already paused; this one
    // finds it running and takes the pause.
    panel.Hold();
    EXPECT_TRUE(panel.Holding());
    EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
    panel.Release();
    // The second release finds nothing held and has no effect.
    panel.Release();
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}
} // namespace
