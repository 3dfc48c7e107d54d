/*
 * Plays the game from its boot scene through scripted taps, keys and waits, and checks the privacy
 * question, the house advertisements, the local usage log and the offers of a reward for a watched
 * promotion. Three fixtures bring the game to a starting point: a stranger or returning player at
 * the gate, a menu whose advertising service fills nothing, and a hero standing in the world with
 * or without promotions. Tests then act as a player would, or set a value just short of the moment
 * they need, and poll for the result with a time limit. Screen texts, control names and stored
 * keys are matched literally, so a change of wording in the game has to be made here too. Waits
 * run on while the game's time scale is 0, which lets promotions and questions play out in a
 * paused game.
 */
#include "WorldPlaytest.h"
#include "support/Playtest.h"

#include "engine/animation/Animator.h"
#include "engine/input/InputRegistry.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRun.h"
#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HelpfulAds.h"
#include "game/ads/LocalAdsService.h"
#include "game/ads/PrivacyViewController.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/quests/QwestCompleteViewController.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/DialogManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/QwestTimerManager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace Testing;

namespace {

class Consent : public Playtest {
protected:
    // A scene that can't be found and one still loading both read as false, so callers need no
    // null check of their own.
    bool Loaded(const std::string& name) {
        Engine::Scene* scene = Game().GetWorld().FindScene(name);
        return scene && scene->IsLoaded();
    }
    bool PolicyShown() { return ScreenShows("Your privacy in Port Meridian"); }
    // The fallback of 0 makes a key that was never written read the same as no acceptance;
    // accepting writes 1.
    int64_t StoredAcceptance() { return Engine::Prefs::Store().GetInt("PrivacyPolicyAcceptedKey", 0); }
};

// Walks the gate through three launches: unanswered, unanswered again after a relaunch, then
// accepted. What is stored outlives Relaunch, so the last launch goes to the menu without the
// question.
TEST_F(Consent, AStrangerIsAskedUntilAcceptingAndNeverAgain) {
    StartAsNewPlayer("Boot");
    Game::BaseProfile::SetPerformanceDetected(true);
    Seconds(1);
    EXPECT_TRUE(PolicyShown());
    EXPECT_TRUE(ScreenShows("Nothing is sent anywhere"));
    EXPECT_FALSE(Loaded("Menu")) << "nothing passes the gate before the player answers";
    Screenshot("consent-first-launch");

    Relaunch(); // as after closing the game
    Seconds(1);
    EXPECT_TRUE(PolicyShown()) << "closing is no acceptance";

    Tap("AcceptButton");
    // Read straight after the tap, with no frames run in between: the acceptance has to be stored
    // by the tap itself, before the menu loads.
    EXPECT_EQ(StoredAcceptance(), 1);
    WaitForScene("Menu");
    Seconds(1);
    EXPECT_FALSE(Loaded("Boot"));
    EXPECT_TRUE(ScreenShows("Main menu"));

    Relaunch();
    WaitForScene("Menu");
    Seconds(1);
    EXPECT_FALSE(PolicyShown());
    EXPECT_TRUE(ScreenShows("Main menu"));
    Screenshot("consent-returning-player");
}

// With no page anywhere to open, the policy is read on the screen itself, and the question comes back after it.
// A keyboard works the screen by the keys its buttons show.
TEST_F(Consent, ThePolicyIsReadOnTheScreenAndTheKeysShownWorkIt) {
    StartAsNewPlayer("Boot");
    Seconds(0.5);
    // This phrase belongs to the policy page and PolicyShown's to the question, so checking both
    // tells which of the two views is up.
    auto pageShown = [&] { return ScreenShows("which never leaves the device"); };
    Tap("PolicyButton");
    Frames(2);
    EXPECT_TRUE(pageShown()) << "the policy button shows the policy";
    EXPECT_FALSE(PolicyShown()) << "the page stands in place of the question";
    Screenshot("consent-policy-page");
    Tap("BackButton");
    Frames(2);
    EXPECT_TRUE(PolicyShown());

    TapKey("I");
    Frames(2);
    EXPECT_TRUE(pageShown()) << "the policy button's key";
    // Escape means something different in each view. The quit request is checked after the first
    // press as well as the second, because a press that acted on both views at once would pass the
    // later check alone.
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(Game().QuitRequested()) << "Esc on the page goes back, not out of the game";
    EXPECT_TRUE(PolicyShown());
    TapKey("Escape");
    Frames(2);
    EXPECT_TRUE(Game().QuitRequested()) << "Esc on the question is its close button";
    EXPECT_EQ(StoredAcceptance(), 0) << "reading the policy is no acceptance";
}

TEST_F(Consent, TheCloseButtonLeavesTheGameWithoutAccepting) {
    StartAsNewPlayer("Boot");
    Seconds(0.5);
    Tap("CloseButton");
    Frames(2);
    EXPECT_TRUE(Game().QuitRequested());
    EXPECT_EQ(StoredAcceptance(), 0);
}

// Fixture for the house advertisements, which stand in when the advertising service has nothing to
// show. Its helpers look the objects up afresh at each call, so they work before and after a
// change of scene.
class Advertising : public Playtest {
protected:
    /// A returning player's menu with the advertising service set to fill nothing.
    void StartWithNoFill() {
        Start("Boot");
        Game::BaseProfile::SetPerformanceDetected(true);
        // All three kinds are set to fail while the game is still at Boot, ahead of the menu that
        // brings the advertising object, so that even the first banner load finds nothing.
        for (const char* key : {Game::LocalAdsService::NoFillBannerKey, Game::LocalAdsService::NoFillFullscreenKey,
                                Game::LocalAdsService::NoFillRewardedKey})
            Game::BaseProfile::StoreValue(true, key);
        WaitForScene("Menu");
        // A failed ASSERT returns from the function it stands in, which therefore has to be void;
        // the calling test carries on with its next line.
        ASSERT_NE(Game::LocalAdsService::Instance(), nullptr);
    }
    // The banner object may exist while switched off, so being found is not enough: its owner and
    // the parents above it have to be active too.
    bool HouseBannerShown() {
        auto* banner = Game().GetWorld().Find<Game::OfflineAdsBanner>();
        return banner && banner->Owner().ActiveInHierarchy();
    }
    /// Some canvas of the menu's own interface is drawn.
    bool MenuDrawn() {
        // The scene name is what tells the menu's canvases from the advertisement's own, which is
        // drawn at the same time and must not count. A canvas that belongs to no scene is passed
        // over.
        for (Engine::Ui::Canvas* canvas : Engine::Ui::Run::Current().Canvases)
            if (canvas->Owner().GetScene() && canvas->Owner().GetScene()->Name() == "Menu") return true;
        return false;
    }
    // The true lets the search return an object that is switched off, so the advertisement can be
    // found whether or not it is showing.
    Game::OfflineAdsFullscreen* HouseFullscreen() { return Game().GetWorld().Find<Game::OfflineAdsFullscreen>(true); }
};

// Follows one banner from the menu into the world, where the same object has to go on showing it.
TEST_F(Advertising, WithoutFillTheHouseBannerTakesTheBottomStripInTheMenuAndTheWorld) {
    StartWithNoFill();
    ASSERT_TRUE(RunUntil([&] { return HouseBannerShown(); }, std::chrono::seconds(5)))
        << "the house banner stands in as soon as the first banner load fails";
    Seconds(1);
    EXPECT_TRUE(ScreenShows("Own the island"));
    auto* facade = Game().GetWorld().Find<Game::AdsManager>();
    ASSERT_NE(facade, nullptr);
    // The size is in pixels: at this resolution a point is 1.5 pixels, so 50 points come to 75.
    EXPECT_FLOAT_EQ(facade->BannerSize(), 75.0f) << "50 points at 1280 x 720";
    Screenshot("ads-house-banner-menu");
    Tap("PlayButton"); // the menu's controls sit above the strip
    // The scene counts as loaded while its loading card still covers it, so the wait asks for
    // both: the scene loaded and the card gone.
    ASSERT_TRUE(RunUntil(
        [&] {
            Engine::Scene* world = Game().GetWorld().FindScene("Game");
            return world && world->IsLoaded() && !ScreenShows("Getting the city ready");
        },
        std::chrono::seconds(8)));
    Seconds(3.5);
    EXPECT_TRUE(HouseBannerShown()) << "the advertising object outlives the menu";
    // Switched-off controllers are counted as well, so a second one made on the way into the world
    // would show up even if it were inactive.
    EXPECT_EQ(Game().GetWorld().FindAll<Game::AdsController>(true).size(), 1u);
    Screenshot("ads-house-banner-world");
}

// Shows the house advertisement directly and follows it from the pause, through the countdown, to
// play going on again.
TEST_F(Advertising, TheHouseFullscreenAdvertisementCountsDownOverItsCloseButtonWithTheGamePaused) {
    StartWithNoFill();
    Game::AdsController* controller = Game::AdsController::Instance();
    ASSERT_NE(controller, nullptr);
    Seconds(0.5);
    controller->ShowOfflineFullscreen([](Game::AdsResult) {}); // as once house advertisements have taken over
    // One frame lets the advertisement come up and the menu's canvases drop out before they are
    // looked at.
    Frames(1);
    Game::OfflineAdsFullscreen* house = HouseFullscreen();
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->Showing());
    EXPECT_EQ(Engine::Time::Scale(), 0.0f);
    EXPECT_FALSE(MenuDrawn()) << "the game's interface is off under it";
    Screenshot("ads-house-fullscreen");
    TapKey("Escape");
    EXPECT_TRUE(house->Showing()) << "Esc waits out the countdown, as the covered close button does";
    std::vector<std::string> seen;
    // 360 frames are six seconds at 60 frames a second, one more than the countdown lasts, so the
    // loop also sees the countdown object go away.
    for (int i = 0; i < 6 * 60; ++i) {
        if (house->countdownObject->ActiveSelf()) {
            const std::string& count = house->countdownText->Content;
            // A number stays up for many frames, so it is noted just when it differs from the last
            // one: 5, 5, 5, 4, 4 is kept as 5, 4. A number skipped, or shown again later, would
            // change the list.
            if (seen.empty() || seen.back() != count) seen.push_back(count);
        }
        Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_FALSE(house->countdownObject->ActiveSelf()) << "the close button is free after five seconds";
    Screenshot("ads-house-fullscreen-closable");
    Tap("CloseButton");
    EXPECT_FALSE(house->Showing());
    EXPECT_EQ(Engine::Time::Scale(), 0.0f) << "play resumes a second later";
    // A little over the one-second delay, so that the check does not fall on the very frame in
    // which play resumes.
    Seconds(1.1);
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
    EXPECT_TRUE(MenuDrawn());
}

// Checks the log's content in the order it is written: nothing before acceptance, two session
// lines at the menu, five more in the first batch in the world, then three frame-rate lines.
TEST_F(Consent, UsageEventsLandInTheLocalFileOnlyAfterAcceptance) {
    StartAsNewPlayer("Boot");
    Game::BaseProfile::SetPerformanceDetected(true);
    Seconds(1);
    std::filesystem::path file = DataFolder() / "analytics.log";
    EXPECT_FALSE(std::filesystem::exists(file));
    Tap("AcceptButton");
    WaitForScene("Menu");
    // Reads the whole file anew at each call, so a poll sees lines added since the last one. A
    // file that does not exist yet gives an empty list, not an error.
    auto lines = [&] {
        std::vector<std::string> read;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) read.push_back(line);
        return read;
    };
    ASSERT_TRUE(RunUntil([&] { return lines().size() >= 2; }, std::chrono::seconds(3)));
    EXPECT_EQ(lines(), (std::vector<std::string>{"T_Session_start", "T_Session_alive"}));

