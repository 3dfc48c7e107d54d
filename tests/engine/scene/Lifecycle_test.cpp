/*
 * Runs a live world frame by frame and checks when component hooks, event listeners, routines,
 * delayed calls and fixed steps happen. Hook tests let Recorder write to the shared journal and
 * then compare its order or count its entries, while lambdas plugged into a Recorder create,
 * deactivate, destroy or throw from inside a hook. Routine tests read the log of a Runner that the
 * fixture makes on first use. Time moves only when a test calls Frames, Seconds or world->Frame,
 * so whatever is checked before such a call happened inside the starting call itself.
 */
#include "support/TestSupport.h"

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

// One list for all recorders, so the order of hooks across components can be compared. It outlives
// each test, which is why the fixture clears it.
std::vector<std::string> journal;

/// Writes each hook into the journal; callbacks can be plugged in to act from inside a hook.
class Recorder : public Component {
public:
    // Read when a hook runs, so entries written before the label is changed keep the old one.
    std::string Label = "r";
    std::function<void(Recorder&)> WhenEnabled, WhenDisabled, WhenFrame, WhenWoken;
    int Frames = 0;
    // Taken inside the hook, because by the time a test could look, the hierarchy would be
    // inactive whatever the hook had seen.
    bool SawHierarchyInactiveOnDisable = false;

private:
    void OnWake() override {
        journal.push_back(Label + ".wake");
        if (WhenWoken) WhenWoken(*this);
    }
    void OnEnable() override {
        journal.push_back(Label + ".enable");
        if (WhenEnabled) WhenEnabled(*this);
    }
    void OnStart() override { journal.push_back(Label + ".start"); }
    void OnFrame() override {
        // Counted before the callback, so a frame whose callback throws still counts. Nothing goes
        // into the journal here, which keeps the last entry readable after a frame.
        ++Frames;
        if (WhenFrame) WhenFrame(*this);
    }
    void OnDisable() override {
        SawHierarchyInactiveOnDisable = !Owner().ActiveInHierarchy();
        journal.push_back(Label + ".disable");
        if (WhenDisabled) WhenDisabled(*this);
    }
    void OnDestroy() override { journal.push_back(Label + ".destroy"); }
};

// Overrides no hook, which makes it the counterpart to Recorder when the type flags are checked.
class Idle : public Component {};

class LifecycleTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        journal.clear();
    }
};

TEST_F(LifecycleTest, AddingToAnActiveObjectWakesAndEnablesAtOnceAndStartsBeforeTheFirstStep) {
    SceneObject& object = SceneObject::Create("A");
    Recorder& r = object.Add<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.wake", "r.enable"}));
    EXPECT_EQ(r.Frames, 0);
    Frames(1);
    EXPECT_EQ(journal.back(), "r.start");
    EXPECT_EQ(r.Frames, 1);
}

TEST_F(LifecycleTest, ActivationIsRecursiveAndDisableSeesTheHierarchyInactive) {
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
    // The parent is switched off before the component is added, since adding under an active
    // parent would wake it at once.
    parent.SetActive(false);
    Recorder& r = child.Add<Recorder>();
    EXPECT_TRUE(journal.empty()) << "nothing wakes under an inactive parent";
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.wake", "r.enable"}));
    parent.SetActive(false);
    EXPECT_TRUE(r.SawHierarchyInactiveOnDisable);
    // ActiveSelf is the child's own flag and is untouched by the parent; only ActiveInHierarchy
    // takes the parent into account.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(LifecycleTest, StartNeverRunsWhileDisabledAndRunsOnceWhenEnabledLater) {
    SceneObject& object = SceneObject::Create("A");
    Recorder& r = object.Add<Recorder>();
    // Disabled after waking but before the first frame, so the start is still owed and has to wait
    // until the component is enabled again.
    r.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.start"), 0);
    r.SetEnabled(true);
    Frames(2);
    // A second round of disabling and enabling must not bring another start, hence the count of
    // one below.
    r.SetEnabled(false);
    r.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.wake"), 1);
}

