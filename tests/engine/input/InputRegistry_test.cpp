/*
 * Checks how long input values last and who sees them: presses and releases as one-time edges,
 * held values, and the choice between on-screen controls and keys. Small components record what
 * they read during frames and fixed steps, because an edge has to be caught while the step runs;
 * the tests then compare what was recorded. On-screen values are set on the registry directly,
 * while keys go through the event queue and need a frame to arrive.
 */
#include "InputFixture.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {

/// Counts the presses and releases of one name that each kind of step sees.
class EdgeCounter : public Component {
public:
    std::string Name = "Jump";
    int FixedDowns = 0, FixedUps = 0, FrameDowns = 0, FrameUps = 0, FixedSteps = 0;
    uint64_t FixedDownFrame = 0, FrameDownFrame = 0; ///< the frame in which each kind saw the press

private:
    void OnFixedStep() override {
        ++FixedSteps;
        if (InputRegistry::Current().ButtonDown(Name)) {
            ++FixedDowns;
            FixedDownFrame = Time::FrameCount();
        }
        FixedUps += InputRegistry::Current().ButtonUp(Name);
        // A second read in the same step sees the same answer, not a consumed one.
        EXPECT_EQ(InputRegistry::Current().ButtonDown(Name), FixedDowns > readDowns_);
        // Brings the count up to date for the next step, so that the check above looks only at a
        // press counted in its own step.
        readDowns_ = FixedDowns;
    }
    void OnFrame() override {
        if (InputRegistry::Current().ButtonDown(Name)) {
            ++FrameDowns;
            FrameDownFrame = Time::FrameCount();
        }
        FrameUps += InputRegistry::Current().ButtonUp(Name);
    }
    int readDowns_ = 0;
};

using RegistryTest = Testing::InputTest;

TEST_F(RegistryTest, NamesThatNothingSetReadZeroAndFalseFromEitherSide) {
    Frames(1);
    for (InputSource source : {InputSource::Any, InputSource::OnScreen, InputSource::KeyboardMouse}) {
        EXPECT_EQ(Registry().Axis("NoSuchAxis", source), 0.0f);
        EXPECT_FALSE(Registry().Button("NoSuchButton", source));
        EXPECT_FALSE(Registry().ButtonDown("NoSuchButton", source));
        EXPECT_FALSE(Registry().ButtonUp("NoSuchButton", source));
    }
    EXPECT_FALSE(Registry().Key("Space"));
    // The reads above must not have created the axis they asked for.
    EXPECT_FALSE(Registry().HasAxis("NoSuchAxis"));
}

TEST_F(RegistryTest, OnScreenValuesStayUntilTheirControlChangesThemAndRemovedAxesReadZero) {
    EXPECT_TRUE(Registry().RegisterAxis("Horizontal"));
    Registry().SetAxis("Horizontal", 0.5f);
    Registry().SetButton("Fire", true);
    Frames(5);
    EXPECT_EQ(Registry().Axis("Horizontal"), 0.5f);
    EXPECT_TRUE(Registry().Button("Fire"));
    EXPECT_FALSE(Registry().RegisterAxis("Horizontal")) << "a second registration is refused";
    EXPECT_EQ(Registry().Axis("Horizontal"), 0.5f) << "and keeps the value";

    Registry().RemoveAxis("Horizontal");
    EXPECT_FALSE(Registry().HasAxis("Horizontal"));
    EXPECT_EQ(Registry().Axis("Horizontal"), 0.0f);
    // NaN would spread through every sum made with the axis, so it has to read as 0.
    Registry().SetAxis("Horizontal", std::nanf(""));
    EXPECT_EQ(Registry().Axis("Horizontal"), 0.0f);
}

