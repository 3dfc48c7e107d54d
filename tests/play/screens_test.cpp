// Every screen and panel of the game, visited by taps and keys at 4:3, 16:9 and 21:9: each is photographed
// (screens-RATIO-NN-NAME.png, the pictures of the contact sheets in docs/screenshots) and checked for text that
// does not fit its box, for anything that lies off the screen and for a button that runs off its card.

#include "WorldPlaytest.h"

#include "engine/animation/Animator.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HelpfulAds.h"
#include "game/ads/LocalAdsService.h"
#include "game/combat/FactionsManager.h"
#include "game/controls/panels/ControlsPanelManager.h"
#include "game/controls/sticks/Joystick.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/hud/WantedStars.h"
#include "game/interface/map/MetroMarkForMiniMap.h"
#include "game/interface/menus/BackButton.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/cheats/CheatManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/UpgradeManager.h"
#include "game/quests/missions/MissionManager.h"
#include "game/quests/missions/MissionViews.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/VehicleType.h"

#include <fmt/format.h>

#include <set>

using namespace Testing;
using Game::Character::PlayerInfoManager;

namespace {

constexpr int Revolver = 109;
constexpr int Lasergun = 120; ///< needs VIP 1
constexpr int Minigun = 124;  ///< needs level 2
constexpr int Rope = 400;
constexpr int Wings = 329;

struct Ratio {
    const char* Name;
    Engine::IVec2 Size;
    bool TouchOnly = false; ///< every way back is a tap on the panel's own back button, never a key
    friend void PrintTo(const Ratio& ratio, std::ostream* out) { *out << ratio.Name; }
};

class ScreensPlaytest : public WorldPlaytest, public testing::WithParamInterface<Ratio> {
protected:
    /// Photographs the screen as the next picture of the walk and checks its layout.
    void Look(const std::string& what) {
        Screenshot(fmt::format("screens-{}-{:02}-{}", GetParam().Name, ++shot_, what));
        ExpectLaidOut(what);
        ExpectControlsClear(what);
    }

    /// Every text shown fits its box, and every widget outside a scrolled list lies on the screen.
    void ExpectLaidOut(const std::string& what) {
        SCOPED_TRACE(what);
        Engine::Vec2 screen(Engine::Ui::ScreenSize());
        auto onScreen = [&](const Engine::PixelRect& r) {
            return r.Min.x >= -0.5f && r.Min.y >= -0.5f && r.Max.x <= screen.x + 0.5f && r.Max.y <= screen.y + 0.5f;
        };
        for (Engine::Ui::Text* text : Game().GetWorld().FindAll<Engine::Ui::Text>()) {
            if (text->Content.empty() || !text->Owner().GetInParent<Engine::Ui::Canvas>()) continue;
            const Engine::PixelRect& rect = text->ScreenRect();
            const Engine::PixelRect& visible = text->VisibleRect();
            bool clipped = visible.Size().x < rect.Size().x - 0.5f || visible.Size().y < rect.Size().y - 0.5f;
            if (clipped) continue; // a row of a list, scrolled partly out of its window
            EXPECT_FALSE(text->Overflows()) << text->Owner().Path() << " \"" << text->Content << "\"";
            EXPECT_TRUE(onScreen(rect)) << text->Owner().Path() << " \"" << text->Content << "\"";
        }
        // A button on a card lies on the card: a row of tabs too wide for its card runs past the card's edge
        // while still on the screen.
        for (Engine::Ui::Button* button : Game().GetWorld().FindAll<Engine::Ui::Button>()) {
            if (!button->Owner().ActiveInHierarchy() || !button->Owner().GetInParent<Engine::Ui::Canvas>()) continue;
            const Engine::PixelRect& rect = button->ScreenRect();
            const Engine::PixelRect& visible = button->VisibleRect();
            if (visible.Size().x < rect.Size().x - 0.5f || visible.Size().y < rect.Size().y - 0.5f) continue;
            const Engine::Ui::Image* card = nullptr;
            for (auto* up = button->Owner().ParentObject(); up && !card; up = up->ParentObject())
                if (auto* image = up->Get<Engine::Ui::Image>(); image && image->Style == "Panel") card = image;
            if (!card) continue;
            const Engine::PixelRect& edge = card->ScreenRect();
            bool inside = rect.Min.x >= edge.Min.x - 0.5f && rect.Min.y >= edge.Min.y - 0.5f &&
                          rect.Max.x <= edge.Max.x + 0.5f && rect.Max.y <= edge.Max.y + 0.5f;
            EXPECT_TRUE(inside) << button->Owner().Path() << " \"" << button->Label << "\" runs off "
                                << card->Owner().Path();
        }
        // Every button that can be pressed does something: it calls an operation, has a listener, or carries
        // a behaviour of the game's own that takes the press (the control panels' buttons).
        for (Engine::Ui::Button* button : Game().GetWorld().FindAll<Engine::Ui::Button>()) {
            if (!button->Interactable || !button->Owner().GetInParent<Engine::Ui::Canvas>()) continue;
            if (!button->OnClickCalls.empty() || !button->Clicked.Empty()) continue;
            bool handled = false;
            for (const auto& component : button->Owner().Components())
                handled =
                    handled || std::string_view(typeid(*component).name()).find("4Game") != std::string_view::npos;
            EXPECT_TRUE(handled) << button->Owner().Path() << " \"" << button->Label << "\" does nothing";
        }
    }

