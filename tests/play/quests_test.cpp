#include "WorldPlaytest.h"

#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoading.h"
#include "engine/input/InputRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRun.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/pickups/PickUp.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/InGameLogManager.h"
#include "game/interface/map/MarkForMiniMap.h"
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
#include "game/traffic/DummyDriver.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/DrivableVehicle.h"

#include <algorithm>
#include <functional>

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
    /// The hero in empty streets with the first quest begun and its dialogue read: the quest's point, and the
    /// arrow that shows the way to it.
    std::pair<Engine::Transform*, Game::DirectionArrow*> OnTheFirstQuest() {
        StartInWorld({1280, 720}, 3.5);
        EmptyStreets();
        Qwest& first = Quest("FirstSteps");
        EnterStart(first);
        TapThroughDialogue();
        return {first.GetQwestTarget(), World::Current().Find<Game::DirectionArrow>()};
    }

    // Playing a whole chain: each task as a player meets it, the hero put beside its target where walking
    // there would take minutes. The quests' own points, kills, pick-ups, purchases and dialogues do the rest.

    Game::UI::QwestCompleteViewController& CompletePanel() {
        return *Game::UI::UIGame::Instance()->questCompleteUI->Get<Game::UI::QwestCompleteViewController>();
    }
    Game::Character::PlayerInteractionsManager& Seat() {
        return *Game::Character::PlayerInteractionsManager::Instance();
    }
    /// Taps through the dialogues showing and confirms a quest-complete panel, as a player answers them.
    void AnswerScreens() {
        Frames(2);
        for (int round = 0; round < 6; ++round) {
            if (Game::DialogManager::Instance().Showing()) {
                TapThroughDialogue();
            } else if (CompletePanel().Shown()) {
                Frames(1);
                Tap("QuestConfirm");
                Frames(1);
            } else {
                return;
            }
            Frames(2);
        }
    }
    void GetOut() {
        if (!Seat().IsInVehicle()) return;
        ASSERT_TRUE(RunUntil([&] { return Seat().IsPossibleGetOut(); }, 5s));
        Seat().GetOutOfVehicle(); // what the get-out button does
        ASSERT_TRUE(RunUntil([&] { return !Seat().IsInVehicle(); }, 5s));
        Frames(10);
    }
    /// The nearest empty car in the city that passes the task's filter.
    Game::Vehicle::DrivableCar* FreeCar(Game::Vehicle::VehicleList model, Game::Vehicle::VehicleType kind) {
        Game::Vehicle::DrivableCar* best = nullptr;
        float nearest = 1e9f;
        for (auto* car : World::Current().FindAll<Game::Vehicle::DrivableCar>()) {
            if (!car->Owner().ActiveInHierarchy() || car->DummyDriver || car->CurrentDriver) continue;
            if (!Game::VehicleMatches(*car, model, kind)) continue;
            float d = Engine::Math::Distance(car->GetTransform().Position(), player->GetTransform().Position());
            if (d < nearest) nearest = d, best = car;
        }
        return best;
    }
    /// Puts the car the hero drives just short of `point`, facing it, and drives on until `arrived`.
    void DriveInto(Engine::Vec3 point, const std::function<bool()>& arrived) {
        auto* car = Seat().LastDrivableVehicle.Get();
        ASSERT_NE(car, nullptr);
        Engine::Vec3 from = point - Engine::Vec3(2, 0, 0);
        from = OnGround(from) + Engine::Vec3(0, 0.6f, 0);
        car->GetTransform().SetPose(from, Engine::Math::LookRotation(Engine::Vec3(1, 0, 0)));
        car->MainRigidbody()->SetVelocity(Engine::Vec3(0));
        Frames(5);
        PressKey("W");
        bool done = RunUntil(arrived, 8s);
        ReleaseKey("W");
        ASSERT_TRUE(done) << "driving into the point did nothing";
    }
    /// Knocks out a living member of `faction` near the hero (any character for NoneFaction), as a hit of his.
    Game::BaseNPC* KnockOut(Game::Faction faction) {
        Game::BaseNPC* victim = nullptr;
        RunUntil(
            [&] {
                float nearest = 1e9f;
                for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>()) {
                    Game::HitEntity* status = npc->StatusNpc.Get();
                    if (!status || status->Dead || !npc->Owner().ActiveInHierarchy()) continue;
                    if (faction != Game::Faction::NoneFaction && status->Faction != faction) continue;
                    float d =
                        Engine::Math::Distance(status->GetTransform().Position(), player->GetTransform().Position());
                    if (d < nearest) nearest = d, victim = npc;
                }
                return victim != nullptr;
            },
            15s);
        if (!victim) return nullptr;
        Game::HitEntity& status = *victim->StatusNpc;
        status.OnHit(Game::DamageType::MeleeHit, player.Get(), 100000, status.GetTransform().Position(),
                     Engine::Math::Forward, 0);
        return victim;
    }

    /// Plays the current task of `qwest` through, and fails when it does not move on.
    void PlayTask(Qwest& qwest) {
        Game::BaseTask* task = qwest.GetCurrentTask();
        ASSERT_NE(task, nullptr);
        const std::string text = task->TaskText;
        auto movedOn = [&] { return qwest.GetCurrentTask() != task || !Hub().IsActive(qwest); };
        if (auto* leave = dynamic_cast<Game::LeaveACarAtPointTask*>(task)) {
            Engine::Vec3 point = leave->PointPosition;
            auto* car = Seat().LastDrivableVehicle.Get();
            ASSERT_NE(car, nullptr);
            DriveInto(point, [&] {
                return Game::DialogManager::Instance().Showing() ||
                       Engine::Math::Distance(car->GetTransform().Position(), point) < 2;
            });
            AnswerScreens();
            Seconds(1.5); // the car rolls to a stop by the point
            ASSERT_LT(Engine::Math::Distance(car->GetTransform().Position(), point), leave->Range);
            GetOut();
        } else if (auto* drive = dynamic_cast<Game::DriveToPointTask*>(task)) {
            ASSERT_NE(qwest.GetQwestTarget(), nullptr);
            EXPECT_LT(Engine::Math::Distance(qwest.GetQwestTarget()->Position(), drive->PointPosition), 0.5f)
                << qwest.Name << ": the point stands where the task says";
            DriveInto(drive->PointPosition, movedOn);
        } else if (auto* steal = dynamic_cast<Game::StealAVehicleTask*>(task)) {
            GetOut();
            Game::Vehicle::DrivableCar* car = FreeCar(steal->SpecificVehicleName, steal->VehicleType);
            ASSERT_NE(car, nullptr) << qwest.Name << ": no car to take in the city";
            Frames(30);
            const auto& marks = Game::UIMarkManager::Instance()->m_DinamicMarks;
            EXPECT_FALSE(marks.empty()) << qwest.Name << ": marks sit on the cars to take";
            GetInto(*car);
        } else if (auto* collect = dynamic_cast<Game::CollectItemsTask*>(task)) {
            GetOut();
            for (int taken = collect->ItemsCollected(); taken < collect->InitialCountToCollect; ++taken) {
                ASSERT_NE(KnockOut(collect->TargetFaction), nullptr) << qwest.Name << ": no one to take it from";
                Game::QuestPickUp* drop = nullptr;
                ASSERT_TRUE(RunUntil(
                    [&] {
                        for (Game::QuestPickUp* item : World::Current().FindAll<Game::QuestPickUp>())
                            if (item->type == collect->PickupType && item->RelatedTask.lock().get() == task &&
                                item->Owner().ActiveInHierarchy())
                                drop = item;
                        return drop != nullptr;
                    },
                    5s))
                    << qwest.Name << ": the knocked-out one dropped nothing";
                PutHeroAt(drop->GetTransform().Position());
                ASSERT_TRUE(RunUntil([&] { return collect->ItemsCollected() > taken || movedOn(); }, 3s))
                    << qwest.Name << ": taking the drop counted nothing";
                if (movedOn()) break;
            }
        } else if (auto* combo = dynamic_cast<Game::ComboTask*>(task)) {
            GetOut();
            for (int kill = 0; kill < combo->RequiredComboCount && !movedOn(); ++kill) {
                ASSERT_NE(KnockOut(Game::Faction::NoneFaction), nullptr) << qwest.Name << ": no one about";
                Frames(2);
            }
        } else if (auto* massacre = dynamic_cast<Game::MassacreTask*>(task)) {
            GetOut();
            for (int kill = massacre->Victims(); kill < massacre->RequiredVictimsCount && !movedOn(); ++kill) {
                ASSERT_NE(KnockOut(Game::Faction::NoneFaction), nullptr) << qwest.Name << ": no one about";
                Frames(2);
            }
        } else if (auto* buy = dynamic_cast<Game::BuyGameItemTask*>(task)) {
            Game::GameItem* item = Game::ItemsManager::Instance()->GetItem(buy->ItemID);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(Game::ShopManager::Buy(*item)) << qwest.Name << ": the money given pays for it";
        } else if (auto* reach = dynamic_cast<Game::ReachPointTask*>(task)) {
            GetOut();
            ASSERT_NE(qwest.GetQwestTarget(), nullptr);
            EXPECT_LT(Engine::Math::Distance(qwest.GetQwestTarget()->Position(), reach->PointPosition), 0.5f)
                << qwest.Name << ": the point stands where the task says";
            ReachTarget(qwest);
        } else {
            FAIL() << qwest.Name << ": \"" << text << "\" (" << task->TypeName() << ") waits and nothing moves it on";
        }
        ASSERT_TRUE(RunUntil(movedOn, 5s)) << qwest.Name << ": \"" << text << "\" never moved on";
    }

    /// A quest whose first task sends the hero elsewhere (up a tower) opens its start dialogue, which pauses the
    /// game, with the camera already on him there, not on the street he left.
    void ExpectStartDialogueShowsTheHero(const Qwest& qwest) {
        if (qwest.TasksList.empty()) return;
        auto* sent = dynamic_cast<const Game::TeleportPlayerToPositionTask*>(qwest.TasksList.front().get());
        if (!sent) return;
        Frames(2);
        ASSERT_TRUE(Game::DialogManager::Instance().Showing()) << qwest.Name << " opens no start dialogue";
        const Engine::Vec3 hero = player->GetTransform().Position();
        EXPECT_LT(Engine::Math::Distance(hero, sent->targetPosition), 1.5f) << qwest.Name << ": the hero was not sent";
        const Engine::Camera& view = *Game::Character::CameraManager::Instance()->ViewCamera;
        EXPECT_LT(Engine::Math::Distance(view.GetTransform().Position(), hero), 10.0f)
            << qwest.Name << ": the camera stayed behind";
        Engine::Vec3 chest = view.WorldToViewportPoint(hero + Engine::Vec3(0, 1.3f, 0));
        EXPECT_GT(chest.z, 0) << qwest.Name << ": the hero is behind the camera";
        EXPECT_TRUE(chest.x > 0.1f && chest.x < 0.9f && chest.y > 0.1f && chest.y < 0.9f)
            << qwest.Name << ": the hero is out of the picture at " << chest.x << ", " << chest.y;
        // The card the lines are typed into leaves the whole man in view, from his shoes to his hair.
        Frames(1); // laid out
        Engine::SceneObject* card = World::Current().FindObject("GameMenu/Dialog/Card");
        ASSERT_TRUE(card && card->Get<Engine::Ui::Widget>());
        const Engine::PixelRect covered = card->Get<Engine::Ui::Widget>()->ScreenRect();
        const Engine::Vec3 across = view.GetTransform().Right();
        for (float height : {0.05f, 0.5f, 0.9f, 1.3f, 1.75f})
            for (float side : {-0.3f, 0.3f}) {
                Engine::Vec3 at = view.WorldToViewportPoint(hero + across * side + Engine::Vec3(0, height, 0));
                const Engine::Vec2 pixel{at.x * 1280, at.y * 720}; // from the bottom left, as the canvas lays out
                EXPECT_FALSE(covered.Contains(pixel)) << qwest.Name << ": the dialogue covers the hero " << height
                                                      << " m up, at " << pixel.x << ", " << pixel.y;
            }
        Screenshot("quest-start-" + qwest.Name);
    }
    /// Starts a quest at its mark, plays every task, answers its screens and checks what it paid.
    void PlayQuest(Qwest& qwest) {
        ASSERT_TRUE(Hub().IsAvailable(qwest)) << qwest.Name << " is not on the map when its turn comes";
        ASSERT_TRUE(qwest.MarkForMiniMap) << qwest.Name << " has no start mark";
        EXPECT_LT(Engine::Math::Distance(qwest.MarkForMiniMap->GetTransform().Position(), qwest.StartPosition), 1.0f)
            << qwest.Name << ": the map's mark stands on its start";
        GetOut();
        player->Immortal = true;
        const Engine::Vec3 ground = OnGround(qwest.StartPosition);
        EXPECT_NEAR(ground.y, qwest.StartPosition.y, 0.6f) << qwest.Name << ": the start stands on the ground";
        EnterStart(qwest);
        if (HasFatalFailure()) return;
        ExpectStartDialogueShowsTheHero(qwest);
        AnswerScreens();
        const int money = PlayerInfoManager::Money(), gems = PlayerInfoManager::Gems();
        int bought = 0;
        for (int step = 0; Hub().IsActive(qwest) && step < 20; ++step) {
            if (auto* buy = dynamic_cast<Game::BuyGameItemTask*>(qwest.GetCurrentTask()))
                bought += Game::ItemsManager::Instance()->GetItem(buy->ItemID)->ShopVariables.price;
            PlayTask(qwest);
            if (HasFatalFailure()) return;
            AnswerScreens();
        }
        ASSERT_FALSE(Hub().IsActive(qwest)) << qwest.Name << " never ended";
        EXPECT_TRUE(FeedShows("'" + qwest.QwestTitle + "' complete!"));
        // Knocked-out people may drop a little money of their own, which the hero picks up on the way.
        const Game::UniversalReward& reward = qwest.Rewards;
        if (reward.RewardInGems) {
            EXPECT_GE(PlayerInfoManager::Gems() - gems, reward.MoneyReward) << qwest.Name << ": the gems are paid";
        } else if (reward.MoneyReward > 0) {
            EXPECT_TRUE(FeedShows(std::to_string(reward.MoneyReward) + " money")) << qwest.Name;
            if (bought == 0) {
                EXPECT_GE(PlayerInfoManager::Money() - money, reward.MoneyReward)
                    << qwest.Name << ": the money is paid";
            }
        }
        EXPECT_EQ(Game::QwestProfile::QwestStatus().count(qwest.Name), qwest.RepeatableQuest ? 0u : 1u)
            << qwest.Name << ": a finished quest is kept as done, a repeatable one is not";
        if (qwest.RepeatableQuest) {
            EXPECT_TRUE(Hub().IsAvailable(qwest)) << qwest.Name << " is offered again";
            EXPECT_GT(Engine::Math::Distance(player->GetTransform().Position(), qwest.StartPosition), 6)
                << qwest.Name << " ends away from its own start";
        }
        EXPECT_FALSE(Game::GameplayUtils::OnPause()) << qwest.Name << " leaves the game running";
    }
    /// Plays a quest and then its follow-ups, depth first, as they open.
    void PlayChain(Qwest& qwest) {
        PlayQuest(qwest);
        for (Qwest* next : qwest.QwestTree) {
            if (HasFatalFailure()) return;
            PlayChain(*next);
        }
    }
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
    // The feed belongs to play: the quest's start line waits under the dialogue and comes up as the quest begins,
    // rather than sitting out the whole talk and lingering after it.
    Game::InGameLogManager& feed = *Game::InGameLogManager::Instance();
    ASSERT_TRUE(feed.Feed);
    EXPECT_FALSE(feed.Feed->Owner().ActiveInHierarchy()) << "the feed is hidden under the dialogue";
    EXPECT_TRUE(FeedShows("'First Steps' starting.")) << "the start line waits its turn";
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

    Frames(2);
    EXPECT_TRUE(feed.Feed->Owner().ActiveInHierarchy());
    EXPECT_NE(feed.Feed->Content.find("'First Steps' starting."), std::string::npos)
        << "the start line comes up once the dialogue has ended";
    Seconds(0.6); // the badge asks its counter twice a second
    EXPECT_TRUE(QuestBadge().Showing());
    EXPECT_EQ(QuestBadge().m_CountLabel->Content, "1");
    Game::UIMarkManager* marks = Game::UIMarkManager::Instance();
    ASSERT_EQ(marks->TargetStaticMark(), first.GetQwestTarget()) << "the mark stands on the first point";
    EXPECT_TRUE(ScreenShows(" M")) << "the mark shows its distance";
    auto* arrow = World::Current().Find<Game::DirectionArrow>();
    ASSERT_NE(arrow, nullptr);
    Frames(2);
    EXPECT_TRUE(arrow->Owner().ChildObject(0).ActiveSelf()) << "the arrow shows while the quest has a target";
    // Its heading; near the line of sight it tips up or down to show its length.
    Engine::Vec3 toTarget = first.GetQwestTarget()->Position() - arrow->GetTransform().Position();
    Engine::Vec3 heading = arrow->GetTransform().Forward();
    toTarget.y = heading.y = 0;
    EXPECT_GT(Engine::Math::Dot(Engine::Math::Normalize(heading), Engine::Math::Normalize(toTarget)), 0.95f)
        << "the arrow's tip points towards the target";
    Screenshot("quest-arrow-and-mark");

    int money = PlayerInfoManager::Money();
    ReachTarget(first);
    ReachTarget(first);
    // Nell's closing words come first, with nothing of the card behind them; the card follows them.
    ASSERT_TRUE(Game::DialogManager::Instance().Showing());
    Frames(3);
    EXPECT_FALSE(CompletePanel().Shown()) << "the reward card waits for the closing dialogue";
    Screenshot("quest-complete-behind-dialogue");
    TapThroughDialogue();
    Frames(2);
    EXPECT_TRUE(CompletePanel().Shown()) << "the reward card comes up when the dialogue ends";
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

