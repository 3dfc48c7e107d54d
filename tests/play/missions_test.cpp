// Boss missions as a player meets them: a start point in the city opens the start window, the fight happens
// in the mission's arena with the boss's bar on screen, and a win pays, shows the complete window and brings
// the hero back to the city; dying in the fight shows the defeat window. Also the collectibles of the city.

#include "BuyWeapon.h"
#include "WorldPlaytest.h"

#include "engine//platform/EventQueue.h"
#include "engine/animation/AnimationClip.h"
#include "engine/assets/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "game/combat/bosses/BossManager.h"
#include "game/combat/bosses/StateController.h"
#include "game/combat/pickups/PickUp.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/InGameLogManager.h"
#include "game/player/Player.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/CollectionPickUpsManager.h"
#include "game/quests/missions/MissionManager.h"
#include "game/quests/missions/MissionViews.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace Engine;
using namespace Game;

namespace {

class MissionPlaytest : public Testing::WorldPlaytest {
protected:
    void SetUp() override {
        WorldPlaytest::SetUp();
        StartInWorld({1280, 720}, 4);
        manager = World::Current().Find<MissionManager>();
        ASSERT_NE(manager, nullptr);
        variables = manager->m_Variables.Get();
        screens = World::Current().Find<MissionViewController>();
        ASSERT_NE(screens, nullptr);
        ASSERT_EQ(variables->Count(), 3) << "three boss missions in the city";
    }

    bool Shown(const Component* view) const { return view && view->Owner().ActiveInHierarchy(); }
    bool Shown(const Ref<SceneObject>& object) const { return object && object->ActiveInHierarchy(); }
    static bool Announced(const std::string& words) {
        const auto& lines = InGameLogManager::Instance()->Lines();
        return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(words) != line.npos; });
    }
    float FromHero(Vec3 at) const { return Math::Distance(player->GetTransform().Position(), at); }

    /// Walks the hero into the start point of mission `index` from three metres short of it.
    void WalkIntoStart(int index) {
        MissionContainer& mission = (*variables)[index];
        const Vec3 start = mission.startPointTrigger->GetTransform().Position();
        EXPECT_LT(Math::Distance(mission.markStartPoint->GetTransform().Position(), start), 0.01f);
        EXPECT_TRUE(mission.markStartPoint->Drawing()) << "the start is marked on the map";
        // Walking ahead as the camera looks.
        Vec3 ahead = Camera::Main()->GetTransform().Forward();
        ahead = Math::Normalize(Vec3(ahead.x, 0, ahead.z));
        player->GetTransform().SetPose(start - ahead * 3.0f + Vec3(0, 0.3f, 0), Math::LookRotation(ahead));
        Seconds(0.5);
        HoldKey("W", 1.5);
    }

    /// Walks the hero into the start point of mission `index` and answers the start window with FIGHT.
    void ConfirmMission(int index, bool picture = false) {
        WalkIntoStart(index);
        ASSERT_TRUE(RunUntil([&] { return Shown(screens->m_StartMissionView.Get()); }, std::chrono::seconds(3)))
            << "walking into the start opens the window";
        EXPECT_EQ(variables->m_SelectedMission, index);
        EXPECT_TRUE(GameplayUtils::OnPause()) << "the start window stops the game";
        EXPECT_TRUE(ScreenShows(variables->m_CurrentMission->title));
        EXPECT_TRUE(ScreenShows(variables->m_CurrentMission->m_RewardList.front()->title));
        EXPECT_EQ(screens->m_StartMissionView->GetRewardHolder()->ChildCount(),
                  variables->m_CurrentMission->m_RewardList.size());
        if (picture) Screenshot("mission-start");
        Tap("Confirm");
        // The boss is awake from the moment it is made; the hero takes no blows until the test says.
        player->Immortal = true;
        Frames(1);
        EXPECT_FALSE(GameplayUtils::OnPause());
        EXPECT_TRUE(Shown(screens->m_WaitPanel));
    }

    /// Runs until the boss's bar is up, and answers the seconds it took.
    double WaitForTheFight() {
        const double confirmed = Time::Now();
        EXPECT_TRUE(RunUntil([&] { return Shown(screens->m_BossHpBar.Get()); }, std::chrono::seconds(6)));
        return Time::Now() - confirmed;
    }

    MissionManager* manager = nullptr;
    MissionManagerVariables* variables = nullptr;
    MissionViewController* screens = nullptr;
};

TEST_F(MissionPlaytest, BeatingTheBossPaysAndBringsTheHeroBack) {
    ConfirmMission(0, true);
    MissionConfigBase& mission = *variables->m_CurrentMission;
    EXPECT_NEAR(WaitForTheFight(), 3, 0.1) << "the bar shows 3 s into the arena";
    EXPECT_FALSE(Shown(screens->m_WaitPanel));
    EXPECT_TRUE(ScreenShows("THE DON OF THE DOCKS"));
    // The boss's bar leaves the pause and offer buttons, the money and the hero's own bars in sight.
    SceneObject* bar = World::Current().FindObject("MissionScreens/HudLayer/BossBar/Holder/Back");
    ASSERT_TRUE(bar && bar->Get<Ui::Widget>());
    const PixelRect barDrawn = bar->Get<Ui::Widget>()->ScreenRect();
    for (const char* path : {"UI/Canvas", "GameMenu", "WeaponHud", "PlayerHud"}) {
        SceneObject* object = World::Current().FindObject(path);
        ASSERT_TRUE(object && object->Get<Ui::Canvas>()) << path;
        for (const Ui::HitEntry& button : object->Get<Ui::Canvas>()->Hits())
            EXPECT_FALSE(button.Control && barDrawn.Overlaps(button.Visible))
                << "a button of " << path << " (" << (button.Target ? button.Target->Owner().Name() : "?") << ") at "
                << button.Visible.Min.x << ", " << button.Visible.Min.y << " - " << button.Visible.Max.x << ", "
                << button.Visible.Max.y << " is covered";
    }
    // The hint to a new player's first quest, where the bar stands, makes way for the fight.
    SceneObject* hint = World::Current().FindObject("GameMenu/Playing/QuestHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->ActiveInHierarchy());
    for (const char* path :
         {"PlayerHud/Wallet", "PlayerHud/Status/HealthBar/Back", "PlayerHud/Status/StaminaBar/Back"}) {
        SceneObject* panel = World::Current().FindObject(path);
        ASSERT_TRUE(panel && panel->Get<Ui::Widget>()) << path;
        EXPECT_FALSE(barDrawn.Overlaps(panel->Get<Ui::Widget>()->VisibleRect())) << path << " is covered";
    }
    Scene* arena = World::Current().FindScene(mission.sceneName);
    ASSERT_TRUE(arena && arena->IsLoaded()) << "the arena is loaded beside the city";
    EXPECT_LT(FromHero(mission.teleportPosition.position), 1.5f) << "the hero stands in the arena";
    EXPECT_FALSE(manager->m_TeleportPlatform->ActiveSelf()) << "the arena's floor holds the hero";
    BossManager& boss = *variables->m_CurrentBoss;
    EXPECT_FLOAT_EQ(boss.GetHpStatus(), 1);
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
    EXPECT_TRUE(boss.m_StateController->aiActive);

    // The hero wears the boss down; the bar follows and shakes.
    BossHitEntity& health = *boss.m_HitEntity;
    auto hit = [&](float damage) {
        health.OnHit(DamageType::Bullet, player.Get(), damage, boss.GetTransform().Position() + Vec3(0, 1.2f, 0),
                     Vec3(0, 0, 1), 0);
    };
    // Eight metres from the boss, facing it with the camera behind.
    Vec3 look = Camera::Main()->GetTransform().Forward();
    look = Math::Normalize(Vec3(look.x, 0, look.z));
    player->GetTransform().SetPose(boss.GetTransform().Position() - look * 8.0f + Vec3(0, 0.1f, 0),
                                   Math::LookRotation(look));
    Seconds(0.5);
    hit(health.Health.Max * 0.4f);
    Frames(4);
    EXPECT_NEAR(screens->m_BossHpBar->SliderValue(), boss.GetHpStatus(), 1e-4f);
    EXPECT_LT(screens->m_BossHpBar->SliderValue(), 1);
    EXPECT_NE(screens->m_BossHpBar->m_Holder->Position, Vec2(0)) << "a hit shakes the bar";
    Screenshot("mission-fight");
    Seconds(1);
    EXPECT_EQ(screens->m_BossHpBar->m_Holder->Position, Vec2(0)) << "the shake settles";

    const int money = Character::PlayerInfoManager::Money(), gems = Character::PlayerInfoManager::Gems();
    while (!health.IsDead()) {
        hit(health.Health.Max * 0.2f);
        Frames(1);
    }
    const double won = Time::Now();
    double moneyAt = -1, gemsAt = -1, completeAt = -1;
    // Dying on the way out loses nothing: the boss fell first.
    player->Immortal = false;
    bool killed = false;
    while (Time::Now() - won < 7) {
        const double now = Time::Now() - won;
        if (moneyAt < 0 && Character::PlayerInfoManager::Money() != money) {
            moneyAt = now;
            EXPECT_TRUE(Announced("+2000 money"));
        }
        if (gemsAt < 0 && Character::PlayerInfoManager::Gems() != gems) {
            gemsAt = now;
            EXPECT_TRUE(Announced("+10 gems"));
        }
        if (completeAt < 0 && Shown(screens->m_CompletePanel)) completeAt = now;
        if (!killed && now > 0.5) {
            player->OnHit(DamageType::Bullet, nullptr, 1e6f, player->GetTransform().Position(), Vec3(0), 0);
            killed = true;
        }
        Frames(1);
    }
    EXPECT_NEAR(moneyAt, 0, 0.05);
    EXPECT_NEAR(gemsAt, 1, 0.05);
    EXPECT_NEAR(completeAt, 5, 0.05);
    EXPECT_FALSE(Shown(screens->m_DefeatMissionView.Get())) << "no defeat over a won mission";
    EXPECT_EQ(Character::PlayerInfoManager::Money() - money, 2000);
    EXPECT_EQ(Character::PlayerInfoManager::Gems() - gems, 10);
    EXPECT_EQ(mission.CompleteCount, 1);
    EXPECT_EQ(Prefs::Store().GetInt(mission.missionId, 0), 1) << "the win is counted in the store";
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Inactive; }, std::chrono::seconds(10)));
    Frames(2);
    EXPECT_EQ(World::Current().FindScene(mission.sceneName), nullptr) << "the arena is unloaded";
    EXPECT_FALSE(variables->m_CurrentBoss);
    EXPECT_FALSE(Shown(screens->m_BossHpBar.Get()));
    EXPECT_TRUE(Shown(screens->m_CompletePanel)) << "the complete window waits for its button";
    EXPECT_TRUE(hint->ActiveSelf()) << "the hint comes back for a hero with no quest yet";
}