    /// No two buttons of play that show now overlap, whatever the screen's height.
    void ExpectControlsClear(const std::string& what) {
        SCOPED_TRACE(what);
        for (const std::string& overlap : OverlappingButtonsOfPlay()) ADD_FAILURE() << overlap;
    }

    static const Engine::Ui::Widget* WidgetAt(const std::string& path) {
        Engine::SceneObject* object = Engine::World::Current().FindObject(path);
        return object ? object->Get<Engine::Ui::Widget>() : nullptr;
    }

    /// The widget at `path` hides none of the widgets at `others`, the crosshair, the combo meter (shown as
    /// after a blow), the stick's ring or a shown button outside `own`, and none of them hides it.
    void ExpectClearOfPlay(const std::string& path, const std::string& own, std::vector<std::string> others) {
        const Engine::Ui::Widget* widget = WidgetAt(path);
        ASSERT_TRUE(widget && widget->Owner().ActiveInHierarchy()) << path << " shows";
        Engine::SceneObject* combo = Engine::World::Current().FindObject("PlayerHud/ComboMeter/Panel");
        ASSERT_NE(combo, nullptr);
        combo->SetActive(true);
        Frames(1);
        others.insert(others.end(), {"PlayerHud/ComboMeter/Panel", "PlayerHud/Crosshair/Image"});
        std::vector<const Engine::Ui::Widget*> beside;
        for (const std::string& other : others) {
            beside.push_back(WidgetAt(other));
            ASSERT_NE(beside.back(), nullptr) << other;
        }
        for (Engine::Ui::Button* button : Game().GetWorld().FindAll<Engine::Ui::Button>())
            if (button->Owner().ActiveInHierarchy() && button->Owner().GetInParent<Engine::Ui::Canvas>() &&
                !button->Owner().Path().starts_with(own))
                beside.push_back(button);
        for (Game::UI::Joystick* stick : Game().GetWorld().FindAll<Game::UI::Joystick>())
            if (stick->Owner().ActiveInHierarchy() && stick->Base)
                beside.push_back(stick->Base->Get<Engine::Ui::Widget>());
        for (const Engine::Ui::Widget* other : beside) {
            ASSERT_NE(other, nullptr);
            EXPECT_FALSE(widget->ScreenRect().Overlaps(other->ScreenRect()))
                << path << " overlaps " << other->Owner().Path();
        }
        combo->SetActive(false);
        Frames(1);
    }