    // In the world: the first batch after 20 s, the device's frame rate after 40 s more.
    Seconds(1); // the menu's panel eases in
    Tap("PlayButton");
    WaitForScene("Game");
    ASSERT_TRUE(RunUntil([&] { return lines().size() >= 7; }, std::chrono::seconds(25)));
    // Kept in one vector because each call to lines() returns a new one, and the two iterators
    // below must point into the same vector. The wait for seven lines above makes the range from 2
    // up to 7 valid.
    const std::vector<std::string> logged = lines();
    const std::vector<std::string> batch(logged.begin() + 2, logged.begin() + 7);
    EXPECT_EQ(batch, (std::vector<std::string>{"T_TInGame_20sec", "T_Retention_day0", "T_Session_alive",
                                               "T_Retention_day0", "T_TInGame_20sec"}));
    ASSERT_TRUE(RunUntil([&] { return lines().size() >= 10; }, std::chrono::seconds(45)));
    const std::vector<std::string> all = lines();
    // Entries 7, 8 and 9 are the three after the first batch. Searching backwards from position 0
    // finds a prefix at the very start or not at all, so a result of 0 means "begins with": entry
    // 8 has to begin with P_FSpike_. What follows the prefix is left open.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(all[7 + i].rfind(std::string("P_") + std::array{"FNormal_", "FSpike_", "FPercent_"}[i], 0), 0u)
            << all[7 + i];
}