// The quest's arrow floats over the hero to show the way. When the camera closes in over his shoulder to aim,
// the arrow is as near the lens as the hero's head: it must keep the size it shows from the walking camera,
// not fill the corner.
TEST_F(QuestsPlaytest, TheQuestArrowKeepsItsSizeWhenTheCameraClosesInToAim) {
    StartInWorld({1280, 720}, 3.5);
    EmptyStreets();
    EnterStart(Quest("FirstSteps"));
    TapThroughDialogue();
    auto* arrow = World::Current().Find<Game::DirectionArrow>();
    ASSERT_NE(arrow, nullptr);
    auto* model = arrow->Owner().GetInChildren<Engine::MeshRenderer>(true);
    ASSERT_NE(model, nullptr);
    // The share of the view the arrow's box takes, the most of it over `seconds` of its swing; a box reaching
    // behind the lens takes all of it.
    auto largest = [&](double seconds) {
        float most = 0;
        for (double until = Engine::Time::Now() + seconds; Engine::Time::Now() < until;) {
            Frames(1);
            if (!model->Owner().ActiveInHierarchy()) continue;
            const Engine::Camera* view = Engine::Camera::Main();
            if (!view) continue;
            const Engine::Bounds box = model->WorldBounds();
            Engine::Vec2 low(1e9f), high(-1e9f);
            bool behind = false;
            for (int corner = 0; corner < 8; ++corner) {
                Engine::Vec3 at(corner & 1 ? box.Max.x : box.Min.x, corner & 2 ? box.Max.y : box.Min.y,
                                corner & 4 ? box.Max.z : box.Min.z);
                Engine::Vec3 v = view->WorldToViewportPoint(at);
                behind = behind || v.z <= 0;
                low = glm::min(low, Engine::Vec2(v)), high = glm::max(high, Engine::Vec2(v));
            }
            low = glm::clamp(low, Engine::Vec2(0), Engine::Vec2(1));
            high = glm::clamp(high, Engine::Vec2(0), Engine::Vec2(1));
            most = std::max(most, behind ? 1.0f : (high.x - low.x) * (high.y - low.y));
        }
        return most;
    };
    HoldWeapon("ServicePistol");
    const float walking = largest(1.5);
    int hold = World::Current().AddPhaseHook(Engine::Phase::BeginFrame, 1000,
                                             [] { Engine::InputRegistry::Current().SetButton("Aim", true); });
    const float aiming = largest(2.5);
    Screenshot("quest-arrow-aiming");
    World::Current().RemovePhaseHook(hold);
    Engine::InputRegistry::Current().SetButton("Aim", false);
    std::printf("the arrow takes at most %.2f %% of the view walking, %.2f %% aiming\n", walking * 100, aiming * 100);
    EXPECT_GT(walking, 0.0f) << "no arrow over the hero";
    // Its box still grows somewhat: nearer the lens, the arrow's near end looms over its far one.
    EXPECT_LE(aiming, walking * 1.5f) << "the arrow fills the corner as the camera closes in to aim";
}