    /// A shade over the whole screen reaches down to the banner at its foot, whatever the screen's shape: no band
    /// of the world between them, and no banner over the foot of what the screens lay out above it.
    void ExpectShadeMeetsBanner(const Engine::Ui::Widget* shade, const std::string& what) {
        SCOPED_TRACE(what);
        const Engine::Ui::Widget* banner = WidgetAt("Advertising/LocalAdsService/View/Banner/Back");
        ASSERT_TRUE(banner && banner->Owner().ActiveInHierarchy()) << "the banner shows";
        ASSERT_TRUE(shade && shade->Owner().ActiveInHierarchy()) << "the shade shows";
        const Engine::PixelRect &under = banner->ScreenRect(), &over = shade->ScreenRect();
        std::printf("%s: the shade from %.1f to %.1f, the banner from %.1f to %.1f\n", what.c_str(), over.Min.y,
                    over.Max.y, under.Min.y, under.Max.y);
        EXPECT_LE(over.Min.y, under.Max.y + 0.5f) << "a band of the world shows between the shade and the banner";
        EXPECT_GE(over.Min.y, under.Max.y - 0.5f) << "the banner covers the foot of the screens";
        EXPECT_NEAR(under.Min.y, 0, 0.5f) << "the banner stands at the foot of the screen";
    }

    /// The first quest's hint shows over play for its first seconds, clear of everything else shown.
    void ExpectQuestHintClear() { ExpectClearOfPlay("GameMenu/Playing/QuestHint", "GameMenu/Playing/QuestHint", {}); }

    /// A stranger's first launch: the privacy question, the device benchmark, then the menu.
    void StartInMenu() {
        StartAsNewPlayer("Boot", GetParam().Size);
        Seconds(1);
        ASSERT_TRUE(ScreenShows("Your privacy in Port Meridian"));
        Look("privacy");
        Tap("AcceptButton");
        ASSERT_TRUE(RunUntil([&] { return ScreenShows("Tuning the city for this device"); }, std::chrono::seconds(10)));
        Seconds(1);
        Look("benchmark");
        auto slow = [] { return Engine::Ui::FindControl("PlayAnywayButton").has_value(); };
        ASSERT_TRUE(RunUntil([&] { return ScreenShows("Main menu") || slow(); }, std::chrono::seconds(60)));
        if (slow()) {
            Look("benchmark-slow");
            Tap("PlayAnywayButton");
        }
        ASSERT_TRUE(RunUntil([&] { return ScreenShows("Main menu"); }, std::chrono::seconds(10)));
        Seconds(0.6); // the panel eases in
    }
    void Press(const std::string& control, double settle = 0.5) {
        Tap(control);
        Seconds(settle);
    }
    /// Leads back from the panel on top: with Escape, or by touch with a tap on the back button that Escape
    /// would have clicked.
    void Escape(double settle = 0.4) {
        if (GetParam().TouchOnly) {
            Engine::Ui::Button* back = Game::UI::BackButton::OnTop();
            ASSERT_TRUE(back) << "a way back by touch";
            Tap(back->Owner().Name());
        } else {
            TapKey("Escape");
        }
        Seconds(settle);
    }
    bool Paused() { return Engine::Time::Scale() == 0; }

    void VisitMenu() {
        Look("menu");
        Press("SettingsButton");
        Look("menu-settings");
        Escape();
        Press("NewGameButton");
        Look("menu-new-game-question");
        Escape();
        EXPECT_TRUE(ScreenShows("Main menu")) << "Escape takes back the question";
        Press("ExitButton");
        Look("menu-exit-question");
        Press("No");
        Tap("PlayButton");
        ASSERT_TRUE(RunUntil([&] { return ScreenShows("Getting the city ready"); }, std::chrono::seconds(3)));
        Look("loading");
        WaitUntilInWorld(3.5, [&] { return !ScreenShows("Applying settings"); });
        if (auto* cheats = Game().GetWorld().Find<Game::Character::Cheats::CheatManager>())
            cheats->Owner().SetActive(false); // the developer's panel is no part of the shipped game
        Seconds(0.5);
    }