TEST_F(LifecycleTest, DeactivatingFromInsideEnableStopsTheRestOfTheActivation) {
    SceneObject& object = SceneObject::Create("A");
    // Inactive while the recorders are added, so nothing wakes before both labels and the callback
    // are in place.
    object.SetActive(false);
    Recorder& first = object.Add<Recorder>();
    first.Label = "first";
    Recorder& second = object.Add<Recorder>();
    second.Label = "second";
    // Runs halfway through the activation: first has been enabled and gets its matching disable,
    // while second has not even been woken.
    first.WhenEnabled = [&](Recorder&) { object.SetActive(false); };
    object.SetActive(true);
    EXPECT_FALSE(object.ActiveInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"first.wake", "first.enable", "first.disable"}));
    EXPECT_FALSE(second.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameThenEveryRefIsEmpty) {
    static Ref<Recorder> kept; // a class-wide handle must go empty too
    SceneObject& object = SceneObject::Create("A");
    Recorder& r = object.Add<Recorder>();
    kept = &r;
    Ref<SceneObject> objectRef = &object;
    r.WhenFrame = [&](Recorder& self) {
        Destroy(self.Owner());
        EXPECT_TRUE(kept) << "still there until the frame ends";
    };
    Frames(1);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(objectRef);
    // Following an empty Ref throws instead of reaching the destroyed component; r itself may no
    // longer be used after the frame.
    EXPECT_THROW(kept->Frames++, EmptyRefError);
    EXPECT_EQ(journal.back(), "r.destroy");
}