// Walking to a point straight ahead, or with it straight behind, the arrow lies along the line of sight: it must
// still show its length, not its tip or its tail, and read as "ahead" (tip up the screen) or "behind" (tip down).
TEST_F(QuestsPlaytest, TheQuestArrowShowsItsLengthWithThePointAheadOrBehind) {
    auto [target, arrow] = OnTheFirstQuest();
    ASSERT_TRUE(target && arrow);
    const Engine::Vec3 hero = player->GetTransform().Position();
    Engine::Vec3 ahead = target->Position() - hero;
    ahead = Engine::Math::Normalize(Engine::Vec3(ahead.x, 0, ahead.z));
    const Engine::Vec3 across(ahead.z, 0, -ahead.x);
    // The arrow's tip and tail in pixels, the arrow as long as its model.
    auto onScreen = [&] {
        const Engine::Camera& view = *Engine::Camera::Main();
        const Engine::Transform& self = arrow->GetTransform();
        const float half = 0.53f * arrow->Owner().ChildObject(0).GetTransform().LocalScale().z;
        auto pixel = [&](Engine::Vec3 at) {
            Engine::Vec3 v = view.WorldToViewportPoint(at);
            return Engine::Vec2(v.x * 1280, v.y * 720);
        };
        return std::pair{pixel(self.Position() + self.Forward() * half),
                         pixel(self.Position() - self.Forward() * half)};
    };
    struct Facing {
        const char* name;
        Engine::Vec3 look;
    };
    const Facing facings[] = {{"beside", across}, {"ahead", ahead}, {"behind", -ahead}};
    float besideLength = 0;
    for (const Facing& facing : facings) {
        SCOPED_TRACE(std::string("the point ") + facing.name);
        Face(hero + facing.look * 10.0f);
        Seconds(1);
        ASSERT_TRUE(arrow->Owner().ChildObject(0).ActiveSelf());
        Engine::Vec3 heading = arrow->GetTransform().Forward();
        heading.y = 0;
        EXPECT_GT(Engine::Math::Dot(Engine::Math::Normalize(heading), ahead), 0.95f) << "the arrow heads elsewhere";
        const auto [tip, tail] = onScreen();
        const float length = glm::length(tip - tail);
        std::printf("the point %s: the arrow is %.0f px long\n", facing.name, length);
        Screenshot(std::string("quest-arrow-") + facing.name);
        if (facing.look == across) {
            besideLength = length;
            continue;
        }
        EXPECT_GT(length, besideLength * 0.55f) << "the arrow is seen end on";
        // The viewport's y grows up the screen.
        if (facing.look == ahead) {
            EXPECT_GT(tip.y, tail.y) << "a point ahead shows an arrow pointing down";
        } else {
            EXPECT_LT(tip.y, tail.y) << "a point behind shows an arrow pointing up";
        }
    }
}

