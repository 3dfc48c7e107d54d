/*
 * Checks the strip a banner takes at different screen heights, and how a house full-screen
 * advertisement opens, closes and stops the game. The banner tests wake a facade alone and call it
 * directly. The full-screen tests put a controller over a local service that fills nothing, then
 * show and close the house advertisement themselves without asking the controller. Screen size,
 * the advertising switch and the game's speed are set through static calls, so their order against
 * waking or showing matters.
 */
#include "AdsWorldTest.h"

#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsProfiler.h"
#include "game/ads/LocalAdsService.h"

#include <vector>

using namespace Game;

namespace {

/// The facade on its own object, woken over a screen of the given size.
class BannerLayoutTest : public Testing::AdsWorldTest {
protected:
    AdsManager& WakeFacade() {
        Engine::SceneObject& object = Engine::SceneObject::Create("Advertising");
        object.SetActive(false);
        auto& facade = object.Add<AdsManager>();
        // The flag must be set before the object wakes, which is why the component goes onto an
        // inactive object.
        facade.ActiveOnAwake = true;
        object.SetActive(true);
        return facade;
    }
};

TEST_F(BannerLayoutTest, TheBannerTakesNinetyFiftyOrThirtyThreePointsByTheScreensHeight) {
    Engine::Screen::SetSize(1280, 720);
    AdsManager& facade = WakeFacade();
    struct Case {
        int height;
        float points;
    };
    // The heights sit on both sides of each step: 720 still counts as the middle size and 400 as
    // the smallest.
    for (Case c : {Case{721, 90}, Case{720, 50}, Case{401, 50}, Case{400, 33}}) {
        SCOPED_TRACE(c.height);
        Engine::Screen::SetSize(1280, c.height);
        facade.UpdateBannerSize();
        // The expected size divides by width plus height: at 1280 × 720 it is 50 × 3000 / 2000 =
        // 75.
        EXPECT_FLOAT_EQ(facade.BannerSize(), c.points * 3000 / float(1280 + c.height));
    }
}

TEST_F(BannerLayoutTest, WithAdvertisingSwitchedOffTheBannerNeverTakesItsStrip) {
    Engine::Screen::SetSize(1280, 720);
    // Advertising goes off before the facade wakes, because waking with `ActiveOnAwake` set
    // already asks for the banner.
    AdsProfiler::SetAdsEnabled(false);
    AdsManager& facade = WakeFacade();
    EXPECT_FALSE(AdsManager::BannerEnabled()) << "whatever the facade starts with";
    facade.ToggleBanner(true);
    EXPECT_FALSE(AdsManager::BannerEnabled());
    EXPECT_EQ(facade.BannerSize(), 0.0f);
}

/// A controller over the local service with nothing to fill, and a house full-screen advertisement built as
/// the advertising object holds one: a panel, the advertisement, its canvas and its countdown.
class HouseFullscreenTest : public Testing::AdsWorldTest {
protected:
    void SetUp() override {
        AdsWorldTest::SetUp();
        Engine::SceneObject& root = Engine::SceneObject::Create("Advertising");
        auto& service = Engine::SceneObject::Create("LocalAdsService", &root.GetTransform()).Add<LocalAdsService>();
        service.AnswerDelay = 0;
        // No kind can be filled from before the controller gets the service, so not even its first
        // load can succeed.
        for (AdKind kind : {AdKind::Banner, AdKind::Fullscreen, AdKind::Rewarded}) service.SetNoFill(kind, true);
        root.Add<AdsController>().Service = Engine::Ref<Engine::Component>(service);
        Frames(1);
    }

    // Works for a type that has the canvas, countdown object and countdown text fields. The panel
    // is returned switched off, and the caller reaches it as the parent of the house's object.
    template <class House>
    House& BuildHouse() {
        Engine::SceneObject& panel = Engine::SceneObject::Create("AdsFullscreenPanel");
        Engine::SceneObject& object = Engine::SceneObject::Create("House", &panel.GetTransform());
        Engine::SceneObject& canvas = Engine::SceneObject::Create("AdsCanvas", &object.GetTransform());
        Engine::SceneObject& countdown = Engine::SceneObject::Create("Countdown", &canvas.GetTransform());
        auto& count = Engine::SceneObject::Create("Count", &countdown.GetTransform()).Add<Engine::Ui::Text>();
        auto& house = object.Add<House>();
        house.adsFullscreenCanvas = Engine::Ref<Engine::SceneObject>(canvas);
        house.countdownObject = Engine::Ref<Engine::SceneObject>(countdown);
        house.countdownText = Engine::Ref<Engine::Ui::Text>(count);
        canvas.SetActive(false);
        countdown.SetActive(false);
        panel.SetActive(false);
        return house;
    }
};

TEST_F(HouseFullscreenTest, OneWithALinkOfItsOwnKeepsItsCanvasAndCountdownInEveryCopy) {
    ExternalLinkFullscreen& authored = BuildHouse<ExternalLinkFullscreen>();
    authored.ExternalLink = "https://example.org/port-meridian";
    // The copy is made from the panel, not the house alone, so the canvas and countdown below it
    // are copied along.
    Engine::SceneObject& copy = Engine::Instantiate(authored.Owner().GetTransform().Parent()->Owner());
    auto* house = copy.GetInChildren<ExternalLinkFullscreen>(true);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->ExternalLink, authored.ExternalLink);
    ASSERT_TRUE(house->adsFullscreenCanvas && house->countdownObject && house->countdownText);
    // A reference still pointing at the authored canvas would pass the check above, so this one
    // asks where the canvas belongs.
    EXPECT_TRUE(house->adsFullscreenCanvas->GetTransform().IsChildOf(copy.GetTransform())) << "the copy's own";

    std::vector<AdsResult> results;
    house->ShowAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_TRUE(copy.ActiveSelf() && house->adsFullscreenCanvas->ActiveSelf());
    EXPECT_EQ(house->countdownText->Content, "5");
    // No frame has run since the advertisement opened, so the countdown still stands at 5 and
    // closing counts as skipped. The answer has to arrive within the click itself.
    house->CloseButtonClick();
    EXPECT_FALSE(house->adsFullscreenCanvas->ActiveSelf());
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Skipped});
}

TEST_F(HouseFullscreenTest, OnlyAGameAtItsNormalSpeedIsPausedUnderIt) {
    OfflineAdsFullscreen& house = BuildHouse<OfflineAdsFullscreen>();
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        Engine::Time::SetScale(scale);
        house.ShowAd({});
        // The conditional applies last: speeds 1 and 0 expect 0, while 0.5 expects to stay 0.5.
        EXPECT_EQ(Engine::Time::Scale(), 0.0f == scale || 1.0f == scale ? 0.0f : scale);
        house.CloseButtonClick();
        // Play resumes a second after the close, so the wait runs slightly longer. In the last
        // round a game that was already stopped must stay stopped.
        Seconds(1.1f);
        EXPECT_EQ(Engine::Time::Scale(), scale) << "as it was before";
    }
}

} // namespace