    void VisitDailyBonus() {
        ASSERT_TRUE(RunUntil([&] { return ScreenShows("DAILY BONUS"); }, std::chrono::seconds(6)));
        Seconds(2.5); // the days come up one by one
        Look("daily-bonus");
        Escape();
        EXPECT_FALSE(ScreenShows("DAILY BONUS")) << "Escape puts the bonus off, as LATER does";
    }

    void VisitUpgrades() {
        auto* levels = Game::Character::Stats::LevelManager::Instance();
        ASSERT_NE(levels, nullptr);
        levels->AddExperience(levels->ExpForNextLevel, false);
        Seconds(0.4);
        Look("hud-upgrade-badge");
        Press("LevelUp");
        Look("upgrades");
        // Every tab's rows lie on the panel, the longest list too.
        auto screens = Game().GetWorld().FindAll<Game::Character::Stats::UpgradeManager>();
        ASSERT_EQ(screens.size(), 1u);
        Engine::Transform& tabs = *screens.front()->m_TabButtonHolder;
        for (size_t tab = 1; tab < tabs.ChildCount(); ++tab) {
            auto* button = tabs.Child(tab).Owner().Get<Game::Character::Stats::StatGroupButton>();
            ASSERT_TRUE(button && button->m_Button);
            TapAt(button->m_Button->ScreenRect().Center());
            Seconds(0.4);
            Look(fmt::format("upgrades-tab-{}", tab));
        }
        Escape();
        EXPECT_FALSE(Paused());
    }

    void VisitPause() {
        Press("PauseButton");
        Look("pause");
        ExpectShadeMeetsBanner(WidgetAt("GameMenu/Pause/Shade"), "the pause menu");
        Press("Settings");
        Look("pause-settings");
        Escape();
        Press("Exit");
        Look("pause-exit-question");
        Escape();
        EXPECT_TRUE(ScreenShows("Paused")) << "Escape closes only the question";
        Escape();
        EXPECT_FALSE(Paused()) << "and the next one resumes";
    }

    void VisitPanels() {
        Press("Quests");
        Look("quests");
        Press("Achievements");
        Look("achievements");
        Escape(); // the two lists are tabs of one page: back leads to play from either
        EXPECT_FALSE(Paused());
        Press("MiniMapButton");
        Look("map");
        Escape();
        Press("Choose");
        Look("weapon-choice");
        Escape();
        EXPECT_FALSE(Paused());
    }

    void VisitFirstQuest() {
        Game::Qwest& first = Quest("FirstSteps");
        EnterStart(first);
        Seconds(1);
        Look("quest-dialogue");
        TapThroughDialogue();
        ReachTarget(first);
        ReachTarget(first);
        // The end dialogue is read on its own; the quest-complete panel comes up once it ends.
        Seconds(0.6); // the dialogue eases in
        auto shown = [&](const char* path) {
            Engine::SceneObject* object = Game().GetWorld().FindObject(path);
            return object && object->ActiveInHierarchy();
        };
        ASSERT_TRUE(shown("GameMenu/Dialog/Card")) << "the closing dialogue shows";
        EXPECT_FALSE(shown("GameMenu/QuestComplete/View")) << "the quest-complete panel waits behind the dialogue";
        Look("quest-complete-dialogue");
        TapThroughDialogue();
        Seconds(0.6); // the panel eases in
        EXPECT_TRUE(shown("GameMenu/QuestComplete/View/Card")) << "the quest-complete panel follows the dialogue";
        EXPECT_FALSE(shown("GameMenu/Dialog")) << "the dialogue has gone";
        Look("quest-complete");
        auto* complete = Game::UI::UIGame::Instance()->questCompleteUI->Get<Game::UI::QwestCompleteViewController>();
        Escape();
        EXPECT_FALSE(complete->Shown()) << "Escape answers GREAT!";
        EXPECT_FALSE(ScreenShows("Paused")) << "Escape opens no pause menu beneath the panel";
        EXPECT_FALSE(Paused()) << "play goes on";
    }

