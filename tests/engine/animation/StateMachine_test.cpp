/*
 * Drives animator state machines with parameters, direct Play calls and stepped frames, then reads
 * back states, fades and bone angles. Each test first writes clips that hold or steadily turn a
 * bone, so the angle shows which clips play and with what weight, and then loads a controller that
 * joins them. State behaviours report through one journal, which a test clears before it reads the
 * order of calls. Assets must be written before they are loaded, and parameters set between frames
 * take effect when the next frame evaluates.
 */
#include "AnimationFixture.h"

#include "engine/animation/StateBehaviour.h"
#include "engine/assets/Templates.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {

class StateMachineTest : public Testing::AnimationTest {
protected:
    /// Rest (spine straight) and Bent (spine at 90) with a bool "Go" between them, cross-fading over 0.5 s.
    Animator& TwoStates(const std::string& extraStates = "", const std::string& parameters = "") {
        WriteTurn("clips/Rest", "Spine", 0, 0);
        WriteTurn("clips/Bent", "Spine", 90, 90);
        // The two arguments are pasted in behind existing entries, so text passed in must begin
        // with a comma. A parameter's text may carry its starting value after the type, which is
        // why Amount is 0.5 before any test sets it. Going to Bent fades, while coming back is
        // immediate.
        Write("animators/Two", R"({ "type": "AnimatorController",
            "Parameters": { "Go": "bool", "Hit": "trigger", "Amount": "float 0.5", "Direction": "float 1" )" +
                                   parameters + R"( },
            "Layers": [ { "Name": "Base", "Default": "Rest", "States": [
                { "Name": "Rest", "Clip": "clips/Rest", "Tags": ["Calm"],
                  "Transitions": [ { "To": "Bent", "When": ["Go"], "Duration": 0.5 } ] },
                { "Name": "Bent", "Clip": "clips/Bent",
                  "Transitions": [ { "To": "Rest", "When": ["!Go"], "Duration": 0 } ] } )" +
                                   extraStates + R"( ] } ] })");
        person = &MakePerson();
        Animator& animator = person->Add<Animator>();
        animator.SetController(Assets::Load<AnimatorController>("animators/Two"));
        return animator;
    }
    SceneObject* person = nullptr;
};

TEST_F(StateMachineTest, ACrossFadeBlendsOverItsDurationWithTheSourceAsCurrentState) {
    Animator& animator = TwoStates();
    Frames(2);
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 0, 0.01f);
    animator.SetBool("Go", true);
    Frames(15); // a quarter of a second into the half-second fade
    ASSERT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Rest")) << "the source stays current while fading";
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsTag("Calm"));
    // A state answers to its bare name as well as to its name with the layer in front.
    EXPECT_TRUE(animator.GetNextStateInfo(0).IsName("Base.Bent"));
    // The fade moves 90 degrees in 30 frames, 3 per frame, so a tolerance of 4 forgives being one
    // frame early or late.
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 45, 4);
    // Makes 31 frames in all, one more than the half-second fade needs.
    Frames(16);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Bent"));
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 90, 0.01f);
    // Without a fade there is no next state, and the hash of 0 says so.
    EXPECT_EQ(animator.GetNextStateInfo(0).NameHash, 0);
}

