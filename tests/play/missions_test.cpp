// Boss missions as a player meets them: a start point in the city opens the start window, the fight happens
// in the mission's arena with the boss's bar on screen, and a win pays, shows the complete window and brings
// the hero back to the city; dying in the fight shows the defeat window. Also the collectibles of the city.

#include "WorldPlaytest.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widget.h"
#include "game/combat/bosses/BossManager.h"
#include "game/combat/bosses/StateController.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/InGameLogManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/CollectionPickUpsManager.h"
#include "game/quests/missions/MissionManager.h"
#include "game/quests/missions/MissionViews.h"

#include <algorithm>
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

    /// Walks the hero into the start point of mission `index` and answers the start window with FIGHT.
    void ConfirmMission(int index, bool picture = false) {
        MissionContainer& mission = (*variables)[index];
        const Vec3 start = mission.startPointTrigger->GetTransform().Position();
        EXPECT_LT(Math::Distance(mission.markStartPoint->GetTransform().Position(), start), 0.01f);
        EXPECT_TRUE(mission.markStartPoint->Drawing()) << "the start is marked on the map";
        // Three metres short of it, walking ahead as the camera looks.
        Vec3 ahead = Camera::Main()->GetTransform().Forward();
        ahead = Math::Normalize(Vec3(ahead.x, 0, ahead.z));
        player->GetTransform().SetPose(start - ahead * 3.0f + Vec3(0, 0.3f, 0), Math::LookRotation(ahead));
        Seconds(0.5);
        HoldKey("W", 1.5);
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
    SceneObject* bar = World::Current().FindObject("MissionScreens/BossBar/Holder/Back");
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

TEST_F(MissionPlaytest, DyingInTheFightShowsTheDefeatWindow) {
    ConfirmMission(2);
    // A death before the fight counts does not end the mission.
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::TimedTransition; }, std::chrono::seconds(1)));
    manager->UserDieHadler();
    EXPECT_NE(manager->State(), MissionState::End);
    WaitForTheFight();
    ASSERT_TRUE(RunUntil([&] { return manager->State() == MissionState::Playing; }, std::chrono::seconds(2)));
    player->Immortal = false;
    player->OnHit(DamageType::Bullet, nullptr, 1e6f, player->GetTransform().Position(), Vec3(0), 0);
    ASSERT_TRUE(RunUntil([&] { return Shown(screens->m_DefeatMissionView.Get()); }, std::chrono::seconds(1)));
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_TRUE(ScreenShows("MISSION FAILED"));
    EXPECT_TRUE(ScreenShows(variables->m_CurrentMission->objective));
    Frames(2);
    EXPECT_EQ(manager->State(), MissionState::Inactive);
    EXPECT_FALSE(variables->m_CurrentBoss);
    Frames(20); // the window's card pops in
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
    Frames(20); // the window's card pops in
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

// The hero can neither see nor move while the arena's wait panel covers the screen, so the Don stands still
// until the fight begins; then each of his blows is one rocket or one slam, whatever the frame rate, so that a
// hero who dodged it is not met by a second one as the Don turns to walk.
TEST_F(MissionPlaytest, TheDonWaitsForTheFightAndStrikesOnceEachTime) {
    ConfirmMission(0);
    ASSERT_TRUE(RunUntil([&] { return bool(variables->m_CurrentBoss); }, std::chrono::seconds(1)));
    BossManager& boss = *variables->m_CurrentBoss;
    const Vec3 made = boss.GetTransform().Position();
    World& world = World::Current();
    std::set<const Component*> shots, earlier; // a spent rocket or slam lingers a while
    auto countShots = [&] {
        for (const RocketShot* rocket : world.FindAll<RocketShot>())
            if (!earlier.contains(rocket)) shots.insert(rocket);
        for (const SmashShot* slam : world.FindAll<SmashShot>())
            if (!earlier.contains(slam)) shots.insert(slam);
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            countShots();
            return manager->State() == MissionState::Playing;
        },
        std::chrono::seconds(6)));
    EXPECT_LT(Math::Distance(boss.GetTransform().Position(), made), 0.3f)
        << "the Don came for a hero who could not move";
    EXPECT_TRUE(shots.empty()) << "the Don fired before the fight began";

    // A blow is counted from the Don's attack state until the next time he takes it.
    StateController& mind = *boss.m_StateController;
    auto blow = [&](const std::string& attack, double within) {
        EXPECT_TRUE(RunUntil([&] { return mind.CurrentState() && mind.CurrentState()->name == attack; },
                             std::chrono::duration<double>(within)))
            << "no " << attack;
        earlier.insert(shots.begin(), shots.end());
        shots.clear();
        RunUntil(
            [&] {
                countShots();
                return mind.CurrentState() && mind.CurrentState()->name != attack;
            },
            std::chrono::seconds(3));
        Seconds(1); // a second attack started as he leaves the state lands after it
        countShots();
        return shots.size();
    };
    EXPECT_EQ(blow("Rocket", 4.5), 1u) << "rockets in one volley";
    EXPECT_EQ(blow("Rocket", 5), 1u) << "rockets in the next volley";
    // Close up he slams.
    Vec3 look = Camera::Main()->GetTransform().Forward();
    look = Math::Normalize(Vec3(look.x, 0, look.z));
    player->GetTransform().SetPose(boss.GetTransform().Position() - look * 3.0f + Vec3(0, 0.1f, 0),
                                   Math::LookRotation(look));
    EXPECT_EQ(blow("Slam", 3), 1u) << "slams in one blow";
}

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
