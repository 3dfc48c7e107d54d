/*
 * Exercises the small services that spread work over frames: a callback queue fed from other
 * threads, an event with listeners, chained routines and a slowly turning sky. Each test builds
 * its own objects in a fresh world and steps it by frames or seconds. Results are gathered in logs
 * whose order, and in places whose frame numbers, are the thing being checked.
 */
#include "support/TestSupport.h"

#include "engine/scene/Time.h"
#include "game/framework/CoroutineSequence.h"
#include "game/framework/GameEvent.h"
#include "game/framework/MainThreadExecuter.h"

#include <thread>

using namespace Engine;
using namespace Game;

namespace {

using ServicesTest = Testing::WorldTest;

// At most five callbacks run in a frame, so twelve take three frames (5, 5, 2) and the fourth has
// nothing to do. The producer is joined before the first frame, which leaves ran to one thread at
// a time.
TEST_F(ServicesTest, QueuedCallbacksRunAFewPerFrameInOrderFromAnyThread) {
    MainThreadExecuter& queue = SceneObject::Create("Queue").Add<MainThreadExecuter>();
    EXPECT_EQ(MainThreadExecuter::Instance(), &queue);
    std::vector<int> ran;
    std::thread producer([&] {
        // i is captured by value because the callback runs long after the loop has moved on.
        for (int i = 0; i < 12; ++i) queue.Run([&ran, i] { ran.push_back(i); });
    });
    producer.join();
    std::vector<size_t> perFrame;
    for (int f = 0; f < 4; ++f) {
        size_t before = ran.size();
        Frames(1);
        perFrame.push_back(ran.size() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{5, 5, 2, 0}));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ran[size_t(i)], i);
}

TEST_F(ServicesTest, ASecondQueueRemovesItsOwnObject) {
    SceneObject::Create("Queue").Add<MainThreadExecuter>();
    SceneObject& second = SceneObject::Create("Another");
    second.Add<MainThreadExecuter>();
    // A Ref turns false once its object is destroyed, where a plain pointer would be left
    // dangling.
    Ref<SceneObject> ref = &second;
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(ServicesTest, AListenerThatLeavesDuringTheRaiseDoesNotMakeTheEventSkipOthers) {
    GameEvent event;
    std::vector<std::string> heard;
    auto listen = [&](const char* name) -> GameEventListener& {
        GameEventListener& listener = SceneObject::Create(name).Add<GameEventListener>();
        event.RegisterListener(listener);
        return listener;
    };
    // Describe publishes Hear under its name, which is how the text "Hear" in a listener's
    // Response finds the method.
    struct Hearing : Component {
        std::function<void()> Do;
        void Hear() { Do(); }
        static void Describe(Fields& f) { f.Operation("Hear", &Hearing::Hear); }
    };
    GameEventListener& first = listen("First");
    GameEventListener& second = listen("Second");
    first.Owner().Add<Hearing>().Do = [&] { heard.push_back("first"); };
    second.Owner().Add<Hearing>().Do = [&] {
        heard.push_back("second");
        event.UnregisterListener(second);
    };
    // Bind each listener's response to its object's operation, as an asset would.
    first.Response.Calls.push_back({&first.Owner(), "Hear", {}});
    second.Response.Calls.push_back({&second.Owner(), "Hear", {}});
    event.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"})) << "last registered first";
    // Second took itself off during the first raise, so only First hears this one: 2 + 1 = 3
    // entries.
    event.Raise();
    EXPECT_EQ(heard.size(), 3u);

    // A response that sends away the listeners before it still leaves each heard once in that raise.
    GameEventListener& third = listen("Third");
    third.Owner().Add<Hearing>().Do = [&] {
        heard.push_back("third");
        event.UnregisterListener(first);
    };
    third.Response.Calls.push_back({&third.Owner(), "Hear", {}});
    heard.clear();
    event.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"third", "first"}));
}

// Step logs its name, step number and frame, then waits a frame. A routine of n steps therefore
// ends one frame after its last entry.
class Chain : public Component {
public:
    std::vector<std::string> Log;
    Routine Step(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            Log.push_back(name + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
            co_await NextFrame();
        }
    }
};

// Traced by frames: a logs at 0 and 1 and ends at 2, a frame passes, b logs at 3 and ends at 4, c
// logs at 5 and ends at 6. One more frame leads to C at 7, and D follows in the same frame because
// actions add no wait.
TEST_F(ServicesTest, AChainWaitsAFrameBetweenRoutinesAndRunsActionsWhereTheyEnd) {
    Chain& chain = SceneObject::Create("Chain").Add<Chain>();
    CoroutineSequence sequence = CoroutineExtensions::Then(chain.Step("a", 2), chain.Step("b", 1));
    // Adding to an existing sequence extends it in place and returns it, while joining two
    // routines makes a new one.
    CoroutineSequence& same = CoroutineExtensions::Then(sequence, chain.Step("c", 1));
    EXPECT_EQ(&same, &sequence);
    EXPECT_EQ(sequence.Count(), 3u);
    Routine whole = CoroutineExtensions::Then(
        CoroutineExtensions::Then(sequence.Run(),
                                  [&] { chain.Log.push_back("C@" + std::to_string(Time::FrameCount())); }),
        [&] { chain.Log.push_back("D@" + std::to_string(Time::FrameCount())); });
    chain.StartRoutine(std::move(whole));
    Frames(10);
    EXPECT_EQ(chain.Log, (std::vector<std::string>{"a0@0", "a1@1", "b0@3", "c0@5", "C@7", "D@7"}));
}

} // namespace

#include "engine/render/Atmosphere.h"
#include "game/framework/SkyboxRotate.h"

namespace {
TEST_F(ServicesTest, TheSkyTurnsTwentyOneDegreesAMinuteAndStandsStillWhilePaused) {
    // The atmosphere is global, so a rotation left by another test has to be cleared first. 21
    // degrees in 60 s is 0.35 degrees a second.
    Atmosphere::Current() = {};
    SceneObject::Create("Sky").Add<SkyboxRotate>();
    Seconds(60);
    EXPECT_NEAR(Atmosphere::Current().Rotation, 21, 0.1f);
    Time::SetScale(0);
    Seconds(5);
    EXPECT_NEAR(Atmosphere::Current().Rotation, 21, 0.1f);
}
} // namespace
