/*
 * Tests the stored acceptance flag by itself first, then the panel that depends on profile
 * entries. The flag tests write through Prefs or straight into the store of a temporary profile
 * and read the result back. The panel tests store their entries, build the controller with Open,
 * run frames, and then compare the canvas group, the music mute and the recorded event names. The
 * sound manager is shared by the whole process, so the fixture unmutes the music both before and
 * after a test.
 */
#include "support/RecordedEvents.h"
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Widget.h"
#include "game/ads/PrivacyPolicyManager.h"
#include "game/ads/PrivacyViewController.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using Game::PrivacyPolicyManager;
using Prefs = Game::PrivacyPolicyManager::PrivacyPolicyPrefs;

namespace {

constexpr const char* Key = PrivacyPolicyManager::DefaultAcceptedKey;

TEST(PrivacyPolicy, OnlyAStoredOneCountsAsAccepted) {
    struct Case {
        std::optional<int> stored;
        bool accepted;
    };
    // Acceptance means exactly 1, not any non-zero number: 2 and -1 are both expected to read as
    // false. A new profile per case makes nullopt a truly absent entry.
    for (Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        Testing::TemporaryProfile profile;
        if (c.stored) profile.Store().SetInt(Key, *c.stored);
        // The -99 is just a label in the failure text for the case without an entry; it differs
        // from the stored values in the table.
        EXPECT_EQ(Prefs::GetBool(Key), c.accepted) << (c.stored ? *c.stored : -99);
        EXPECT_EQ(PrivacyPolicyManager::Accepted(), c.accepted);
    }
}

TEST(PrivacyPolicy, TheAcceptanceIsOnTheDeviceAtOnceAndOutlivesANewGame) {
    Testing::TemporaryProfile profile;
    profile.Store().SetText(Key, "yes"); // a text under the key is no acceptance
    EXPECT_FALSE(Prefs::GetBool(Key));
    Prefs::SetBool(Key, true);
    EXPECT_EQ(profile.Store().GetInt(Key), 1);
    EXPECT_FALSE(profile.Store().HasUnsavedChanges()) << "a killed process must not forget it";
    EXPECT_FALSE(Game::BaseProfile::HasKey(Key)) << "kept outside the profile's own entries";
    Game::BaseProfile::ClearBaseProfileWithoutSystemSettings();
    EXPECT_TRUE(PrivacyPolicyManager::Accepted());
    Prefs::SetBool(Key, false);
    EXPECT_EQ(profile.Store().GetInt(Key), 0);
}

} // namespace

namespace {

class PrivacyPanel : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Without a real-time source, waits follow the frames that are run, so 24 frames are 0.4 s
        // however fast the machine is and even at time scale 0.
        world->Clock().RealSource = nullptr;
        profile.emplace();
        Testing::RecordedEvents::HandIn(events);
        Game::SoundManager::instance().SetMusicMuted(false);
    }
    void TearDown() override {
        Game::SoundManager::instance().SetMusicMuted(false);
        // The world goes down before the profile is reset, so whatever runs while its objects are
        // removed still has the temporary profile behind it.
        WorldTest::TearDown();
        profile.reset();
    }
    // Expects the profile entries to be stored already, because the panel wakes in here and has
    // settled whether it shows by the time this returns. The sound reference points at the
    // fixture's chime, which must outlive the panel.
    Game::PrivacyViewController& Open() {
        Engine::SceneObject& object = Engine::SceneObject::Create("PrivacyPanel");
        object.SetActive(false); // set up before it wakes, as a loaded scene is
        auto& group = object.Add<Engine::Ui::CanvasGroup>();
        auto& panel = object.Add<Game::PrivacyViewController>();
        panel.m_CanvasGroup = Engine::Ref<Engine::Ui::CanvasGroup>(group);
        panel.m_AcceptSound = Engine::Ref<Engine::AudioClip>(*chime);
        object.SetActive(true);
        Frames(1);
        return panel;
    }

    std::optional<Testing::TemporaryProfile> profile;
    std::vector<std::string> events;
    // 5000 samples at 10000 a second in one channel last 0.5 s, or 30 frames. The confirm test
    // looks after 24 and after 36 frames, once on either side of that end.
    std::unique_ptr<Engine::AudioClip> chime =
        std::make_unique<Engine::AudioClip>("Chime", 10000, 1, std::vector<int16_t>(5000)); // half a second
};

