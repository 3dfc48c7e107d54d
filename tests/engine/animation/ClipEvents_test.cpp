/*
 * Plays one-state controllers on the stick person and checks what a clip does besides posing
 * bones: calls sent to component operations, keyed component fields and the warnings for targets
 * that are absent. Calls end up in one list shared by the whole file, so a test clears it before
 * playing and removes a body before starting the next. Frames advance the clock by 1/60 s, which
 * the expected sequences rely on.
 */
#include "AnimationFixture.h"

using namespace Engine;

namespace {

std::vector<int> heard;

class Listener : public Component {
public:
    void Step(int which) { heard.push_back(which); }
    static void Describe(Fields& fields) { fields.Operation("Step", &Listener::Step); }
};

class Glow : public Component {
public:
    // No clip here keys a negative value, so -1 still standing later proves that nothing wrote to
    // the field.
    float Intensity = -1;
    static void Describe(Fields& fields) { fields.Add("Intensity", &Glow::Intensity); }
};

// Registration happens during static initialisation, so both component names are known before a
// test loads a clip that refers to them.
const bool clipEventsRegistered = Register<Listener>() && Register<Glow>();

class ClipEventTest : public Testing::AnimationTest {
protected:
    // The events are pasted into the clip as raw JSON, so the argument has to be a complete array.
    Animator& Play(bool loop, const std::string& events) {
        Write("clips/Steps", std::string(R"({ "type": "AnimationClip", "Length": 1, "Loop": )") +
                                 (loop ? "true" : "false") + R"(, "Events": )" + events + " }");
        Write("animators/Steps", R"({ "type": "AnimatorController",
            "Layers": [ { "Name": "Base", "States": [ { "Name": "Steps", "Clip": "clips/Steps" } ] } ] })");
        SceneObject& body = MakePerson();
        body.Add<Listener>();
        Animator& animator = body.Add<Animator>();
        animator.SetController(Assets::Load<AnimatorController>("animators/Steps"));
        // Cleared last, so the list starts empty whatever an earlier body or the setup put into
        // it.
        heard.clear();
        return animator;
    }
    // Listed out of time order on purpose: the expected 1, 2, 3 comes out only if events fire by
    // time and not by their place in the file.
    static constexpr const char* ThreeSteps =
        R"([ { "Time": 0.5, "Call": "Step", "Argument": 2 }, { "Time": 0.1, "Call": "Step", "Argument": 1 },
            { "Time": 0.9, "Call": "Step", "Argument": 3 } ])";
};

TEST_F(ClipEventTest, EventsFireOncePerPassInOrderAcrossLoopsAndLongFrames) {
    // Clip time covered is speed * frames / 60. Speed 27 over 6 frames gives 2.7 passes, so the
    // third pass gets beyond 0.5 but not 0.9 and ends on 2. Speed 138 over one frame gives 2.3
    // passes, and the third reaches only the event at 0.1.
    struct Case {
        float speed;
        int frames;
        std::vector<int> expected;
    } cases[] = {
        {1, 120, {1, 2, 3, 1, 2, 3}},      // two passes at 60 frames a pass
        {27, 6, {1, 2, 3, 1, 2, 3, 1, 2}}, // each frame skips 0.45 s of clip, over several events
        {138, 1, {1, 2, 3, 1, 2, 3, 1}},   // one frame covers more than two passes
    };
    for (auto& c : cases) {
        Animator& animator = Play(true, ThreeSteps);
        animator.Speed = c.speed;
        Frames(c.frames);
        EXPECT_EQ(heard, c.expected) << "speed " << c.speed;
        // The old body must go before the next case, because its looping clip would keep adding to
        // the shared list.
        Destroy(animator.Owner());
        Frames(1);
    }
}

TEST_F(ClipEventTest, AClipThatDoesNotLoopFiresEachEventOnceEvenAtItsVeryEnd) {
    Animator& animator = Play(false, R"([ { "Time": 0, "Call": "Step", "Argument": 0 },
        { "Time": 1, "Call": "Step", "Argument": 9 } ])");
    // Three seconds of clip time pass over a clip of one second, so an event at either end would
    // show up again if the end were handled more than once.
    animator.Speed = 3;
    Frames(60);
    EXPECT_EQ(heard, (std::vector<int>{0, 9}));
    EXPECT_GT(animator.GetCurrentStateInfo(0).NormalizedTime, 1) << "normalised time goes on past the end";
}

TEST_F(ClipEventTest, EventsFireBackwardsWhenTheClipPlaysBackwards) {
    Animator& animator = Play(true, ThreeSteps);
    // Starts at the end of the clip; 60 frames at speed -1 then lead back to the start, past 0.9,
    // 0.5 and 0.1.
    animator.Play("Steps", 0, 1.0f);
    animator.Speed = -1;
    Frames(60);
    EXPECT_EQ(heard, (std::vector<int>{3, 2, 1}));
}