// Walking up to the point, the arrow stops pointing "ahead" at the sky and dips its tip to the spot, which by
// then stands below it on the screen; tipped either way, the arrow floats over the hero's head, not on it.
TEST_F(QuestsPlaytest, TheQuestArrowDipsToANearPointAndFloatsOverTheHeroesHead) {
    auto [target, arrow] = OnTheFirstQuest();
    ASSERT_TRUE(target && arrow);
    auto* model = arrow->Owner().GetInChildren<Engine::MeshRenderer>(true);
    auto* animator = player->Owner().GetInChildren<Engine::Animator>();
    Engine::Transform* head = animator ? animator->Bone(Engine::BoneRole::Head) : nullptr;
    ASSERT_TRUE(model && head);
    Engine::Vec3 ahead = target->Position() - player->GetTransform().Position();
    ahead = Engine::Math::Normalize(Engine::Vec3(ahead.x, 0, ahead.z));
    struct Stand {
        float from; ///< metres from the point, on the hero's side of it
        bool facing;
    };
    for (const Stand& stand : {Stand{30, true}, Stand{12, true}, Stand{5, true}, Stand{30, false}, Stand{5, false}}) {
        const std::string name = std::to_string(int(stand.from)) + (stand.facing ? " m ahead" : " m behind");
        SCOPED_TRACE("the point " + name);
        PutHeroAt(target->Position() - ahead * stand.from);
        Face(player->GetTransform().Position() + ahead * (stand.facing ? 1.0f : -1.0f));
        Seconds(1);
        ASSERT_TRUE(model->Owner().ActiveInHierarchy());
        // Over one whole swing: where the tip stands against the tail up the view, and the arrow's lowest end.
        float up = 0, foot = 0, crown = 0;
        int steps = 0;
        for (double until = Engine::Time::Now() + 1.6; Engine::Time::Now() < until; ++steps) {
            Frames(1);
            const Engine::Camera& view = *Engine::Camera::Main();
            const Engine::Transform& self = arrow->GetTransform();
            up += view.WorldToViewportPoint(self.Position() + self.Forward()).y -
                  view.WorldToViewportPoint(self.Position() - self.Forward()).y;
            foot += model->WorldBounds().Min.y;
            // The head's bone sits at the base of the skull; the crown is a hand's breadth higher.
            crown += head->Position().y + 0.3f;
        }
        up /= float(steps), foot /= float(steps), crown /= float(steps);
        std::printf(
            "the point %s: the tip %+.2f of the view over the tail; the arrow's foot %.2f m, the crown %.2f m\n",
            name.c_str(), up, foot, crown);
        Screenshot("quest-arrow-" + std::to_string(int(stand.from)) + (stand.facing ? "m-ahead" : "m-behind"));
        if (stand.facing && stand.from < 8) {
            EXPECT_LT(up, 0) << "the arrow points at the sky over a point at the hero's feet";
        } else if (stand.facing) {
            EXPECT_GT(up, 0) << "a far point ahead shows an arrow pointing down";
        } else {
            EXPECT_LT(up, 0) << "a point behind shows an arrow pointing up";
        }
        EXPECT_GT(foot, crown) << "the arrow stands on the hero's head";
    }
}

