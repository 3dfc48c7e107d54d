#include "WorldPlaytest.h"

#include "engine/assets/SceneLoading.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/pickups/PickUp.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/quests/QwestCompleteViewController.h"
#include "game/interface/quests/QwestPanelManager.h"
#include "game/interface/quests/SearchProcessing.h"
#include "game/interface/quests/UIMarkManager.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/BaseTask.h"
#include "game/quests/CountScriptable.h"
#include "game/quests/DialogManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/QwestTimerManager.h"
#include "game/quests/QwestTriggers.h"
#include "game/quests/tasks/QuestTasks.h"
#include "game/vehicles/DrivableCar.h"

#include <algorithm>

using namespace Testing;
using namespace std::chrono_literals;
using Engine::World;
using Game::GameEventManager;
using Game::Qwest;
using Game::Character::PlayerInfoManager;

namespace {

constexpr int GrappleRope = 400, WallClimb = 404;

class QuestsPlaytest : public WorldPlaytest {
protected:
    bool FeedShows(const std::string& line) {
        auto lines = Game::InGameLogManager::Instance()->Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }
    Game::SimpleCountView& QuestBadge() { return *World::Current().Find<Game::SimpleCountView>(); }
};

TEST_F(QuestsPlaytest, TheFirstChainTeachesWalkingFightingDrivingAndTheShopAndPaysRopeAndWallClimbing) {
    StartInWorld({1280, 720}, 3.5); // the settings apply behind a waiting panel first
    Qwest& first = Quest("FirstSteps");
    ASSERT_TRUE(Hub().IsAvailable(first));
    EXPECT_LT(Engine::Math::Distance(first.StartPosition, player->GetTransform().Position()), 30)
        << "the first quest starts in sight of the hero";

    // A few steps down the street pass the golden light ahead on the left; then the hero stands in it.
    HoldKey("W", 1);
    EXPECT_FALSE(Hub().IsActive(first)) << "the start lies off the hero's straight path";
    EnterStart(first);
    Game::DialogManager& dialogs = Game::DialogManager::Instance();
    ASSERT_TRUE(dialogs.Showing());
    EXPECT_TRUE(Game::GameplayUtils::OnPause()) << "a dialogue pauses the game";
    // One character a frame: a few frames in, the line is only begun.
    Frames(4);
    std::string line = dialogs.CurrentDialog()->Replics[0].Replica;
    std::string typed = dialogs.DialogText->Content;
    EXPECT_GT(typed.size(), 0u);
    EXPECT_LT(typed.size(), line.size());
    Screenshot("quest-dialogue");
    Tap("DialogTap");
    EXPECT_EQ(dialogs.DialogText->Content, line) << "a tap completes the line being typed";
    TapKey("Return");
    EXPECT_EQ(dialogs.DialogText->Content.size() <= 2u, true) << "Enter, as the next tap, moves on to a new line";
    TapThroughDialogue();
    EXPECT_FALSE(Game::GameplayUtils::OnPause());

    EXPECT_TRUE(FeedShows("'First Steps' starting."));
    Seconds(0.6); // the badge asks its counter twice a second
    EXPECT_TRUE(QuestBadge().Showing());
    EXPECT_EQ(QuestBadge().Label->Content, "1");
    Game::UIMarkManager* marks = Game::UIMarkManager::Instance();
    ASSERT_EQ(marks->TargetStaticMark(), first.GetQwestTarget()) << "the mark stands on the first point";
    EXPECT_TRUE(ScreenShows(" M")) << "the mark shows its distance";
    auto* arrow = World::Current().Find<Game::DirectionArrow>();
    ASSERT_NE(arrow, nullptr);
    Frames(2);
    EXPECT_TRUE(arrow->Owner().ChildObject(0).ActiveSelf()) << "the arrow shows while the quest has a target";
    Screenshot("quest-arrow-and-mark");

    int money = PlayerInfoManager::Money();
    ReachTarget(first);
    ReachTarget(first);
    TapThroughDialogue();
    EXPECT_TRUE(FeedShows("'First Steps' complete!"));
    EXPECT_TRUE(FeedShows("500 money"));
    EXPECT_TRUE(FeedShows("+200 EXP"));
    EXPECT_EQ(PlayerInfoManager::Money(), money + 500);
    Screenshot("quest-complete");
    ConfirmCompletePanel();

    // Fighting: take Nell's phone back from the gang by the plaza.
    Qwest& fight = Quest("HoldYourGround");
    ASSERT_TRUE(Hub().IsAvailable(fight)) << "the follow-up opens";
    EnterStart(fight);
    TapThroughDialogue();
    ReachTarget(fight);
    auto* collect = dynamic_cast<Game::CollectItemsTask*>(fight.GetCurrentTask());
    ASSERT_NE(collect, nullptr);
    Game::BaseNPC* thug = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>())
                if (npc->StatusNpc && npc->StatusNpc->Faction == Game::Faction::Gang && !npc->StatusNpc->Dead)
                    thug = npc;
            return thug != nullptr;
        },
        10s))
        << "no gang member near the plaza";
    Game::HitEntity& status = *thug->StatusNpc;
    status.OnHit(Game::DamageType::MeleeHit, player.Get(), 100000, status.GetTransform().Position(),
                 Engine::Math::Forward, 0);
    Game::QuestPickUp* phone = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Game::QuestPickUp* drop : World::Current().FindAll<Game::QuestPickUp>())
                if (drop->type == Game::QwestPickupType::Phone && !drop->RelatedTask.expired()) phone = drop;
            return phone != nullptr;
        },
        5s))
        << "the knocked-out gang member dropped no phone";
    PutHeroAt(phone->GetTransform().Position());
    ASSERT_TRUE(RunUntil([&] { return !Hub().IsActive(fight); }, 3s)) << "taking the phone ends the quest";
    TapThroughDialogue();
    EXPECT_TRUE(Game::ShopManager::BoughtAlredy(GrappleRope)) << "the reward is the grapple rope";
    ConfirmCompletePanel();

    // Driving: borrow the parked taxi and bring it downtown.
    Qwest& drive = Quest("Wheels");
    EnterStart(drive);
    TapThroughDialogue();
    Game::Vehicle::DrivableCar* taxi = nullptr;
    for (auto* car : World::Current().FindAll<Game::Vehicle::DrivableCar>())
        if (car->VehicleSpecificPrefab && car->VehicleSpecificPrefab->Name == Game::Vehicle::VehicleList::Taxi)
            taxi = car;
    ASSERT_NE(taxi, nullptr);
    Frames(30);
    EXPECT_FALSE(Game::UIMarkManager::Instance()->m_DinamicMarks.empty()) << "marks sit on the cars to take";
    GetInto(*taxi);
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<Game::DriveToPointTask*>(drive.GetCurrentTask()); }, 3s));
    Engine::Vec3 point = drive.GetQwestTarget()->Position();
    taxi->GetTransform().SetPosition(point + Engine::Vec3(-12, 0.5f, 0));
    taxi->MainRigidbody()->SetVelocity(Engine::Vec3(0));
    Frames(5);
    PressKey("W");
    HoldKey("D", 0.01);
    bool arrived = RunUntil([&] { return !Hub().IsActive(drive); }, 8s);
    ReleaseKey("W");
    ASSERT_TRUE(arrived) << "driving into the point ends the quest";
    TapThroughDialogue();
    ConfirmCompletePanel();

    // The shop: buy the red cap with the money Nell gives.
    Qwest& shop = Quest("ShopTalk");
    auto* seat = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return seat->IsPossibleGetOut(); }, 5s));
    seat->GetOutOfVehicle(); // what the get-out button does
    ASSERT_TRUE(RunUntil([&] { return !seat->IsInVehicle(); }, 5s));
    Frames(30);
    EnterStart(shop);
    TapThroughDialogue();
    Game::GameItem* cap = Game::ItemsManager::Instance()->GetItem(323);
    ASSERT_NE(cap, nullptr);
    EXPECT_TRUE(Game::ShopManager::Buy(*cap)) << "Nell's money pays for the cap";
    TapThroughDialogue();
    EXPECT_TRUE(Game::ShopManager::BoughtAlredy(WallClimb)) << "the last reward is wall climbing";
    ConfirmCompletePanel();

    // After a restart the chain is done and the harbour's quest is on the map.
    Relaunch();
    Game::BaseProfile::SetPerformanceDetected(true);
    Engine::SceneLoading::Load("Game", Engine::LoadMode::Single);
    WaitForScene("Game");
    ASSERT_TRUE(RunUntil([&] { return GameEventManager::Instance() != nullptr; }, 10s));
    EXPECT_FALSE(Hub().IsAvailable(Quest("FirstSteps")));
    EXPECT_FALSE(Hub().IsAvailable(Quest("ShopTalk")));
    EXPECT_TRUE(Hub().IsAvailable(Quest("DockRumours")));
}