// Tab opens the weapon choice in a fight as in the streets: the fight stops while the hero chooses, and the
// choice draws over the boss's bar, which stands where its top row is.
TEST_F(MissionPlaytest, TheWeaponChoiceStopsTheFightAndShowsOverTheBossBar) {
    ConfirmMission(0);
    WaitForTheFight();
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
    BossManager& boss = *variables->m_CurrentBoss;
    Seconds(2); // he walks at the hero
    TapKey("Tab");
    Frames(2);
    SceneObject* choice = World::Current().FindObject("WeaponHud/ChoosePanel");
    ASSERT_TRUE(choice && choice->ActiveInHierarchy());
    EXPECT_TRUE(GameplayUtils::OnPause());
    const Vec3 bossWas = boss.GetTransform().Position();
    Seconds(2);
    EXPECT_LT(Math::Distance(boss.GetTransform().Position(), bossWas), 0.01f) << "the boss waits for the choice";
    EXPECT_TRUE(Shown(screens->m_BossHpBar.Get()));
    Screenshot("boss-fight-weapon-choice");
    // Canvases draw in their order; the bar lies over the top row of slots.
    SceneObject* bar = World::Current().FindObject("MissionScreens/HudLayer/BossBar/Holder/Back");
    ASSERT_TRUE(bar && bar->Get<Ui::Widget>());
    const PixelRect barDrawn = bar->Get<Ui::Widget>()->ScreenRect();
    int under = 0;
    for (auto* slot : World::Current().FindAll<UIWeaponHelper>()) {
        auto* drawn = slot->Owner().Get<Ui::Widget>();
        if (slot->Owner().ActiveInHierarchy() && drawn && barDrawn.Overlaps(drawn->ScreenRect())) ++under;
    }
    EXPECT_GT(under, 0) << "the bar stands elsewhere; this check shows nothing";
    EXPECT_LT(bar->GetInParent<Ui::Canvas>()->SortOrder, choice->GetInParent<Ui::Canvas>()->SortOrder)
        << "the boss's bar draws over the weapon choice";
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(choice->ActiveInHierarchy());
    EXPECT_FALSE(GameplayUtils::OnPause()) << "the fight goes on";
    EXPECT_GT(Time::Scale(), 0);
}

TEST_F(MissionPlaytest, AnArenasBoxOfRoundsIsAnnouncedAndComesBackAMinuteAfterItWasTaken) {
    ConfirmMission(0);
    WaitForTheFight();
    Game::BulletsPickup* box = nullptr;
    for (Game::BulletsPickup* pickup : World::Current().FindAll<Game::BulletsPickup>())
        if (pickup->KeptByItsScene && pickup->Owner().ActiveInHierarchy()) box = pickup;
    ASSERT_NE(box, nullptr) << "the arena lays out boxes of rounds";
    ASSERT_EQ(box->BulletType, Game::AmmoTypes::cal357) << "the revolver's rounds";
    const Ref<Game::BulletsPickup> kept = box;
    const Vec3 lies = box->GetTransform().Position();
    Game::JointAmmoContainer* reserve = Game::AmmoManager::Instance()->GetContainer(box->BulletType);
    ASSERT_NE(reserve, nullptr);
    auto takeIt = [&] {
        const int had = reserve->AmmoCount();
        player->GetTransform().SetPosition(lies + Vec3(0, 0.1f, 0));
        EXPECT_TRUE(RunUntil([&] { return reserve->AmmoCount() > had; }, std::chrono::seconds(2)))
            << "walking onto the box gives its rounds";
        Frames(2);
        ASSERT_TRUE(kept) << "the box stays the arena's";
        EXPECT_FALSE(kept->Owner().ActiveInHierarchy()) << "a taken box is gone";
        player->GetTransform().SetPosition(lies + Vec3(4, 0.1f, 0));
    };
    takeIt();
    EXPECT_TRUE(Announced(".357 ammo")) << "the feed names the rounds in plain words";
    EXPECT_FALSE(Announced("cal357"));
    Screenshot("arena-box-taken");
    Seconds(55);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->Owner().ActiveInHierarchy()) << "not back before its time";
    ASSERT_TRUE(RunUntil([&] { return kept && kept->Owner().ActiveInHierarchy(); }, std::chrono::seconds(6)))
        << "the box lies there again";
    EXPECT_LT(Math::Distance(kept->GetTransform().Position(), lies), 0.01f);
    Face(lies);
    Frames(3);
    Screenshot("arena-box-back");
    takeIt(); // and pays again
}

TEST_F(MissionPlaytest, TheHeroComesBackToTheCityAtSixSeconds) {
    ConfirmMission(1);
    WaitForTheFight();
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
    BossHitEntity& health = *variables->m_CurrentBoss->m_HitEntity;
    health.OnHit(DamageType::Bullet, player.Get(), health.Health.Max * 2, health.GetTransform().Position(), Vec3(0), 0);
    const double won = Time::Now();
    const Vec3 exit = variables->m_CurrentMission->exitPosition.position;
    ASSERT_TRUE(RunUntil([&] { return FromHero(exit) < 2; }, std::chrono::seconds(8)));
    EXPECT_NEAR(Time::Now() - won, 6, 0.1);
    Frames(20); // the card pops in
    Screenshot("mission-complete");
    Tap("Continue");
    Frames(1);
    EXPECT_FALSE(Shown(screens->m_CompletePanel));
    // The start was opened again while the hero was away. Turning it down while standing in it keeps it shut
    // until the hero has walked off.
    TriggerPoint& start = *(*variables)[1].startPointTrigger;
    EXPECT_FALSE(start.triggered);
    player->GetTransform().SetPosition(start.GetTransform().Position() + Vec3(0, 0.3f, 0));
    ASSERT_TRUE(RunUntil([&] { return Shown(screens->m_StartMissionView.Get()); }, std::chrono::seconds(2)));
    Frames(30); // the window's card pops in
    Tap("Reject");
    Frames(1);
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_FALSE(Shown(screens->m_WaitPanel));
    Seconds(2);
    EXPECT_TRUE(start.triggered);
    EXPECT_FALSE(Shown(screens->m_StartMissionView.Get()));
    player->GetTransform().SetPosition(start.GetTransform().Position() + Vec3(6, 0.3f, 0));
    ASSERT_TRUE(RunUntil([&] { return !start.triggered; }, std::chrono::milliseconds(1100)));
    EXPECT_EQ(manager->State(), MissionState::Inactive);
}