TEST_F(QuestsPlaytest, AQuestPointsMarkKeepsToItsSideOfTheBorderAndClearOfTheButtonsAndTheHudPanels) {
    StartInWorld({1280, 720}, 3.5);
    // The house banner's strip along the bottom lifts every canvas, as it does in the game.
    for (Engine::Ui::Canvas* canvas : Engine::Ui::Run::Current().Canvases) canvas->BottomInset = 50;
    Qwest& first = Quest("FirstSteps");
    EnterStart(first);
    TapThroughDialogue();
    Engine::Transform* target = first.GetQwestTarget();
    ASSERT_NE(target, nullptr);
    Game::UIMarkManager* marks = Game::UIMarkManager::Instance();
    Game::UIMarkViewBase* mark = marks->m_StaticMark.mark.Get();
    ASSERT_TRUE(mark && mark->m_Image);
    // Every button in play: the controls', and the pause, offer, auto-aim and weapon buttons of the screens.
    std::vector<const Engine::Ui::Canvas*> canvases;
    for (const char* path : {"UI/Canvas", "GameMenu", "WeaponHud", "PlayerHud"}) {
        Engine::SceneObject* object = World::Current().FindObject(path);
        ASSERT_TRUE(object && object->Get<Engine::Ui::Canvas>()) << path;
        canvases.push_back(object->Get<Engine::Ui::Canvas>());
    }
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Engine::Vec4 view = marks->m_RectView;
    const float left = 1280 * view.x, right = 1280 * (view.x + view.z);
    const float bottom = 720 * view.y, top = 720 * (view.y + view.w);

    // The hero turns from facing straight away from the point until it stands ahead of him, one way and then
    // the other. While the point lies behind the camera its mark stays on the border, on the point's side and
    // in the lower half of the screen: pulled in towards the middle, or up by the health bar, it would send the
    // player ahead. All the way round it covers no button and no panel.
    std::vector<std::pair<const char*, const Engine::Ui::Widget*>> panels;
    for (const char* path : {"PlayerHud/Wallet", "PlayerHud/Status/HealthBar/Back", "PlayerHud/Status/StaminaBar/Back",
                             "WeaponHud/Weapon", "GameMenu/Playing/QuestHint"}) {
        Engine::SceneObject* panel = World::Current().FindObject(path);
        ASSERT_TRUE(panel && panel->Get<Engine::Ui::Widget>()) << path;
        panels.emplace_back(path, panel->Get<Engine::Ui::Widget>());
    }
    auto expectClear = [&](const Engine::PixelRect& drawn) {
        for (const Engine::Ui::Canvas* canvas : canvases)
            for (const Engine::Ui::HitEntry& hit : canvas->Hits())
                if (hit.Control && !hit.Visible.Empty()) {
                    EXPECT_FALSE(drawn.Overlaps(hit.Visible))
                        << "a button of " << canvas->Owner().Name() << " is covered";
                }
        for (const auto& [path, panel] : panels) {
            if (panel->Owner().ActiveInHierarchy()) {
                EXPECT_FALSE(drawn.Overlaps(panel->VisibleRect())) << path << " is covered";
            }
        }
    };
    Engine::Vec3 hero = player->GetTransform().Position(), away = hero - target->Position();
    away = Engine::Math::Normalize(Engine::Vec3(away.x, 0, away.z));
    Engine::Vec3 across(away.z, 0, -away.x);
    for (float side : {-1.0f, 1.0f})
        for (int degrees = 0; degrees <= 170; degrees += 10) {
            SCOPED_TRACE(std::to_string(degrees) + (side < 0 ? " degrees to the left" : " degrees to the right"));
            float turn = float(degrees) * Engine::Math::Deg2Rad * side;
            Face(hero + (away * std::cos(turn) + across * std::sin(turn)) * 10.0f);
            Frames(6);
            const Engine::Transform& eye = camera->GetTransform();
            Engine::Vec3 toPoint = target->Position() - eye.Position();
            ASSERT_FALSE(mark->Hidden());
            const Engine::PixelRect drawn = mark->m_Image->ScreenRect();
            expectClear(drawn);
            // Out of sight to one side, in front of the camera or behind it, the point's mark stays on the
            // border on its side: where the buttons fill that corner, brought in towards the middle it would
            // stand ahead of the hero while the arrow over him points off to the side.
            Engine::Vec3 seen = camera->WorldToViewportPoint(target->Position() + marks->m_StaticMark.offset);
            const bool inSight = seen.z >= 0 && seen.x >= view.x && seen.x <= view.x + view.z && seen.y >= view.y &&
                                 seen.y <= view.y + view.w;
            if (inSight) continue;
            Engine::Vec2 at = drawn.Center();
            float offBorder = std::min(
                {std::abs(at.x - left), std::abs(at.x - right), std::abs(at.y - bottom), std::abs(at.y - top)});
            const bool outAtTheSide = at.x >= right || at.x <= left;
            if (!outAtTheSide) {
                EXPECT_LE(offBorder, drawn.Size().x) << "the mark left the border at " << at.x << ", " << at.y;
            }
            if (degrees >= 20) {
                bool onRight = Engine::Math::Dot(eye.Right(), toPoint) > 0;
                EXPECT_EQ(at.x > 1280 / 2, onRight) << "the mark is on the other side";
            }
            // A point off to the side, a little ahead of the camera or a little behind it, has its mark nearer that
            // side of the screen than its foot: at the foot, below the buttons, it reads as "behind you".
            Engine::Vec3 flatForward = Engine::Math::Normalize(Engine::Vec3(eye.Forward().x, 0, eye.Forward().z));
            Engine::Vec3 flatToPoint = Engine::Math::Normalize(Engine::Vec3(toPoint.x, 0, toPoint.z));
            if (std::abs(Engine::Math::Dot(flatForward, flatToPoint)) < 0.5f) {
                EXPECT_LT(std::min(at.x, 1280 - at.x), at.y)
                    << "a point beside the hero has its mark at the foot at " << at.x << ", " << at.y;
            }
            if (degrees == 90 && side > 0) Screenshot("quest-mark-beside-right");
            if (degrees > 80) continue;
            ASSERT_LT(Engine::Math::Dot(eye.Forward(), toPoint), 0.0f) << "the point lies behind the camera";
            EXPECT_LT(at.y, 720 / 2) << "the mark is in the upper half";
            if (degrees == 40) Screenshot(side > 0 ? "quest-mark-behind-right" : "quest-mark-behind-left");
        }

    // Ahead, the point is carried over the whole view, where the money, the bars and the hint stand at the top and
    // the controls fill the right-hand side: wherever it is, its mark covers neither a button nor one of those
    // panels, and it stays beside the place it stands for. The player walks at the mark; one pushed off a button
    // towards the middle of the screen stands over another place.
    Face(hero - away * 10.0f);
    Frames(6);
    const Engine::Vec3 offset = marks->m_StaticMark.offset;
    float farthest = 0;
    for (float x = 0.1f; x <= 0.9f; x += 0.05f)
        for (float y = 0.15f; y <= 0.95f; y += 0.05f) {
            SCOPED_TRACE(testing::Message() << "the point at " << x << ", " << y << " of the view");
            target->SetPosition(camera->ViewportToWorldPoint(Engine::Vec3(x, y, 30)) - offset);
            Frames(2);
            ASSERT_FALSE(mark->Hidden());
            const Engine::PixelRect drawn = mark->m_Image->ScreenRect();
            expectClear(drawn);
            // On the view's top edge the point counts as out of sight, and its mark follows the border's rules.
            if (y >= view.y + view.w - 0.01f) continue;
            const Engine::Vec3 place = camera->ViewportToScreenPoint(Engine::Vec3(x, y, 0));
            const float off = glm::length(drawn.Center() - Engine::Vec2(place));
            EXPECT_LE(off, 1280 / 5.0f) << "the mark stands at " << drawn.Center().x << ", " << drawn.Center().y
                                        << ", far from its point at " << place.x << ", " << place.y;
            farthest = std::max(farthest, off);
        }
    std::printf("the mark stood at most %.0f px from its point\n", farthest);

    // Low in the view the mark stands on the bottom border, and the distance under it stays readable above the
    // strip that the banner takes along the foot of the screen.
    auto* withDistance = dynamic_cast<Game::UIMarkView*>(mark);
    ASSERT_TRUE(withDistance && withDistance->m_DistanceLabel);
    const float banner = 50; // pixels at 1280 x 720, whichever banner the advertising service shows
    for (float x = 0.1f; x <= 0.9f; x += 0.2f) {
        SCOPED_TRACE(testing::Message() << "the point low in the view at " << x);
        target->SetPosition(camera->ViewportToWorldPoint(Engine::Vec3(x, 0.02f, 30)) - offset);
        Frames(2);
        ASSERT_FALSE(mark->Hidden());
        EXPECT_GE(withDistance->m_DistanceLabel->ScreenRect().Min.y, banner) << "the distance is under the banner";
        expectClear(mark->m_Image->ScreenRect());
    }
}

TEST_F(QuestsPlaytest, AFistFightAtTheGangCornerBringsNoOfficerOfTheSquareOntoTheHero) {
    // Hold Your Ground sends the new hero to the gang corner with his fists. The officers of the square by it
    // stand beyond the cry of a hit gang member: each punch that lands calls every officer within its reach
    // onto the hero, who cannot then win.
    StartInWorld({1280, 720}, 3.5);
    Game::TrafficManager& traffic = *Game::TrafficManager::Instance();
    traffic.ChangeTrafficDensity(0); // only the square's own people
    for (const Engine::Ref<Game::BaseNPC>& npc : std::vector(traffic.SpawnedNpcs()))
        if (npc) Game::PoolManager::Instance().ReturnToPool(&npc->Owner());
    auto* corner = dynamic_cast<Game::ReachPointTask*>(Quest("HoldYourGround").TasksList.front().get());
    ASSERT_NE(corner, nullptr);
    PutHeroAt(corner->PointPosition);
    auto people = [&](Game::Faction faction) {
        std::vector<Game::BaseNPC*> found;
        for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>())
            if (npc->StatusNpc && npc->StatusNpc->Faction == faction && !npc->StatusNpc->Dead &&
                Engine::Math::Distance(npc->GetTransform().Position(), corner->PointPosition) < 60)
                found.push_back(npc);
        return found;
    };
    ASSERT_TRUE(RunUntil([&] { return !people(Game::Faction::Gang).empty(); }, 10s)) << "no gang at the corner";
    ASSERT_FALSE(people(Game::Faction::Police).empty()) << "no officer on the square to keep out of it";
    for (Game::BaseNPC* thug : people(Game::Faction::Gang)) {
        StandBefore(thug->GetTransform(), 1.2f);
        thug->StatusNpc->OnHit(Game::DamageType::MeleeHit, player.Get(), 1, thug->GetTransform().Position(),
                               player->GetTransform().Forward(), 0);
        Seconds(2.1); // a second cry from the same hero is heard only after 2 s
    }
    Seconds(1);
    for (Game::BaseNPC* officer : people(Game::Faction::Police)) {
        auto* fighter = dynamic_cast<Game::SmartHumanoidController*>(officer->CurrentController());
        EXPECT_FALSE(fighter && fighter->EnemyTarget() == Game::Character::PlayerManager::Instance()->PlayerAsTarget())
            << officer->Owner().Name() << " went for the hero, "
            << Engine::Math::Distance(officer->GetTransform().Position(), corner->PointPosition)
            << " m from the corner";
    }
}