    void VisitMetro() {
        Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
        Engine::Transform& station = metro.Metros[0]->GetTransform();
        PutHeroAt(station.TransformPoint({0, 0, -2}));
        player->GetTransform().SetRotation(station.Rotation());
        ASSERT_TRUE(
            RunUntil([&] { return Engine::Ui::FindControl("MetroButton").has_value(); }, std::chrono::seconds(3)));
        ExpectControlsClear("at a metro station");
        Tap("MetroButton");
        ASSERT_TRUE(RunUntil([&] { return Game::MiniMap::Instance()->IsFullScreen; }, std::chrono::seconds(14)));
        Frames(3);
        Look("metro-map");
        Game::Metro::Metro& to = *metro.Metros[2];
        Engine::Vec2 destination = MapPointOf(to.MetroMark->Icon()->GetTransform().Position());
        TapAt(destination);
        TapAt(destination);
        ASSERT_TRUE(RunUntil([&] { return !metro.InMetro; }, std::chrono::seconds(15)));
        Seconds(1);
    }

    /// In a car, the radio names its station over the driving controls.
    void VisitRadio() {
        // The taxi parked at the start, not one of the traffic that would drive off as the hero walks up.
        const Engine::Transform& spot = Game().GetWorld().FindObject("Vehicles/ParkedTaxi")->GetTransform();
        PutHeroAt(spot.Position() - spot.Right() * 6.0f);
        Game::Vehicle::DrivableCar* parked = nullptr;
        ASSERT_TRUE(RunUntil(
            [&] {
                for (auto* car : Game().GetWorld().FindAll<Game::Vehicle::DrivableCar>())
                    if (Engine::Math::Distance(car->GetTransform().Position(), spot.Position()) < 3) parked = car;
                return parked != nullptr;
            },
            std::chrono::seconds(10)))
            << "no taxi at its parking";
        GetInto(*parked);
        auto* hub = Game::Character::PlayerInteractionsManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return hub->GetOutVehicleButton->ActiveInHierarchy(); }, std::chrono::seconds(6)));
        Seconds(0.5); // the driving controls fade in
        Look("radio");
        Press("Radio");
        Look("radio-next-station");
        Press("GetOutButton");
        ASSERT_TRUE(RunUntil([&] { return !hub->IsInVehicle(); }, std::chrono::seconds(6)));
    }

    /// A boss mission's windows: the start window the hero walks into, then the defeat and complete windows
    /// with that mission's words; each answered by its own button.
    void VisitMissions() {
        auto* manager = Game().GetWorld().Find<Game::MissionManager>();
        auto* screens = Game().GetWorld().Find<Game::MissionViewController>();
        ASSERT_TRUE(manager && screens && screens->m_StartMissionView);
        Game::MissionContainer& mission = (*manager->m_Variables)[0];
        // Three metres short of the start, walking in as the camera looks.
        const Engine::Vec3 start = mission.startPointTrigger->GetTransform().Position();
        Engine::Vec3 ahead = Engine::Camera::Main()->GetTransform().Forward();
        ahead = Engine::Math::Normalize(Engine::Vec3(ahead.x, 0, ahead.z));
        player->GetTransform().SetPose(start - ahead * 3.0f + Engine::Vec3(0, 0.3f, 0),
                                       Engine::Math::LookRotation(ahead));
        Seconds(0.5);
        HoldKey("W", 1.5);
        ASSERT_TRUE(RunUntil([&] { return screens->m_StartMissionView->Owner().ActiveInHierarchy(); },
                             std::chrono::seconds(3)));
        Seconds(0.5);
        Look("mission-start");
        screens->MissionDefeatHandler();
        Seconds(0.5);
        Look("mission-defeat");
        Press("Leave");
        EXPECT_FALSE(Paused()) << "leaving the defeat window resumes play";
        screens->MissionCompleteHandler();
        Seconds(0.5);
        Look("mission-complete");
        Escape();
        EXPECT_FALSE(screens->m_CompletePanel->ActiveInHierarchy()) << "Escape answers CONTINUE";
        EXPECT_FALSE(ScreenShows("Paused")) << "Escape opens no pause menu beneath the panel";
        PutHeroAt(mission.startPointTrigger->GetTransform().Position() + Engine::Vec3(0, 0, 30));
    }

    /// Out of breath, the hero is offered help; Escape declines it and play goes on.
    void VisitHelpOffer() {
        auto* helps = Game::HelpfullAdsManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return helps && helps->IsReady(); }, std::chrono::seconds(10)))
            << "help is on offer";
        player->stats.stamina.Set(player->StaminaPerJump + 0.6f);
        PressKey("Left Shift");
        PressKey("W");
        const std::string question = "Out of breath?";
        bool asked = RunUntil([&] { return ScreenShows(question); }, std::chrono::seconds(8));
        ReleaseKey("W");
        ReleaseKey("Left Shift");
        ASSERT_TRUE(asked) << "sprinting down to nothing brings the offer";
        Seconds(0.5); // the question eases in
        Look("help-offer");
        Escape();
        EXPECT_FALSE(ScreenShows(question)) << "Escape declines the offer";
        EXPECT_FALSE(Paused());
    }

    void VisitShop() {
        Game::ShopManager* shop = Game::ShopManager::Instance();
        ASSERT_NE(shop, nullptr);
        PlayerInfoManager::SetMoney(300);
        PlayerInfoManager::SetGems(4);
        Press("OpenShop");
        ASSERT_TRUE(shop->IsOpen());
        Game::ItemsManager* items = Game::ItemsManager::Instance();
        for (size_t i = 0; i < items->Owner().GetTransform().ChildCount(); ++i) {
            auto* division = items->Owner().GetTransform().Child(i).Owner().Get<Game::GameItem>();
            if (!division || !division->ShopVariables.isDivision || !shop->CategoryView(division)) continue;
            Press(shop->CategoryView(division)->Owner().Name(), 0.3);
            Look("shop-" + division->Owner().Name());
        }
        Choose(shop, Revolver);
        PlayerInfoManager::SetMoney(Game::ShopManager::SalePrice(*shop->SelectedItem()) + 100);
        Press("Buy");
        Look("shop-weapon-slot-question");
        Escape();
        Choose(shop, Rope);
        PlayerInfoManager::SetMoney(Game::ShopManager::SalePrice(*shop->SelectedItem()) + 100);
        Press("Buy");
        Press("Equip"); // a power asks for its slot when it is put on
        Look("shop-power-slot-question");
        Escape();
        PlayerInfoManager::SetMoney(100);
        Choose(shop, Wings);
        Press("Buy");
        Look("shop-money-missing");
        Escape();
        Choose(shop, Minigun);
        Press("Level");
        Look("shop-level-panel");
        Escape();
        Choose(shop, Lasergun);
        Press("Vip");
        Look("shop-vip-panel");
        Escape();
        EXPECT_TRUE(shop->IsOpen()) << "each Escape closed only the panel on top";
        Escape();
        EXPECT_FALSE(shop->IsOpen());
    }
    void Choose(Game::ShopManager* shop, int id) {
        Game::GameItem* item = Game::ItemsManager::Instance()->GetItem(id);
        ASSERT_NE(item, nullptr) << id;
        shop->ChangeCategory(item->Division());
        Frames(1);
        shop->SelectItem(item);
        Seconds(0.5);
    }

    void VisitDeath() {
        player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Engine::Vec3(0),
                      0);
        auto* deaths = Game::Character::PlayerDieManager::Instance();
        ASSERT_NE(deaths, nullptr);
        // Looked at once the message has typed itself out whole: the longest it is on screen.
        ASSERT_TRUE(RunUntil([&] { return deaths->Links.DeadMessageText->Content == deaths->DeadMessage; },
                             std::chrono::seconds(15)));
        Look("dead");
        ExpectShadeMeetsBanner(deaths->Links.BlackScreen.Get(), "the death screen");
        ASSERT_TRUE(
            RunUntil([&] { return !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); }, std::chrono::seconds(15)));
    }

    /// Wanted, on foot and at the wheel: the stars' strip shows by the corner map and covers none of the map,
    /// the wallet, the pick-up feed under the map, the crosshair, the combo meter, a button of play or the
    /// stick's ring.
    void VisitWanted() {
        using Game::UI::Controls;
        auto* stars = Game().GetWorld().Find<Game::WantedStars>();
        ASSERT_NE(stars, nullptr);
        player->Immortal = true; // the officers sent open fire
        Game::FactionsManager::Instance().ChangePlayerRelations(Game::Faction::Police,
                                                                -2.5f * Game::PlayerRelations::OneStarWeight);
        ASSERT_TRUE(RunUntil([&] { return stars->Shown() == 2.5f; }, std::chrono::seconds(3)))
            << "two stars and a half; shown " << stars->Shown();
        Seconds(0.3);
        Look("wanted");
        ExpectWantedStarsClear();
        Controls::SetControlsByVehicle(Game::Vehicle::VehicleType::Car);
        Seconds(0.3);
        Look("wanted-car");
        ExpectWantedStarsClear();
        Controls::SetControlsSubPanel(Game::UI::ControlsType::Character, 0);
        player->Immortal = false;
    }
    /// The stars beside the corner map: clear of the map itself, the wallet and the pick-up feed under the map.
    void ExpectWantedStarsClear() {
        ExpectClearOfPlay("CornerMap/MiniMapButton/Wanted", "CornerMap/MiniMapButton",
                          {"CornerMap/MiniMapButton/Map", "PlayerHud/Wallet", "GameMenu/Playing/Feed"});
    }

    void VisitControlPanels() {
        using Game::UI::Controls;
        using Game::UI::ControlsType;
        using Game::Vehicle::VehicleType;
        if (auto* hub = Game().GetWorld().Find<Game::Character::PlayerInteractionsManager>()) {
            hub->SetEnabled(false);
            hub->SwitchInOutVehicleButtons(false, true, false);
        }
        struct Panel {
            VehicleType Vehicle;
            const char* Name;
            double Seated; ///< seconds until the get-out button shows
        } panels[] = {{VehicleType::Car, "car", 0},         {VehicleType::Motorbike, "moto", 1.1},
                      {VehicleType::Bicycle, "bike", 1.1},  {VehicleType::Tank, "tank", 1.1},
                      {VehicleType::Copter, "copter", 5.1}, {VehicleType::Mech, "mech", 1.6}};
        for (const Panel& panel : panels) {
            Controls::SetControlsByVehicle(panel.Vehicle);
            Seconds(panel.Seated + 0.1);
            Look(std::string("controls-") + panel.Name);
            Controls::SetControlsSubPanel(ControlsType::Character, 0);
            Frames(1);
        }
        Controls::SetControlsSubPanel(ControlsType::Character, 1);
        Seconds(0.6); // the flight controls fade in
        Look("controls-flight");
        Controls::SetControlsSubPanel(ControlsType::Character, 0);
        Frames(1);
    }

    int shot_ = 0;
};