// Esc is the key the start window's LATER shows: it turns the mission down, and the pause menu stays shut.
TEST_F(MissionPlaytest, EscOnTheStartWindowAnswersLater) {
    TriggerPoint& start = *(*variables)[0].startPointTrigger;
    player->GetTransform().SetPosition(start.GetTransform().Position() + Vec3(0, 0.3f, 0));
    ASSERT_TRUE(RunUntil([&] { return Shown(screens->m_StartMissionView.Get()); }, std::chrono::seconds(3)));
    Frames(30); // the window's card pops in
    TapKey("Escape");
    Frames(30);
    EXPECT_FALSE(Shown(screens->m_StartMissionView.Get()));
    EXPECT_FALSE(GameplayUtils::OnPause()) << "the pause menu opened under the window instead";
    EXPECT_EQ(manager->State(), MissionState::Inactive);
}

// A start reached and confirmed while another fight runs (the hero set down in the city from an arena) offers
// and starts nothing: the running mission, its arena and its boss stay as they are.
TEST_F(MissionPlaytest, AStartConfirmedDuringAFightChangesNothing) {
    ConfirmMission(1);
    WaitForTheFight();
    MissionConfigBase* running = variables->m_CurrentMission.Get();
    BossManager* boss = variables->m_CurrentBoss.Get();
    manager->PlayerStartMissionTriggerHandler(0);
    manager->UserConfirmMission();
    Frames(5);
    EXPECT_EQ(variables->m_CurrentMission.Get(), running);
    EXPECT_EQ(variables->m_CurrentBoss.Get(), boss);
    EXPECT_EQ(variables->m_SelectedMission, 1);
}

// A player firing with the mouse as he falls goes on clicking, and the freed pointer comes back where he last
// clicked a panel, which may be where the defeat window's LEAVE lies. None of those clicks may answer a window he
// cannot see yet: the death card keeps it out of sight and out of reach, and it comes up once he has woken.
TEST_F(MissionPlaytest, DyingInTheFightShowsTheDefeatWindowOnceTheHeroHasWoken) {
    ConfirmMission(2);
    // A death before the fight counts does not end the mission.
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::TimedTransition; }, std::chrono::seconds(1)));
    manager->UserDieHadler();
    EXPECT_NE(manager->State(), MissionState::End);
    WaitForTheFight();
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
    SceneObject* deadPanel = World::Current().FindObject("DeadScreen/DeadPanel");
    ASSERT_NE(deadPanel, nullptr);
    SceneObject* leave = screens->m_DefeatMissionView->Owner().Find("Card/Leave");
    ASSERT_TRUE(leave && leave->Get<Ui::Button>());
    // Where LEAVE lies at this size (checked below, once the window shows): the first click is already on its
    // way as he falls, and the others follow while the death card is up.
    const Vec2 at(500, 220);
    player->Immortal = false;
    player->OnHit(DamageType::Bullet, nullptr, 1e6f, player->GetTransform().Position(), Vec3(0), 0);
    int clicks = 0;
    do {
        TapAt(at, 0);
        ++clicks;
        ASSERT_TRUE(Shown(screens->m_DefeatMissionView.Get())) << "click " << clicks << " answered the window";
        EXPECT_TRUE(GameplayUtils::OnPause());
        Frames(3);
    } while (Shown(deadPanel) && clicks < 100);
    EXPECT_EQ(manager->State(), MissionState::Inactive);
    EXPECT_FALSE(variables->m_CurrentBoss);
    EXPECT_FALSE(Shown(deadPanel)) << "the death card is still up after " << clicks << " clicks";
    EXPECT_FALSE(player->Dead);
    Seconds(1); // the window fades in
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_TRUE(ScreenShows("MISSION FAILED"));
    EXPECT_TRUE(ScreenShows(variables->m_CurrentMission->objective));
    EXPECT_TRUE(leave->Get<Ui::Button>()->ScreenRect().Contains(at)) << "the clicks were not where LEAVE lies";
    Screenshot("mission-defeat");
    Tap("Leave");
    Frames(1);
    EXPECT_FALSE(Shown(screens->m_DefeatMissionView.Get()));
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_EQ(variables->m_CurrentMission->CompleteCount, 0);
}

// Beaten by the Don with one of his rockets still in the air, the hero wakes in the city; TRY AGAIN and FIGHT
// put him back in the arena, alive, and the new fight begins.
TEST_F(MissionPlaytest, TryingAgainAfterADefeatBringsTheHeroBackIntoANewFight) {
    ConfirmMission(0);
    WaitForTheFight();
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
    auto rocketInTheAir = [] {
        auto rockets = World::Current().FindAll<RocketShot>();
        return std::ranges::any_of(rockets, [](const RocketShot* rocket) { return rocket->active; });
    };
    ASSERT_TRUE(RunUntil(rocketInTheAir, std::chrono::seconds(10))) << "the Don fires no rocket";
    player->Immortal = false;
    player->OnHit(DamageType::Bullet, nullptr, 1e6f, player->GetTransform().Position(), Vec3(0), 0);
    ASSERT_TRUE(RunUntil([&] { return Shown(screens->m_DefeatMissionView.Get()); }, std::chrono::seconds(1)));
    ASSERT_TRUE(RunUntil([&] { return !player->Dead; }, std::chrono::seconds(10))) << "the hero never woke";
    const Vec3 arena = variables->m_CurrentMission->teleportPosition.position;
    EXPECT_GT(FromHero(arena), 100) << "the hero wakes in the city";
    SceneObject* deadPanel = World::Current().FindObject("DeadScreen/DeadPanel");
    ASSERT_TRUE(RunUntil([&] { return !Shown(deadPanel); }, std::chrono::seconds(15))) << "the death card stays";
    Seconds(1); // the window fades in
    Tap("Retry");
    ASSERT_TRUE(RunUntil([&] { return Shown(screens->m_StartMissionView.Get()); }, std::chrono::seconds(2)));
    Frames(30);
    Tap("Confirm");
    const double confirmed = Time::Now();
    float farthest = 0;
    bool died = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Time::Now() - confirmed > 0.5) farthest = std::max(farthest, FromHero(arena));
            died = died || player->Dead;
            return manager->State() == MissionState::Playing;
        },
        std::chrono::seconds(6)));
    EXPECT_LT(farthest, 1.5f) << "the hero was put back in the city";
    EXPECT_FALSE(died) << "the last fight's rocket met him on his way back in";
    EXPECT_TRUE(Shown(screens->m_BossHpBar.Get()));
    EXPECT_FLOAT_EQ(variables->m_CurrentBoss->GetHpStatus(), 1);
}

} // namespace

