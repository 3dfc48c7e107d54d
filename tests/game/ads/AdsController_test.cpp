#include "AdsWorldTest.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/ads/AdsController.h"
#include "game/ads/LocalAdsService.h"
#include "game/ads/PrivacyPolicyManager.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/sound/SoundManager.h"
#include "game/interface/menus/UIGame.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace Game;

namespace {

/// A controller over the local service, which answers without delay.
class AdsTest : public Testing::AdsWorldTest {
protected:
    void Begin(bool noFill) {
        Engine::SceneObject& root = Engine::SceneObject::Create("Advertising");
        Engine::SceneObject& serviceObject = Engine::SceneObject::Create("LocalAdsService", &root.GetTransform());
        service = &serviceObject.Add<LocalAdsService>();
        service->AnswerDelay = 0;
        for (AdKind kind : {AdKind::Banner, AdKind::Fullscreen, AdKind::Rewarded}) service->SetNoFill(kind, noFill);
        controller = &root.Add<AdsController>();
        controller->Service = Engine::Ref<Engine::Component>(*service);
        Frames(1);
    }

    LocalAdsService* service = nullptr;
    AdsController* controller = nullptr;
};

TEST_F(AdsTest, NothingStartsBeforeThePolicyIsAccepted) {
    PrivacyPolicyManager::PrivacyPolicyPrefs::SetBool(PrivacyPolicyManager::DefaultAcceptedKey, false);
    Begin(false);
    Frames(30);
    EXPECT_FALSE(controller->Started());
    EXPECT_FALSE(service->IsLoaded(AdKind::Rewarded));
    PrivacyPolicyManager::PrivacyPolicyPrefs::SetBool(PrivacyPolicyManager::DefaultAcceptedKey, true);
    EXPECT_TRUE(Until([&] { return service->IsLoaded(AdKind::Rewarded); }));
    EXPECT_TRUE(controller->Started());
}

TEST_F(AdsTest, WithoutFillHouseAdvertisementsTakeOverAtTheFourthCheckAndFollowTheSpacing) {
    Begin(true);
    Until([] { return false; }, 20); // every first load fails, well before the first check
    Seconds(89);
    EXPECT_FALSE(controller->OnlineAdsAreBlocked());
    Seconds(7);
    EXPECT_TRUE(controller->OnlineAdsAreBlocked()) << "checks at 5, 35, 65 and 95 s";
    EXPECT_FALSE(controller->IsFullscreenReady()) << "not before 120 s";
    EXPECT_FALSE(controller->IsRewardReady()) << "a rewarded video has no house stand-in";
    Seconds(25);
    EXPECT_TRUE(controller->IsFullscreenReady());
    controller->ShowFullscreenAd(nullptr); // no facade here: nothing shows, and the spacing starts again
    EXPECT_FALSE(controller->IsFullscreenReady());
    Seconds(79);
    EXPECT_FALSE(controller->IsFullscreenReady());
    Seconds(2);
    EXPECT_TRUE(controller->IsFullscreenReady());
}

// The run's clock runs through the policy, the benchmark, the menu and every dialogue; the first full-screen
// promotion waits for two minutes of the level's own time, which a dialogue holds still.
TEST_F(AdsTest, NoFullScreenPromotionBeforeTwoMinutesOfPlayHoweverLongTheClockHasRun) {
    Begin(false);
    ASSERT_TRUE(Until([&] { return service->IsLoaded(AdKind::Fullscreen); }));
    Engine::Time::SetScale(0); // a dialogue, read slowly
    Seconds(150);
    EXPECT_FALSE(controller->IsFullscreenReady()) << "ready with no play in the level";
    Engine::Time::SetScale(1);
    Seconds(110);
    EXPECT_FALSE(controller->IsFullscreenReady()) << "ready within two minutes of play";
    Seconds(12);
    EXPECT_TRUE(controller->IsFullscreenReady());
}

TEST_F(AdsTest, ARewardedPromotionRewardsOnlyWhenWatchedToTheEnd) {
    Begin(false);
    ASSERT_TRUE(Until([&] { return controller->IsRewardReady(); }));
    std::vector<AdsResult> results;
    controller->ShowRewardAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_EQ(Engine::Time::Scale(), 0.0f) << "the game waits while it plays";
    Until([&] { return false; }, 120);
    EXPECT_TRUE(results.empty()) << "two seconds of five";
    service->CloseRewarded();
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Skipped});

    Seconds(121); // the next is due 120 s later, and is loaded again 3 s after the close
    ASSERT_TRUE(Until([&] { return controller->IsRewardReady(); }));
    results.clear();
    controller->ShowRewardAd([&](AdsResult result) { results.push_back(result); });
    Seconds(5.2f);
    service->CloseRewarded();
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    Until([&] { return false; }, 30);
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Finished}) << "answered once";
    Seconds(1.1f);
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
}

