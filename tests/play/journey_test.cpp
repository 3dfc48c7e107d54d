// A stranger's first evening with the game, by touch alone: the first launch on an empty data folder, the
// privacy question and the device benchmark, the menu, the daily bonus, the first quest, a revolver bought
// with its pay and fired, a car taken, the police after the hero, a death, a metro ride, leaving through the
// pause menu, quitting by the menu's exit, and a relaunch that finds everything kept, the settings too. Each
// stage checks what the player sees.

#include "WorldPlaytest.h"

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/EventQueue.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/controls/utils/CursorLocking.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/ambience/RadioManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/sound/SoundManager.h"
#include "game/interface/hud/WantedStars.h"
#include "game/interface/map/MetroMarkForMiniMap.h"
#include "game/interface/menus/UniversalYesNoPanel.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/abilities/superkick/SuperKick.h"
#include "game/player/cheats/CheatManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/TrafficManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"
#include "game/vehicles/DrivableCar.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Testing;
using namespace std::chrono_literals;
using Engine::Vec2;
using Engine::Vec3;
using Game::ShopManager;
using Game::Character::PlayerInfoManager;

namespace {

constexpr int Revolver = 109;
constexpr int ServicePistol = 108;

class Journey : public WorldPlaytest {
protected:
    bool Loaded(const std::string& name) {
        Engine::Scene* scene = Game().GetWorld().FindScene(name);
        return scene && scene->IsLoaded();
    }
    bool Shown(const std::string& control) { return Engine::Ui::FindControl(control).has_value(); }
    bool SeatedInACar() {
        auto* hub = Game::Character::PlayerInteractionsManager::Instance();
        return hub && hub->IsInVehicle() && !hub->MovePlayerToVehicle;
    }
    /// The weapon card with the mode buttons, and the auto-aim switch: on the screen while on foot.
    bool WeaponCardShown() { return Shown("Choose") && Shown("AutoAim"); }
    /// How much of the hint about the golden lights shows: 0 when it is gone or faded out.
    float QuestHintAlpha() {
        for (auto* text : Game().GetWorld().FindAll<Engine::Ui::Text>()) {
            if (text->Content.find("A golden light starts a quest") == std::string::npos) continue;
            if (!text->Owner().ActiveInHierarchy()) return 0;
            auto* group = text->GetTransform().Parent()->Owner().Get<Engine::Ui::CanvasGroup>();
            return group ? group->Alpha : 1;
        }
        return 0;
    }
    Game::WeaponController& Weapons() { return *player->Get<Game::WeaponController>(); }
    /// Takes what the pistol slot holds in hand through the weapon card, as a player does.
    Game::RangedWeapon* PistolSlotInHand() {
        Tap("Choose");
        Seconds(0.3);
        Tap("SlotPistol");
        Frames(3);
        return dynamic_cast<Game::RangedWeapon*>(Weapons().CurrentWeapon());
    }
    /// What a slot button of the weapon card reads under its icon.
    std::string SlotCaption(const std::string& slot) {
        Engine::Ui::Button* button = ButtonNamed(slot);
        auto* caption = button ? button->Owner().GetInChildren<Engine::Ui::Text>() : nullptr;
        return caption ? caption->Content : "";
    }
    Engine::Ui::Button* ButtonNamed(const std::string& name) {
        for (auto* button : Game().GetWorld().FindAll<Engine::Ui::Button>())
            if (button->Owner().Name() == name && button->Owner().ActiveInHierarchy()) return button;
        return nullptr;
    }
    /// The player's own screenshots of each stage, numbered in the order they are taken.
    void Stage(const std::string& name) { Screenshot("journey-" + std::to_string(++stage_) + "-" + name); }
    /// Drags the move stick from its rest point by `by` pixels and holds it there for `seconds`.
    void PushStick(Vec2 by, double seconds) {
        // A stranger plays a release build: the developer's panel of other builds is not his.
        if (auto* cheats = Game().GetWorld().Find<Game::Character::Cheats::CheatManager>();
            cheats && cheats->cheatPanel)
            cheats->cheatPanel->SetActive(false);
        std::optional<Vec2> at;
        // A panel that just closed may still cover it for a moment.
        ASSERT_TRUE(RunUntil([&] { return (at = Engine::Ui::FindControl("MoveStick")).has_value(); }, 3s))
            << "no move stick";
        Vec2 from = *at - Vec2(120, 60); // anywhere in the lower left starts the stick
        FingerDown(3, from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            FingerMove(3, from + by * (float(i) / 10));
            Frames(1);
        }
        Seconds(seconds);
        FingerUp(3, from + by);
        Frames(2);
    }
    /// The living passer-by walking nearest the hero, away from the quests' starts.
    Game::BaseNPC* NearestPedestrian() {
        Game::BaseNPC* nearest = nullptr;
        float best = 1e9f;
        for (Game::BaseNPC* npc : Game().GetWorld().FindAll<Game::BaseNPC>()) {
            if (!npc->StatusNpc || npc->StatusNpc->Dead || npc->StatusNpc->Faction != Game::Faction::Civilian ||
                !npc->Owner().ActiveInHierarchy() || NearQuestStart(npc->GetTransform().Position()))
                continue;
            // A walker: one knocked off his feet by an earlier blow, or standing about, is not what this stage is
            // about.
            const auto* body = npc->StatusNpc->Owner().Get<Engine::RigidBody>();
            if (!body || Engine::Math::Length(body->Velocity()) < 0.3f) continue;
            float d = Engine::Math::Distance(npc->GetTransform().Position(), player->GetTransform().Position());
            if (d < best) best = d, nearest = npc;
        }
        return nearest;
    }
    /// The empty car standing nearest the hero.
    Game::Vehicle::DrivableCar* NearestParkedCar() {
        Game::Vehicle::DrivableCar* nearest = nullptr;
        float best = 1e9f;
        for (auto* car : Game().GetWorld().FindAll<Game::Vehicle::DrivableCar>()) {
            Engine::RigidBody* body = car->MainRigidbody();
            if (car->DummyDriver || !car->Owner().ActiveInHierarchy() || !body ||
                Engine::Math::Length(body->Velocity()) > 0.5f)
                continue;
            float d = Engine::Math::Distance(car->GetTransform().Position(), player->GetTransform().Position());
            if (d < best) best = d, nearest = car;
        }
        return nearest;
    }
    /// Scrolls the shop's list with a finger until the entry can be tapped, then taps it.
    void TapShopEntry(const std::string& entry) {
        for (int drags = 0; !Shown(entry) && drags < 12; ++drags) Drag("List", {0, 160}, 0.3);
        Tap(entry);
    }
    /// Plays the world in steps until the panel of the daily bonus asks.
    void WaitForTheDailyBonus() {
        ASSERT_TRUE(RunUntil([&] { return Shown("Take"); }, 8s)) << "no daily bonus on the first day";
    }
    int stage_ = 0;
};

TEST_F(Journey, AStrangerPlaysTheFirstEveningByTouchAloneAndFindsItKeptAfterARelaunch) {
    // The first launch asks about privacy and lets nothing past until the player accepts.
    StartAsNewPlayer("Boot");
    Seconds(1);
    ASSERT_TRUE(ScreenShows("Your privacy in Port Meridian"));
    EXPECT_FALSE(Loaded("Menu"));
    Stage("privacy");
    Tap("AcceptButton");

    // The city is tuned to the device once; whatever the verdict, the player gets to the menu.
    ASSERT_TRUE(RunUntil([&] { return Loaded("PerformanceDetecting"); }, 10s)) << "no benchmark on a first launch";
    Seconds(1);
    EXPECT_TRUE(ScreenShows("Tuning the city for this device"));
    Stage("benchmark");
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("Main menu") || Shown("PlayAnywayButton"); }, 60s))
        << "the benchmark never ended";
    if (Shown("PlayAnywayButton")) {
        Stage("benchmark-slow");
        Tap("PlayAnywayButton");
    }
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("Main menu") && !Loaded("PerformanceDetecting"); }, 10s));
    EXPECT_TRUE(Game::BaseProfile::PerformanceDetected());
    Seconds(0.5);
    Stage("menu");
    EXPECT_FALSE(ScreenShows("Radio")) << "the radio's tracks are named for the player, not by their files";

    // Play: the world with the hero standing in it, and the first day's bonus.
    Tap("PlayButton");
    WaitUntilInWorld(1, [&] { return !ScreenShows("Applying settings"); });
    Stage("world");
    WaitForTheDailyBonus();
    Seconds(0.5);
    Stage("daily-bonus");
    EXPECT_FALSE(Shown("PauseButton")) << "the panel covers the buttons of play";
    Tap("Take");
    Seconds(0.5);
    EXPECT_EQ(PlayerInfoManager::Money(), 500) << "day one pays 500";
    EXPECT_TRUE(WeaponCardShown()) << "on foot the weapon card and the auto-aim switch are there";
    EXPECT_GT(QuestHintAlpha(), 0.9f) << "the newcomer is told what the golden lights are";

    // A push of the stick walks the hero; then the first quest, from its golden light to its pay.
    Vec3 from = player->GetTransform().Position();
    PushStick({0, 140}, 1);
    EXPECT_GT(Engine::Math::Distance(from, player->GetTransform().Position()), 1.5f) << "the stick walks the hero";
    Game::Qwest& first = Quest("FirstSteps");
    EnterStart(first);
    Stage("first-quest-dialogue");
    TapThroughDialogue();
    Seconds(0.6);
    EXPECT_LT(QuestHintAlpha(), 0.1f) << "with a quest under way the arrow leads, and the hint steps aside";
    ReachTarget(first);
    ReachTarget(first);
    TapThroughDialogue();
    Stage("first-quest-complete");
    ConfirmCompletePanel();
    ASSERT_EQ(PlayerInfoManager::Money(), 1000) << "the daily bonus and the quest's pay";
    Seconds(1);
    EXPECT_LT(QuestHintAlpha(), 0.1f) << "the hint was for the first quest, and does not come back after it";

    // The shop: the revolver for the money, into a slot, and in hand.
    Tap("OpenShop");
    ASSERT_TRUE(RunUntil([&] { return ShopManager::Instance()->IsOpen(); }, 2s));
    Seconds(0.4);
    EXPECT_FALSE(Shown("PauseButton")) << "the shop covers the buttons of play";
    Tap("TabWeapons");
    Frames(2); // the tab's list is laid out
    TapShopEntry("EntryHeavyRevolver");
    Game::GameItem& revolver = *Game::ItemsManager::Instance()->GetItem(Revolver);
    const int price = ShopManager::SalePrice(revolver);
    ASSERT_LE(price, 700) << "the first gun leaves some of the evening's 1000 for what comes next";
    Stage("shop-revolver");
    Tap("Buy");
    Seconds(0.4);
    EXPECT_EQ(PlayerInfoManager::Money(), 1000 - price);
    EXPECT_TRUE(ShopManager::BoughtAlredy(Revolver));
    EXPECT_EQ(ShopManager::Instance()->Links.DialogTitle->Content, "CHOOSE A SLOT FOR HEAVY REVOLVER");
    // The slots are named as the weapon panel names them, so that the gun is found there where it was put.
    auto offered = [&](const std::string& slot) {
        Engine::Ui::Button* button = ButtonNamed(slot);
        return button ? button->Label : "";
    };
    EXPECT_EQ(offered("Slot1"), "1. PISTOL: Service Pistol");
    EXPECT_EQ(offered("Slot2"), "2. ANY: EMPTY");
    EXPECT_EQ(offered("Slot3"), "3. ANY 2: LOCKED");
    Tap("Slot1");
    Frames(2);
    // What he has carried from the start is his: worn, to be taken off, not sold to him again.
    TapShopEntry("EntryBat");
    Frames(2);
    EXPECT_FALSE(Shown("Buy")) << "the bat is sold to the hero who holds it";
    EXPECT_TRUE(Shown("Equip")) << "the button that takes the bat off";
    // The service pistol that the revolver has taken the place of stays his, to be put back, not bought.
    Game::GameItem& pistol = *Game::ItemsManager::Instance()->GetItem(ServicePistol);
    EXPECT_TRUE(ShopManager::BoughtAlredy(pistol));
    EXPECT_FALSE(ShopManager::ItemAvailableForBuy(pistol));
    Tap("Close");
    Seconds(0.4);
    EXPECT_FALSE(ShopManager::Instance()->IsOpen());
    Tap("Choose");
    Seconds(0.3);
    Stage("weapon-choice");
    // A filled slot names the weapon in it, so that two guns with one icon can be told apart; an empty one
    // names the kind it takes.
    EXPECT_EQ(SlotCaption("SlotPistol"), "Heavy Revolver");
    EXPECT_EQ(SlotCaption("SlotMelee"), "Bat");
    EXPECT_EQ(SlotCaption("SlotLongGun"), "LONG GUN");
    Tap("SlotPistol");
    Frames(3);
    auto* gun = dynamic_cast<Game::RangedWeapon*>(Weapons().CurrentWeapon());
    ASSERT_NE(gun, nullptr) << "the revolver is in hand";
    EXPECT_EQ(std::string(Engine::EnumName(gun->WeaponNameInList)), "HeavyRevolver");

    // Firing in the street and kicking passers-by dead makes the police want the hero: a star by the corner map.
    auto* stars = Game().GetWorld().Find<Game::WantedStars>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->Shown(), 0);
    Game::TrafficManager& traffic = *Game::TrafficManager::Instance();
    const int loaded = gun->AmmoInCartridgeCount();
    Hold("AimFire", 1);
    EXPECT_LT(gun->AmmoInCartridgeCount(), loaded) << "holding the aim-and-fire button fires";
    Stage("revolver-fired");
    // Two passers-by in turn: the second is offered once the first kick's cooldown is over, though the first
    // kill has set the street running.
    for (int victim = 0; victim < 2; ++victim) {
        // The people at the square's marks stand about; the passers-by come with the pavements' traffic.
        Game::BaseNPC* person = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (person = NearestPedestrian()) != nullptr; }, 30s))
            << "nobody on the pavements";
        // Up to the walker, until the kick is offered; one knocked off his feet meanwhile (the first victim
        // flies far) gives way to the next walker.
        ASSERT_TRUE(RunUntil(
            [&] {
                if (!person->Owner().ActiveInHierarchy())
                    if (Game::BaseNPC* next = NearestPedestrian()) person = next;
                StandBefore(person->GetTransform(), 1.3f);
                return Shown("SuperKick");
            },
            std::chrono::duration<double>(Game::Character::SuperKick::KickCooldown + 2)))
            << "no kick offered beside a passer-by";
        Tap("SuperKick");
        ASSERT_TRUE(RunUntil([&] { return person->StatusNpc->Dead; }, 2s)) << "the kick never landed";
    }
    ASSERT_TRUE(RunUntil([&] { return traffic.currStarsCount >= 1 && stars->Shown() >= 1; }, 3s))
        << "no wanted star on the screen";
    Frames(2);
    Stage("wanted");

    // A car: getting in hides the weapon card; the radio names its station where it covers nothing.
    Game::Vehicle::DrivableCar* parked = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (parked = NearestParkedCar()) != nullptr; }, 10s)) << "no parked car";
    Game::Vehicle::DrivableCar& car = *parked;
    StandBeside(car, 3);
    if (RunUntil([&] { return Shown("GetInButton"); }, 2s)) Screenshot("journey-beside-a-car");
    GetInto(car, 1.5f); // from 3 m out a car parked close by can be nearer than this one
    Seconds(1);
    EXPECT_FALSE(WeaponCardShown()) << "no weapon card while driving";
    EXPECT_TRUE(Shown("PauseButton")) << "the radio's banner leaves the buttons of play free";
    EXPECT_TRUE(Shown("OpenShop"));
    Game::RadioManager* radio = Game::RadioManager::Instance();
    ASSERT_TRUE(radio && radio->RadioPanel->ActiveInHierarchy());
    Stage("car-radio");
    Vec3 start = car.GetTransform().Position();
    PushStick({0, 140}, 2);
    EXPECT_GT(Engine::Math::Distance(start, car.GetTransform().Position()), 2) << "the stick drives the car";

    // The police come after the wanted hero.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& spawned : traffic.SpawnedVehicles())
                if (spawned)
                    if (auto* pilot = spawned->Owner().GetInChildren<Game::Autopilot>(true);
                        pilot && pilot->IsWorking())
                        return true;
            return false;
        },
        40s))
        << "no police car came";
    Stage("police-chase");

    // Shot down at the wheel: the screen darkens and the hero wakes at the hospital, on foot again.
    player->OnHit(Game::DamageType::Explosion, nullptr, 10000, player->GetTransform().Position(), Vec3(0), 0);
    ASSERT_TRUE(RunUntil([&] { return bool(player->Dead); }, 2s)) << "the hero survived at the wheel";
    Seconds(1.5);
    // The black screen covers play: the quest marks and the hud stay under it, the fee's question comes over it.
    auto order = [&](const char* path) {
        Engine::SceneObject* object = Game().GetWorld().FindObject(path);
        const Engine::Ui::Canvas* canvas = object ? object->Get<Engine::Ui::Canvas>() : nullptr;
        EXPECT_NE(canvas, nullptr) << "no canvas at " << path;
        return canvas ? canvas->SortOrder : 0;
    };
    for (const char* play : {"QuestScreen", "PlayerHud", "WeaponHud", "CornerMap", "UI/Canvas"})
        EXPECT_LT(order(play), order("DeadScreen")) << play << " is drawn over the black screen";
    EXPECT_GT(order("YesNo"), order("DeadScreen")) << "the fee's question is under the black screen";
    Stage("dead");
    auto* deaths = Game::Character::PlayerDieManager::Instance();
    // With the revolver's change still in his pocket the hospital offers to waive its fee for a promotion;
    // he declines, and pays what he has.
    const int64_t before = PlayerInfoManager::Money();
    ASSERT_GE(before, deaths->HospitalRessurectCost / 2);
    ASSERT_TRUE(RunUntil([&] { return Shown("No"); }, 25s)) << "no offer to waive the hospital's fee";
    // The question names the fee a "no" costs him.
    const std::string question = Game::UI::UniversalYesNoPanel::Instance()->MessageText->Content;
    EXPECT_NE(question.find("skip the $" + std::to_string(deaths->HospitalRessurectCost) + " fee"), std::string::npos)
        << question;
    auto* fee = Game::UI::UniversalYesNoPanel::Instance();
    EXPECT_EQ(fee->m_MasterBackground->Colour, fee->m_MasterColor) << "yes, skipping the fee, is on green";
    EXPECT_EQ(fee->m_SlaveBackground->Colour, fee->m_SlaveColor);
    Stage("hospital-fee");
    Tap("No");
    EXPECT_EQ(PlayerInfoManager::Money(), std::max<int64_t>(0, before - deaths->HospitalRessurectCost));
    ASSERT_TRUE(RunUntil([&] { return !deaths->Links.DeadPanel->Owner().ActiveInHierarchy(); }, 25s));
    EXPECT_FALSE(player->Dead);
    Seconds(0.5); // the controls ease back in
    EXPECT_EQ(traffic.currStarsCount, 0) << "death clears the wanted level";
    EXPECT_TRUE(Shown("AimFire") && WeaponCardShown()) << "the on-foot controls are back";
    Stage("back-at-the-hospital");
    // The revolver in hand again, a shot or two fired: what it still holds loaded goes with the hero.
    gun = PistolSlotInHand();
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Shown("AimFire"); }, 3s));
    Hold("AimFire", 0.6);
    Frames(2);
    EXPECT_GT(gun->AmmoInCartridgeCount(), 0) << "some rounds are still loaded";
    const int rounds = gun->AmmoCount();

    // Wanted again, two stars by the corner map: the metro is the way to shake off a light pursuit.
    Game::FactionsManager& factions = Game::FactionsManager::Instance();
    factions.ChangePlayerRelations(Game::Faction::Police, -4 - factions.GetPlayerRelationsValue(Game::Faction::Police));
    ASSERT_TRUE(RunUntil([&] { return stars->Shown() == 2; }, 3s)) << "no two stars at standing -4";

    // The metro: down at one station, a tap on another on the map, up there.
    Game::Metro::MetroManager& metro = Game::Metro::MetroManager::Instance();
    Game::Metro::Metro& to = *metro.Metros[2];
    Engine::Transform& station = metro.Metros[0]->GetTransform();
    PutHeroAt(station.TransformPoint({0, 0, -2}));
    player->GetTransform().SetRotation(station.Rotation());
    ASSERT_TRUE(RunUntil([&] { return Shown("MetroButton"); }, 3s)) << "no metro button at the station";
    EXPECT_EQ(OverlappingButtonsOfPlay(), std::vector<std::string>{}) << "the metro button lies clear of the others";
    Tap("MetroButton");
    ASSERT_TRUE(RunUntil([&] { return metro.InMetro; }, 1s)) << "the metro button took the hero nowhere";
    Seconds(1.5);
    Stage("metro-stairs");
    // The walk down is a cutscene: the controls, the map, the wallet, the weapon card and the shop are faded away.
    for (const char* hud : {"UI/Canvas/Game", "CornerMap", "PlayerHud", "WeaponHud", "Shop/OpenShop"}) {
        auto* group = Game().GetWorld().FindObject(hud)->Get<Engine::Ui::CanvasGroup>();
        EXPECT_TRUE(group && group->Alpha < 0.05f) << hud << " is drawn over the cutscene";
    }
    ASSERT_TRUE(RunUntil([&] { return Game::MiniMap::Instance()->IsFullScreen; }, 12s)) << "no map down there";
    // Each of the entry's two steps of +2 takes a star away: whatever the standing has recovered meanwhile, none
    // is left.
    EXPECT_LT(std::abs(factions.GetPlayerRelationsValue(Game::Faction::Police)), 2) << "the two stars are shaken off";
    Frames(3);
    Stage("metro-map");
    Vec2 destination = MapPointOf(to.MetroMark->Icon()->GetTransform().Position());
    TapAt(destination);
    TapAt(destination);
    ASSERT_TRUE(RunUntil([&] { return !metro.InMetro; }, 15s)) << "the hero never came up";
    Vec3 up = player->GetTransform().Position(), street = to.GetTransform().Position();
    EXPECT_LT(Engine::Math::Distance(Vec3(up.x, 0, up.z), Vec3(street.x, 0, street.z)), 6)
        << "up at the chosen station";
    Seconds(0.5);
    EXPECT_TRUE(Shown("AimFire") && WeaponCardShown()) << "the on-foot controls are there when the hero comes up";
    EXPECT_EQ(Weapons().CurrentWeapon(), gun) << "the revolver he went down with is in his hand";
    EXPECT_EQ(stars->Shown(), 0) << "nobody wants him up there";
    Stage("metro-arrival");

    // Leaving through the pause menu asks first, then goes back to the main menu.
    const int64_t money = PlayerInfoManager::Money();
    Tap("PauseButton");
    Seconds(0.4);
    Tap("Exit");
    Frames(2);
    EXPECT_TRUE(ScreenShows("Are you sure?"));
    ASSERT_TRUE(ButtonNamed("Yes") && ButtonNamed("No"));
    EXPECT_EQ(ButtonNamed("Yes")->Label + " / " + ButtonNamed("No")->Label, "MAIN MENU / KEEP PLAYING")
        << "the answers say that leaving goes to the menu, not out of the game";
    Tap("Yes");
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("Main menu"); }, 10s));
    Seconds(1); // the menu's panel comes in
    Stage("back-in-the-menu");
    // The pause stays behind in the world: the menu plays again at once.
    EXPECT_FALSE(Game::GameplayUtils::OnPause());
    Tap("PlayButton");
    WaitUntilInWorld(1, [&] { return !ScreenShows("Applying settings"); });

    // The music off and another picture quality, chosen while paused; then out to the menu, and out of the game
    // by the menu's own button.
    Tap("PauseButton");
    Seconds(0.4);
    Tap("Settings");
    Seconds(0.4);
    using Game::QualityLvls;
    using Game::QualityManager;
    const QualityLvls quality = QualityManager::QualityLvl() == QualityLvls::Low ? QualityLvls::Mid : QualityLvls::Low;
    Tap(quality == QualityLvls::Low ? "Low" : "Medium");
    Seconds(3.5); // behind the waiting panel while the quality applies
    Tap("MusicToggle");
    Frames(2);
    ASSERT_EQ(QualityManager::QualityLvl(), quality);
    ASSERT_EQ(Game::SoundManager::instance().GetMusicValue(), 0);
    Stage("settings");
    TapKey("Escape");
    Frames(2);
    Tap("Exit");
    Frames(2);
    Tap("Yes");
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("Main menu"); }, 10s));
    Seconds(1);
    Tap("ExitButton");
    Frames(2);
    EXPECT_TRUE(ScreenShows("EXIT GAME"));
    ASSERT_TRUE(ButtonNamed("Yes"));
    EXPECT_EQ(ButtonNamed("Yes")->Label, "YES");
    Stage("quit");
    Tap("Yes");
    ASSERT_TRUE(RunUntil([&] { return Game().QuitRequested(); }, 2s)) << "the menu's exit left the game open";

    // The relaunch: no question, no benchmark, and the world as it was left.
    Relaunch();
    WaitForScene("Menu");
    Seconds(1);
    EXPECT_FALSE(ScreenShows("Your privacy in Port Meridian"));
    EXPECT_FALSE(Loaded("PerformanceDetecting"));
    Tap("PlayButton");
    WaitUntilInWorld(1, [&] { return !ScreenShows("Applying settings"); });
    Seconds(4);
    EXPECT_FALSE(Shown("Take")) << "no second bonus on the same day";
    EXPECT_EQ(PlayerInfoManager::Money(), money);
    EXPECT_TRUE(ShopManager::BoughtAlredy(Revolver));
    EXPECT_FALSE(Hub().IsAvailable(Quest("FirstSteps"))) << "the first quest is done";
    EXPECT_LT(QuestHintAlpha(), 0.1f) << "no hint about starting quests for a player who has finished one";
    gun = PistolSlotInHand();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(std::string(Engine::EnumName(gun->WeaponNameInList)), "HeavyRevolver") << "the revolver is kept";
    EXPECT_EQ(gun->AmmoCount(), rounds) << "and so are its rounds, those it held loaded too";
    EXPECT_EQ(QualityManager::QualityLvl(), quality) << "the picture quality is kept";
    EXPECT_EQ(Game::SoundManager::instance().GetMusicValue(), 0) << "the music stays off";
    Stage("relaunched");
}