/// The game as a player starts it: from the menu into the world, with the advertising object that the menu
/// made and the promotion it loaded, until the hero stands on the ground and help can be offered.
class HelpInTheWorld : public WorldPlaytest {
protected:
    /// With `noFill` the advertising service fills nothing, so no promotion is ever ready.
    void PlayFromTheMenu(bool noFill = false) {
        Start("Boot");
        Game::BaseProfile::SetPerformanceDetected(true);
        // Stored before the menu is awaited, as the advertising object comes with the menu and has
        // to find the keys in place.
        if (noFill)
            for (const char* key : {Game::LocalAdsService::NoFillBannerKey, Game::LocalAdsService::NoFillFullscreenKey,
                                    Game::LocalAdsService::NoFillRewardedKey})
                Game::BaseProfile::StoreValue(true, key);
        WaitForScene("Menu");
        Seconds(1);
        Tap("PlayButton");
        WaitForScene("Game");
        // The managers and the hero come up during the load, so each is tested for null before it
        // is used, and the order of the conditions matters. With noFill the readiness of a
        // promotion is left out, since it would never come and the wait would run its full 30
        // seconds.
        ASSERT_TRUE(RunUntil(
            [&] {
                auto* players = Game::Character::PlayerManager::Instance();
                // Set again at each poll, so when the wait ends the fixture's pointer is to the
                // hero who met the conditions, not to one seen earlier in the load.
                player = players ? players->Player.Get() : nullptr;
                auto* helps = Game::HelpfullAdsManager::Instance();
                return player && player->AnimController() && player->AnimController()->AnimOnGround() &&
                       !ScreenShows("Getting the city ready") && !ScreenShows("Applying settings") && helps &&
                       (noFill || helps->IsReady());
            },
            std::chrono::seconds(30)))
            << "the hero never stood in the world with help on offer";
        Seconds(1);
    }
    Engine::Ui::Button* FreeMoneyButton() {
        // There is more than one free offer, and the one that pays gems has to be passed over.
        // Without a money manager that has a button the result is null, which callers test while
        // the world is still coming up.
        for (auto* manager : Game().GetWorld().FindAll<Game::FreeMoneyManagerImproved>())
            if (!manager->ByGems && manager->MoneyButton) return manager->MoneyButton->Get<Engine::Ui::Button>();
        return nullptr;
    }
    /// Yes, then the promotion to its end, and its close button.
    void WatchThePromotion(const std::string& screenshot) {
        Tap("Yes");
        // Eight seconds leave room for the five of the promotion. The close button is tapped after
        // the reward text is up, because closing is what brings the tests their reward.
        ASSERT_TRUE(RunUntil([&] { return ScreenShows("Reward earned"); }, std::chrono::seconds(8)))
            << "the promotion plays for five seconds";
        Screenshot(screenshot);
        Tap("CloseButton");
    }
};