TEST_P(ScreensPlaytest, EveryScreenFitsAndEscapeLeadsBackFromEach) {
    StartInMenu();
    VisitMenu();
    VisitDailyBonus();
    Look("hud-on-foot");
    ExpectQuestHintClear();
    VisitPause();
    VisitPanels();
    VisitFirstQuest();
    VisitMetro();
    VisitRadio();
    VisitMissions();
    VisitHelpOffer();
    VisitShop();
    VisitUpgrades();
    VisitControlPanels();
    VisitWanted();
    VisitDeath();
}

TEST_P(ScreensPlaytest, EachFullScreenPromotionShowsThePlaceItSpeaksOfWithItsWordsOnADarkBand) {
    StartInMenu();
    Game::LocalAdsService* service = Game::LocalAdsService::Instance();
    Game::AdsController* controller = Game::AdsController::Instance();
    ASSERT_TRUE(service && controller);
    controller->ShowOfflineFullscreen([](Game::AdsResult) {});
    Frames(1);
    Game::OfflineAdsFullscreen* house = Game().GetWorld().Find<Game::OfflineAdsFullscreen>(true);
    ASSERT_TRUE(house && house->Showing());

    // The picture shows round the band the words sit on: a view of the city has hundreds of colours where a
    // plain page has a handful.
    auto expectPictureAndWords = [&](const std::string& name, Engine::SceneObject& view, const std::string& words,
                                     const char* band) {
        SCOPED_TRACE(name);
        Frames(2);
        EXPECT_TRUE(ScreenShows(words));
        ExpectLaidOut(name);
        Screenshot(fmt::format("screens-{}-promotion-{}", GetParam().Name, name));
        Engine::SceneObject* shade = view.Find(band);
        ASSERT_NE(shade, nullptr) << "no band under the words";
        const Engine::PixelRect under = shade->Get<Engine::Ui::Image>()->ScreenRect();
        Engine::Image frame = Game().GetGraphics()->Capture(1);
        std::set<int> colours;
        for (int y = 0; y < frame.Height; y += 3)
            for (int x = 0; x < frame.Width; x += 3) {
                if (under.Contains({float(x), float(y)})) continue;
                Engine::Color c = frame.At(x, y);
                colours.insert(int(c.r * 31) << 10 | int(c.g * 31) << 5 | int(c.b * 31));
            }
        EXPECT_GT(colours.size(), 150u) << "the page round the words is no picture";
        // The words beside the band: the title and lines, not the buttons' labels nor the countdown.
        const Engine::Transform& card = shade->ParentObject()->GetTransform();
        for (size_t k = 0; k < card.ChildCount(); ++k) {
            const Engine::Ui::Text* text = card.Child(k).Owner().Get<Engine::Ui::Text>();
            if (!text || text->Content.empty()) continue;
            const Engine::PixelRect& r = text->ScreenRect();
            EXPECT_TRUE(r.Min.x >= under.Min.x - 0.5f && r.Min.y >= under.Min.y - 0.5f &&
                        r.Max.x <= under.Max.x + 0.5f && r.Max.y <= under.Max.y + 0.5f)
                << "\"" << text->Content << "\" lies off its band, over the bright picture";
        }
    };
    expectPictureAndWords("house", *house->adsFullscreenCanvas, "Own the island", "Picture/Glow");
    house->CloseButtonClick();
    Seconds(1.2);
    const std::pair<Engine::SceneObject*, const char*> views[] = {
        {service->FullscreenView.Get(), "The harbour yards are open"},
        {service->RewardedView.Get(), "Watch the city wake up"}};
    for (auto [view, words] : views) {
        ASSERT_NE(view, nullptr);
        view->SetActive(true); // as the service shows its promotion
        expectPictureAndWords(view->Name(), *view, words, "Shade");
        view->SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScreensPlaytest,
                         testing::Values(Ratio{"4x3", {1024, 768}}, Ratio{"16x9", {1280, 720}},
                                         Ratio{"21x9", {1680, 720}}, Ratio{"9x7", {900, 700}},
                                         Ratio{"touch", {1280, 720}, true}),
                         [](const testing::TestParamInfo<Ratio>& ratio) {
                             return std::string("Screen") + ratio.param.Name;
                         });

} // namespace