TEST_F(StateMachineTest, ATriggerStaysSetUntilOneTransitionConsumesIt) {
    WriteTurn("clips/Rest", "Spine", 0, 0);
    // Lasts half a second and does not loop, so the Exit of 1 below returns to Ready once the
    // strike has played through.
    WriteTurn("clips/Strike", "Spine", 30, 30, 0.5f, false);
    Write("animators/Strike", R"({ "type": "AnimatorController", "Parameters": { "Go": "bool", "Hit": "trigger" },
        "Layers": [ { "Name": "Base", "States": [
            { "Name": "Idle", "Clip": "clips/Rest", "Transitions": [ { "To": "Ready", "When": ["Go"], "Duration": 0 } ] },
            { "Name": "Ready", "Clip": "clips/Rest", "Transitions": [ { "To": "Struck", "When": ["Hit"], "Duration": 0.1 } ] },
            { "Name": "Struck", "Clip": "clips/Strike",
              "Transitions": [ { "To": "Ready", "Exit": 1, "Duration": 0 } ] } ] } ] })");
    SceneObject& body = MakePerson();
    Animator& animator = body.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Strike"));
    // Set while Idle is current, whose one transition asks for Go. The trigger has to survive
    // until Ready looks for it.
    animator.SetTrigger("Hit");
    Frames(5);
    EXPECT_TRUE(animator.GetBool("Hit")) << "no transition from Idle takes it, so it waits";
    animator.SetBool("Go", true);
    int entries = 0;
    bool wasStruck = false;
    // Two seconds leave room for several strikes of half a second each, so a trigger that was not
    // used up would show as more than one entry.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // During a fade the state being entered is the next one, not the current one. Looking
        // there first catches the entry as the fade starts, and wasStruck keeps the following
        // frames from counting it again.
        AnimatorStateInfo info =
            animator.IsInTransition(0) ? animator.GetNextStateInfo(0) : animator.GetCurrentStateInfo(0);
        bool struck = info.IsName("Struck");
        if (struck && !wasStruck) ++entries;
        wasStruck = struck;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(animator.GetBool("Hit"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Ready"));
}

TEST_F(StateMachineTest, AOneDimensionalBlendAtHalfWayMixesItsTwoClipsEvenly) {
    Animator& animator = TwoStates(R"(, { "Name": "Mix", "BlendX": "Amount",
        "Blend": [ { "Clip": "clips/Rest", "Threshold": 0 }, { "Clip": "clips/Bent", "Threshold": 1 } ] })");
    // No transition leads to Mix, so Play is the only way in. Amount still has its starting value
    // of 0.5, halfway between the thresholds 0 and 1, which gives 0.5 * 0 + 0.5 * 90 = 45.
    animator.Play("Mix");
    Frames(2);
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 45, 0.1f);
    animator.SetFloat("Amount", 2);
    Frames(1);
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 90, 0.1f) << "beyond the last threshold the last clip plays alone";
}

TEST_F(StateMachineTest, ANegativeSpeedParameterPlaysTheStateBackwards) {
    WriteTurn("clips/Sweep", "Spine", 0, 80, 1, true);
    Animator& animator = TwoStates(R"(, { "Name": "Sweep", "Clip": "clips/Sweep", "SpeedParameter": "Direction" })");
    // Starts on layer 0 halfway through the clip, which leaves room to run backwards before the
    // start is reached.
    animator.Play("Sweep", 0, 0.5f);
    animator.SetFloat("Direction", -1);
    // Backwards from 0.5 for a quarter of a second gives 0.25, and a quarter of the 80 degree
    // sweep is 20.
    Seconds(0.25f);
    AnimatorStateInfo info = animator.GetCurrentStateInfo(0);
    EXPECT_NEAR(info.NormalizedTime, 0.25f, 0.02f);
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 20, 1.5f);
    // The time runs on to 0.25 - 0.5 = -0.25 and is reported unwrapped. Only the sampling wraps:
    // -0.25 reads the clip at 0.75, and 0.75 * 80 = 60.
    Seconds(0.5f);
    EXPECT_LT(animator.GetCurrentStateInfo(0).NormalizedTime, 0) << "it keeps going past the start";
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 60, 1.5f) << "and wraps round to the end of the clip";
}