namespace {

// One of a boss's attacks: the state of his graph that makes it, and how near the hero stands for it.
struct BossBlow {
    const char* state;
    float heroAt; ///< metres ahead of the boss the hero is put when the blow is awaited; 0 leaves him where he is
};
struct BossFight {
    int mission;
    const char* boss;
    std::vector<BossBlow> blows;
};
void PrintTo(const BossFight& fight, std::ostream* out) { *out << fight.boss; }

class BossFightPlaytest : public MissionPlaytest, public ::testing::WithParamInterface<BossFight> {};

// The hero can neither see nor move while the arena's wait panel covers the screen, so the boss stands still
// until the fight begins; then each of his blows is one shot, whatever the frame rate, so that a hero who
// dodged it is not met by a second one as the boss turns away.
TEST_P(BossFightPlaytest, TheBossWaitsForTheFightAndStrikesOnceEachTime) {
    const BossFight& fight = GetParam();
    ConfirmMission(fight.mission);
    ASSERT_TRUE(RunUntil([&] { return bool(variables->m_CurrentBoss); }, std::chrono::seconds(1)));
    BossManager& boss = *variables->m_CurrentBoss;
    const Vec3 made = boss.GetTransform().Position();
    // Each shot a weapon makes sets the time it is ready again.
    std::vector<std::pair<const Smash*, float>> readyAt;
    for (const Ref<BossWeapon>& weapon : boss.m_Shooting->weapons)
        if (auto* smash = dynamic_cast<const Smash*>(weapon.Get())) readyAt.emplace_back(smash, smash->lastShotTime);
    ASSERT_FALSE(readyAt.empty());
    size_t shots = 0;
    auto countShots = [&] {
        for (auto& [weapon, ready] : readyAt)
            if (weapon->lastShotTime != ready) {
                ready = weapon->lastShotTime;
                ++shots;
            }
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            countShots();
            return manager->State() == MissionState::Playing;
        },
        std::chrono::seconds(6)));
    EXPECT_LT(Math::Distance(boss.GetTransform().Position(), made), 0.3f)
        << fight.boss << " came for a hero who could not move";
    EXPECT_EQ(shots, 0u) << fight.boss << " fired before the fight began";

    // A blow is counted from the boss's attack state until a second after he leaves it.
    StateController& mind = *boss.m_StateController;
    auto in = [&](const char* state) { return mind.CurrentState() && mind.CurrentState()->name == state; };
    for (const BossBlow& blow : fight.blows) {
        if (blow.heroAt > 0) { // ahead of him, in his sight
            Vec3 ahead = boss.GetTransform().Forward();
            ahead = Math::Normalize(Vec3(ahead.x, 0, ahead.z));
            player->GetTransform().SetPose(boss.GetTransform().Position() + ahead * blow.heroAt + Vec3(0, 0.1f, 0),
                                           Math::LookRotation(-ahead));
        }
        RunUntil([&] { return !in(blow.state); }, std::chrono::seconds(3)); // a fresh attack, not one under way
        EXPECT_TRUE(RunUntil([&] { return in(blow.state); }, std::chrono::seconds(8)))
            << fight.boss << ": no " << blow.state;
        shots = 0;
        RunUntil(
            [&] {
                countShots();
                return !in(blow.state);
            },
            std::chrono::seconds(3));
        Seconds(1); // a second attack started as he leaves the state lands after it
        countShots();
        EXPECT_EQ(shots, 1u) << fight.boss << ": shots in one " << blow.state;
    }
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossFightPlaytest,
                         ::testing::Values(BossFight{0, "Don", {{"Rocket", 0}, {"Rocket", 0}, {"Slam", 3}}},
                                           BossFight{1, "Robot", {{"Ring", 20}, {"Ring", 20}, {"Smash", 3}}},
                                           BossFight{2, "Warlord", {{"Rocket", 0}, {"Rocket", 0}, {"Smash", 3}}}),
                         [](const ::testing::TestParamInfo<BossFight>& row) { return std::string(row.param.boss); });

TEST_F(MissionPlaytest, TheThirdBossWonPaysWhatItsWindowPromisedAndTheHeroComesBack) {
    ConfirmMission(2);
    WaitForTheFight();
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
    MissionConfigBase& mission = *variables->m_CurrentMission;
    std::map<Character::PlayerInfoType, int> promised;
    for (const auto& reward : mission.m_RewardList)
        if (auto* simple = dynamic_cast<const SimpleReward*>(reward.Get()))
            promised[simple->rewardType] += simple->amount;
    ASSERT_FALSE(promised.empty());
    const int money = Character::PlayerInfoManager::Money(), gems = Character::PlayerInfoManager::Gems();
    BossHitEntity& health = *variables->m_CurrentBoss->m_HitEntity;
    while (!health.IsDead()) {
        health.OnHit(DamageType::Bullet, player.Get(), health.Health.Max * 0.25f, health.GetTransform().Position(),
                     Vec3(0, 0, 1), 0);
        Frames(1);
    }
    ASSERT_TRUE(RunUntil([&] { return FromHero(mission.exitPosition.position) < 2; }, std::chrono::seconds(8)))
        << "the hero is brought back to the city";
    EXPECT_EQ(Character::PlayerInfoManager::Money() - money, promised[Character::PlayerInfoType::Money]);
    EXPECT_EQ(Character::PlayerInfoManager::Gems() - gems, promised[Character::PlayerInfoType::Gems]);
    EXPECT_EQ(mission.CompleteCount, 1);
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Inactive; }, std::chrono::seconds(5)));
    Frames(2);
    EXPECT_EQ(World::Current().FindScene(mission.sceneName), nullptr) << "the arena is unloaded";
    Tap("Continue");
    Frames(1);
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_GT(Time::Scale(), 0) << "play goes on in the city";
}

TEST_F(MissionPlaytest, ACollectibleIsAnnouncedPaidAndStaysTaken) {
    using Sets = CollectionPickUpsManager::CollectionTypes;
    CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
    ASSERT_NE(collections, nullptr);
    for (Sets set : CollectionPickUpsManager::AllTypes) {
        EXPECT_EQ(collections->totalAmmount[set], 10) << CollectionPickUpsManager::Name(set);
        EXPECT_EQ(collections->countAmmount[set], 0);
    }
    ASSERT_EQ(collections->collectionRespauners.size(), 30u);
    // The first of the Vardel set: the hero comes near, then steps onto it.
    ObjectRespawner& respawner = *collections->collectionRespauners.front();
    player->Immortal = true;
    player->GetTransform().SetPosition(respawner.GetTransform().Position() + Vec3(4, 0.3f, 0));
    Seconds(3);
    SceneObject* placed = collections->PickupOf(respawner);
    ASSERT_TRUE(placed && placed->ActiveInHierarchy()) << "a collectible not yet taken lies in the world";
    const int money = Character::PlayerInfoManager::Money();
    player->GetTransform().SetPosition(respawner.GetTransform().Position() + Vec3(0, 0.3f, 0));
    ASSERT_TRUE(RunUntil([&] { return collections->countAmmount[Sets::Vardel] == 1; }, std::chrono::seconds(2)));
    EXPECT_TRUE(collections->collectinBools.front());
    EXPECT_TRUE(Announced("+You have collected 1 / 10 of Vardel"));
    EXPECT_TRUE(Announced("2000 money")) << "the feed says what the collectible paid";
    EXPECT_EQ(Character::PlayerInfoManager::Money() - money, 2000);
    Frames(2);
    EXPECT_FALSE(placed->ActiveInHierarchy());
    // Kept through a restart once saved (the game's pause and quit save the collections with the achievements).
    collections->SaveCollections();
    Relaunch();
    ASSERT_TRUE(RunUntil(
        [&] { return CollectionPickUpsManager::Instance() && CollectionPickUpsManager::Instance()->initialized; },
        std::chrono::seconds(30)));
    Seconds(2);
    collections = CollectionPickUpsManager::Instance();
    EXPECT_EQ(collections->countAmmount[Sets::Vardel], 1);
    ObjectRespawner& again = *collections->collectionRespauners.front();
    EXPECT_TRUE(again.IsTaken());
    EXPECT_EQ(collections->PickupOf(again), nullptr) << "a taken collectible is not placed again";
}

} // namespace

namespace {

struct HandFight {
    int mission;
    const char* boss;
};
void PrintTo(const HandFight& row, std::ostream* out) { *out << row.boss; }

// Each boss as a new hero meets him: every start point shows on the map from the first day, so the hero may come
// with no more than the first gun the shop sells (the Heavy Revolver) and his first 100 health. The fight is taken
// from its start in the city, and then only keys and the mouse.
class BossByHandPlaytest : public MissionPlaytest, public ::testing::WithParamInterface<HandFight> {
protected:
    void SetUp() override {
        MissionPlaytest::SetUp();
        const int slot = BuyWeapon("HeavyRevolver");
        ASSERT_GT(slot, 0);
        player->Get<WeaponController>()->ChooseSlot(slot);
        Frames(2);
        ConfirmMission(GetParam().mission);
        WaitForTheFight();
        ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
        player->Immortal = false;
    }

    struct Fight {
        bool won = false, lost = false;
        double seconds = 0;
        int attacks = 0; ///< rockets, bolts and slams aimed at him
        int hurt = 0;    ///< blows that hurt him
        float bossLeft = 0;
    };

    static float Yaw(Vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }
    static float Pitch(Vec3 direction) {
        return glm::degrees(std::atan2(direction.y, std::hypot(direction.x, direction.z)));
    }

    /// Degrees the view turns for a pixel of mouse motion.
    float MouseDegreesPerPixel() {
        auto yaw = [] { return Yaw(Camera::Main()->GetTransform().Forward()); };
        const float before = yaw();
        Game().Events().Push(PlatformEvent::Motion({40, 0}));
        Frames(2);
        const float turned = std::remainder(yaw() - before, 360.0f);
        Game().Events().Push(PlatformEvent::Motion({-40, 0}));
        Frames(2);
        return turned / 40;
    }