// A clip shared between bodies carries calls that only one of them takes; a state that keeps its clip's events
// to itself sends none, so a body without the taker neither hears them nor warns of them.
TEST_F(ClipEventTest, AStateThatKeepsItsClipsEventsSendsNoneAndWarnsOfNone) {
    Write("clips/SharedSteps", R"({ "type": "AnimationClip", "Length": 1, "Loop": true,
        "Events": [ { "Time": 0.1, "Call": "Step", "Argument": 1 }, { "Time": 0.5, "Call": "Step", "Argument": 2 } ] })");
    Write("animators/KeptSteps", R"({ "type": "AnimatorController", "Layers": [ { "Name": "Base", "States": [
        { "Name": "Steps", "Clip": "clips/SharedSteps", "Events": false } ] } ] })");
    // The body with a listener would reveal a call that was sent, the one without would reveal a
    // warning about it. 130 frames take the clip past both events twice.
    for (bool listening : {true, false}) {
        SceneObject& body = MakePerson();
        if (listening) body.Add<Listener>();
        heard.clear();
        const size_t warnings = Log::WarningCount();
        body.Add<Animator>().SetController(Assets::Load<AnimatorController>("animators/KeptSteps"));
        Frames(130);
        EXPECT_EQ(heard, std::vector<int>{}) << (listening ? "with" : "without") << " a taker";
        EXPECT_EQ(Log::WarningCount(), warnings) << (listening ? "with" : "without") << " a taker";
        Destroy(body);
        Frames(1);
    }
}

TEST_F(ClipEventTest, ClipsKeyComponentFieldsAndEnabledFlags) {
    // Intensity climbs steadily from 0 to 2 over the second, so 0.25 s must give 0.5 and 0.75 s
    // must give 1.5. Enabled jumps from 0 to 1 between 0.5 and 0.5001, which makes a step between
    // the two checks.
    Write("clips/Charge", R"({ "type": "AnimationClip", "Length": 1, "Loop": false, "Properties": [
        { "Component": "Glow", "Field": "Intensity", "Values": [[0, 0, 2, 2], [1, 2, 2, 2]] },
        { "Object": "Hips/Blade", "Component": "Glow", "Field": "Enabled", "Values": [[0, 0, 0, 0], [0.5, 0, 0, 0], [0.5001, 1, 0, 0], [1, 1, 0, 0]] } ] })");
    Write("animators/Charge", R"({ "type": "AnimatorController",
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Charge", "Clip": "clips/Charge" } ] } ] })");
    SceneObject& body = MakePerson();
    Glow& glow = body.Add<Glow>();
    Glow& blade = SceneObject::Create("Blade", &body.Find("Hips")->GetTransform()).Add<Glow>();
    body.Add<Animator>().SetController(Assets::Load<AnimatorController>("animators/Charge"));
    Seconds(0.25f);
    // One frame moves the value by 2/60, about 0.033, so this tolerance does not forgive being a
    // whole frame off.
    EXPECT_NEAR(glow.Intensity, 0.5f, 0.02f);
    EXPECT_FALSE(blade.Enabled());
    Seconds(0.5f);
    EXPECT_NEAR(glow.Intensity, 1.5f, 0.02f);
    EXPECT_TRUE(blade.Enabled());
    EXPECT_EQ(blade.Intensity, -1) << "the other object's field is not keyed";
}

TEST_F(ClipEventTest, AnOptionalKeyOnABodyWithoutItsComponentIsSkippedQuietly) {
    for (bool optional : {true, false}) {
        const std::string name = optional ? "AimQuietly" : "AimAloud"; // assets load once a run
        Write("clips/" + name, std::string(R"({ "type": "AnimationClip", "Length": 1, "Properties": [
            { "Object": "Arm", "Component": "Glow", "Field": "Enabled", "Values": [[0, 1], [1, 1]], "Optional": )") +
                                   (optional ? "true" : "false") + " } ] }");
        Write("animators/" + name, R"({ "type": "AnimatorController",
            "Layers": [ { "Name": "Base", "States": [ { "Name": "Aim", "Clip": "clips/)" +
                                       name + R"(" } ] } ] })");
        SceneObject& body = MakePerson();
        size_t warnings = Log::WarningCount();
        body.Add<Animator>().SetController(Assets::Load<AnimatorController>("animators/" + name));
        Frames(2);
        // The person has no object called Arm. Two frames have run, so exactly one warning also
        // shows that the complaint is not repeated on each frame.
        EXPECT_EQ(Log::WarningCount() - warnings, optional ? 0u : 1u) << (optional ? "optional" : "required");
        Destroy(body);
        Frames(1);
    }
}

} // namespace