// Shared by all recorders, because the animators create the behaviours and the tests hold no
// pointer to them. It keeps its lines from one test to the next, so clear it before relying on its
// contents.
std::vector<std::string> journal;
class Recorder : public StateBehaviour {
public:
    std::string Label = "?";
    // Lets the controller's JSON fill in Label, which is how two recorders of one type can be told
    // apart in the journal.
    static void Describe(Fields& fields) { fields.Add("Label", &Recorder::Label); }
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { journal.push_back(Label + ".enter"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
        // Repeated updates of one state are written once, so the journal does not grow with the
        // number of frames. While two states fade, their lines alternate and are all kept.
        if (journal.empty() || journal.back() != Label + ".update") journal.push_back(Label + ".update");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { journal.push_back(Label + ".exit"); }
};
// Replaces the controller that owns the running behaviour, from within that behaviour's own enter
// call.
class Swapper : public StateBehaviour {
public:
    std::string To;
    int Entered = 0;
    static void Describe(Fields& fields) { fields.Add("To", &Swapper::To); }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        animator.SetController(Assets::Load<AnimatorController>(To));
        ++Entered; // still here: the animator keeps its old behaviours until it unbinds again
    }
};
// Registers both types during static initialization, so the controllers can name them under "Type"
// by the time a test loads one. The constant exists only for that effect. The && would skip
// Swapper if registering Recorder returned false.
const bool stateMachineRegistered = RegisterStateBehaviour<Recorder>() && RegisterStateBehaviour<Swapper>();

TEST_F(StateMachineTest, AStateBehaviourIsEnteredBeforeItsFirstUpdateAndLeftAfterTheFade) {
    WriteTurn("clips/Rest", "Spine", 0, 0);
    Write("animators/Watched", R"({ "type": "AnimatorController", "Parameters": { "Go": "bool" },
        "Layers": [ { "Name": "Base", "States": [
            { "Name": "A", "Clip": "clips/Rest", "Behaviours": [ { "Type": "Recorder", "Label": "a" } ],
              "Transitions": [ { "To": "B", "When": ["Go"], "Duration": 0.1 } ] },
            { "Name": "B", "Clip": "clips/Rest", "Behaviours": [ { "Type": "Recorder", "Label": "b" } ] } ] } ] })");
    journal.clear();
    SceneObject& one = MakePerson("One");
    Animator& animator = one.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Watched"));
    Frames(3);
    animator.SetBool("Go", true);
    // The fade takes 0.1 s, or 6 frames, so the remaining frames run B alone.
    Frames(12);
    std::vector<std::string> expected{"a.enter",  "a.update", "b.enter", "b.update",
                                      "a.update", "b.update", "a.exit",  "b.update"};
    // Updates of the two states interleave while fading; compare the order of enters and exits, and the firsts.
    std::vector<std::string> marks;
    for (auto& line : journal)
        if (line.find("update") == std::string::npos || marks.empty() || marks.back().find(line.substr(0, 1)) != 0)
            marks.push_back(line);
    // Stops the test here if the journal is too short for the fixed indexes that follow.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "a.enter");
    EXPECT_EQ(journal[1], "a.update");
    // Gives the position of the first matching line, or the journal's size when there is none.
    auto at = [&](const std::string& s) { return std::find(journal.begin(), journal.end(), s) - journal.begin(); };
    EXPECT_LT(at("b.enter"), at("b.update"));
    EXPECT_LT(at("b.enter"), at("a.exit"));
    // After a.exit the updates of B collapse into a single line, so the exit is always second to
    // last, however many frames follow the fade.
    EXPECT_EQ(at("a.exit"), long(journal.size()) - 2) << "a leaves when the fade ends; b goes on";
    // Each animator has its own behaviours.
    SceneObject& two = MakePerson("Two");
    two.Add<Animator>().SetController(Assets::Load<AnimatorController>("animators/Watched"));
    // Cleared after the controller is set and before the first frame. The one a.enter counted
    // below shows that a state is entered at the first evaluation, not on SetController.
    journal.clear();
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.enter"), 1);
    // A state chosen before the first evaluation is the one entered; the default is never entered nor left.
    SceneObject& three = MakePerson("Three");
    Animator& early = three.Add<Animator>();
    early.SetController(Assets::Load<AnimatorController>("animators/Watched"));
    early.Play("B");
    journal.clear();
    Frames(1);
    // One is in B and Two in A, having entered it a frame earlier. Two stays there because Go was
    // set on One's animator only. No two neighbouring lines are equal, so none is left out.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.update", "a.update", "b.enter", "b.update"}))
        << "One's and Two's updates, then Three enters B";
}

TEST_F(StateMachineTest, ABehaviourMaySwapItsAnimatorsControllerFromInsideItsOwnCall) {
    WriteTurn("clips/Rest", "Spine", 0, 0);
    WriteTurn("clips/Bent", "Spine", 50, 50);
    Write("animators/Other", R"({ "type": "AnimatorController",
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Bowing", "Clip": "clips/Bent" } ] } ] })");
    Write("animators/Swapping", R"({ "type": "AnimatorController",
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Start", "Clip": "clips/Rest",
            "Behaviours": [ { "Type": "Swapper", "To": "animators/Other" } ] } ] } ] })");
    SceneObject& body = MakePerson();
    Animator& animator = body.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Swapping"));
    // The swap happens in the first frame, when Start is entered; the other frames let the new
    // controller pose the body.
    Frames(3);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Bowing"));
    EXPECT_NEAR(Turned(body, "Hips/Spine"), 50, 0.01f);
}