// Money is compared with the sum held before the offer, at three moments: while the promotion
// plays, after it is closed, and two seconds later.
TEST_F(HelpInTheWorld, FreeMoneyAsksPlaysThePromotionPaysOnceAndWaitsOutItsCooldown) {
    PlayFromTheMenu();
    // Three things have to hold together: the button exists, it can be pressed, and it is found on
    // the screen under the name that the tap below uses.
    ASSERT_TRUE(RunUntil(
        [&] { return FreeMoneyButton() && FreeMoneyButton()->Interactable && Engine::Ui::FindControl("FreeMoney"); },
        std::chrono::seconds(20)))
        << "the free-money button comes up once a promotion is ready";
    const int before = Game::Character::PlayerInfoManager::Money();

    Tap("FreeMoney");
    Frames(2);
    EXPECT_EQ(Engine::Time::Scale(), 0) << "the question pauses the game";
    EXPECT_TRUE(ScreenShows("Watch a short video for 300 money?"));
    Tap("Yes");
    Seconds(2);
    EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), before) << "nothing before the promotion has played";
    // With the two seconds above this makes 5.5 since the "Yes", just past the promotion's five.
    Seconds(3.5);
    EXPECT_TRUE(ScreenShows("Reward earned"));
    Tap("CloseButton");
    ASSERT_TRUE(
        RunUntil([&] { return Game::Character::PlayerInfoManager::Money() == before + 300; }, std::chrono::seconds(3)));
    // The wait above ends at the first moment the sum is right, so a second payment could still
    // follow; these two seconds give it time to show.
    Seconds(2);
    EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), before + 300) << "paid once";
    EXPECT_GT(Engine::Time::Scale(), 0) << "play goes on";
    EXPECT_FALSE(FreeMoneyButton()->Interactable) << "the button waits out the cooldown";
    Tap("FreeMoney");
    Frames(2);
    EXPECT_FALSE(ScreenShows("Watch a short video for 300 money?"));

    Tap("PauseButton"); // the pause menu's buttons leave a usage event in the local log
    Seconds(0.5);
    Tap("Settings");
    Seconds(0.5);
    std::ifstream log(DataFolder() / "analytics.log");
    // The extra parentheses around the first iterator keep this line from being parsed as the
    // declaration of a function. The file is read whole, since the test asks just whether the
    // event is somewhere in it.
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("AM_Menu_Settings"), std::string::npos);
}