    /// Holds exactly the movement keys named in `keys` (of W, A, S, D).
    void Move(const std::string& keys) {
        for (const char key : std::string("WASD")) {
            const std::string name(1, key);
            const bool want = keys.find(key) != keys.npos, down = held.find(key) != held.npos;
            if (want && !down) PressKey(name);
            if (!want && down) ReleaseKey(name);
        }
        held = keys;
    }
    /// The boss stands where he is put and does nothing; the hero cannot be hurt.
    void HoldStill(BossManager& boss) {
        boss.Get<StateController>()->aiActive = false;
        boss.Get<BossMovment>()->SetActiveAgent(false);
        player->Immortal = true;
    }
    /// The keys that walk the hero toward a point, as the camera looks.
    static std::string KeysToward(Vec3 from, Vec3 to) {
        const Transform& view = Camera::Main()->GetTransform();
        Vec3 way = to - from;
        way.y = 0;
        if (Math::Length(way) < 0.1f) return "";
        way = Math::Normalize(way);
        Vec3 ahead = view.Forward(), right = view.Right();
        ahead.y = right.y = 0;
        const float forward = Math::Dot(way, Math::Normalize(ahead)), side = Math::Dot(way, Math::Normalize(right));
        std::string keys;
        if (forward > 0.38f) keys += 'W';
        if (forward < -0.38f) keys += 'S';
        if (side < -0.38f) keys += 'A';
        if (side > 0.38f) keys += 'D';
        return keys;
    }

    /// Plays the fight as a player would. The mouse keeps the crosshair on the boss and the left button fires
    /// whenever it shows him targeted. With `dodge`, the hero also moves as the start window tells him: he
    /// runs aside whenever the boss begins an attack, and keeps running until his rockets or bolts have come
    /// down, toward a box he is heading for or else each time the other way, but not into a wall or a crate he
    /// sees that way, and when one stops him, not back into where the bolts in the air come down; he backs off
    /// when the boss comes near, and walks over one of the arena's boxes of rounds when his revolver runs low.
    /// Without it he stands where he was put and fires.
    Fight PlayTheFight(bool dodge, double limit) {
        Fight fight;
        BossManager& boss = *variables->m_CurrentBoss;
        // The arena, and the boss with it, goes as the fight ends: he is read only while he is there.
        const Ref<BossHitEntity> there = boss.m_HitEntity;
        auto ended = [&] {
            fight.won = there && there->IsDead();
            fight.lost = !fight.won && player->Dead;
            if (there) fight.bossLeft = there->Health.Current;
            return fight.won || fight.lost || !there;
        };
        auto& aiming = *Game::Character::CharacterController::TargetManager::Instance();
        auto& arm = *boss.Get<BossAnimationController>();
        auto& gun = *dynamic_cast<Game::RangedWeapon*>(player->Get<WeaponController>()->currentWeapon.Get());
        const float perPixel = MouseDegreesPerPixel();
        const double began = Time::Now();
        double lastClick = -10, dodgeUntil = -10, sideUntil = -10, stuckCheck = 0;
        bool armUp = false;
        char aside = 'A';
        Vec3 stuckFrom = player->GetTransform().Position();
        std::vector<std::pair<const Smash*, float>> launchers;
        for (const auto& weapon : boss.m_Shooting->weapons)
            if (const auto* launcher = dynamic_cast<const Smash*>(weapon.Get()))
                launchers.emplace_back(launcher, launcher->lastShotTime);
        float heroWas = player->Health.Current;
        while (Time::Now() - began < limit && !ended()) {
            const double now = Time::Now() - began;
            const Vec3 at = player->GetTransform().Position(), foe = boss.GetTransform().Position();
            // The hand on the mouse follows the boss's chest.
            const Ray sight = aiming.GetCameraScreenPointToRay();
            const Vec3 to = foe + Vec3(0, 1.3f, 0) - sight.Origin;
            const float yawOff = std::remainder(Yaw(to) - Yaw(sight.Direction), 360.0f);
            const float pitchOff = Pitch(to) - Pitch(sight.Direction);
            if (std::abs(yawOff) > 0.5f || std::abs(pitchOff) > 0.5f)
                Game().Events().Push(PlatformEvent::Motion({std::clamp(yawOff * 0.5f / perPixel, -60.0f, 60.0f),
                                                            std::clamp(pitchOff * 0.5f / perPixel, -30.0f, 30.0f)}));
            for (auto& [launcher, launched] : launchers) {
                if (launcher->lastShotTime != launched) ++fight.attacks;
                launched = launcher->lastShotTime;
            }
            const bool rocketUp = std::ranges::any_of(World::Current().FindAll<RocketShot>(),
                                                      [](const RocketShot* rocket) { return rocket->active; });
            if (player->Health.Current < heroWas) ++fight.hurt;
            heroWas = player->Health.Current;
            if (dodge) {
                // A box of rounds away from the boss, when the revolver runs low.
                Game::BulletsPickup* box = nullptr;
                if (gun.AmmoCount() <= gun.AmmoCartridgeCapacity)
                    for (Game::BulletsPickup* pickup : World::Current().FindAll<Game::BulletsPickup>()) {
                        const Vec3 lies = pickup->GetTransform().Position();
                        if (pickup->Owner().ActiveInHierarchy() && Math::Distance(lies, foe) > 12 &&
                            (!box || Math::Distance(lies, at) < Math::Distance(box->GetTransform().Position(), at)))
                            box = pickup;
                    }
                const std::string toBox = box ? KeysToward(at, box->GetTransform().Position()) : "";
                // The way the key `key` walks him, as he sees it, and a wall or a crate within `reach` that way.
                auto wayOf = [&](char key) {
                    const Transform& view = Camera::Main()->GetTransform();
                    Vec3 way = key == 'D'   ? view.Right()
                               : key == 'A' ? -view.Right()
                               : key == 'W' ? view.Forward()
                                            : -view.Forward();
                    way.y = 0;
                    return Math::Normalize(way);
                };
                auto blocked = [&](char key, float reach) {
                    return Physics::Raycast(at + Vec3(0, 0.5f, 0), wayOf(key), reach, LayerMask::All(),
                                            TriggerInteraction::Ignore);
                };
                auto other = [](char side) { return side == 'D' ? 'A' : 'D'; };
                // Run up against a wall or a crate: the open way. With bolts in the air, the one that keeps
                // clearest of where they come down, not back along the line they were aimed at.
                auto openWay = [&] {
                    std::vector<Vec3> falls;
                    for (const RocketShot* rocket : World::Current().FindAll<RocketShot>())
                        if (rocket->active) falls.push_back(rocket->endPosition);
                    char best = blocked(other(aside), 3) ? aside : other(aside);
                    float clearest = -1;
                    for (const char key : std::string(falls.empty() ? "" : "ADWS")) {
                        if (key == aside || blocked(key, 3)) continue;
                        float clear = 1e9f;
                        for (const Vec3& fall : falls)
                            clear = std::min(clear, Math::Distance(at + wayOf(key) * 2.0f, fall));
                        if (clear > clearest) best = key, clearest = clear;
                    }
                    return best;
                };
                if (arm.ActionIsPlaying() && !armUp) { // the tell: aside, the way to the box if there is one
                    dodgeUntil = now + 1.2;
                    aside = toBox.find('A') != toBox.npos ? 'A' : toBox.find('D') != toBox.npos ? 'D' : other(aside);
                    if (blocked(aside, 3) && !blocked(other(aside), 3)) aside = other(aside);
                } else if (now < dodgeUntil && blocked(aside, 0.8f)) {
                    aside = openWay();
                }
                armUp = arm.ActionIsPlaying();
                if (rocketUp) dodgeUntil = std::max(dodgeUntil, now + 0.1);
                if (now - stuckCheck > 0.5) { // backed into a wall or a crate: sideways along it
                    if (held == "S" && Math::Distance(at, stuckFrom) < 0.5f) sideUntil = now + 1.5;
                    stuckFrom = at;
                    stuckCheck = now;
                }
                const float apart = Math::Distance(foe, at);
                if (now < dodgeUntil)
                    Move(std::string(1, aside));
                else if (apart < 7)
                    Move(box && toBox.find('S') == toBox.npos ? "S" : toBox);
                else if (box)
                    Move(toBox);
                else if (now < sideUntil)
                    Move("A");
                else if (apart < 9 || (held == "S" && apart < 12))
                    Move("S");
                else
                    Move("");
            }
            if (aiming.AutoAimTarget.Get() == &boss.GetTransform() && now >= dodgeUntil && gun.AmmoCount() > 0 &&
                now - lastClick > gun.AttackDelay + 0.05) {
                Game().Events().Push(PlatformEvent::Button(MouseButton::Left, true));
                Frames(1);
                Game().Events().Push(PlatformEvent::Button(MouseButton::Left, false));
                lastClick = now;
            }
            Frames(1);
        }
        Move("");
        if (player->Health.Current < heroWas) ++fight.hurt; // the blow that ended it
        fight.seconds = Time::Now() - began;
        return fight;
    }