TEST_F(StateMachineTest, AMaskedUpperBodyLayerLeavesTheLegsAlone) {
    WriteTurn("clips/Stand", "Spine", 0, 0);
    Write("clips/Wave", R"({ "type": "AnimationClip", "Length": 1, "Loop": true, "Poses": [ { "Time": 0,
        "Bones": { "RightUpperArm": [-90, 0, 0], "LeftUpperLeg": [-60, 0, 0], "Spine": [20, 0, 0] } } ] })");
    // The arms layer overrides its bones by its weight; the additive lean adds half its turn on top.
    for (auto [armsWeight, armTurn] : {std::pair{1.0f, 90.0f}, {0.5f, 45.0f}}) {
        // Gives "animators/Layered100" and "animators/Layered50", so the second round does not
        // load the first one's controller by the same name.
        std::string name = "animators/Layered" + std::to_string(int(armsWeight * 100));
        // Wave keys an arm, a leg and the spine and plays in both upper layers, so the masks alone
        // decide what reaches the body. The leg is in neither mask and must stay at 0.
        Write(name, R"({ "type": "AnimatorController", "Layers": [
        { "Name": "Base", "States": [ { "Name": "Stand", "Clip": "clips/Stand" } ] },
        { "Name": "Arms", "Weight": )" +
                        std::to_string(armsWeight) +
                        R"(, "Mask": ["RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand"],
          "States": [ { "Name": "Wave", "Clip": "clips/Wave" } ] },
        { "Name": "Lean", "Weight": 0.5, "Blending": "Additive", "Mask": ["Spine"],
          "States": [ { "Name": "Wave", "Clip": "clips/Wave" } ] } ] })");
        SceneObject& body = MakePerson();
        Animator& animator = body.Add<Animator>();
        animator.SetController(Assets::Load<AnimatorController>(name));
        Frames(2);
        // Stand does not key the arm, so the result is the weight times the clip's turn: 1 * 90 or
        // 0.5 * 90.
        EXPECT_NEAR(Turned(body, "Hips/Spine/Chest/RightShoulder/RightUpperArm"), armTurn, 0.1f) << armsWeight;
        EXPECT_NEAR(Turned(body, "Hips/LeftUpperLeg"), 0, 0.01f) << armsWeight;
        // Stand holds the spine at 0 and the additive layer puts 0.5 * 20 on top. The Arms layer
        // plays the same spine key, but its mask keeps it out.
        EXPECT_NEAR(Turned(body, "Hips/Spine"), 10, 0.1f) << "half of the additive lean";
    }
}

TEST_F(StateMachineTest, AnimatorsRunOnTheClockTheirUpdateModeNames) {
    // One second long, so a normalized time can be read directly as seconds.
    WriteTurn("clips/Sweep", "Spine", 0, 90, 1, true);
    Write("animators/Sweep", R"({ "type": "AnimatorController",
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Sweep", "Clip": "clips/Sweep" } ] } ] })");
    auto* controller = Assets::Load<AnimatorController>("animators/Sweep");
    Animator* animators[3];
    AnimatorUpdateMode modes[3] = {AnimatorUpdateMode::GameTime, AnimatorUpdateMode::FixedStep,
                                   AnimatorUpdateMode::UnscaledTime};
    for (int i = 0; i < 3; ++i) {
        animators[i] = &MakePerson(("P" + std::to_string(i)).c_str()).Add<Animator>();
        animators[i]->UpdateMode = modes[i];
        animators[i]->SetController(controller);
    }
    auto times = [&](int i) { return animators[i]->GetCurrentStateInfo(0).NormalizedTime; };
    // Frames of 1/120 s: a fixed step comes every other frame.
    std::vector<float> fixedTimes;
    for (int i = 0; i < 12; ++i) {
        // Twelve of these frames make 0.1 s, which is six fixed steps.
        world->Frame(1.0f / 120.0f);
        fixedTimes.push_back(times(1));
    }
    EXPECT_NEAR(times(0), 0.1f, 0.002f);
    EXPECT_NEAR(times(1), 0.1f, 0.002f);
    int changes = 0;
    for (size_t i = 1; i < fixedTimes.size(); ++i)
        if (fixedTimes[i] != fixedTimes[i - 1]) {
            ++changes;
            // Every jump must be exactly one step long, so time is neither skipped nor caught up
            // in larger pieces.
            EXPECT_NEAR(fixedTimes[i] - fixedTimes[i - 1], Time::FixedStep, 1e-4f);
        }
    // The loop compares neighbours and cannot see a step that came in the very first frame, so
    // that one is counted here.
    if (fixedTimes[0] > 0) ++changes;
    EXPECT_EQ(changes, 6) << "the fixed-step animator moves only in fixed steps";
    Time::SetScale(0);
    // With the scale at 0 the first two clocks must not move at all, hence the exact comparisons
    // below. The unscaled one gains six frames of 1/60 s, or 0.1.
    float game = times(0), fixed = times(1), unscaled = times(2);
    Frames(6);
    EXPECT_EQ(times(0), game);
    EXPECT_EQ(times(1), fixed);
    EXPECT_NEAR(times(2), unscaled + 0.1f, 0.002f);
    // The scale belongs to the whole program, and a later test would stand still if it stayed at
    // 0.
    Time::SetScale(1);
}

