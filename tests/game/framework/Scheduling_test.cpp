/*
 * Checks the timing of periodic work, from a bare accumulator fed with hand-made time steps up to
 * a scheduler that delivers numbered ticks to components in a world. The scheduler tests enqueue a
 * context of targets and an effect, let time pass, then compare the ticks each target recorded.
 * They also check that triggers and period timers disappear once their work is over.
 */
#include "support/TestSupport.h"

#include <numeric>

#include "engine/scene/Time.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/scheduling/Scheduler.h"

using namespace Engine;
using namespace Game;
using namespace Game::EventScheduling;

namespace {

// With steps of 0.3 and a period of 1.0 the first call fires at once and reports a full period.
// Four more steps make 1.2, which fires and carries 0.2 over; three more make 0.2 + 0.9 = 1.1,
// which fires again.
TEST(SlowUpdateProc, FiresAtOnceThenCarriesTheOvershoot) {
    std::vector<std::pair<int, float>> fired;
    int step = 0;
    // The callback has to read DeltaTime from the object it is being built into, so it goes
    // through a pointer that is set afterwards.
    SlowUpdateProc* self = nullptr;
    SlowUpdateProc proc([&] { fired.emplace_back(step, self->DeltaTime()); }, 1.0f);
    self = &proc;
    for (step = 0; step < 8; ++step) proc.ProceedOnFixedUpdate(0.3f);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].first, 0);
    EXPECT_EQ(fired[1].first, 4);
    EXPECT_EQ(fired[2].first, 7);
    EXPECT_NEAR(fired[0].second, 1.0f, 1e-5);
    EXPECT_NEAR(fired[1].second, 1.2f, 1e-5);
    EXPECT_NEAR(fired[2].second, 1.1f, 1e-5);
}

TEST(SlowUpdateProc, CallTickWithResetPostponesTheNextFiringByAFullPeriod) {
    int fired = 0;
    SlowUpdateProc proc([&] { ++fired; }, 1.0f);
    proc.ProceedOnFixedUpdate(0.5f); // fires at once
    proc.CallTick(true);
    EXPECT_EQ(fired, 2);
    // After the reset the count is 0.5, then 0.9, still short of 1.0. The next step makes 1.4 and
    // fires, and the 0.4 carried over plus 0.5 is again only 0.9.
    proc.ProceedOnFixedUpdate(0.5f);
    proc.ProceedOnFixedUpdate(0.4f);
    EXPECT_EQ(fired, 2);
    proc.ProceedOnFixedUpdate(0.5f);
    proc.ProceedOnFixedUpdate(0.5f);
    EXPECT_EQ(fired, 3);
}

class Burnable : public Component {
public:
    std::vector<int> Ticks;
};

class SchedulerTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        scheduler = &SceneObject::Create("Scheduler").Add<Scheduler>();
    }
    Burnable& Target(const char* name = "Target") { return SceneObject::Create(name).Add<Burnable>(); }
    // The effect writes the tick number into its target, so Ticks shows order, gaps and repeats as
    // well as the count.
    TriggerContext<Burnable> Burn(std::vector<Burnable*> targets) {
        return {std::move(targets), [](Burnable& b, int tick) { b.Ticks.push_back(tick); }};
    }
    Scheduler* scheduler = nullptr;
};

TEST_F(SchedulerTest, AValidTargetReceivesEveryTickOnceAPeriod) {
    Burnable& target = Target();
    int ended = 0;
    auto triggers = scheduler->Enqueue(Burn({&target}), 20, 0.1f);
    ASSERT_EQ(triggers.size(), 1u);
    triggers[0]->SubscribeOnFinish([&] { ++ended; });
    // Twenty ticks of 0.1 s need at most 2.0 s, and the rest is margin.
    Seconds(2.2f);
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(target.Ticks, expected);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(target.Owner().Get<TimedTrigger>(), nullptr) << "the trigger destroys itself";
    Frames(2);
    EXPECT_EQ(scheduler->PeriodCount(), 0u) << "an empty period goes with its timer";
}

TEST_F(SchedulerTest, ADisabledTargetEndsItsTriggerAtTheNextTickWithoutTheEffect) {
    Burnable& target = Target();
    scheduler->Enqueue(Burn({&target}), 20, 0.1f);
    Seconds(0.25f);
    size_t before = target.Ticks.size();
    // Only the component is disabled; its object stays active, and that is enough to end the
    // trigger.
    target.SetEnabled(false);
    Seconds(0.5f);
    EXPECT_EQ(target.Ticks.size(), before);
    EXPECT_EQ(target.Owner().Get<TimedTrigger>(), nullptr);
}

TEST_F(SchedulerTest, TriggersOfOnePeriodShareOneTimer) {
    Burnable& a = Target("A");
    Burnable& b = Target("B");
    scheduler->Enqueue(Burn({&a}), 5, 0.1f);
    scheduler->Enqueue(Burn({&b}), 5, 0.1f);
    EXPECT_EQ(scheduler->PeriodCount(), 1u);
    // The timers go by period and not by target: b is already served at 0.1 s, yet 0.2 s needs a
    // second timer. b then collects 5 + 5 = 10 ticks.
    scheduler->Enqueue(Burn({&b}), 5, 0.2f);
    EXPECT_EQ(scheduler->PeriodCount(), 2u);
    Seconds(1.5f);
    EXPECT_EQ(a.Ticks.size(), 5u);
    EXPECT_EQ(b.Ticks.size(), 10u);
}

TEST_F(SchedulerTest, TheSchedulerIsFoundInTheScene) { EXPECT_EQ(Scheduler::Instance(), scheduler); }

} // namespace