// With the mouse held by the camera in play, the keyboard is the only way to the two free offers.
TEST_F(HelpInTheWorld, TheFreeOffersAreOnKeysForAKeyboardPlayer) {
    PlayFromTheMenu();
    ASSERT_TRUE(
        RunUntil([&] { return FreeMoneyButton() && FreeMoneyButton()->Interactable; }, std::chrono::seconds(20)));
    Game::HelpfullAdsManager::Instance()->HelpTimerLength = 0; // a "no" to one leaves the other on offer
    struct Offer {
        const char* key;
        const char* question;
    };
    for (Offer offer :
         {Offer{"Y", "Watch a short video for 5 gems?"}, Offer{"H", "Watch a short video for 300 money?"}}) {
        // Names the key in a failure's message, as both rounds of the loop fail on the same lines.
        SCOPED_TRACE(offer.key);
        TapKey(offer.key);
        Frames(2);
        EXPECT_TRUE(ScreenShows(offer.question));
        TapKey("Escape"); // no
        Seconds(1.5);
        EXPECT_FALSE(ScreenShows(offer.question));
    }
    // The gem offer was put and refused, so nothing may have been paid for it.
    EXPECT_EQ(Game::Character::PlayerInfoManager::Gems(), 0);
}

// The full-screen promotion between a metro ride and the walk up: a plain cover hides the game until it comes
// and after it goes, never the settings' "Applying settings…" card.
TEST_F(HelpInTheWorld, AFullScreenPromotionComesAndGoesBehindAPlainCover) {
    PlayFromTheMenu();
    Game::AdsController* ads = Game::AdsController::Instance();
    ASSERT_NE(ads, nullptr);
    // The first full-screen promotion is held back for InterstitialFirstTime; the limit is built
    // from that constant, with ten seconds to spare, so it follows a change of the timing.
    ASSERT_TRUE(RunUntil([&] { return ads->IsFullscreenReady(); },
                         std::chrono::duration<double>(Game::AdsController::InterstitialFirstTime + 10)))
        << "no promotion ready two minutes into play";
    Engine::SceneObject* cover = Game().GetWorld().FindObject("PromotionCover/Cover");
    ASSERT_NE(cover, nullptr);
    // Stays empty until the callback runs, which tells "not answered yet" from every possible
    // answer. The callback writes to this local by reference, so the test has to wait for the
    // answer before it ends.
    std::optional<Game::AdsResult> answer;
    Game::AdsManager::ShowFullscreenAd([&](Game::AdsResult result) { answer = result; });
    // Looked at with no frame run since the call, so the cover has to go up within the call itself
    // and not a frame later, when the game could be seen.
    EXPECT_TRUE(cover->ActiveInHierarchy()) << "the cover is up before the promotion";
    ASSERT_TRUE(RunUntil([&] { return Engine::Ui::FindControl("CloseButton").has_value(); }, std::chrono::seconds(2)));
    Tap("CloseButton");
    bool covered = false, settingsShown = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Both flags keep a true once seen, so a settings card that flashes up for a single
            // poll is still caught after it has gone. The cover is sampled before the answer is
            // tested, so the last poll counts too.
            covered = covered || cover->ActiveInHierarchy();
            settingsShown = settingsShown || ScreenShows("Applying settings");
            return answer.has_value();
        },
        std::chrono::seconds(3)))
        << "the promotion's close was never answered";
    EXPECT_EQ(*answer, Game::AdsResult::Skipped);
    EXPECT_TRUE(covered) << "the game stays covered until the close is answered";
    EXPECT_FALSE(settingsShown) << "the settings' card is not the promotion's cover";
    // The cover comes down after the answer, not necessarily in the same frame.
    Frames(1);
    EXPECT_FALSE(cover->ActiveInHierarchy());
}