TEST_F(StateMachineTest, SwappingTheControllerStartsAfreshAndOverridesSwapClipsPerBody) {
    Animator& animator = TwoStates();
    WriteTurn("clips/DummyAction", "Spine", 0, 0);
    WriteTurn("clips/Swing", "Spine", 70, 70);
    Write("animators/Boss", R"({ "type": "AnimatorController", "Parameters": { "DoAction": "bool" },
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Locomotion", "Clip": "clips/Rest",
              "Transitions": [ { "To": "Action", "When": ["DoAction"], "Duration": 0 } ] },
            { "Name": "Action", "Clip": "clips/DummyAction" } ] } ] })");
    animator.SetBool("Go", true);
    // The fade to Bent needs 30 frames, so the spine is at 90 when the controller is replaced and
    // a return to 0 is visible.
    Frames(40);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0).IsName("Bent"));
    animator.SetController(Assets::Load<AnimatorController>("animators/Boss"));
    // Checked without stepping a frame: SetController itself restores the bones and selects the
    // new default state.
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 0, 0.01f) << "the bones are back at rest";
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Locomotion"));
    EXPECT_FALSE(animator.HasParameter(NameHash("Go")));
    SceneObject& other = MakePerson("Other");
    Animator& plain = other.Add<Animator>();
    plain.SetController(Assets::Load<AnimatorController>("animators/Boss"));
    // The key is the name of the clip to replace, not that of the state, which is called Action.
    animator.SetOverride("DummyAction", Assets::Load<AnimationClip>("clips/Swing"));
    animator.SetBool("DoAction", true);
    // Both bodies get the same controller and the same parameter, so the override is the only
    // difference between them.
    plain.SetBool("DoAction", true);
    Frames(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Action"));
    EXPECT_EQ(animator.GetCurrentClip(0)->Name(), "Swing");
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 70, 0.01f);
    EXPECT_NEAR(Turned(other, "Hips/Spine"), 0, 0.01f) << "the override is this body's only";
}

TEST_F(StateMachineTest, ADisabledAnimatorFreezesTheBonesAndLeavesThemWritable) {
    WriteTurn("clips/Sweep", "Spine", 0, 90, 1, true);
    Animator& animator = TwoStates(R"(, { "Name": "Sweep", "Clip": "clips/Sweep" })");
    animator.Play("Sweep");
    Frames(10);
    float frozen = Turned(*person, "Hips/Spine");
    // Stops the state's time along with the posing, which the last check of this test depends on.
    animator.SetEnabled(false);
    Frames(10);
    EXPECT_EQ(Turned(*person, "Hips/Spine"), frozen);
    Transform& spine = person->Find("Hips/Spine")->GetTransform();
    // Would be overwritten in the next frame if the animator still ran.
    spine.SetLocalEuler({0, 0, 33});
    Frames(2);
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 33, 0.01f);
    animator.SetEnabled(true);
    Frames(1);
    // Ten frames before the pause and one after it make 11 / 60 of the 90 degree sweep, or 16.5.
    // The twelve disabled frames do not count.
    EXPECT_NEAR(Turned(*person, "Hips/Spine"), 90 * (11.0f / 60.0f), 0.5f)
        << "enabled again, it goes on from where it stopped and rewrites them";
}

} // namespace