TEST_F(QuestsPlaytest, AtTheGangCornerTheHerosFistsLandOnEachThugFacingOrTurnedAway) {
    // The first fight a new hero meets: he walks up to each of the three in red jackets and swings until a blow
    // lands, at arm's length and a step further off, with the thug facing him or turned away.
    StartInWorld({1280, 720}, 3.5);
    Game::TrafficManager& traffic = *Game::TrafficManager::Instance();
    traffic.ChangeTrafficDensity(0);
    for (const Engine::Ref<Game::BaseNPC>& npc : std::vector(traffic.SpawnedNpcs()))
        if (npc) Game::PoolManager::Instance().ReturnToPool(&npc->Owner());
    auto* corner = dynamic_cast<Game::ReachPointTask*>(Quest("HoldYourGround").TasksList.front().get());
    ASSERT_NE(corner, nullptr);
    PutHeroAt(corner->PointPosition);
    player->Immortal = true; // the thugs hit back
    HoldWeapon("Fists");
    std::vector<Game::HumanoidStatusNPC*> thugs;
    ASSERT_TRUE(RunUntil(
        [&] {
            thugs.clear();
            for (auto* person : World::Current().FindAll<Game::HumanoidStatusNPC>())
                if (person->Owner().ActiveInHierarchy() && person->Faction == Game::Faction::Gang &&
                    Engine::Math::Distance(person->GetTransform().Position(), corner->PointPosition) < 40)
                    thugs.push_back(person);
            return thugs.size() >= 3;
        },
        10s))
        << "fewer than three at the corner";
    const struct {
        float Metres;
        bool TurnedAway;
    } rows[] = {{0.9f, false}, {1.2f, true}, {0.9f, true}};
    for (size_t i = 0; i < 3; ++i) {
        Game::HumanoidStatusNPC& thug = *thugs[i];
        SCOPED_TRACE(thug.Owner().Name() + (rows[i].TurnedAway ? " turned away " : " facing him ") +
                     std::to_string(rows[i].Metres) + " m off");
        Engine::Vec3 view = Engine::Math::Normalize(thug.GetTransform().Position() - player->GetTransform().Position());
        view = Engine::Math::Normalize(Engine::Vec3(view.x, 0, view.z));
        thug.GetTransform().SetRotation(Engine::Math::LookRotation(rows[i].TurnedAway ? view : -view));
        player->GetTransform().SetPosition(thug.GetTransform().Position() - view * rows[i].Metres +
                                           Engine::Vec3(0, 0.05f, 0));
        player->Get<Engine::RigidBody>()->SetVelocity(Engine::Vec3(0));
        Face(thug.GetTransform().Position());
        Frames(3);
        thug.LastDamage = 0;
        int fire = World::Current().AddPhaseHook(Engine::Phase::BeginFrame, 1000,
                                                 [] { Engine::InputRegistry::Current().SetButton("Fire", true); });
        EXPECT_TRUE(RunUntil([&] { return thug.LastDamage > 0 && thug.LastHitOwner.Get() == player.Get(); }, 2s))
            << "no blow landed";
        World::Current().RemovePhaseHook(fire);
        Engine::InputRegistry::Current().SetButton("Fire", false);
        Seconds(0.8); // the last swing ends before the hero moves on
    }
}

// A thug knocked down by the fists is switched off while his ragdoll lies in his place, and he stays in his pool
// until he gets up. The search's two marks go to gang members still standing, not one to the man on the ground
// where it could only hide.
TEST_F(QuestsPlaytest, AKnockedDownThugGivesHisMarkToOneStillStanding) {
    StartInWorld({1280, 720}, 3.5);
    Qwest& fight = Quest("HoldYourGround");
    Hub().PlaceQuestOnMap(fight); // as if the first quest were done
    player->Immortal = true;
    EnterStart(fight);
    AnswerScreens();
    PlayTask(fight); // to the gang corner
    if (HasFatalFailure()) return;
    AnswerScreens();
    ASSERT_NE(dynamic_cast<Game::CollectItemsTask*>(fight.GetCurrentTask()), nullptr);
    Engine::SceneObject* search = World::Current().FindObject("SearchProcessing_CollectItemsTask");
    ASSERT_NE(search, nullptr);
    const Game::SearchProcess<Game::BaseNPC>* thugs = nullptr;
    for (Game::SearchProcessing* processing : search->GetAll<Game::SearchProcessing>())
        if (auto* found = dynamic_cast<const Game::SearchProcess<Game::BaseNPC>*>(processing->process.get()))
            thugs = found;
    ASSERT_NE(thugs, nullptr);
    auto standing = [&] {
        std::vector<Game::BaseNPC*> up;
        for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>())
            if (npc->Owner().ActiveInHierarchy() && npc->StatusNpc && !npc->StatusNpc->Dead &&
                npc->StatusNpc->Faction == Game::Faction::Gang)
                up.push_back(npc);
        return up;
    };
    ASSERT_GE(standing().size(), 3u) << "the corner has its three thugs";
    Game::BaseNPC* nearest = nullptr;
    for (Game::BaseNPC* npc : standing())
        if (!nearest ||
            Engine::Math::Distance(npc->GetTransform().Position(), player->GetTransform().Position()) <
                Engine::Math::Distance(nearest->GetTransform().Position(), player->GetTransform().Position()))
            nearest = npc;
    auto* body = dynamic_cast<Game::HumanoidStatusNPC*>(nearest->StatusNpc.Get());
    ASSERT_NE(body, nullptr);
    body->ReplaceOnRagdoll(true); // what a punch that floors him does
    ASSERT_FALSE(nearest->Owner().ActiveInHierarchy());
    Seconds(0.7); // two refreshes of the search
    int marked = 0;
    for (const auto& mark : thugs->Marks()) {
        Engine::Transform* target = mark->Target();
        if (!target) continue;
        ++marked;
        EXPECT_NE(target, &nearest->GetTransform()) << "the man on the ground keeps a mark";
        EXPECT_TRUE(target->Owner().ActiveInHierarchy());
    }
    EXPECT_EQ(marked, 2) << "both marks stand on gang members still up";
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
    EXPECT_TRUE(ScreenShows("BEFORE THE FERRY"));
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
    EXPECT_TRUE(FeedShows("'Before the Ferry' failed!"));
    EXPECT_TRUE(Hub().IsAvailable(timed)) << "a failed quest goes back on the map";
    EXPECT_FALSE(timer.Counting());
    EXPECT_FALSE(timer.TimerText->Owner().ActiveInHierarchy());
    EXPECT_EQ(Hub().CurrentTimeQwest, nullptr);
}