TEST_F(QuestsPlaytest, ATimedQuestCountsDownBlocksOtherStartsAndFailsAtZero) {
    StartInWorld({1280, 720}, 3.5); // the settings apply behind a waiting panel first
    Qwest& timed = Quest("NightDelivery");
    Hub().PlaceQuestOnMap(timed); // as if the harbour chain had got this far
    EnterStart(timed);
    Screenshot("quest-timed-start");
    TapThroughDialogue();
    Game::QwestTimerManager& timer = Game::QwestTimerManager::Instance();
    EXPECT_TRUE(timer.Counting());
    EXPECT_TRUE(timer.TimerText->Content == "01:05" || timer.TimerText->Content == "01:04") << timer.TimerText->Content;

    // The quest list shows the running quest with its task, marked, and closes again.
    Tap("Quests");
    auto* list = World::Current().Find<Game::UI::QwestPanelManager>();
    ASSERT_TRUE(list && list->Owner().ActiveInHierarchy()) << "the quests button opens the list";
    Frames(2);
    ASSERT_EQ(list->Records().size(), 1u);
    EXPECT_TRUE(ScreenShows("NIGHT DELIVERY"));
    EXPECT_TRUE(ScreenShows("GET INTO ANY CAR"));
    Seconds(0.5); // the marked row eases into its colours
    Screenshot("quest-list");
    Tap("Back");
    EXPECT_FALSE(list->Owner().ActiveInHierarchy());

    Qwest& other = Quest("FirstSteps");
    PutHeroAt(other.StartPosition);
    Frames(20);
    EXPECT_FALSE(Hub().IsActive(other)) << "no other quest starts while the timed one runs";

    ASSERT_TRUE(RunUntil([&] { return !Hub().IsActive(timed); }, 70s)) << "the countdown never ran out";
    EXPECT_TRUE(FeedShows("'Night Delivery' failed!"));
    EXPECT_TRUE(Hub().IsAvailable(timed)) << "a failed quest goes back on the map";
    EXPECT_FALSE(timer.Counting());
    EXPECT_FALSE(timer.TimerText->Owner().ActiveInHierarchy());
    EXPECT_EQ(Hub().CurrentTimeQwest, nullptr);
}

} // namespace