namespace {

class TransitionTest : public Testing::AnimationTest {};

TEST_F(TransitionTest, AnAnyStateTransitionLeavesWhateverPlaysButNeverRestartsItsOwnTarget) {
    WriteTurn("clips/Rest", "Spine", 0, 0);
    WriteTurn("clips/Down", "Spine", 80, 80, 1, false);
    Write("animators/Dying", R"({ "type": "AnimatorController", "Parameters": { "Die": "trigger", "Go": "bool" },
        "Layers": [ { "Name": "Base",
            "AnyState": [ { "To": "Dead", "When": ["Die"], "Duration": 0 } ],
            "States": [
              { "Name": "Idle", "Clip": "clips/Rest", "Transitions": [ { "To": "Walk", "When": ["Go"], "Duration": 0 } ] },
              { "Name": "Walk", "Clip": "clips/Rest" },
              { "Name": "Dead", "Clip": "clips/Down" } ] } ] })");
    SceneObject& body = MakePerson();
    Animator& animator = body.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Dying"));
    // Goes to Walk first, so that the any-state transition is seen leaving a state other than the
    // default.
    animator.SetBool("Go", true);
    Frames(2);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0).IsName("Walk"));
    animator.SetTrigger("Die");
    Frames(30);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Dead"));
    animator.SetTrigger("Die");
    Frames(1);
    // Thirty frames into a one-second clip the time is near 0.5; a restart would have put it back
    // close to 0.
    EXPECT_GT(animator.GetCurrentStateInfo(0).NormalizedTime, 0.4f) << "not restarted";
    EXPECT_TRUE(animator.GetBool("Die")) << "and the trigger waits, since nothing took it";
}

TEST_F(TransitionTest, OnlyAnInterruptibleFadeIsCutShortByItsDestinationsTransitions) {
    WriteTurn("clips/A", "Spine", 0, 0);
    WriteTurn("clips/B", "Spine", 40, 40);
    WriteTurn("clips/C", "Spine", 80, 80);
    for (const char* interrupt : {"None", "Destination"}) {
        // The two rounds differ only in the Interrupt value, and each writes a controller of its
        // own name.
        Write(std::string("animators/Cut") + interrupt, std::string(R"({ "type": "AnimatorController",
            "Parameters": { "Go": "bool", "Hurry": "bool" }, "Layers": [ { "Name": "Base", "States": [
              { "Name": "A", "Clip": "clips/A", "Transitions": [ { "To": "B", "When": ["Go"], "Duration": 1,
                  "Interrupt": ")") + interrupt + R"(" } ] },
              { "Name": "B", "Clip": "clips/B", "Transitions": [ { "To": "C", "When": ["Hurry"], "Duration": 0 } ] },
              { "Name": "C", "Clip": "clips/C" } ] } ] })");
        SceneObject& body = MakePerson(interrupt);
        Animator& animator = body.Add<Animator>();
        animator.SetController(Assets::Load<AnimatorController>(std::string("animators/Cut") + interrupt));
        animator.SetBool("Go", true);
        // A third of the way into the one-second fade, so it is still running when Hurry is set.
        Frames(20);
        animator.SetBool("Hurry", true);
        Frames(2);
        bool cut = std::string(interrupt) == "Destination";
        // With "Destination", B's own transition is tried during the fade and jumps straight to C.
        // With "None" it has to wait, so A is still current and the fade goes on.
        EXPECT_EQ(animator.GetCurrentStateInfo(0).IsName("C"), cut) << interrupt;
        EXPECT_EQ(animator.IsInTransition(0), !cut) << interrupt;
    }
}

