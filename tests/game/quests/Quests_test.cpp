/*
 * Tests quests from their written form to their play in a running world. Chain builds two linked
 * quests that go through the serializer and then, spoiled or mended, through the checker. The
 * countdown and combo tests set up one component or quest by hand, while the hub tests wake a
 * GameEventManager, add quests to allQwests, place them on the map and start them, in that order.
 * Events then pass from the hub to the tasks of running quests.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/quests/BaseTask.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/QwestSerializer.h"
#include "game/quests/QwestTimerManager.h"
#include "game/quests/QwestTriggers.h"
#include "game/quests/authoring/QwestCheck.h"
#include "game/quests/tasks/QuestTasks.h"

#include <algorithm>
#include <functional>

using namespace Game;

namespace {

/// Two quests, the second a follow-up of the first, whose tasks link forwards, back and round a counter.
std::vector<std::shared_ptr<Qwest>> Chain() {
    auto first = std::make_shared<Qwest>();
    first->Name = "Errand";
    first->QwestTitle = "An errand";
    first->StartPosition = {1, 0, 2};
    first->Rewards.MoneyReward = 500;
    first->Rewards.ItemRewardID = 400;
    first->Rewards.RelationRewards.push_back({Faction::Police, 0.5f});
    auto walk = std::make_shared<ReachPointTask>();
    walk->PointPosition = {10, 0, 20};
    auto steal = std::make_shared<StealAVehicleTask>();
    steal->SpecificVehicleName = Vehicle::VehicleList::Taxi;
    auto drive = std::make_shared<DriveToPointTask>();
    drive->PointPosition = {30, 0, 40};
    auto loop = std::make_shared<CounterTask>();
    loop->TaskChecksCount = 3;
    // These links are raw pointers and keep nothing alive; the tasks outlive this function because
    // TasksList takes a share of each below. The links point both down and up the list, so the
    // round trip covers both directions.
    walk->NextTask = steal.get();
    steal->NextTask = drive.get();
    drive->PrevTask = steal.get();
    drive->NextTask = loop.get();
    loop->ReturnTask = walk.get();
    first->TasksList = {walk, steal, drive, loop};

    auto second = std::make_shared<Qwest>();
    second->Name = "Errand2";
    second->TimerValue = 65;
    second->StartDialog = R"({"DialogName":"Hello","SaveDialog":false,"Replics":[{"Actor":"Nell","Replica":"Hi"}]})";
    second->TasksList = {std::make_shared<ComboTask>()};
    second->ParentQwest = first.get();
    first->QwestTree.push_back(second.get());
    return {first, second};
}

TEST(QwestList, ReadsBackWhatItWritesWithEveryLinkAndKind) {
    // The list made by Chain is gone once this statement ends, so the links compared below can
    // only be right if the reader ties the new quests and tasks to one another.
    std::vector<std::shared_ptr<Qwest>> read = QwestSerializer::Read(QwestSerializer::Write(Chain()));
    ASSERT_EQ(read.size(), 2u);
    Qwest& first = *read[0];
    Qwest& second = *read[1];
    EXPECT_EQ(first.QwestTitle, "An errand");
    EXPECT_EQ(first.StartPosition, Engine::Vec3(1, 0, 2));
    EXPECT_EQ(first.Rewards.ItemRewardID, 400);
    ASSERT_EQ(first.Rewards.RelationRewards.size(), 1u);
    EXPECT_EQ(first.Rewards.RelationRewards[0].Faction, Faction::Police);
    ASSERT_EQ(first.TasksList.size(), 4u);
    auto* walk = dynamic_cast<ReachPointTask*>(first.TasksList[0].get());
    auto* steal = dynamic_cast<StealAVehicleTask*>(first.TasksList[1].get());
    auto* drive = dynamic_cast<DriveToPointTask*>(first.TasksList[2].get());
    auto* loop = dynamic_cast<CounterTask*>(first.TasksList[3].get());
    ASSERT_TRUE(walk && steal && drive && loop);
    EXPECT_EQ(walk->PointPosition, Engine::Vec3(10, 0, 20));
    EXPECT_EQ(steal->SpecificVehicleName, Vehicle::VehicleList::Taxi);
    EXPECT_EQ(walk->NextTask, steal);
    EXPECT_EQ(drive->PrevTask, steal);
    EXPECT_EQ(loop->ReturnTask, walk);
    EXPECT_EQ(loop->NextTask, nullptr);
    EXPECT_EQ(second.ParentQwest, &first);
    ASSERT_EQ(first.QwestTree.size(), 1u);
    EXPECT_EQ(first.QwestTree[0], &second);
    EXPECT_TRUE(second.IsTimeQwest());
    EXPECT_NE(dynamic_cast<ComboTask*>(second.TasksList[0].get()), nullptr);
}

TEST(QwestList, RefusesAnUnknownTaskKindAndADanglingLink) {
    EXPECT_THROW(QwestSerializer::Read(R"([{"Name":"A","TasksList":[{"$type":"Game.FlyToTheMoonTask"}]}])"),
                 QwestSerializer::ReadError);
    // No object in this text bears the id 9, so the link has nothing to point at; the reader must
    // throw and not leave it null.
    EXPECT_THROW(
        QwestSerializer::Read(R"([{"Name":"A","TasksList":[{"$type":"Game.BaseTask","NextTask":{"$ref":"9"}}]}])"),
        QwestSerializer::ReadError);
}

/// A world with one item, one vehicle model, the gang, and land only west of x = 500.
QwestWorld SmallWorld() {
    // The world lacks the taxi that Chain asks for and has only the gang, while Chain also holds a
    // relation reward for the police. The last check below still expects no faults once the taxi
    // is replaced, so a relation reward is not held against Factions.
    QwestWorld world;
    world.Items = {400, 323};
    world.WeaponItems = {};
    world.VehicleModels = {int(Vehicle::VehicleList::Sedan)};
    world.Factions = {int(Faction::Gang)};
    // An empty string means the place is fine. The bound itself passes: x = 500 gives no fault,
    // 900 does, and the chain's own places at 1, 10 and 30 lie well inside.
    world.PlaceFault = [](float x, float, float) -> std::string { return x > 500 ? "lies in the water" : ""; };
    return world;
}

bool Names(const std::vector<std::string>& faults, const std::string& words) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(words) != std::string::npos; });
}

TEST(QwestCheck, RefusesAQuestThatNamesWhatTheGameLacks) {
    struct Case {
        const char* fault;
        void (*spoil)(Qwest&);
    };
    // The "never spawns" row changes nothing because Chain's taxi is already missing from the
    // small world. That fault is present in the other rows too, which is why the loop looks for
    // one fault among several and does not compare whole lists.
    const Case cases[] = {
        {"missing item 999", [](Qwest& q) { q.Rewards.ItemRewardID = 999; }},
        {"never spawns", [](Qwest&) {}},
        {"lies in the water",
         [](Qwest& q) {
             q.StartPosition = {900, 0, 0};
         }},
        {"DialogName", [](Qwest& q) { q.EndDialog = R"({"Replics":[]})"; }},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Qwest>> qwests = Chain();
        c.spoil(*qwests[0]);
        std::vector<std::string> faults = CheckQwestList(qwests, SmallWorld());
        EXPECT_TRUE(Names(faults, c.fault)) << "expected a fault naming \"" << c.fault << "\"";
    }
    // The chain's taxi is the only thing the small world lacks.
    std::vector<std::shared_ptr<Qwest>> qwests = Chain();
    // The unchecked cast holds only while Chain puts its StealAVehicleTask second in the list; a
    // new order there needs a new index here.
    static_cast<StealAVehicleTask&>(*qwests[0]->TasksList[1]).SpecificVehicleName = Vehicle::VehicleList::Sedan;
    EXPECT_EQ(CheckQwestList(qwests, SmallWorld()), std::vector<std::string>{});
}

class QuestsWorldTest : public Testing::WorldTest {};

TEST_F(QuestsWorldTest, TheCountdownShowsMinutesAndSecondsAndStopsAtZero) {
    Engine::SceneObject& screen = Engine::SceneObject::Create("Timer");
    auto& text = screen.Add<Engine::Ui::Text>();
    auto& timer = screen.Add<QwestTimerManager>();
    timer.TimerText = &text;
    Qwest qwest;
    // 65.9 s is one minute and 5.9 s; the fraction is cut off, not rounded, so the text reads
    // 01:05 and not 01:06. No frame runs before the check, so the start itself has to write the
    // text.
    timer.StartCountdown(65.9f, qwest);
    EXPECT_EQ(text.Content, "01:05");
    timer.StartCountdown(0.01f, qwest);
    Frames(1); // the last step overshoots zero
    EXPECT_EQ(text.Content, "00:00");
}

TEST_F(QuestsWorldTest, AComboAtOrAboveTheTargetCountsAndAnotherWeaponsDoesNot) {
    Qwest qwest;
    auto combo = std::make_shared<ComboTask>();
    combo->RequiredWeapon = WeaponNameList::Bat;
    combo->RequiredComboCount = 3;
    auto after = std::make_shared<BaseTask>();
    combo->NextTask = after.get();
    qwest.TasksList = {combo, after};
    // CheckForComplite takes no quest, yet it moves this one on, so each task is given its quest
    // before the first MoveToTask.
    for (auto& task : qwest.TasksList) task->Init(qwest);
    qwest.MoveToTask(combo.get());
    // Five is over the target of three, so the weapon alone can be what holds the task back.
    combo->CheckForComplite(WeaponNameList::Knife, 5);
    EXPECT_EQ(qwest.GetCurrentTask(), combo.get()) << "a combo with another weapon is not the one asked for";
    combo->CheckForComplite(WeaponNameList::Bat, 4);
    EXPECT_EQ(qwest.GetCurrentTask(), after.get()) << "a combo past the target satisfies the task";
    // Started again, the task is satisfied anew: the best combo of the last run is no bar.
    qwest.MoveToTask(combo.get());
    // Three is exactly the target and less than the four of the run before, so this covers both
    // the lower bound and a best score wrongly kept.
    combo->CheckForComplite(WeaponNameList::Bat, 3);
    EXPECT_EQ(qwest.GetCurrentTask(), after.get());
}

} // namespace

namespace {

/// A hub woken on the real quest list, with a countdown beside it; no pools, marks or player.
class HubTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::SceneObject& object = Engine::SceneObject::Create("Hub");
        // Kept inactive while the components are added and their fields filled, so that they wake
        // together at SetActive(true) below and find the sounds and the text in place.
        object.SetActive(false);
        object.Add<PoolManager>();
        auto& sounds = object.Add<PointSoundManager>(); // a failure has its sound
        PointSoundManager::AudioClipConfig failed;
        failed.name = "QwestFailed";
        failed.clip = dynamic_cast<Engine::AudioClip*>(Engine::Assets::LoadObject("sounds/Fail"));
        sounds.AudioClips.push_back(failed);
        sounds.pointSound = Engine::Templates::Get("weapons/PointSound");
        hub = &object.Add<GameEventManager>();
        object.Add<Engine::Ui::Text>();
        object.Add<QwestTimerManager>().TimerText = object.Get<Engine::Ui::Text>();
        object.SetActive(true);
    }
    /// A timed quest whose only task is spoiled at once: a drive started on foot, with nowhere to go back to.
    Qwest& SpoiledAtOnce() {
        auto qwest = std::make_shared<Qwest>();
        qwest->Name = "Doomed";
        qwest->TimerValue = 30;
        qwest->Rewards.MoneyReward = 500;
        qwest->TasksList = {std::make_shared<DriveToPointTask>()};
        // allQwests takes a share of the quest, which keeps the returned reference valid after the
        // local pointer is gone.
        hub->allQwests.push_back(qwest);
        hub->PlaceQuestOnMap(*qwest);
        return *qwest;
    }
    Testing::TemporaryProfile profile; // the done quests are read at wake
    GameEventManager* hub = nullptr;
};

TEST_F(HubTest, AQuestSpoiledInsideItsStartFailsBackOntoTheMapAndBlocksNothing) {
    Qwest& doomed = SpoiledAtOnce();
    // The task fails while StartQwest is still running, so the failure is dealt with before the
    // start has finished. What the start does after that must not bring back the timer, the mark
    // or the active entry of a quest already over.
    hub->StartQwest(doomed);
    EXPECT_FALSE(hub->IsActive(doomed)) << "spoiled with no task to go back to, the quest fails, never resolves";
    EXPECT_TRUE(hub->IsAvailable(doomed)) << "and its start is on the map again";
    EXPECT_EQ(hub->CurrentTimeQwest, nullptr) << "a timed quest that ended inside its start holds no timer";
    EXPECT_EQ(hub->MarkedQwest, nullptr);
    EXPECT_FALSE(QwestTimerManager::Instance().Counting());
    // This quest has no timer of its own. A timed quest left in CurrentTimeQwest would block its
    // start, so the start also shows that the failed quest let go of the clock.
    auto walk = std::make_shared<Qwest>();
    walk->Name = "Walk";
    walk->TasksList = {std::make_shared<ReachPointTask>()};
    hub->allQwests.push_back(walk);
    hub->PlaceQuestOnMap(*walk);
    hub->StartQwest(*walk);
    EXPECT_TRUE(hub->IsActive(*walk)) << "other quests still start";
    EXPECT_EQ(hub->MarkedQwest, walk.get());
}

/// A task that writes down every event it hears.
class ListeningTask : public BaseTask {
public:
    std::vector<std::string> heard;
    // Runs in the middle of the hub's pass over the tasks, which lets a test start a quest while
    // an event is being handed out.
    std::function<void()> onKill;
    void PlayerDeadEvent(DethType cause) override { heard.push_back("dead " + std::to_string(int(cause))); }
    void NpcKilledEvent(Engine::Vec3, Faction, HitEntity*, HitEntity*) override {
        heard.push_back("kill");
        if (onKill) onKill();
    }
    void PickUpCollectionEvent(const std::string&) override { heard.push_back("set"); }
    void GetLevelEvent(int) override { heard.push_back("level"); }
    void GetShopEvent() override { heard.push_back("shop"); }
    void VehicleDrawingEvent(Vehicle::DrivableVehicle*) override { heard.push_back("sinking"); }
    void BuyItemEvent(GameItem*) override { heard.push_back("bought"); }
};

TEST_F(HubTest, EventsReachTheCurrentTasksByTheTableAndOnlyTheTimedQuestsWhileItRuns) {
    // Puts a quest on the map without starting it. The raw pointers it gives back stay valid
    // because allQwests keeps the quest, and the quest keeps the task.
    auto listening = [&](const char* name, float timer) -> std::pair<Qwest*, ListeningTask*> {
        auto qwest = std::make_shared<Qwest>();
        qwest->Name = name;
        qwest->TimerValue = timer;
        auto task = std::make_shared<ListeningTask>();
        qwest->TasksList = {task};
        hub->allQwests.push_back(qwest);
        hub->PlaceQuestOnMap(*qwest);
        return {qwest.get(), task.get()};
    };
    auto [errand, errandTask] = listening("Errand", 0);
    auto [late, lateTask] = listening("Late", 0);
    auto [race, raceTask] = listening("Race", 30);
    hub->StartQwest(*errand);
    // Late starts during the kill pass and must not hear that kill, though it is active before the
    // events that follow. The purchase is the next event passed on to tasks, so it is the first
    // one late hears.
    errandTask->onKill = [&] { hub->StartQwest(*late); };
    IEvent& events = hub->Event;
    events.PlayerDeadEvent(DethType::Drowing);
    events.NpcKilledEvent({}, Faction::Gang, nullptr, nullptr);
    events.PickUpCollectionEvent("Vardel");
    events.GetLevelEvent(3);
    events.GetShopEvent();
    events.VehicleDrawingEvent(nullptr);
    events.BuyItemEvent(nullptr);
    EXPECT_EQ(errandTask->heard, (std::vector<std::string>{"dead 0", "kill", "bought"}))
        << "a task hears a death without its cause, and nothing of what only achievements count";
    EXPECT_EQ(lateTask->heard, (std::vector<std::string>{"bought"})) << "a quest started during a pass hears the next";

    hub->StartQwest(*race);
    ASSERT_EQ(hub->CurrentTimeQwest, race);
    events.BuyItemEvent(nullptr);
    EXPECT_EQ(raceTask->heard, (std::vector<std::string>{"bought"}));
    EXPECT_EQ(errandTask->heard.size(), 3u) << "while the clock runs the other quests hear nothing";
    hub->StartQwest(*errand); // already running, and the clock blocks starts anyway
    // The list keeps the order of starting, so late stands second, and errand stands in it once
    // despite its second start.
    EXPECT_EQ(hub->ActiveQwests, (std::vector<Qwest*>{errand, late, race}));
}

TEST_F(HubTest, APointTakenBackByItsPoolIsForgottenByTheTaskThatPlacedIt) {
    Engine::Assets::LoadLayerNames();
    hub->QwestPointPrefab = Engine::Templates::Get("quests/QwestPoint")->Get<QwestPoint>();
    auto walkTo = [&](const char* name) -> Qwest& {
        auto qwest = std::make_shared<Qwest>();
        qwest->Name = name;
        qwest->TasksList = {std::make_shared<ReachPointTask>()};
        hub->allQwests.push_back(qwest);
        hub->PlaceQuestOnMap(*qwest);
        hub->StartQwest(*qwest);
        return *qwest;
    };
    Qwest& first = walkTo("First");
    // Returned to the pool and not destroyed, the object lives on, so this pointer can serve below
    // to tell whether the same point is handed out again.
    Engine::Transform* point = first.GetQwestTarget();
    ASSERT_NE(point, nullptr);
    PoolManager::Instance().ReturnToPool(&point->Owner()); // a clean-up of the pools, say
    EXPECT_EQ(first.GetQwestTarget(), nullptr);
    Qwest& second = walkTo("Second");
    ASSERT_EQ(second.GetQwestTarget(), point) << "the pool hands the same point on";
    // Had the first task kept its pointer, its end could send back to the pool a point that now
    // belongs to the second.
    hub->QwestFailed(first);
    EXPECT_EQ(second.GetQwestTarget(), point) << "the first task's end leaves the second task's point where it is";
    EXPECT_TRUE(PoolManager::Instance().IsInUse(point->Owner()));
}

} // namespace