TEST_F(LifecycleTest, ObjectsCreatedOrDestroyedInsideCallbacksAreSafe) {
    SceneObject& a = SceneObject::Create("A");
    Recorder& r = a.Add<Recorder>();
    int spawned = 0;
    r.WhenFrame = [&](Recorder& self) {
        // Frames one to three each spawn one B, and in the third spawned reaches 3 and the
        // recorder destroys itself. Were it called again, spawned would become 4 and the check
        // after the frames would fail.
        if (spawned++ < 3) {
            SceneObject& b = SceneObject::Create("B");
            // The new object is active, so wake and enable are already logged under "r" when the
            // label changes; from start on the entries say "b".
            b.Add<Recorder>().Label = "b";
            self.Owner().Add<Idle>();
        }
        if (spawned == 3) Destroy(self);
    };
    Frames(5);
    EXPECT_EQ(spawned, 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.start"), 3);
}

TEST_F(LifecycleTest, AComponentWithoutAPerFrameHookLeavesTheStepLists) {
    for (int i = 0; i < 100; ++i) SceneObject::Create("idle").Add<Idle>();
    Frames(2);
    EXPECT_FALSE(TypeOf<Idle>().HasFrame);
    EXPECT_FALSE(TypeOf<Idle>().HasFixedStep);
    EXPECT_TRUE(TypeOf<Recorder>().HasFrame);
}

TEST_F(LifecycleTest, AnExceptionEndsOnlyTheHookThatThrewAndIsLoggedWithThePath) {
    SceneObject& a = SceneObject::Create("Thrower");
    Recorder& r = a.Add<Recorder>();
    r.WhenFrame = [](Recorder&) { throw std::runtime_error("boom"); };
    size_t errors = Testing::ErrorsLoggedBy([&] { Frames(3); });
    // One error for each of the three frames: the throwing hook is called again in the next frame
    // rather than being switched off.
    EXPECT_EQ(errors, 3u);
    EXPECT_NE(Log::LastError().find("Thrower"), std::string::npos);
    EXPECT_EQ(r.Frames, 3) << "the game goes on";
}

// Events

class Listener : public Component {
public:
    int Heard = 0;
    void Hear(int) { ++Heard; }
};

TEST_F(LifecycleTest, AnEventCallsASnapshotAndSkipsListenersRemovedOrGoneMeanwhile) {
    Event<int> event;
    std::vector<std::string> calls;
    Listener& owner = SceneObject::Create("L").Add<Listener>();
    // Declared ahead of the first listener, which captures it by reference, and filled in before
    // the first raise.
    ListenerId second;
    event.Add([&](int) {
        calls.push_back("first");
        // Runs on every raise, so from the second one on it removes an id that is already gone,
        // which must do no harm.
        event.Remove(second);                                   // unsubscribe another from inside
        event.Add([&](int) { calls.push_back("added-late"); }); // not called in this raise
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    event.Add(&owner, &Listener::Hear);
    event(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(owner.Heard, 1);

    event.Remove(&owner, &Listener::Hear);
    event(2);
    EXPECT_EQ(owner.Heard, 1);

    event.Add(&owner, &Listener::Hear);
    // The listener is destroyed when the frame ends, so owner is not read after that.
    Destroy(owner.Owner());
    Frames(1);
    calls.clear();
    event(3); // the owner is gone: skipped, no crash
    // The raises with 1 and 2 each left one late listener behind, and both are called now. The one
    // added during this raise would be heard only in the next.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "added-late"), 2);
}

TEST_F(LifecycleTest, AListenerCanRemoveItselfWhileTheEventIsRaised) {
    Event<> event;
    int a = 0, b = 0;
    ListenerId self;
    // The lambda reads self only when the event is raised, after Add has returned the id. Removing
    // itself must not make the raise skip the listener behind it, so b reaches 2.
    self = event.Add([&] {
        ++a;
        event.Remove(self);
    });
    event.Add([&] { ++b; });
    event();
    event();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

// Routines

class Runner : public Component {
public:
    std::vector<std::string> Log;
    // Has to be set by the test from what StartRoutine returns, so a routine can use it only after
    // its first wait.
    RoutineHandle Handle;

    // Steps(2) logs step0 in the starting call, step1 in the first frame and done in the second.
    Routine Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Log.push_back("step" + std::to_string(i));
            co_await NextFrame();
        }
        Log.push_back("done");
    }
    Routine Inner() {
        Log.push_back("inner-begin");
        co_await NextFrame();
        Log.push_back("inner-end");
    }
    Routine Outer() {
        Log.push_back("outer-begin");
        co_await Inner();
        Log.push_back("outer-end");
    }
    Routine StopsItself() {
        Log.push_back("before");
        co_await NextFrame();
        // Stopping does not cut the routine off here: it runs on to the next co_await and is not
        // resumed from there.
        Handle.Stop();
        Log.push_back("after-stop");
        co_await NextFrame();
        Log.push_back("never");
    }
    Routine Waits(float seconds) {
        co_await Wait(seconds);
        Log.push_back("waited");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

class RoutineTest : public Testing::WorldTest {
protected:
    // Made on first use, so that the world exists by then; later calls return the same component.
    Runner& runner() {
        if (!runner_) runner_ = &SceneObject::Create("Runner").Add<Runner>();
        return *runner_;
    }
    Runner* runner_ = nullptr;
};

TEST_F(RoutineTest, ARoutineRunsToItsFirstWaitInsideTheStartingCall) {
    runner().StartRoutine(runner().Steps(2));
    EXPECT_EQ(runner().Log, (std::vector<std::string>{"step0"}));
    Frames(1);
    EXPECT_EQ(runner().Log.back(), "step1");
    Frames(1);
    EXPECT_EQ(runner().Log.back(), "done");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItNested) {
    runner().StartRoutine(runner().Outer());
    EXPECT_EQ(runner().Log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    Frames(1);
    EXPECT_EQ(runner().Log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndEndsAtItsNextWait) {
    runner().Handle = runner().StartRoutine(runner().StopsItself());
    Frames(3);
    EXPECT_EQ(runner().Log, (std::vector<std::string>{"before", "after-stop"}));
    EXPECT_FALSE(runner().Handle.IsRunning());
}

TEST_F(RoutineTest, ARoutineDiesWithDeactivationButNotWithDisabling) {
    runner().StartRoutine(runner().Steps(10));
    runner().SetEnabled(false);
    Frames(1);
    // The two entries are step0 from the start and step1 from the frame run while disabled.
    EXPECT_EQ(runner().Log.size(), 2u) << "disabling does not stop it";
    // Switched off and on with no frame between, so only the deactivation itself can have ended
    // the routine.
    runner().Owner().SetActive(false);
    runner().Owner().SetActive(true);
    Frames(3);
    EXPECT_EQ(runner().Log.size(), 2u) << "deactivation ended it";
    EXPECT_EQ(world->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroAndRealTimeGoesOn) {
    runner().StartRoutine(runner().Waits(0.5f));
    // Set after the wait has begun, so a running wait must follow the scale too. The second that
    // passes at scale 0 counts for nothing, and 0.6 s at scale 1 then covers the 0.5 s.
    Time::SetScale(0);
    Seconds(1);
    EXPECT_TRUE(runner().Log.empty());
    Time::SetScale(1);
    Seconds(0.6f);
    EXPECT_EQ(runner().Log, (std::vector<std::string>{"waited"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    runner().StartRoutine(runner().Throws());
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { Frames(2); }), 1u);
    EXPECT_EQ(world->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ADelayedCallSurvivesDeactivationAndCanBeCancelled) {
    int calls = 0;
    runner().Invoke([&] { ++calls; }, 0.1f);
    TimerHandle repeating = runner().Invoke([&] { calls += 10; }, 0.1f, 0.1f);
    runner().Owner().SetActive(false);
    // At 0.15 s the single call has added 1 and the repeating one 10, making 11. Its next turn
    // would be at 0.2 s, so cancelling now keeps the sum.
    Seconds(0.15f);
    EXPECT_EQ(calls, 11);
    repeating.Cancel();
    Seconds(0.5f);
    EXPECT_EQ(calls, 11);
}

// Time

TEST_F(LifecycleTest, SteadyFramesRunExactlyOneFixedStepEach) {
    struct Stepper : Component {
        int Steps = 0;
        void OnFixedStep() override { ++Steps; }
    };
    Stepper& s = SceneObject::Create("S").Add<Stepper>();
    // The frames add up to 60 × 0.0333 = 1.998 s, just short of 120 steps of 1/60 s. Merely adding
    // up time would give 119 steps, so a frame close to a step has to count as a whole one.
    for (int i = 0; i < 120; ++i) world->Frame(i % 2 ? 0.0172f : 0.0161f); // jitter around the step
    EXPECT_EQ(s.Steps, 120);
    Time::SetScale(0);
    Frames(10);
    EXPECT_EQ(s.Steps, 120);
}

TEST_F(LifecycleTest, ASlowFrameDropsTheStepsItCannotRunFromTheFrameClockToo) {
    struct Stamper : Component {
        double LastStepNow = 0;
        void OnFixedStep() override { LastStepNow = Time::Now(); }
    };
    Stamper& s = SceneObject::Create("S").Add<Stamper>();
    // Two steps are dropped in each frame. If the frame clock kept them, it would be 60 steps, a
    // full second, ahead after 30 frames.
    for (int i = 0; i < 30; ++i) world->Frame(0.1f); // a slideshow: six steps' worth a frame, four are run
    EXPECT_NEAR(Time::Now(), Time::FixedNow(), 1e-6) << "no drift between the clocks";
    EXPECT_NEAR(Time::Now(), s.LastStepNow, 1e-6);
    EXPECT_NEAR(Time::Delta(), 4 * Time::FixedStep, 1e-4) << "the frame advanced as far as the simulation";
    world->Frame(1.0f / 60);
    EXPECT_NEAR(Time::Now() - Time::FixedNow(), 0, Time::FixedStep) << "steady frames keep them together";
}

} // namespace