// Two minutes in, a full-screen promotion is due as the first quest's closing words end, and comes up over the
// reward card that the same end brings. Escape closes the promotion the player sees; the card waits under it.
TEST_F(HelpInTheWorld, EscapeClosesAPromotionOverTheRewardCardAndLeavesTheCardToRead) {
    PlayFromTheMenu();
    // The bonus card may or may not be up at this point. It has to go first, or later Escape
    // presses would close it instead of what the test means to close.
    if (ScreenShows("DAILY BONUS")) {
        TapKey("Escape");
        Seconds(0.5);
    }
    Game::Qwest& first = Quest("FirstSteps");
    EnterStart(first);
    TapThroughDialogue();
    ReachTarget(first);
    Game::AdsController* ads = Game::AdsController::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_FALSE(Engine::Ui::FindControl("CloseButton")) << "a promotion came before its time";
    // This wait stands between the quest's two targets on purpose. The promotion has to be ready
    // before the second is reached, since the end of the closing words is the moment that brings
    // it up.
    ASSERT_TRUE(RunUntil([&] { return ads->IsFullscreenReady(); },
                         std::chrono::duration<double>(Game::AdsController::InterstitialFirstTime + 10)))
        << "no promotion ready two minutes into play";
    ReachTarget(first);
    ASSERT_TRUE(Game::DialogManager::Instance().Showing()) << "no closing words";
    TapThroughDialogue();
    auto promotion = [] { return Engine::Ui::FindControl("CloseButton").has_value(); };
    auto& card = *Game::UI::UIGame::Instance()->questCompleteUI->Get<Game::UI::QwestCompleteViewController>();
    ASSERT_TRUE(RunUntil(promotion, std::chrono::seconds(2))) << "no promotion as the closing words end";
    ASSERT_TRUE(RunUntil([&] { return card.Shown(); }, std::chrono::seconds(1))) << "no reward card";
    // The card is shown, yet its button is not found: a control covered by something else does not
    // count as one the player can use. The same lookup succeeds below, once the promotion has
    // gone.
    EXPECT_FALSE(Engine::Ui::FindControl("QuestConfirm")) << "the card lies under the promotion";
    Screenshot("quest-complete-under-promotion");

    TapKey("Escape");
    Seconds(0.5);
    EXPECT_FALSE(promotion()) << "Escape leaves the promotion up";
    EXPECT_TRUE(card.Shown()) << "Escape took away the reward card hidden under the promotion";
    Seconds(1); // the card fades in
    EXPECT_TRUE(Engine::Ui::FindControl("QuestConfirm")) << "the card is there to read";
    EXPECT_TRUE(ScreenShows("QUEST COMPLETE"));
    Screenshot("quest-complete-after-promotion");
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(card.Shown()) << "the next press confirms the card";
}

// Runs the hero out of stamina by sprinting and takes the promotion that is offered for it.
TEST_F(HelpInTheWorld, OutOfBreathTheHeroIsOfferedAPromotionThatGivesHalfTheStaminaBack) {
    PlayFromTheMenu();
    auto* privacy = Game().GetWorld().Find<Game::PrivacyViewController>(true);
    ASSERT_NE(privacy, nullptr);
    EXPECT_FALSE(privacy->Owner().ActiveInHierarchy()) << "a player who accepted is not asked again in the world";

    Game::CharacterStat& stamina = player->stats.stamina;
    // Just above the cost of one jump, so a short sprint takes it below that cost, where the check
    // on the value further down expects it when the offer comes.
    stamina.Set(player->StaminaPerJump + 0.6f);
    PressKey("Left Shift");
    PressKey("W");
    const std::string question = "Out of breath? Watch a short video to get half your stamina back.";
    ASSERT_TRUE(RunUntil([&] { return ScreenShows(question); }, std::chrono::seconds(8)))
        << "sprinting down to nothing brings the offer";
    Seconds(0.5); // the question eases in
    ReleaseKey("W");
    ReleaseKey("Left Shift");
    EXPECT_EQ(Engine::Time::Scale(), 0) << "the question pauses the game";
    // A copy taken while the game is paused; stamina itself is a reference to the live value and
    // changes as soon as the promotion pays.
    const float before = stamina.Current;
    EXPECT_LT(before, player->StaminaPerJump);
    Screenshot("help-stamina-offer");

    WatchThePromotion("help-stamina-promotion");
    // With a Max of 100 and 10 left, this waits for 59.5 and the next check wants less than 63.
    // The margins allow for small changes in the meantime, while a second gift of 50 would go far
    // beyond them.
    ASSERT_TRUE(
        RunUntil([&] { return stamina.Current >= before + stamina.Max * 0.5f - 0.5f; }, std::chrono::seconds(3)))
        << "half the stamina comes back once the promotion has played";
    EXPECT_LT(stamina.Current, before + stamina.Max * 0.5f + 3) << "given once";
    // Low enough to bring the offer again, so its absence over the next two seconds shows the
    // cooldown at work.
    stamina.Set(1);
    Seconds(2);
    EXPECT_FALSE(ScreenShows(question)) << "no new offer within the cooldown";
    EXPECT_GT(Engine::Time::Scale(), 0);
    Screenshot("help-stamina-after");
}