// The gang stands hostile to a new hero. A thug knocked at his post gets up awake, and takes any hero within his
// sight: the hero's own run into his back is enough, as he hurries past to the point the quest shows. Where the
// first quest sends the newcomer, and where he waits for the next, lie beyond that sight, so that he is not
// beaten down before he has hit anyone.
class FirstQuestStopPlaytest : public QuestsPlaytest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstQuestStopPlaytest, AThugKnockedAtHisPostLeavesTheNewcomerThereAlone) {
    StartInWorld({1280, 720}, 3.5);
    Game::TrafficManager& traffic = *Game::TrafficManager::Instance();
    traffic.ChangeTrafficDensity(0); // only the people posted about the square
    for (const Engine::Ref<Game::BaseNPC>& npc : std::vector(traffic.SpawnedNpcs()))
        if (npc) Game::PoolManager::Instance().ReturnToPool(&npc->Owner());
    Qwest& first = Quest("FirstSteps");
    std::vector<Engine::Vec3> stops = {first.StartPosition, Quest("HoldYourGround").StartPosition};
    for (const auto& task : first.TasksList)
        if (auto* point = dynamic_cast<Game::ReachPointTask*>(task.get())) stops.push_back(point->PointPosition);
    ASSERT_EQ(stops.size(), 4u);
    const Engine::Vec3 at = stops[size_t(GetParam())];
    std::vector<Game::BaseNPC*> thugs;
    ASSERT_TRUE(RunUntil(
        [&] {
            thugs.clear();
            for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>())
                if (npc->Owner().ActiveInHierarchy() && npc->StatusNpc &&
                    npc->StatusNpc->Faction == Game::Faction::Gang &&
                    Engine::Math::Distance(npc->GetTransform().Position(), first.StartPosition) < 60)
                    thugs.push_back(npc);
            return thugs.size() >= 3;
        },
        10s))
        << "the gang's three are not at their posts";
    Game::BaseNPC* thug = *std::min_element(thugs.begin(), thugs.end(), [&](auto* a, auto* b) {
        return Engine::Math::Distance(a->GetTransform().Position(), at) <
               Engine::Math::Distance(b->GetTransform().Position(), at);
    });
    const Engine::Transform& post = thug->GetTransform();
    PutHeroAt(post.Position() - post.Forward() * 5.0f);
    Face(post.Position());
    const float before = thug->StatusNpc->Health.Current;
    PressKey("Left Shift");
    PressKey("W");
    EXPECT_TRUE(RunUntil([&] { return thug->StatusNpc->Health.Current < before; }, 3s)) << "he never ran into him";
    ReleaseKey("W");
    ReleaseKey("Left Shift");
    PutHeroAt(at);
    Game::HitEntity* hero = Game::Character::PlayerManager::Instance()->PlayerAsTarget();
    for (int second = 0; second < 10; ++second) {
        Seconds(1);
        auto* fighter = dynamic_cast<Game::SmartHumanoidController*>(thug->CurrentController());
        ASSERT_FALSE(fighter && fighter->EnemyTarget() == hero)
            << thug->Owner().Name() << " went for the hero, "
            << Engine::Math::Distance(post.Position(), player->GetTransform().Position()) << " m from him";
    }
    EXPECT_EQ(player->Health.Current, player->Health.Max);
}

const char* const StopNames[] = {"FirstLight", "NextLight", "Corner", "Nell"};
INSTANTIATE_TEST_SUITE_P(Stops, FirstQuestStopPlaytest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& stop) { return std::string(StopNames[stop.param]); });

// The other three chains, each from its first quest to its last reward, with every follow-up on the way.
class QuestChainPlaytest : public QuestsPlaytest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuestChainPlaytest, EveryQuestOfTheChainCanBeFinishedAndPays) {
    StartInWorld({1280, 720}, 3.5);
    Qwest& root = Quest(GetParam());
    ASSERT_EQ(root.ParentQwest, nullptr) << "a chain begins with a quest of its own";
    PlayChain(root);
}

INSTANTIATE_TEST_SUITE_P(Chains, QuestChainPlaytest, ::testing::Values("DockRumours", "ClockTower", "Lighthouse"),
                         [](const ::testing::TestParamInfo<const char*>& chain) { return std::string(chain.param); });

} // namespace

// A golden light shows on the street where the hero must come: a pool of light inside its start, so that where
// it looks reached, it is. Seen from behind him the tall column alone looked to stand at his side while he was
// still metres short of it; and with the pool as wide as the start, his shins hid its near rim from the camera a
// metre before his body touched the start, and he stood in the light with nothing happening.
TEST_F(QuestsPlaytest, EveryQuestLightLightsTheGroundWithinItsStart) {
    StartInWorld({1280, 720}, 1);
    int lights = 0;
    for (Game::QwestStart* start : Game().GetWorld().FindAll<Game::QwestStart>()) {
        if (!start->Owner().ActiveInHierarchy()) continue;
        ++lights;
        auto* sphere = start->Owner().Get<Engine::SphereCollider>();
        Engine::SceneObject* pool = start->Owner().Find("Pool");
        ASSERT_TRUE(sphere && pool) << start->Owner().DebugName();
        const float reach = sphere->Radius() * start->GetTransform().LossyScale().x;
        EXPECT_LE(pool->GetTransform().LossyScale().x * 0.5f, reach - 1) << start->Owner().DebugName();
        EXPECT_NEAR(pool->GetTransform().Position().y, start->GetTransform().Position().y, 0.1f) << "on the ground";
    }
    EXPECT_GT(lights, 0);
}

// Walking up to the first light with the camera behind him, the hero stops as soon as the pool's near rim shows
// round him: behind him below his waist on the screen, and no farther to the side than his body. There the quest
// starts. With the rim only under his knees, he stood a step and more in the glow with nothing happening. He
// walks at its middle, past it a little to one side, in on a slant across the street, and as he runs from the
// start with the camera following as it does.
struct LightApproach {
    const char* name;
    float aside;            ///< metres from the light's middle at which his way passes it
    float degrees;          ///< his way turned from the line in from the start's side
    bool fromStart = false; ///< as he wakes, facing the way the start faces him
};
class LightApproachPlaytest : public QuestsPlaytest, public ::testing::WithParamInterface<LightApproach> {};

TEST_P(LightApproachPlaytest, AHeroWhoStopsOnceTheLightsRimIsUnderHimStartsTheQuest) {
    const LightApproach& approach = GetParam();
    StartInWorld({1280, 720}, 1);
    Qwest& first = Quest("FirstSteps");
    Game::QwestStart* start = nullptr;
    for (Game::QwestStart* found : Game().GetWorld().FindAll<Game::QwestStart>())
        if (found->Owner().ActiveInHierarchy() && found->Qwest.lock().get() == &first) start = found;
    ASSERT_NE(start, nullptr);
    const Engine::Vec3 centre = start->GetTransform().Position();
    const float pool = start->Owner().Find("Pool")->GetTransform().LossyScale().x * 0.5f;
    if (!approach.fromStart) {
        EmptyStreets();
        const Engine::Vec3 spawn = player->GetTransform().Position();
        const Engine::Vec3 out = Engine::Math::Normalize(Engine::Vec3(spawn.x - centre.x, 0, spawn.z - centre.z));
        const Engine::Vec3 across(out.z, 0, -out.x);
        const float turn = approach.degrees * Engine::Math::Deg2Rad;
        const Engine::Vec3 way = -(out * std::cos(turn) + across * std::sin(turn));
        const Engine::Vec3 side(way.z, 0, -way.x);
        PutHeroAt(centre + side * approach.aside - way * 8.0f);
        Face(player->GetTransform().Position() + way * 10.0f);
    }
    Frames(30);
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    PressKey("W");
    bool round = false;
    float flat = 0;
    for (int frame = 0; frame < 60 * 15 && !round && !Hub().IsActive(first); ++frame) {
        Frames(1);
        const Engine::Vec3 hero = player->GetTransform().Position();
        const Engine::Vec3 off(hero.x - centre.x, 0, hero.z - centre.z);
        flat = Engine::Math::Length(off);
        const Engine::Vec3 rim = centre + off / flat * pool;
        const Engine::Vec3 waist = hero + Engine::Vec3(0, 0.9f, 0);
        const Engine::Vec3 seenRim = camera->WorldToScreenPoint(rim), seenWaist = camera->WorldToScreenPoint(waist);
        const float halfBody =
            std::abs(camera->WorldToScreenPoint(waist + camera->GetTransform().Right() * 0.35f).x - seenWaist.x);
        round = seenRim.y <= seenWaist.y && std::abs(seenRim.x - seenWaist.x) <= halfBody;
    }
    ReleaseKey("W");
    Screenshot(std::string("quest-light-stopped-") + approach.name);
    ASSERT_TRUE(round || Hub().IsActive(first)) << "he never came to the light";
    EXPECT_TRUE(RunUntil([&] { return Hub().IsActive(first); }, std::chrono::seconds(2)))
        << "he stopped " << flat << " m from the light's centre, its rim round him, and nothing started";
}