TEST_F(PrivacyPanel, ShowsOnlyToATestedDeviceWhoseProfileSaysNotAccepted) {
    struct Case {
        std::optional<bool> accepted, tested;
        bool shown;
    };
    // An acceptance entry that is absent is not the same as a stored false: with the device
    // tested, nullopt keeps the panel hidden and false shows it.
    for (Case c : {Case{std::nullopt, true, false}, Case{true, true, false}, Case{false, std::nullopt, false},
                   Case{false, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.accepted.value_or(-1) << " " << c.tested.value_or(-1));
        // emplace destroys the previous case's profile before it makes the next, so no entries
        // carry over and two temporary profiles never exist together.
        profile.emplace();
        events.clear();
        if (c.accepted) Game::BaseProfile::StoreValue(*c.accepted, "PrivacyPolicyAcceptedKey");
        if (c.tested) Game::BaseProfile::StoreValue(*c.tested, "PerformanceDetected");
        Game::PrivacyViewController& panel = Open();
        EXPECT_EQ(panel.Owner().ActiveSelf(), c.shown);
        EXPECT_EQ(panel.m_CanvasGroup->Alpha, c.shown ? 1.0f : 0.0f);
        EXPECT_EQ(panel.m_CanvasGroup->Interactable, c.shown);
        EXPECT_EQ(Game::SoundManager::instance().MusicMuted(), c.shown);
        EXPECT_EQ(events, c.shown ? std::vector<std::string>{"AM_PPolicy_Showed"} : std::vector<std::string>{});
        Engine::Destroy(panel.Owner());
        // The frame lets the removal take effect before the mute is read.
        Frames(1);
        EXPECT_FALSE(Game::SoundManager::instance().MusicMuted()) << "a panel that goes gives the music back";
    }
}

TEST_F(PrivacyPanel, ConfirmingThanksWithAChimeAndTheMusicReturnsWhenItEndsEvenOverAPausedGame) {
    Game::BaseProfile::StoreValue(false, "PrivacyPolicyAcceptedKey");
    Game::BaseProfile::StoreValue(true, "PerformanceDetected");
    Game::PrivacyViewController& panel = Open();
    Engine::Time::SetScale(0);
    panel.OpenLink(); // no page set: only the event
    panel.Confirm();
    // The confirmation must be in the profile as soon as Confirm returns; no frame has run since
    // the call.
    EXPECT_TRUE(Game::BaseProfile::ResolveValue("PPConfirmed", false));
    EXPECT_EQ(panel.m_CanvasGroup->Alpha, 0.0f);
    EXPECT_FALSE(panel.m_CanvasGroup->Interactable);
    Frames(24); // 0.4 s
    EXPECT_TRUE(Game::SoundManager::instance().MusicMuted()) << "the chime is still playing";
    // The view is already invisible at alpha 0, but the object has to stay active until the chime
    // ends, since that is when the music comes back.
    EXPECT_TRUE(panel.Owner().ActiveSelf());
    // Now 36 frames, 0.6 s, have passed since Confirm, beyond the 0.5 s of the chime.
    Frames(12);
    EXPECT_FALSE(Game::SoundManager::instance().MusicMuted());
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"AM_PPolicy_Showed", "AM_PPolicy_OpenLink", "AM_PPolicy_Confirmed"}));
    Engine::Time::SetScale(1);
}

} // namespace