TEST_F(HelpInTheWorld, AfterADeathAWatchedPromotionWaivesTheHospitalFee) {
    PlayFromTheMenu();
    // A round sum above the fee tells the outcomes apart: 1000 if it is waived, 500 if it is
    // charged.
    Game::Character::PlayerInfoManager::SetMoney(1000);
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    ASSERT_TRUE(deaths && deaths->Links.DeadPanel);
    // Far more damage than the hero can take, so one hit kills; the death is already set when the
    // call returns.
    player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Engine::Vec3(0), 0);
    ASSERT_TRUE(player->Dead);
    const std::string question = "Watch a short video and skip the $500 fee for getting you back on your feet?";
    ASSERT_TRUE(RunUntil([&] { return ScreenShows(question); }, std::chrono::seconds(20)))
        << "the offer comes once the dead message has gone";
    Seconds(0.5);
    EXPECT_FALSE(player->Dead) << "asked at the hospital, alive again";
    EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), 1000) << "nothing charged while asking";
    Screenshot("help-death-offer");

    WatchThePromotion("help-death-promotion");
    ASSERT_TRUE(
        RunUntil([&] { return !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); }, std::chrono::seconds(10)))
        << "the screen clears";
    // Time for a late charge to show after the panel has gone, before the money is read for the
    // last time.
    Seconds(3);
    EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), 1000) << "the fee is waived";
    EXPECT_TRUE(player->AnimController()->AnimOnGround() && !player->IsSwiming) << "on its feet at the hospital";
    EXPECT_FALSE(ScreenShows("-500 money"));
    Screenshot("help-death-after");
}

// A death in the moment the shop opens: the shop closes and the hospital's question stands alone.
TEST_F(HelpInTheWorld, ADeathAsTheShopOpensClosesTheShopBeforeTheHospitalAsks) {
    PlayFromTheMenu();
    Game::Character::PlayerInfoManager::SetMoney(1000);
    Game::ShopManager* shop = Game::ShopManager::Instance();
    ASSERT_NE(shop, nullptr);
    shop->Open();
    ASSERT_TRUE(shop->IsOpen());
    player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Engine::Vec3(0), 0);
    ASSERT_TRUE(player->Dead);
    Frames(2);
    EXPECT_FALSE(shop->IsOpen()) << "the death takes the screen";
    const std::string question = "Watch a short video and skip the $500 fee for getting you back on your feet?";
    ASSERT_TRUE(RunUntil([&] { return ScreenShows(question); }, std::chrono::seconds(20)));
    Seconds(0.5);
    // Checked a second time because the shop could have come back between the death and the
    // question.
    EXPECT_FALSE(shop->IsOpen()) << "the question is not asked over the shop";
    Screenshot("help-death-after-the-shop");
}

TEST_F(HelpInTheWorld, AnEmptyGunInTheHeroesHandIsOfferedAFreshStack) {
    PlayFromTheMenu();
    auto* weapons = player->Get<Game::WeaponController>();
    ASSERT_NE(weapons, nullptr);
    weapons->ChooseSlot(2); // the service pistol every hero carries
    Frames(2);
    // The cast gives null if the slot holds anything but a ranged weapon, and the assertion then
    // stops the test before the ammunition is touched.
    auto* gun = dynamic_cast<Game::RangedWeapon*>(weapons->CurrentWeapon());
    ASSERT_TRUE(gun && gun->AmmoContainer);
    gun->AmmoContainer->SetAmmoCount(0);
    // With no reserve, the trigger held shoots the cartridge empty and then pulls on nothing.
    Engine::InputRegistry::Current().SetButton("Fire", true);
    const std::string question = "Out of ammunition? Watch a short video for a fresh stack.";
    ASSERT_TRUE(RunUntil([&] { return ScreenShows(question); }, std::chrono::seconds(15)))
        << "pulling the trigger on nothing brings the offer";
    // Let go before the promotion pays, or the gun would fire from the new stack and the exact
    // count awaited below might never be seen.
    Engine::InputRegistry::Current().SetButton("Fire", false);
    Seconds(0.5); // the question eases in
    Screenshot("help-ammo-offer");
    WatchThePromotion("help-ammo-promotion");
    const int stack = gun->AmmoContainer->StackAmount();
    ASSERT_TRUE(RunUntil([&] { return gun->AmmoCount() == stack; }, std::chrono::seconds(3)))
        << "one stack for the gun in hand";
    Seconds(2);
    EXPECT_EQ(gun->AmmoCount(), stack) << "given once";
}