    std::string held;
};

TEST_P(BossByHandPlaytest, AHeroWhoRunsAsideAtEachTellBeatsTheBossWithTheRevolverAndIsPaid) {
    const std::string boss = GetParam().boss;
    // The arena's boxes of rounds wait for him, off the city's streets as the arena is.
    const auto boxes = World::Current().FindAll<Game::BulletsPickup>();
    EXPECT_EQ(
        std::ranges::count_if(boxes, [](const Game::BulletsPickup* box) { return box->Owner().ActiveInHierarchy(); }),
        5);
    Screenshot(boss + "-fight-start");
    const int money = Character::PlayerInfoManager::Money();
    const Fight fight = PlayTheFight(true, 300);
    std::printf("%s: %s after %.1f s, %d attacks, %d blows taken, the hero at %.0f health\n", boss.c_str(),
                fight.won ? "won" : "lost", fight.seconds, fight.attacks, fight.hurt, player->Health.Current);
    ASSERT_TRUE(fight.won) << (fight.lost ? "the boss beat him" : "no end") << " after " << fight.seconds << " s, "
                           << fight.hurt << " blows taken, " << fight.attacks << " attacks, the boss at "
                           << fight.bossLeft << " health";
    EXPECT_GT(fight.attacks, 5) << "the boss fights back";
    EXPECT_LT(fight.hurt, 3) << "an attack run clear of does not land";
    EXPECT_GT(fight.seconds, 30) << "no walk-over";
    ASSERT_TRUE(RunUntil([&] { return Shown(screens->m_CompletePanel); }, std::chrono::seconds(8)));
    Frames(20); // the card pops in
    Screenshot(boss + "-fight-won");
    int promised = 0;
    for (const auto& reward : variables->m_CurrentMission->m_RewardList)
        if (auto* simple = dynamic_cast<const SimpleReward*>(reward.Get()))
            if (simple->rewardType == Character::PlayerInfoType::Money) promised += simple->amount;
    EXPECT_EQ(Character::PlayerInfoManager::Money() - money, promised);
    EXPECT_EQ(variables->m_CurrentMission->CompleteCount, 1);
}

TEST_P(BossByHandPlaytest, AHeroWhoStandsAndFiresFallsToTheBoss) {
    const Fight fight = PlayTheFight(false, 120);
    ASSERT_TRUE(fight.lost) << (fight.won ? "he beat the boss" : "no end") << " after " << fight.seconds << " s";
    EXPECT_GT(fight.hurt, 1) << "more than one blow";
    ASSERT_TRUE(RunUntil([&] { return Shown(screens->m_DefeatMissionView.Get()); }, std::chrono::seconds(2)));
    EXPECT_TRUE(ScreenShows(variables->m_CurrentMission->objective)) << "the defeat window says how to win";
}

// A click lands where the crosshair is, whichever way the hero faced when it came: backing off from the boss, he
// runs toward the view with his gun behind him, and the round still has to reach the boss, not the hero himself
// or the ground at his feet.
TEST_P(BossByHandPlaytest, RoundsFiredWhileBackingOffLandOnTheBoss) {
    BossManager& boss = *variables->m_CurrentBoss;
    boss.Get<StateController>()->aiActive = false; // he stands still and takes it
    boss.Get<BossMovment>()->SetActiveAgent(false);
    auto& aiming = *Game::Character::CharacterController::TargetManager::Instance();
    auto& gun = *dynamic_cast<Game::RangedWeapon*>(player->Get<WeaponController>()->currentWeapon.Get());
    HitEntity& target = *boss.m_HitEntity;
    const float perPixel = MouseDegreesPerPixel();
    for (const std::string keys : {"", "S"}) {
        SCOPED_TRACE("keys '" + keys + "'");
        const Vec3 hero = player->GetTransform().Position();
        boss.GetTransform().SetPose(hero + Vec3(0, 0, 8), Math::LookRotation(Vec3(0, 0, -1)));
        for (int stack = 0; stack < 2; ++stack) AmmoManager::Instance()->AddAmmo(gun.AmmoType);
        Seconds(0.5);
        int fired = 0, landed = 0;
        float health = target.Health.Current;
        const double began = Time::Now();
        while (Time::Now() - began < 10 && (fired < 6 || Time::Now() - gun.lastAttackTime < 1)) {
            // Kept in the open: walked back to where he began before the wall behind him stops him.
            if (Math::Distance(player->GetTransform().Position(), hero) > 3) player->GetTransform().SetPosition(hero);
            Move(keys);
            const Ray sight = aiming.GetCameraScreenPointToRay();
            const Vec3 to = boss.GetTransform().Position() + Vec3(0, 1.3f, 0) - sight.Origin;
            const float yawOff = std::remainder(Yaw(to) - Yaw(sight.Direction), 360.0f);
            const float pitchOff = Pitch(to) - Pitch(sight.Direction);
            Game().Events().Push(PlatformEvent::Motion({std::clamp(yawOff * 0.5f / perPixel, -60.0f, 60.0f),
                                                        std::clamp(pitchOff * 0.5f / perPixel, -30.0f, 30.0f)}));
            if (fired < 6 && aiming.AutoAimTarget.Get() == &boss.GetTransform() &&
                gun.GetRangedAttackState() == RangedAttackState::Shoot) {
                const double before = gun.lastAttackTime;
                Game().Events().Push(PlatformEvent::Button(MouseButton::Left, true));
                Frames(1);
                Game().Events().Push(PlatformEvent::Button(MouseButton::Left, false));
                ASSERT_TRUE(RunUntil([&] { return gun.lastAttackTime != before; }, std::chrono::seconds(3)));
                ++fired;
            }
            if (target.Health.Current < health) ++landed;
            health = target.Health.Current;
            Frames(1);
        }
        Move("");
        EXPECT_EQ(fired, 6);
        EXPECT_GE(landed, 5) << "of 6 rounds at a boss 8 m away";
    }
}

// Caught within his reach, a hero sees the boss's arms go up for the slam and runs straight off, a quarter of a
// second late as a player's hand is: he is out of the blast when it lands. The window tells him to keep back,
// and a slam he is told about and runs from at once has to be one he can leave.
TEST_P(BossByHandPlaytest, AHeroWhoRunsOffAtTheSlamsTellIsClearOfIt) {
    BossManager& boss = *variables->m_CurrentBoss;
    StateController& mind = *boss.m_StateController;
    auto& arm = *boss.Get<BossAnimationController>();
    auto slamming = [&] {
        const std::string state = mind.CurrentState() ? mind.CurrentState()->name : "";
        return (state == "Slam" || state == "Smash") && arm.ActionIsPlaying();
    };
    // The first he stands through, and it hurts; the next two he runs from.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("slam " + std::to_string(round + 1));
        RunUntil([&] { return !arm.ActionIsPlaying(); }, std::chrono::seconds(3));
        player->Health.Current = player->Health.Max; // each slam met fresh
        Vec3 ahead = boss.GetTransform().Forward();
        ahead = Math::Normalize(Vec3(ahead.x, 0, ahead.z));
        player->GetTransform().SetPose(boss.GetTransform().Position() + ahead * 3.0f + Vec3(0, 0.1f, 0),
                                       Math::LookRotation(ahead));
        ASSERT_TRUE(RunUntil(slamming, std::chrono::seconds(6))) << "no slam at 3 m";
        const float health = player->Health.Current;
        if (round == 0) {
            ASSERT_TRUE(RunUntil([&] { return !arm.ActionIsPlaying(); }, std::chrono::seconds(3)));
            EXPECT_LT(player->Health.Current, health) << "a hero who stays takes the slam";
            continue;
        }
        Seconds(0.25);
        const Vec3 away = player->GetTransform().Position() + ahead * 20.0f;
        const double began = Time::Now();
        float caughtAt = -1;
        while (Time::Now() - began < 1.5 && caughtAt < 0) {
            Move(KeysToward(player->GetTransform().Position(), away));
            Frames(1);
            if (player->Health.Current < health)
                caughtAt = Math::Distance(player->GetTransform().Position(), boss.GetTransform().Position());
        }
        Move("");
        EXPECT_LT(caughtAt, 0) << "the slam caught him " << caughtAt << " m from the boss, "
                               << Time::Now() - began + 0.25 << " s after its tell";
    }
}

