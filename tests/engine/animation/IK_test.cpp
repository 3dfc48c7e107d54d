/*
 * Bends a person's arm and turns its head from inside an animator callback, then measures where
 * the bones end up. SetUp gives the body a one-pose clip, a controller and a Reacher, in that
 * order. Each test changes the Reacher's public fields and steps frames, and the callback hands
 * those values to the animator during its IK pass. Goals last for one pass, so a callback that
 * sets nothing leaves the clip's pose.
 */
#include "AnimationFixture.h"

using namespace Engine;

namespace {

class Reacher : public Component {
public:
    Vec3 Goal{0.35f, 1.25f, 0.35f};
    Vec3 Look{2, 1.7f, 2};
    int Passes = 0;
    int SetUntil = 1000;
    float Clamp = 0;
    std::vector<int> Layers;

private:
    void OnAnimatorIK(int layer) override {
        Layers.push_back(layer);
        // The count goes up before it is compared, so setting SetUntil to the current Passes
        // silences the very next call: after two passes, the third makes 3 > 2 and returns. The
        // layer is recorded either way.
        if (++Passes > SetUntil) return;
        Animator& animator = *Get<Animator>();
        animator.SetIKPosition(IKGoal::RightHand, Goal);
        animator.SetIKPositionWeight(IKGoal::RightHand, 1);
        animator.SetLookAtPosition(Look);
        animator.SetLookAtWeight(1, 0.3f, 1, 0, Clamp);
    }
};

class IKTest : public Testing::AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // The lower arm is already bent by 20 degrees, which gives the solver a bend direction to
        // keep.
        Write("clips/Stand", R"({ "type": "AnimationClip", "Length": 1, "Loop": true, "Poses": [
            { "Time": 0, "Bones": { "RightUpperArm": [0, 0, 10], "RightLowerArm": [-20, 0, 0] } } ] })");
        // Only Base asks for an IK pass. Upper is there to show that a layer without one causes no
        // call.
        Write("animators/Reach", R"({ "type": "AnimatorController", "Layers": [
            { "Name": "Base", "IKPass": true, "States": [ { "Name": "Stand", "Clip": "clips/Stand" } ] },
            { "Name": "Upper", "Weight": 0, "States": [ { "Name": "Stand", "Clip": "clips/Stand" } ] } ] })");
        body = &MakePerson();
        body->Add<Animator>().SetController(Assets::Load<AnimatorController>("animators/Reach"));
        reacher = &body->Add<Reacher>();
    }
    Vec3 Hand() const {
        return body->Find("Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand")
            ->GetTransform()
            .Position();
    }
    SceneObject* body = nullptr;
    Reacher* reacher = nullptr;
};

TEST_F(IKTest, TheHandReachesAGoalWithinItsArmAndTheHeadTurnsToTheLookPoint) {
    Frames(3);
    EXPECT_EQ(reacher->Layers, (std::vector<int>{0, 0, 0})) << "only layers with an IK pass call back";
    EXPECT_LT(Math::Distance(Hand(), reacher->Goal), 0.01f);
    Transform& elbow = body->Find("Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm")->GetTransform();
    EXPECT_LT(elbow.Position().z, Hand().z) << "the elbow keeps bending the way it did";
    Transform& head = body->Find("Hips/Spine/Chest/Neck/Head")->GetTransform();
    Vec3 wanted = Math::Normalize(reacher->Look - head.Position());
    EXPECT_LT(Math::Angle(head.Forward(), wanted), 1.0f);
}

TEST_F(IKTest, AGoalOutOfReachStretchesTheArmTowardsItAndWeightsResetEachPass) {
    reacher->Goal = {3, 1.4f, 0};
    Frames(2);
    Transform& shoulder = body->Find("Hips/Spine/Chest/RightShoulder/RightUpperArm")->GetTransform();
    Vec3 toGoal = Math::Normalize(reacher->Goal - shoulder.Position());
    EXPECT_LT(Math::Angle(Hand() - shoulder.Position(), toGoal), 1.0f);
    EXPECT_NEAR(Math::Distance(Hand(), shoulder.Position()), 0.54f, 0.01f) << "straight, not longer";
    reacher->SetUntil = reacher->Passes;
    Frames(1);
    Vec3 animated = Hand();
    EXPECT_GT(Math::Distance(animated, reacher->Goal), 2) << "no goal set this pass: the clip's pose stands";
    EXPECT_LT(animated.y, 1.3f);
}

TEST_F(IKTest, TheClampKeepsTheLookWithinReachOfTheBodysFacing) {
    reacher->Look = {-3, 1.7f, 0.2f}; // almost straight to the left
    reacher->Clamp = 0.75f;           // a quarter of a half turn: 45 degrees
    Frames(2);
    Transform& head = body->Find("Hips/Spine/Chest/Neck/Head")->GetTransform();
    // The look point lies about 86 degrees to the left (3 across, 0.2 ahead), so a reading of 45
    // can only come from the clamp.
    EXPECT_NEAR(Math::Angle(head.Forward(), Math::Forward), 45, 1.5f);
    EXPECT_LT(head.Forward().x, 0) << "turned towards the point";
}

TEST_F(IKTest, AnElbowHintDecidesWhichWayTheArmBends) {
    reacher->Goal = {0.35f, 1.15f, 0.3f};
    Frames(1);
    Transform& elbow = body->Find("Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm")->GetTransform();
    // Copied as a number, because the transform is live and the next frame moves it.
    float usual = elbow.Position().x;
    // Adds a hint beside the Reacher, which goes on setting the goal, so the hand must still
    // arrive while the elbow moves.
    class Hinted : public Component {
        void OnAnimatorIK(int) override {
            Get<Animator>()->SetIKHintPosition(IKHint::RightElbow, {1.5f, 1.2f, 0.1f});
            Get<Animator>()->SetIKHintPositionWeight(IKHint::RightElbow, 1);
        }
    };
    body->Add<Hinted>();
    Frames(1);
    EXPECT_LT(Math::Distance(Hand(), reacher->Goal), 0.01f);
    EXPECT_GT(elbow.Position().x, usual + 0.05f) << "the elbow swings out towards the hint";
}

} // namespace