// Takes a shortened quest down to its last seconds, accepts more time, then lets the clock run out
// to show that the offer is not made twice.
TEST_F(HelpInTheWorld, ATimedQuestInItsLastSecondsIsOfferedAQuarterMoreOnTheClock) {
    PlayFromTheMenu();
    Game::GameEventManager& hub = *Game::GameEventManager::Instance();
    Game::Qwest& timed = *hub.FindQwest("NightDelivery");
    // Set before the quest is placed and started, so that the clock counts from it. It also fixes
    // the size of the gift: a quarter of 12 is 3 seconds.
    timed.TimerValue = 12; // the quest's own 65 s, shortened to reach its last seconds soon
    hub.PlaceQuestOnMap(timed);
    // Keeps the hero from dying on the way, which would put the hospital's question in place of
    // this one.
    player->Immortal = true;
    player->GetTransform().SetPosition(timed.StartPosition + Engine::Vec3(0, 0.1f, 0));
    ASSERT_TRUE(RunUntil([&] { return hub.IsActive(timed); }, std::chrono::seconds(3)));
    Game::DialogManager& dialogs = Game::DialogManager::Instance();
    Frames(2);
    // The limit of 40 taps turns a dialogue that never ends into a failed assertion below instead
    // of an endless loop.
    for (int taps = 0; dialogs.Showing() && taps < 40; ++taps) Tap("DialogTap");
    ASSERT_FALSE(dialogs.Showing());
    Game::QwestTimerManager& timer = Game::QwestTimerManager::Instance();
    ASSERT_TRUE(timer.Counting());

    const std::string question = "Out of time? Watch a short video for a quarter more on the clock.";
    ASSERT_TRUE(RunUntil([&] { return ScreenShows(question); }, std::chrono::seconds(15)))
        << "the last seconds on the clock bring the offer";
    const float left = timer.TimeLeft();
    EXPECT_LT(left, 5);
    EXPECT_GT(left, 4) << "asked as soon as the clock falls under five seconds";
    Seconds(0.5); // the question eases in
    EXPECT_EQ(Engine::Time::Scale(), 0) << "the clock stops while the question is open";
    // An exact comparison of floats is right here: half a second has passed since the value was
    // taken, and a stopped clock must not have moved at all.
    EXPECT_EQ(timer.TimeLeft(), left);
    Screenshot("help-time-offer");

    WatchThePromotion("help-time-promotion");
    ASSERT_TRUE(RunUntil([&] { return timer.TimeLeft() > left + 2; }, std::chrono::seconds(3)))
        << "a quarter of the full time is added once the promotion has played";
    // If the question came at 4.9 seconds, 4.9 + 3 = 7.9 is expected. Half a second either way
    // covers what the clock loses between the gift and this reading.
    EXPECT_NEAR(timer.TimeLeft(), left + 12 * 0.25f, 0.5f);
    const auto& lines = Game::InGameLogManager::Instance()->Lines();
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& l) { return l.find("+3 seconds") != l.npos; }));
    EXPECT_TRUE(hub.IsActive(timed));
    // Away from the start, which comes back when the quest fails.
    player->GetTransform().SetPosition(timed.StartPosition + Engine::Vec3(0, 0.1f, 20));
    ASSERT_TRUE(RunUntil([&] { return !hub.IsActive(timed); }, std::chrono::seconds(15)))
        << "the clock still runs out in the end";
    EXPECT_FALSE(ScreenShows(question)) << "no second offer within the cooldown";
}

// The counterpart of the offers above: the same low stamina and the same death, but with no
// promotion to be had, so the game must go on without a question.
TEST_F(HelpInTheWorld, WithNoPromotionToShowNothingIsOfferedAndTheFeeIsCharged) {
    PlayFromTheMenu(true);
    // The questions for stamina, money and the fee share these words, so one check covers
    // whichever might come up.
    auto asked = [&] { return ScreenShows("Watch a short video"); };
    player->stats.stamina.Set(1);
    // Here the wait is meant to fail: it runs its full two seconds and returns false if no
    // question appeared in that time.
    EXPECT_FALSE(RunUntil(asked, std::chrono::seconds(2))) << "out of breath, nothing to offer";
    EXPECT_FALSE(FreeMoneyButton() && FreeMoneyButton()->Interactable);

    Game::Character::PlayerInfoManager::SetMoney(1000);
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    player->OnHit(Game::DamageType::Collision, nullptr, 10000, player->GetTransform().Position(), Engine::Vec3(0), 0);
    ASSERT_TRUE(player->Dead);
    // Ends on either outcome, so a question that wrongly comes up is reported at once by the next
    // check instead of holding the test until the limit.
    ASSERT_TRUE(RunUntil([&] { return asked() || !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); },
                         std::chrono::seconds(30)));
    EXPECT_FALSE(asked()) << "no offer after the death either";
    EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), 500) << "the hospital charges its fee";
    EXPECT_GT(Engine::Time::Scale(), 0);
}

} // namespace