TEST_F(RegistryTest, APressAndAReleaseAreEachSeenOnceByEachKindOfStep) {
    // Frame lengths give one, several and no fixed steps per frame.
    struct Case {
        const char* What;
        float PressFrame, ReleaseFrame;
        // In the last case 1/240 s is too short for a fixed step, so the press waits. The next
        // frame's 1/60 s brings the total to 5/240, enough for one step of 4/240.
        uint64_t FixedLag; ///< frames after the press until a fixed step runs
    } cases[] = {
        {"one step a frame", 1 / 60.0f, 1 / 60.0f, 0},
        {"three steps a frame", 3 / 60.0f, 3 / 60.0f, 0},
        {"no step in the frame of the press", 1 / 240.0f, 1 / 60.0f, 1},
    };
    // The on-screen button changes where the interface hands out finger events: later in the same phase.
    std::optional<bool> change;
    // Applies a change once and then empties it, so later frames leave the button as it is.
    world->AddPhaseHook(Phase::BeginFrame, 0, [&] {
        if (change) Registry().SetButton("Jump", *change);
        change.reset();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EdgeCounter& counter = SceneObject::Create("Counter").Add<EdgeCounter>();
        // The counter is already running before the press, so a missed edge can't be put down to a
        // late start.
        Frames(1);
        change = true;
        world->Frame(c.PressFrame);
        // Read straight after the frame, while the count is still that of the press.
        uint64_t pressed = Time::FrameCount();
        // The button stays held for three more frames; a press reported again in one of them would
        // raise the counts above 1.
        Frames(3);
        change = false;
        world->Frame(c.ReleaseFrame);
        Frames(3);
        EXPECT_EQ(counter.FrameDowns, 1);
        EXPECT_EQ(counter.FrameUps, 1);
        // Where three fixed steps run in one frame, just one of them may see the press.
        EXPECT_EQ(counter.FixedDowns, 1);
        EXPECT_EQ(counter.FixedUps, 1);
        EXPECT_EQ(counter.FrameDownFrame, pressed);
        EXPECT_EQ(counter.FixedDownFrame, pressed + c.FixedLag);
        Destroy(counter.Owner());
        Frames(1);
    }
}

TEST_F(RegistryTest, AKeyTapShorterThanAFrameIsStillOnePressAndOneRelease) {
    EdgeCounter& counter = SceneObject::Create("Counter").Add<EdgeCounter>();
    Frames(1);
    Key("Space", true);
    Key("Space", false);
    Frames(1);
    // Both events were handled in one frame, so the button already reads as up although its press
    // still counts.
    EXPECT_FALSE(Registry().Button("Jump"));
    // Further frames run before the counts are read, so a release reported later than its press is
    // counted and a repeated one would show.
    Frames(2);
    EXPECT_EQ(counter.FrameDowns, 1);
    EXPECT_EQ(counter.FrameUps, 1);
    EXPECT_EQ(counter.FixedDowns, 1);
    EXPECT_EQ(counter.FixedUps, 1);
}

/// Keeps what one axis read in each frame.
class AxisRecorder : public Component {
public:
    std::string Name = "Radio";
    // Inside this class the name is the list of readings; in the tests, Frames(n) is the fixture's
    // call that runs the world.
    std::vector<float> Frames;

private:
    void OnFrame() override { Frames.push_back(InputRegistry::Current().Axis(Name)); }
};

TEST_F(RegistryTest, AKeyTapShorterThanAFrameMovesItsAxisForThatFrame) {
    AxisRecorder& recorder = SceneObject::Create("Recorder").Add<AxisRecorder>();
    Frames(1);
    Key("R", true);
    Key("R", false);
    Frames(3);
    // The first 0 is the frame before the tap. The 1 shows that the tap is not lost, though the
    // key was up again before the frame ran.
    EXPECT_EQ(recorder.Frames, (std::vector<float>{0, 1, 0, 0}));

    // Struck again within the same frame: held from then on, as long as the key is down.
    recorder.Frames.clear();
    Key("R", true);
    Key("R", false);
    Key("R", true);
    Frames(2);
    Key("R", false);
    Frames(2);
    // The last of the three events left the key down, so the axis stays at 1 for both frames until
    // the release is handled.
    EXPECT_EQ(recorder.Frames, (std::vector<float>{1, 1, 0, 0}));
}

TEST_F(RegistryTest, ReadingWithoutTheFallbackSeesOnlyTheOnScreenControl) {
    Registry().RegisterAxis("Horizontal");
    Key("D", true);
    Frames(1);
    EXPECT_EQ(Registry().Axis("Horizontal"), 1.0f) << "the stick at rest leaves the keys";
    EXPECT_EQ(Registry().Axis("Horizontal", InputSource::OnScreen), 0.0f);
    Registry().SetAxis("Horizontal", -0.25f);
    // No frame runs between setting and reading, so an on-screen value counts at once. It wins by
    // being away from 0, not by its size: -0.25 beats the key's 1.
    EXPECT_EQ(Registry().Axis("Horizontal"), -0.25f) << "a moved stick wins";
    // The key's value is covered, not lost, and can still be asked for by its source.
    EXPECT_EQ(Registry().Axis("Horizontal", InputSource::KeyboardMouse), 1.0f);

    Key("Space", true);
    Frames(1);
    EXPECT_TRUE(Registry().Button("Jump"));
    EXPECT_FALSE(Registry().Button("Jump", InputSource::OnScreen));
    EXPECT_FALSE(Registry().ButtonDown("Jump", InputSource::OnScreen));
}

} // namespace