// With his back flat against the arena's wall the camera has no room behind him. The view stays still while the
// mouse is still, and steady while the mouse holds the crosshair on the boss, and it stays where the mouse put it,
// on the boss, with the revolver in hand and with bare fists alike.
TEST_P(BossByHandPlaytest, WithHisBackToTheWallTheViewStaysWhereTheMousePutsIt) {
    BossManager& boss = *variables->m_CurrentBoss;
    HoldStill(boss);
    auto& aiming = *Game::Character::CharacterController::TargetManager::Instance();
    auto& weapons = *player->Get<WeaponController>();
    const int revolver = weapons.currentSlotIndex;
    const float perPixel = MouseDegreesPerPixel();
    const Vec3 start = player->GetTransform().Position();
    RaycastHit wall;
    ASSERT_TRUE(Physics::Raycast(start + Vec3(0, 1, 0), Vec3(0, 0, -1), wall, 100)) << "the wall behind him";
    const Vec3 pressed{start.x, start.y, wall.Point.z + 0.3f};
    const Vec3 aimAt = pressed + Vec3(0, 1.3f, 8);
    boss.GetTransform().SetPose(pressed + Vec3(0, 0, 8), Math::LookRotation(Vec3(0, 0, -1)));
    // Each frame: how far the crosshair's line is off the boss; with `hold`, the mouse moves half of that.
    auto frame = [&](bool hold) {
        const Ray sight = aiming.GetCameraScreenPointToRay();
        const Vec3 to = aimAt - sight.Origin;
        const float yawOff = std::remainder(Yaw(to) - Yaw(sight.Direction), 360.0f);
        const float pitchOff = Pitch(to) - Pitch(sight.Direction);
        if (hold)
            Game().Events().Push(PlatformEvent::Motion({std::clamp(yawOff * 0.5f / perPixel, -60.0f, 60.0f),
                                                        std::clamp(pitchOff * 0.5f / perPixel, -30.0f, 30.0f)}));
        Frames(1);
        return std::hypot(yawOff, pitchOff);
    };
    for (const bool armed : {true, false}) {
        SCOPED_TRACE(armed ? "the revolver in hand" : "bare fists");
        weapons.ChooseSlot(armed ? revolver : 0);
        // The crosshair put on him 3 m off the wall, then the hero backed up against it.
        player->GetTransform().SetPosition(pressed + Vec3(0, 0, 3));
        for (int i = 0; i < 90; ++i) frame(true);
        player->GetTransform().SetPosition(pressed);
        Seconds(1.5);
        for (const bool hold : {false, true}) {
            SCOPED_TRACE(hold ? "the mouse holds the crosshair on him" : "the mouse still");
            if (hold)
                for (int i = 0; i < 60; ++i) frame(true);
            float low = 1e9f, high = -1e9f, step = 0, off = 0, lowY = 1e9f, highY = -1e9f;
            float was = Pitch(Camera::Main()->GetTransform().Forward());
            for (int i = 0; i < 60; ++i) {
                off = std::max(off, frame(hold));
                const Transform& view = Camera::Main()->GetTransform();
                const float pitch = Pitch(view.Forward());
                low = std::min(low, pitch), high = std::max(high, pitch), step = std::max(step, std::abs(pitch - was));
                lowY = std::min(lowY, view.Position().y), highY = std::max(highY, view.Position().y);
                was = pitch;
            }
            std::printf("%s, %s: the view %.1f to %.1f degrees up (%.1f at most in a frame), the camera %.2f to "
                        "%.2f m up, the crosshair %.1f degrees off him at most\n",
                        armed ? "armed" : "fists", hold ? "held on him" : "mouse still", low, high, step,
                        lowY - pressed.y, highY - pressed.y, off);
            Screenshot(std::string("back-to-the-wall-") + GetParam().boss + (armed ? "-armed" : "-fists") +
                       (hold ? "-held" : "-still"));
            EXPECT_LT(step, 1.0f) << "the view's pitch jumps from frame to frame";
            EXPECT_LT(high - low, 2.0f) << "the view's pitch wanders";
            EXPECT_LT(highY - lowY, 0.1f) << "the camera goes up and down";
            EXPECT_LT(off, 4.0f) << "the crosshair has left the boss";
        }
    }
}

// The fight's way to shoot and move at once. The right button pressed with the crosshair on the boss at the
// fight's distance, the turn toward him keeps him under it; then, aiming, A and D carry the hero aside and W and S
// forward and back, each at the pace of its own aimed step, squared up to the boss, while the hand on the mouse
// keeps the crosshair on him.
TEST_P(BossByHandPlaytest, AimingHeStrafesWithTheCrosshairKeptOnTheBoss) {
    BossManager& boss = *variables->m_CurrentBoss;
    HoldStill(boss);
    auto& aiming = *Game::Character::CharacterController::TargetManager::Instance();
    const Transform& body = player->GetTransform();
    boss.GetTransform().SetPose(body.Position() + Vec3(0, 0, 34), Math::LookRotation(Vec3(0, 0, -1)));
    const float perPixel = MouseDegreesPerPixel();
    // Degrees between the ray through the crosshair's rest and the point the auto aim takes on him; with `hold`
    // the mouse moves half of that, as a player's hand does.
    auto off = [&](bool hold) {
        const Ray sight = aiming.GetCameraScreenPointToRay();
        const Vec3 to = boss.GetTransform().Position() + aiming.TargetLocalOffset() - sight.Origin;
        const float yaw = std::remainder(Yaw(to) - Yaw(sight.Direction), 360.0f);
        const float pitch = Pitch(to) - Pitch(sight.Direction);
        if (hold)
            Game().Events().Push(PlatformEvent::Motion({std::clamp(yaw * 0.5f / perPixel, -60.0f, 60.0f),
                                                        std::clamp(pitch * 0.5f / perPixel, -30.0f, 30.0f)}));
        return std::hypot(yaw, pitch);
    };
    auto onHim = [&] { return aiming.AutoAimTarget.Get() == &boss.GetTransform(); };
    for (int i = 0; i < 90; ++i) {
        off(true);
        Frames(1);
    }
    ASSERT_TRUE(RunUntil(onHim, std::chrono::seconds(1))) << "the walking view's crosshair takes him";
    Game().Events().Push(PlatformEvent::Button(MouseButton::Right, true));
    Seconds(0.6); // the view narrows and turns toward him; the mouse is still
    std::printf("aimed: the crosshair %.2f degrees off him\n", off(false));
    EXPECT_LT(off(false), 0.8f) << "pressing aim moved the crosshair off him";
    Seconds(0.6); // the next look of the auto aim
    EXPECT_TRUE(onHim()) << "pressing aim lost him";
    Screenshot(std::string("aim-strafe-") + GetParam().boss + "-aimed");

    struct Step {
        const char* key;
        const char* clip;
        Vec3 way; ///< in the hero's frame
    };
    for (const Step step :
         {Step{"D", "clips/hero/StrafeRight", {1, 0, 0}}, Step{"A", "clips/hero/StrafeLeft", {-1, 0, 0}},
          Step{"W", "clips/hero/StrafeForward", {0, 0, 1}}, Step{"S", "clips/hero/StrafeBack", {0, 0, -1}}}) {
        SCOPED_TRACE(step.key);
        const AnimationClip* clip = Assets::Load<AnimationClip>(step.clip);
        ASSERT_TRUE(clip);
        const float pace = clip->Gait.Stride * clip->Gait.Cadence; // metres a second, a stride a step
        const Vec3 way = body.TransformDirection(step.way);
        PressKey(step.key);
        Vec3 from = body.Position();
        bool kept = true;
        float square = 0;
        const double began = Time::Now();
        double settled = -1;
        while (Time::Now() - began < 1) {
            off(true);
            Frames(1);
            if (settled < 0 && Time::Now() - began >= 0.4) { // past the blend into the step
                settled = Time::Now();
                from = body.Position();
            }
            kept = kept && onHim();
            Vec3 toBoss = boss.GetTransform().Position() - body.Position();
            toBoss.y = 0;
            square = std::max(square, Math::Angle(Math::Normalize(toBoss),
                                                  Math::Normalize(Vec3(body.Forward().x, 0, body.Forward().z))));
        }
        ReleaseKey(step.key);
        const Vec3 moved = body.Position() - from;
        const float speed = Math::Dot(moved, way) / float(Time::Now() - settled);
        std::printf("%s: %.2f m/s his way (the clip's pace %.2f), %.2f m/s across it, %.1f degrees off square\n",
                    step.key, speed, pace,
                    Math::Length(moved - way * Math::Dot(moved, way)) / float(Time::Now() - settled), square);
        Screenshot(std::string("aim-strafe-") + GetParam().boss + "-" + step.key);
        EXPECT_NEAR(speed, pace, pace * 0.15f) << "aiming, " << step.key << " moves him at his aimed step's pace";
        EXPECT_GT(speed, 0.8f) << "too slow to leave a blow's way while aiming";
        EXPECT_TRUE(kept) << "the crosshair let go of him";
        EXPECT_LT(square, 10.0f) << "he turned away from the boss";
        Seconds(0.3);
    }
    Game().Events().Push(PlatformEvent::Button(MouseButton::Right, false));
    Frames(2);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossByHandPlaytest,
                         ::testing::Values(HandFight{0, "don"}, HandFight{1, "robot"}, HandFight{2, "warlord"}),
                         [](const ::testing::TestParamInfo<HandFight>& row) { return std::string(row.param.boss); });