INSTANTIATE_TEST_SUITE_P(Approaches, LightApproachPlaytest,
                         ::testing::Values(LightApproach{"StraightIn", 0, 0},
                                           LightApproach{"PassingTwoMetresOff", 2, 0},
                                           LightApproach{"OnASlantAcrossTheStreet", 2, 35},
                                           LightApproach{"RunningFromTheStart", 0, 0, true}),
                         [](const ::testing::TestParamInfo<LightApproach>& row) {
                             return std::string(row.param.name);
                         });

// A stranger's first move is to run straight ahead. From where the hero wakes, that way goes into the first
// light, clear of the crossing's posts, rather than past it on his left.
TEST_F(QuestsPlaytest, AHeroWhoRunsStraightAheadFromTheStartWalksIntoTheFirstLight) {
    StartInWorld({1280, 720}, 1);
    EmptyStreets();
    Qwest& first = Quest("FirstSteps");
    const Engine::Vec3 light = first.StartPosition;
    float closest = 1e9f;
    PressKey("W");
    for (int frame = 0; frame < 60 * 15 && !Hub().IsActive(first); ++frame) {
        const Engine::Vec3 hero = player->GetTransform().Position();
        closest = std::min(closest,
                           Engine::Math::Distance(Engine::Vec3(hero.x, 0, hero.z), Engine::Vec3(light.x, 0, light.z)));
        Frames(1);
    }
    ReleaseKey("W");
    EXPECT_TRUE(Hub().IsActive(first)) << "he ran past the first light, " << closest
                                       << " m from its middle at the nearest";
}

TEST_F(QuestsPlaytest, AWalkedPointCountsWhenTheHeroReachesItsLightAndThePinReadsTwoMetresOrLess) {
    StartInWorld({1280, 720}, 1);
    Qwest& first = Quest("FirstSteps");
    EnterStart(first);
    TapThroughDialogue();
    Engine::Transform* target = first.GetQwestTarget();
    ASSERT_NE(target, nullptr);
    const Engine::Vec3 point = target->Position();
    // Nothing to walk round: no bench, post or bin where the light is drawn, nor a step beyond it.
    std::vector<Engine::Ref<Engine::Collider>> near(32);
    int count = Engine::Physics::OverlapSphere(point + Engine::Vec3(0, 1, 0), 3, near);
    for (int i = 0; i < count; ++i)
        if (near[i] && !near[i]->IsTrigger() && near[i]->Owner().Name() != "Ground")
            ADD_FAILURE() << near[i]->Owner().DebugName() << " stands within 3 m of the point, at "
                          << near[i]->WorldBounds().Center().x << ", " << near[i]->WorldBounds().Center().z;

    Game::UIMarkManager* marks = Game::UIMarkManager::Instance();
    auto* pin = dynamic_cast<Game::UIMarkView*>(marks->m_StaticMark.mark.Get());
    ASSERT_TRUE(pin && pin->m_DistanceLabel);
    // He walks in from the start's side, facing the point: the kick's reach ahead of him must not count early.
    const auto glows = target->Owner().GetAllInChildren<Engine::ParticleSystem>();
    ASSERT_FALSE(glows.empty());
    Game::BaseTask* task = first.GetCurrentTask();
    PutHeroAt(point + Engine::Math::Normalize(Engine::Vec3(1, 0, 1)) * 6.0f);
    Face(point);
    Frames(2);
    float lastFlat = 6;
    std::string lastPin;
    PressKey("W");
    for (int frame = 0; frame < 300 && first.GetCurrentTask() == task; ++frame) {
        Engine::Vec3 hero = player->GetTransform().Position();
        lastFlat = Engine::Math::Distance(Engine::Vec3(hero.x, 0, hero.z), Engine::Vec3(point.x, 0, point.z));
        Frames(1);
        if (first.GetCurrentTask() != task) break;
        ASSERT_FALSE(pin->Hidden()) << "the pin went out " << lastFlat << " m from the point, before it counted";
        lastPin = pin->m_DistanceLabel->Content;
        if (lastFlat < 2.8f && lastFlat > 2.7f) Screenshot("quest-point-at-the-light");
    }
    ReleaseKey("W");
    ASSERT_NE(first.GetCurrentTask(), task) << "he walked through the point and it never counted";
    // His body, 0.32 m round, touching the light: drawn out to its edge, and counted there.
    EXPECT_LT(lastFlat, 2.45f) << "it counted with him outside the light";
    EXPECT_GT(lastFlat, glows.front()->Radius) << "it counted only well inside the light";
    EXPECT_TRUE(lastPin == "2 M" || lastPin == "1 M") << "the pin read " << lastPin;
}

// How far out from its middle a light is drawn: its pool on the ground and the sparks that rise from it, each
// spark starting within the glow's ball and drifting out by its cone as it rises.
static float DrawnReach(const Engine::Transform& light) {
    float reach = 0;
    if (Engine::SceneObject* pool = light.Owner().Find("Pool")) reach = pool->GetTransform().LossyScale().x * 0.5f;
    for (Engine::ParticleSystem* glow : light.Owner().GetAllInChildren<Engine::ParticleSystem>()) {
        const float drift =
            glow->StartSpeed.y * glow->StartLifetime.y * std::sin(glow->ConeAngle * Engine::Math::Deg2Rad);
        reach = std::max(reach, glow->Radius * glow->GetTransform().LossyScale().x + drift);
    }
    return reach;
}

// Walking up to a quest's light, the hero sets it off no later than his feet come into its glow: a light that
// counted only at its middle let him walk through its sparks with nothing happening.
TEST_F(QuestsPlaytest, TheFirstLightAndItsPointCountBeforeTheHeroIsInTheirGlow) {
    StartInWorld({1280, 720}, 1);
    EmptyStreets();
    Qwest& first = Quest("FirstSteps");
    // Walks him in from 7 m out on the side of `from`, facing the light; how far from its middle `counted` came.
    auto walkIn = [&](const Engine::Transform& light, Engine::Vec3 from, const std::function<bool()>& counted) {
        const Engine::Vec3 centre = light.Position();
        PutHeroAt(centre + Engine::Math::Normalize(Engine::Vec3(from.x - centre.x, 0, from.z - centre.z)) * 7.0f);
        Face(centre);
        Frames(5);
        float flat = 7;
        PressKey("W");
        for (int frame = 0; frame < 400 && !counted(); ++frame) {
            const Engine::Vec3 hero = player->GetTransform().Position();
            flat = Engine::Math::Distance(Engine::Vec3(hero.x, 0, hero.z), Engine::Vec3(centre.x, 0, centre.z));
            Frames(1);
        }
        ReleaseKey("W");
        EXPECT_TRUE(counted()) << light.Owner().DebugName() << ": he walked through the light and it never counted";
        return flat;
    };

    Game::QwestStart* start = nullptr;
    for (Game::QwestStart* found : Game().GetWorld().FindAll<Game::QwestStart>())
        if (found->Owner().ActiveInHierarchy() && found->Qwest.lock().get() == &first) start = found;
    ASSERT_NE(start, nullptr);
    const float startGlow = DrawnReach(start->GetTransform());
    const float started =
        walkIn(start->GetTransform(), player->GetTransform().Position(), [&] { return Hub().IsActive(first); });
    EXPECT_GE(started, startGlow) << "the start's glow is drawn " << startGlow << " m out and it began " << started
                                  << " m out";
    TapThroughDialogue();

    Engine::Transform* point = first.GetQwestTarget();
    ASSERT_NE(point, nullptr);
    Game::BaseTask* task = first.GetCurrentTask();
    const float pointGlow = DrawnReach(*point);
    const float reached = walkIn(*point, first.StartPosition, [&] { return first.GetCurrentTask() != task; });
    EXPECT_GE(reached, pointGlow) << "the point's glow is drawn " << pointGlow << " m out and it counted " << reached
                                  << " m out";
}