TEST_F(AdsTest, TheWaitingPanelCoversTheGameOnlyUntilTheServicesInterstitialCloses) {
    Engine::SceneObject& interface = Engine::SceneObject::Create("GameMenu");
    interface.SetActive(false);
    Engine::SceneObject& waiting = Engine::SceneObject::Create("PanelWaiting", &interface.GetTransform());
    waiting.SetActive(false);
    interface.Add<UI::UIGame>().WaitingPanel = Engine::Ref<Engine::SceneObject>(waiting);
    interface.SetActive(true);
    Begin(false);
    Engine::SceneObject& view = Engine::SceneObject::Create("Interstitial");
    view.SetActive(false);
    service->FullscreenView = Engine::Ref<Engine::SceneObject>(view);
    Seconds(121); // the first interstitial is due two minutes after start-up
    ASSERT_TRUE(Until([&] { return controller->IsFullscreenReady(); }));
    std::vector<AdsResult> results;
    controller->ShowFullscreenAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_TRUE(waiting.ActiveSelf());
    service->CloseFullscreen();
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Skipped});
    EXPECT_FALSE(waiting.ActiveSelf()) << "the game is free again";
}

TEST_F(AdsTest, AGamePauseMadeWhileAnAdvertisementStopsTheGameOutlastsIt) {
    Begin(true);
    Engine::Time::SetScale(0.5f);
    controller->PauseByAds(true);
    EXPECT_EQ(Engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
    EXPECT_TRUE(SoundManager::instance().MusicMuted());
    controller->PauseByAds(false);
    Seconds(0.5f);
    GameplayUtils::PauseGame(); // the pause menu, opened in the second before play resumes
    Seconds(1);
    EXPECT_FALSE(controller->GamePausedByAds());
    EXPECT_EQ(Engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
    EXPECT_FALSE(SoundManager::instance().MusicMuted());
    GameplayUtils::ResumeGame();
    EXPECT_EQ(Engine::Time::Scale(), 0.5f) << "the speed from before the advertisement";
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());

    controller->PauseByAds(true); // without a game pause, play and sound come back a second after the close
    controller->PauseByAds(false);
    Seconds(0.9f);
    EXPECT_EQ(Engine::Time::Scale(), 0.0f);
    Seconds(0.2f);
    EXPECT_EQ(Engine::Time::Scale(), 0.5f);
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}

TEST_F(AdsTest, AnAnswerThatIsDueReachesTheListenerWithinItsFrame) {
    // The listener takes its time, as the worker thread of a busy machine would: the frame that makes an answer
    // due still hands it over, so the same play meets its ads at the same frames.
    auto& local = Engine::SceneObject::Create("LocalAdsService").Add<LocalAdsService>();
    local.AnswerDelay = 0.05f;
    local.SetNoFill(AdKind::Fullscreen, true);
    Frames(1);
    std::mutex lock;
    std::vector<AdEvent> heard;
    local.Initialise([&](AdKind, AdEvent event) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard guard(lock);
        heard.push_back(event);
    });
    auto count = [&] {
        std::lock_guard guard(lock);
        return heard.size();
    };
    local.Load(AdKind::Fullscreen, "unit");
    local.Load(AdKind::Banner, "unit");
    Frames(2); // 33 ms of the 50
    EXPECT_EQ(count(), 0u) << "nothing is answered before its delay";
    Frames(3);
    ASSERT_EQ(count(), 2u) << "both answers fell due in these frames";
    std::lock_guard guard(lock);
    EXPECT_EQ(heard, (std::vector<AdEvent>{AdEvent::FailedToLoad, AdEvent::Loaded}));
}

TEST(DevicesToIgnore, MatchAModelInAnyLetterCase) {
    DevicesToIgnoreConfig config;
    config.devicesToIgnore = {"Pixel 2", "SM-G960F"};
    EXPECT_TRUE(config.Contains("pixel 2"));
    EXPECT_TRUE(config.Contains("sm-g960f"));
    EXPECT_FALSE(config.Contains("Pixel 20"));
    EXPECT_FALSE(config.Contains(""));
}

} // namespace