// Whichever way the hero looked as he walked into the start, the fight begins with the boss in front of the view:
// the boss is awake from the first moment, and a view left looking at the arena's wall would take his first rocket
// from someone the player cannot see.
class FightStartPlaytest : public MissionPlaytest, public ::testing::WithParamInterface<HandFight> {};

TEST_P(FightStartPlaytest, TheFightBeginsWithTheBossInView) {
    // The bosses wait toward +z of where the hero lands: look the other way in the city first.
    for (int turn = 0; turn < 80 && Camera::Main()->GetTransform().Forward().z > -0.9f; ++turn) {
        Game().Events().Push(PlatformEvent::Motion({40, 0}));
        Frames(2);
    }
    ASSERT_LT(Camera::Main()->GetTransform().Forward().z, -0.9f);
    ConfirmMission(GetParam().mission);
    WaitForTheFight();
    const Transform& view = Camera::Main()->GetTransform();
    Vec3 ahead = view.Forward(), toBoss = variables->m_CurrentBoss->GetTransform().Position() - view.Position();
    ahead.y = toBoss.y = 0;
    const float off =
        glm::degrees(std::acos(std::clamp(Math::Dot(Math::Normalize(ahead), Math::Normalize(toBoss)), -1.0f, 1.0f)));
    EXPECT_LT(off, 15) << "the boss is " << off << " degrees off the middle of the view";
    // And at his height: the crosshair's mark at rest is on him, so the auto-aim takes him before the mouse has
    // moved. The bosses stand 30 m and more away, where a view at the city's pitch puts the mark on the floor
    // short of his feet.
    auto& aiming = *Game::Character::CharacterController::TargetManager::Instance();
    const Transform& boss = variables->m_CurrentBoss->GetTransform();
    const bool taken = RunUntil([&] { return aiming.AutoAimTarget.Get() == &boss; }, std::chrono::seconds(1));
    const Ray mark = aiming.GetCameraScreenPointToRay();
    const Vec3 chest = boss.Position() + Vec3(0, 1.3f, 0) - mark.Origin;
    const float below = glm::degrees(std::atan2(chest.y, std::hypot(chest.x, chest.z)) -
                                     std::atan2(mark.Direction.y, std::hypot(mark.Direction.x, mark.Direction.z)));
    const float beside = glm::degrees(
        std::remainder(std::atan2(chest.x, chest.z) - std::atan2(mark.Direction.x, mark.Direction.z), 2 * Math::Pi));
    EXPECT_TRUE(taken) << "the crosshair's mark is " << below << " degrees below the boss's chest and " << beside
                       << " to his side";
    EXPECT_LT(std::abs(below), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Bosses, FightStartPlaytest,
                         ::testing::Values(HandFight{0, "don"}, HandFight{1, "robot"}, HandFight{2, "warlord"}),
                         [](const ::testing::TestParamInfo<HandFight>& row) { return std::string(row.param.boss); });

// A boss's start offers its window whichever way the hero comes into it, and is never spent on him where the
// window cannot ask him. Flown in low and landed on, it asks him at once. Walked into while another boss's fight
// runs (the hero flown out of that arena into the city), it offers nothing then, and it does once that fight is
// over: a start that stayed spent would leave its boss out of reach for the rest of the session.
struct StartRow {
    int mission; ///< the start walked into
    int fight;   ///< the fight running meanwhile
    const char* boss;
};
void PrintTo(const StartRow& row, std::ostream* out) { *out << row.boss; }

class StartPointPlaytest : public MissionPlaytest, public ::testing::WithParamInterface<StartRow> {};

TEST_P(StartPointPlaytest, TheStartAsksTheHeroWhenHeCanBeAsked) {
    const StartRow row = GetParam();
    TriggerPoint& trigger = *(*variables)[row.mission].startPointTrigger;
    const Vec3 start = trigger.GetTransform().Position();
    auto window = [&] { return Shown(screens->m_StartMissionView.Get()); };

    // Flown in over it three and a half metres up, then landed on it.
    Vec3 ahead = Camera::Main()->GetTransform().Forward();
    ahead = Math::Normalize(Vec3(ahead.x, 0, ahead.z));
    player->GetTransform().SetPose(start - ahead * 12.0f + Vec3(0, 0.3f, 0), Math::LookRotation(ahead));
    Seconds(1);
    TapKey("V");
    ASSERT_TRUE(RunUntil([&] { return player->IsFlying(); }, std::chrono::seconds(1)));
    for (int frame = 0; frame < 60; ++frame) {
        player->GetTransform().SetPosition(start + ahead * (-10.0f + std::min(frame, 50) * 0.2f) + Vec3(0, 3.5f, 0));
        player->Get<Engine::RigidBody>()->SetVelocity(Vec3(0));
        Frames(1);
    }
    EXPECT_FALSE(window()) << "too high over it to be in it";
    TapKey("V");
    ASSERT_TRUE(RunUntil(window, std::chrono::seconds(3))) << "landed on the start, the window opens";
    EXPECT_EQ(variables->m_SelectedMission, row.mission);
    Frames(30);
    Tap("Reject");
    Seconds(2); // down on his feet
    ASSERT_FALSE(window());

    // Walked into it while another fight runs.
    ConfirmMission(row.fight);
    WaitForTheFight();
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
    WalkIntoStart(row.mission);
    Frames(10);
    EXPECT_FALSE(window()) << "one fight at a time";
    BossHitEntity& health = *variables->m_CurrentBoss->m_HitEntity;
    health.OnHit(DamageType::Bullet, player.Get(), health.Health.Max * 2, health.GetTransform().Position(), Vec3(0), 0);
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Inactive; }, std::chrono::seconds(12)));
    Frames(20);
    Tap("Continue");
    Frames(1);
    WalkIntoStart(row.mission);
    EXPECT_TRUE(RunUntil(window, std::chrono::seconds(2))) << "walked into it after the fight, the window opens";
    EXPECT_EQ(variables->m_CurrentMission.Get(), (*variables)[row.mission].mission.Get());
}

// The start is the pad under its beacon, all of it: from behind his shoulder the beacon stands in front of the
// hero long before he reaches it, and a player who stops on the pad's corner is in the start.
TEST_P(StartPointPlaytest, StandingOnThePadsCornerOpensTheWindow) {
    const Transform& start = (*variables)[GetParam().mission].startPointTrigger->GetTransform();
    const Vec3 corner = start.Position() + (start.Right() + start.Forward()) * 1.4f;
    player->GetTransform().SetPose(corner + Vec3(0, 0.05f, 0), Math::LookRotation(start.Forward()));
    player->Get<Engine::RigidBody>()->SetVelocity(Vec3(0));
    EXPECT_TRUE(RunUntil([&] { return Shown(screens->m_StartMissionView.Get()); }, std::chrono::seconds(1)))
        << "standing " << FromHero(start.Position()) << " m from the beacon, on its pad";
}

INSTANTIATE_TEST_SUITE_P(Bosses, StartPointPlaytest,
                         ::testing::Values(StartRow{0, 1, "don"}, StartRow{1, 2, "robot"}, StartRow{2, 0, "warlord"}),
                         [](const ::testing::TestParamInfo<StartRow>& row) { return std::string(row.param.boss); });

} // namespace
