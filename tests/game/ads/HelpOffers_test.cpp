#include "AdsWorldTest.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/ads/AdsController.h"
#include "game/ads/AdsProfiler.h"
#include "game/ads/HelpfulAds.h"
#include "game/ads/LocalAdsService.h"
#include "game/ads/PrivacyPolicyManager.h"
#include "game/framework/MainThreadExecuter.h"
#include "game/interface/menus/UniversalYesNoPanel.h"
#include "game/player/values/PlayerInfoManager.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace Game;
using Game::Character::PlayerInfoManager;

namespace {

/// A help manager with a free-money help and the wake-up fee's question over the local advertising service, which fills
/// at once, and the yes/no panel it asks on. Every answer a caller gets is kept in `answers`.
class HelpOffersTest : public Testing::AdsWorldTest {
protected:
    void SetUp() override {
        AdsWorldTest::SetUp();
        Engine::SceneObject::Create("MainThread").Add<MainThreadExecuter>();
        Engine::SceneObject::Create("PlayerValues").Add<PlayerInfoManager>();
        Engine::SceneObject& ads = Engine::SceneObject::Create("Advertising");
        service = &Engine::SceneObject::Create("LocalAdsService", &ads.GetTransform()).Add<LocalAdsService>();
        service->AnswerDelay = 0;
        ads.Add<AdsController>().Service = Engine::Ref<Engine::Component>(*service);
        panel = &Engine::SceneObject::Create("YesNo").Add<UI::UniversalYesNoPanel>();
        Engine::SceneObject& root = Engine::SceneObject::Create("Helps");
        root.SetActive(false); // its helps and cooldown are there when it wakes
        manager = &root.Add<HelpfullAdsManager>();
        manager->HelpTimerLength = 60;
        auto& money = Engine::SceneObject::Create("FreeMoney", &root.GetTransform()).Add<MoneyAds>();
        money.AdsType = HelpfullAdsType::FreeMoney;
        Engine::SceneObject::Create("WakeUpFee", &root.GetTransform()).Add<RessurectAds>();
        root.SetActive(true);
        Frames(1);
        ASSERT_TRUE(Until([&] { return manager->IsReady(); })) << "the promotion loads";
        PlayerInfoManager::SetMoney(1000);
    }
    void Offer() {
        manager->OfferAssistance(HelpfullAdsType::FreeMoney, [this](bool granted) { answers.push_back(granted); });
    }
    /// Plays the promotion to its end (or closes it early) and lets the answer through.
    void Watch(bool toTheEnd) {
        Seconds(toTheEnd ? 5.2f : 2);
        service->CloseRewarded();
        Until([] { return false; }, 30);
    }

    LocalAdsService* service = nullptr;
    UI::UniversalYesNoPanel* panel = nullptr;
    HelpfullAdsManager* manager = nullptr;
    std::vector<bool> answers;
};

TEST_F(HelpOffersTest, OnlyAPromotionWatchedToTheEndGrantsTheHelpAndEveryCallerHearsOnce) {
    enum class Reply { Watch, CloseEarly, Decline };
    struct Case {
        const char* name;
        Reply reply;
        bool granted;
    };
    const std::vector<Case> cases = {{"watched", Reply::Watch, true},
                                     {"closed early", Reply::CloseEarly, false},
                                     {"declined", Reply::Decline, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        PlayerInfoManager::SetMoney(1000);
        Seconds(121); // past both the offer's cooldown and the promotions' spacing
        ASSERT_TRUE(Until([&] { return manager->IsReady(); }));
        Offer();
        EXPECT_TRUE(answers.empty()) << "the player is asked first";
        if (c.reply == Reply::Decline) {
            panel->NoClick();
            Until([] { return false; }, 30);
        } else {
            panel->YesClick();
            Watch(c.reply == Reply::Watch);
        }
        EXPECT_EQ(answers, std::vector<bool>{c.granted});
        EXPECT_EQ(PlayerInfoManager::Money(), c.granted ? 1300 : 1000);
        Offer(); // answered just now: the cooldown refuses at once
        EXPECT_EQ(answers, (std::vector<bool>{c.granted, false}));
    }
}

TEST_F(HelpOffersTest, ACallerIsToldNoWhenAnotherOfferTakesThePanelOrThePromotionIsGoneBeforeTheYes) {
    std::vector<bool> first;
    manager->OfferAssistance(HelpfullAdsType::FreeMoney, [&](bool granted) { first.push_back(granted); });
    Offer(); // a second question while the first is open
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_TRUE(answers.empty());

    AdsController::Instance()->ShowRewardAd({}); // the promotion is spent elsewhere while the panel is open
    panel->YesClick();
    Until([] { return false; }, 30);
    EXPECT_EQ(first, std::vector<bool>{false}) << "told once";
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(PlayerInfoManager::Money(), 1000);
}

// A declined offer (out of breath, say) spaces the next ones a minute apart, but a death in that minute still
// asks about its fee rather than taking it unasked; the offers after it wait as before.
TEST_F(HelpOffersTest, TheWakeUpFeeIsAskedAboutRightAfterAnotherOfferWhileOtherOffersWait) {
    Offer();
    panel->NoClick();
    ASSERT_EQ(answers, std::vector<bool>{false});
    std::vector<bool> fee;
    manager->OfferAssistance(HelpfullAdsType::Ressurect, [&](bool waived) { fee.push_back(waived); });
    EXPECT_TRUE(fee.empty()) << "the fee was settled with no question asked";
    panel->YesClick();
    Watch(true);
    EXPECT_EQ(fee, std::vector<bool>{true}) << "a promotion watched to the end waives it";
    Offer();
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "the other offers still wait their minute";
}

TEST_F(HelpOffersTest, WithAdvertisingSwitchedOffAYesGrantsAtOnceStillTwoMinutesApart) {
    AdsProfiler::SetAdsEnabled(false);
    Offer();
    panel->YesClick();
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "no promotion to sit through";
    EXPECT_EQ(PlayerInfoManager::Money(), 1300);
    Seconds(61); // past the offer's own cooldown, not the two minutes between rewarded promotions
    Offer();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    Seconds(60);
    Offer();
    panel->YesClick();
    Frames(2);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(PlayerInfoManager::Money(), 1600);
}

TEST_F(HelpOffersTest, APromotionEndingAfterItsWorldIsGoneGrantsNothingAndTellsNobody) {
    Offer();
    panel->YesClick();
    Seconds(2);
    Engine::Destroy(manager->Owner()); // the world that asked goes while the promotion plays
    Seconds(3.2f);
    service->CloseRewarded();
    Until([] { return false; }, 30);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(PlayerInfoManager::Money(), 1000);
}

} // namespace
