/*
 * Covers the course of a mission, its triggers, its windows and its rewards. The fixture binds the
 * manager's three outcome events to counting components, so a test sets a state, calls a handler,
 * steps time and reads how often each event was raised. A win runs through timed stages before the
 * manager goes inactive, whereas a defeat is over by the next frame. The later tests build worlds
 * of their own and need no manager.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/framework/GameEvent.h"
#include "game/framework/GameplayUtils.h"
#include "game/quests/missions/MissionManager.h"
#include "game/quests/missions/MissionViews.h"

#include <memory>
#include <vector>

using namespace Engine;
using namespace Game;

namespace {

/// A reward that notes when it was paid.
class NotedReward : public MissionReward {
public:
    std::vector<double>* paid = nullptr;
    // Needs the list to be set first. The time is noted and not just the call, since the gap
    // between payments is part of what is checked.
    void Award() override { paid->push_back(Time::Now()); }
};

/// Counts what a bound call reaches.
class Tally : public Component {
public:
    // Gives the method a name, so that calls bound by text, as in the listeners below, can find
    // it.
    static void Describe(Fields& fields) { fields.Operation("Count", &Tally::Count); }
    int count = 0;
    void Count() { ++count; }
};
// Runs as a static initialiser, so the type is known before the first test adds one.
const bool registered = Register<Tally>();

/// A manager with one mission of two rewards, its events counted, no arena and no boss.
class MissionFlowTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        mission = std::make_unique<SimpleMission>();
        mission->missionId = "MissionTest";
        for (auto& reward : rewards) {
            reward = std::make_unique<NotedReward>();
            reward->paid = &paid;
            mission->m_RewardList.emplace_back(reward.get());
        }
        list = std::make_unique<MissionList>();
        list->Add(mission.get());
        variables = std::make_unique<MissionManagerVariables>();
        SceneObject& object = SceneObject::Create("Missions");
        manager = &object.Add<MissionManager>();
        manager->m_MissionsConfigs = list.get();
        manager->m_Variables = variables.get();
        // Pairs the address of each event field on the manager with the address of the fixture's
        // counter for it, so one loop body fills in both.
        for (auto [event, tally] :
             {std::pair{&manager->OnMissionComplete, &completed}, std::pair{&manager->OnMissionDefeate, &defeated},
              std::pair{&manager->OnMissionEnded, &ended}}) {
            auto& made = events.emplace_back(std::make_unique<GameEvent>());
            *event = made.get();
            SceneObject& listener = SceneObject::Create("Listener");
            *tally = &listener.Add<Tally>();
            auto& listening = listener.Add<GameEventListener>();
            listening.Event = made.get();
            listening.SetEnabled(false); // it listens from its next enabling
            listening.SetEnabled(true);
            listening.Response.Calls.push_back({&listener, "Count", {}});
        }
        // The manager first runs here, with its configuration and events already set.
        Frames(1);
    }

    Testing::TemporaryProfile profile;
    std::unique_ptr<SimpleMission> mission;
    std::unique_ptr<NotedReward> rewards[2];
    std::unique_ptr<MissionList> list;
    std::unique_ptr<MissionManagerVariables> variables;
    // Held by pointer, so the events keep their addresses when the vector grows. The manager and
    // the listeners point at them.
    std::vector<std::unique_ptr<GameEvent>> events;
    std::vector<double> paid;
    MissionManager* manager = nullptr;
    Tally *completed = nullptr, *defeated = nullptr, *ended = nullptr;
};

// Seconds after the win: rewards at 0 and 1, a death ignored at 0.5, no completion yet at 4.9,
// completion by 5.1, the timed transition at 6.1, and inactive with the end event raised by 9.2.
TEST_F(MissionFlowTest, AWinPaysInTurnThenCompletesReturnsAndEnds) {
    EXPECT_EQ(variables->Instance.Get(), manager);
    ASSERT_EQ(variables->Count(), 1);
    EXPECT_EQ(variables->m_CurrentMission.Get(), mission.get());
    manager->SetState(MissionState::Playing);
    // Taken before the handler runs, because the first reward is paid at once and is compared with
    // this moment.
    const double won = Time::Now();
    manager->MissionCompleteHandler();
    manager->MissionCompleteHandler(); // the death event of a boss may come twice: one win
    // Dying once the boss is down changes nothing.
    Seconds(0.5f);
    manager->UserDieHadler();
    EXPECT_EQ(manager->State(), MissionState::Playing);
    Seconds(4.4f);
    EXPECT_EQ(completed->count, 0);
    Seconds(0.2f);
    EXPECT_EQ(completed->count, 1) << "the complete window comes 5 s after the win";
    Seconds(1);
    EXPECT_EQ(manager->State(), MissionState::TimedTransition) << "back in the city, waiting to clean up";
    EXPECT_EQ(ended->count, 0);
    Seconds(3.1f);
    EXPECT_EQ(manager->State(), MissionState::Inactive);
    EXPECT_EQ(ended->count, 1);
    EXPECT_EQ(defeated->count, 0);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_NEAR(paid[0] - won, 0, 1e-6);
    EXPECT_NEAR(paid[1] - won, 1, 0.02);
    // One completion for two calls of the handler, so the repeated call is ignored in the count as
    // well as in the payments.
    EXPECT_EQ(mission->CompleteCount, 1);
    EXPECT_EQ(profile.Store().GetInt("MissionTest", 0), 1) << "stored under the bare mission id";
    // The counter is read back by a mission of the same id, as a new run loads its asset.
    SimpleMission again;
    again.missionId = "MissionTest";
    again.Load();
    EXPECT_EQ(again.CompleteCount, 1);
}

// Outside the fight a death must neither change the state nor raise the event. In the fight the
// defeat is told at once, and the end event follows on the next frame without adding a completion.
TEST_F(MissionFlowTest, OnlyADeathInTheFightIsADefeat) {
    for (MissionState state :
         {MissionState::Inactive, MissionState::StartUp, MissionState::TimedTransition, MissionState::Preplay}) {
        manager->SetState(state);
        manager->UserDieHadler();
        EXPECT_EQ(manager->State(), state);
    }
    EXPECT_EQ(defeated->count, 0);
    manager->SetState(MissionState::Playing);
    manager->UserDieHadler();
    EXPECT_EQ(manager->State(), MissionState::End);
    EXPECT_EQ(defeated->count, 1);
    Frames(1);
    EXPECT_EQ(manager->State(), MissionState::Inactive);
    EXPECT_EQ(ended->count, 1);
    EXPECT_EQ(mission->CompleteCount, 0);
}

TEST_F(MissionFlowTest, TheSharedStateForgetsADestroyedManager) {
    Destroy(manager->Owner());
    // The manager clears the shared state as it is destroyed, which this frame completes. The
    // state belongs to the fixture and outlives it, so a pointer left behind would dangle.
    Frames(1);
    EXPECT_FALSE(variables->Instance);
    EXPECT_EQ(variables->Count(), 0);
    EXPECT_FALSE(variables->m_CurrentMission);
    // The world's next manager takes the state over.
    SceneObject& next = SceneObject::Create("Missions");
    auto& again = next.Add<MissionManager>();
    again.m_MissionsConfigs = list.get();
    again.m_Variables = variables.get();
    Frames(1);
    EXPECT_EQ(variables->Instance.Get(), &again);
    EXPECT_EQ(variables->Count(), 1);
}

// Calls the entry directly and so goes past the collider. A trigger that opens once must therefore
// refuse the second entry by its own flag, and switch its collider off as well. A reset restores
// both, which the last entry shows by adding one: 1 becomes 2, and 2 becomes 3.
TEST(MissionTrigger, OpensOnceUntilResetUnlessToldOtherwise) {
    struct Case {
        bool once;
        int afterTwoEntries;
        bool colliderOn;
    };
    for (Case c : {Case{true, 1, false}, Case{false, 2, true}}) {
        // A world for each case, so nothing carries over from the one before.
        World world;
        SceneObject& object = SceneObject::Create("Start");
        auto& collider = object.Add<SphereCollider>();
        auto& trigger = object.Add<TriggerPoint>();
        auto& entered = object.Add<Tally>();
        trigger.m_Once = c.once;
        trigger.m_OnCharacterEnter.Calls.push_back({&object, "Count", {}});
        world.Frame(1.0f / 60.0f);
        trigger.CharacterEntered();
        trigger.CharacterEntered();
        EXPECT_EQ(entered.count, c.afterTwoEntries) << "once " << c.once;
        EXPECT_EQ(collider.Enabled(), c.colliderOn);
        trigger.Reset();
        EXPECT_FALSE(trigger.triggered);
        EXPECT_TRUE(collider.Enabled());
        trigger.CharacterEntered();
        EXPECT_EQ(entered.count, c.afterTwoEntries + 1);
    }
}

// The window has to know whether the pause is its own. It holds one only if the game was running
// when it asked, and closing then releases that one and no other. The three parts cover a pause
// made before it, a resume from elsewhere while it holds, and a foreign pause that ends while it
// is open.
TEST(MissionScreens, ResumeOnlyAPauseTheyMade) {
    Testing::TemporaryProfile profile;
    World world;
    auto& screens = SceneObject::Create("Screens").Add<MissionViewController>();
    screens.m_StartMissionView = SceneObject::Create("Start").Add<StartMissionView>();
    screens.m_StartMissionView->Owner().SetActive(false);
    world.Frame(1.0f / 60.0f);
    // Something else holds the game paused: the window leaves it so when it closes.
    GameplayUtils::PauseGame();
    screens.Pause(true);
    EXPECT_FALSE(screens.timeWasFreezed.Holding());
    screens.Pause(false);
    EXPECT_TRUE(GameplayUtils::OnPause());
    GameplayUtils::ResumeGame();
    // Its own pause holds against another's resume, and ends with the window.
    screens.Pause(true);
    EXPECT_TRUE(screens.timeWasFreezed.Holding());
    GameplayUtils::ResumeGame();
    // The frame matters: the resume comes from outside, and the window asserts its pause when it
    // is next updated.
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(GameplayUtils::OnPause());
    screens.Pause(false);
    EXPECT_FALSE(GameplayUtils::OnPause());
    // Open over another's pause that then ends, the window takes the pause over.
    screens.m_StartMissionView->Owner().SetActive(true);
    GameplayUtils::PauseGame();
    screens.Pause(true);
    GameplayUtils::ResumeGame();
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(GameplayUtils::OnPause());
    screens.m_StartMissionView->Owner().SetActive(false);
    screens.Pause(false);
    EXPECT_FALSE(GameplayUtils::OnPause());
}

TEST(MissionRewards, NothingIsPaidWithoutThePlayersValues) {
    World world;
    SimpleReward reward;
    reward.amount = 500;
    // The world has no component that keeps the player's values, so the award has nowhere to put
    // the 500. It must log exactly one error and return.
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { reward.Award(); }), 1u);
}

} // namespace