TEST_F(TransitionTest, ASubMachineStartsAtItsDefaultAndItsTransitionsLeaveFromEachOfItsStates) {
    WriteTurn("clips/Rest", "Spine", 0, 0);
    WriteTurn("clips/Jab", "Spine", 20, 20, 0.3f, false);
    WriteTurn("clips/Hook", "Spine", 40, 40, 0.3f, false);
    // Combat holds states instead of a clip. A transition to it ends up in its default, Jab, and
    // its tag counts for each state inside.
    Write("animators/Boxer", R"({ "type": "AnimatorController", "Parameters": { "Fight": "bool", "Again": "bool" },
        "Layers": [ { "Name": "Base", "Default": "Idle", "States": [
            { "Name": "Idle", "Clip": "clips/Rest", "Transitions": [ { "To": "Combat", "When": ["Fight"], "Duration": 0 } ] },
            { "Name": "Combat", "Default": "Jab", "Tags": ["Combat"],
              "Transitions": [ { "To": "Idle", "When": ["!Fight"], "Duration": 0 } ],
              "States": [
                { "Name": "Jab", "Clip": "clips/Jab", "Transitions": [ { "To": "Hook", "When": ["Again"], "Duration": 0 } ] },
                { "Name": "Hook", "Clip": "clips/Hook" } ] } ] } ] })");
    SceneObject& body = MakePerson();
    Animator& animator = body.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Boxer"));
    animator.SetBool("Fight", true);
    Frames(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Jab"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsTag("Combat"));
    animator.SetBool("Again", true);
    Frames(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Hook"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsTag("Combat"));
    // Hook has no transitions of its own, so only the one on Combat can lead back to Idle.
    animator.SetBool("Fight", false);
    Frames(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle")) << "the machine's own transition left from Hook";
}

TEST_F(TransitionTest, ATwoDimensionalBlendWeighsTheClipsAroundThePoint) {
    // Each clip turns a different bone by 90 degrees, so every bone shows the weight of its own
    // clip: 45 means a half.
    WriteTurn("clips/Right", "LeftUpperArm", 90, 90);
    WriteTurn("clips/Forward", "RightUpperArm", 90, 90);
    WriteTurn("clips/Left", "LeftUpperLeg", 90, 90);
    WriteTurn("clips/Back", "RightUpperLeg", 90, 90);
    Write("animators/Strafe", R"({ "type": "AnimatorController", "Parameters": { "X": "float", "Y": "float" },
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Move", "BlendX": "X", "BlendY": "Y", "Blend": [
            { "Clip": "clips/Right", "Position": [1, 0] }, { "Clip": "clips/Forward", "Position": [0, 1] },
            { "Clip": "clips/Left", "Position": [-1, 0] }, { "Clip": "clips/Back", "Position": [0, -1] } ] } ] } ] })");
    SceneObject& body = MakePerson();
    Animator& animator = body.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Strafe"));
    const char* bones[4] = {"Hips/Spine/Chest/LeftShoulder/LeftUpperArm",
                            "Hips/Spine/Chest/RightShoulder/RightUpperArm", "Hips/LeftUpperLeg", "Hips/RightUpperLeg"};
    // The expected angles follow the order of bones: right, forward, left, back. At (0.5, 0.5) the
    // point is midway between right and forward, so these two get half each and the others
    // nothing.
    struct Case {
        Vec2 at;
        float expected[4];
    } cases[] = {{{1, 0}, {90, 0, 0, 0}}, {{0.5f, 0.5f}, {45, 45, 0, 0}}, {{0, -1}, {0, 0, 0, 90}}};
    for (auto& c : cases) {
        animator.SetFloat("X", c.at.x);
        animator.SetFloat("Y", c.at.y);
        Frames(1);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Turned(body, bones[i]), c.expected[i], 0.5f) << c.at.x << ", " << c.at.y;
    }
}

} // namespace

namespace {

using TemplateTest = Testing::AnimationTest;

TEST_F(TemplateTest, AnAnimatorAuthoredInATemplateTakesItsControllerBonesAndOverrides) {
    WriteTurn("clips/Nod", "Head", 20, 20);
    WriteTurn("clips/BigNod", "Head", 60, 60);
    Write("animators/Nod", R"({ "type": "AnimatorController",
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Nod", "Clip": "clips/Nod" } ] } ] })");
    // The object is called Skull, so the Head role is bound by its path. The override is keyed by
    // the clip name Nod and turns the expected 20 degrees into 60.
    Write("templates/people/Nodder", R"({
        "components": { "Animator": { "Controller": {"asset": "animators/Nod"}, "Bones": { "Head": "Body/Skull" },
                                      "Overrides": { "Nod": {"asset": "clips/BigNod"} }, "UpdateMode": "UnscaledTime" } },
        "children": { "Body": { "children": { "Skull": { "position": [0, 1.7, 0] } } } } })");
    // Templates are named relative to the templates folder, unlike the clips and controllers
    // above.
    SceneObject* nodder = Templates::Spawn("people/Nodder");
    ASSERT_NE(nodder, nullptr);
    Animator* animator = nodder->Get<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->UpdateMode, AnimatorUpdateMode::UnscaledTime);
    Frames(2);
    EXPECT_EQ(animator->Bone(BoneRole::Head), &nodder->Find("Body/Skull")->GetTransform());
    EXPECT_NEAR(Turned(*nodder, "Body/Skull"), 60, 0.01f);
}

} // namespace