// With keyboard and mouse, every panel that wants the pointer frees it, and closing the panel, by a key or
// a click, gives mouse look back; so does leaving the pause. Escape closes the panel and nothing more.
TEST_F(Journey, EveryPanelFreesThePointerAndPlayTakesItBack) {
    using Game::Character::Utils::CursorLocking;
    StartAsNewPlayer("Game");
    WaitUntilInWorld();
    WaitForTheDailyBonus();
    EXPECT_FALSE(CursorLocking::Wanted()) << "the daily bonus";
    // A key that stands for a tap on a control of the hud does not reach it through the panel over it.
    TapKey("P");
    Seconds(0.5);
    EXPECT_FALSE(Engine::Ui::FindControl("EntryBaton").has_value()) << "the shop opened under the daily bonus";
    EXPECT_TRUE(Shown("Take"));
    Tap("Later");
    Frames(3);
    ASSERT_TRUE(CursorLocking::Wanted()) << "play captures the pointer";

    struct Panel {
        const char* Name;
        const char* OpenKey;
        const char* CloseKey; ///< empty: closed by a tap on its back control
        const char* CloseControl;
    };
    const Panel panels[] = {
        {"quest list", "J", "Escape", ""},
        {"pause", "Escape", "Escape", ""},
        {"pause, left by its button", "Escape", "", "Resume"},
        {"shop", "P", "Escape", ""},
        {"shop, left by its button", "P", "", "Close"},
        {"map", "M", "Escape", ""},
        {"weapon choice", "Tab", "Escape", ""},
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.Name);
        TapKey(panel.OpenKey);
        Seconds(0.5);
        EXPECT_FALSE(CursorLocking::Wanted()) << "open";
        if (*panel.CloseKey)
            TapKey(panel.CloseKey);
        else
            Tap(panel.CloseControl);
        Seconds(0.5);
        EXPECT_FALSE(Game::GameplayUtils::OnPause()) << "closed";
        EXPECT_TRUE(CursorLocking::Wanted()) << "closed";
    }

    // The free pointer's wheel scrolls the shop's list under it.
    TapKey("P");
    Seconds(0.5);
    std::optional<Vec2> entry = Engine::Ui::FindControl("EntryBaton");
    ASSERT_TRUE(entry.has_value());
    Engine::Ui::ScrollView* scroll = nullptr;
    for (Engine::SceneObject* at = Engine::Ui::PressTarget(*entry); at && !scroll; at = at->ParentObject())
        scroll = at->Get<Engine::Ui::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    Game().Events().Push(Engine::PlatformEvent::Wheel({0, -2}, *entry));
    Frames(2);
    EXPECT_GT(scroll->Offset().y, 0) << "the wheel scrolls the list";
    TapKey("Escape");
    Seconds(0.5);

    // The achievements, reached from the quest list, and both closed by one key each.
    TapKey("J");
    Seconds(0.3);
    TapKey("K");
    Seconds(0.3);
    EXPECT_FALSE(CursorLocking::Wanted());
    TapKey("Escape");
    Seconds(0.5);
    EXPECT_TRUE(CursorLocking::Wanted()) << "the achievements closed";

    // A dialogue: the card is tapped or clicked on, and play resumes afterwards.
    Game::Qwest& first = Quest("FirstSteps");
    EnterStart(first);
    Frames(2);
    EXPECT_FALSE(CursorLocking::Wanted()) << "the dialogue";
    TapThroughDialogue();
    Seconds(0.5);
    EXPECT_TRUE(CursorLocking::Wanted()) << "after the dialogue";
}

} // namespace
