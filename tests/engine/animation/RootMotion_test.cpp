/*
 * Checks how far and in which direction a clip carries a body, whether the travel comes from a
 * gait, from root keys or from the hips. The animator either moves the body itself or leaves the
 * travel to a component's OnAnimatorMove. The tests step many frames or one long evaluation and
 * compare the sum with arithmetic on the clip's numbers. Walker builds the common gait setup; the
 * last two tests write their own clips.
 */
#include "AnimationFixture.h"

using namespace Engine;

namespace {

class MoveReader : public Component {
public:
    Vec3 Travelled{0, 0, 0};
    float FastestSpeed = 0;
    int Calls = 0;

private:
    void OnAnimatorMove() override {
        Animator* animator = Get<Animator>();
        // Each call brings the travel of one evaluation only, so the sum is the whole way. It
        // comes in world axes: with the body facing +x, the walk shows up in Travelled.x.
        Travelled += animator->DeltaPosition();
        FastestSpeed = std::max(FastestSpeed, Math::Length(animator->Velocity()));
        ++Calls;
    }
};

class RootMotionTest : public Testing::AnimationTest {
protected:
    // Builds a new person on each call and points body at it, so a test with two walkers must keep
    // the first body before it calls again.
    Animator& Walker(RootMotionMode mode) {
        // With no poses or length given, both follow from the gait: two steps at 2 a second last 1
        // s, and two strides of 1.4 cover 2.8 in that time.
        Write("clips/Walk", R"({ "type": "AnimationClip", "Gait": { "Stride": 1.4, "Cadence": 2 } })");
        Write("animators/Walker", R"({ "type": "AnimatorController",
            "Layers": [ { "Name": "Base", "States": [ { "Name": "Walk", "Clip": "clips/Walk" } ] } ] })");
        body = &MakePerson();
        body->GetTransform().SetEuler({0, 90, 0}); // facing +x
        Animator& animator = body->Add<Animator>();
        animator.RootMotion = mode;
        animator.SetController(Assets::Load<AnimatorController>("animators/Walker"));
        return animator;
    }
    SceneObject* body = nullptr;
};

TEST_F(RootMotionTest, AWalkMovesTheBodyByTwoStridesInOneCycleAlongItsFacing) {
    Animator& animator = Walker(RootMotionMode::Automatic);
    ASSERT_NEAR(animator.GetCurrentClip(0)->Length, 1, 1e-5f) << "two steps at two steps a second";
    Seconds(1);
    Vec3 at = body->GetTransform().Position();
    EXPECT_NEAR(at.x, 2.8f, 0.01f);
    EXPECT_NEAR(at.z, 0, 0.01f);
    EXPECT_NEAR(Math::Length(animator.Velocity()), 2.8f, 0.05f);
    // The state plays on for half a second, which would have carried the body another 1.4.
    animator.ApplyRootMotion = false;
    Seconds(0.5f);
    EXPECT_NEAR(body->GetTransform().Position().x, 2.8f, 0.01f) << "switched off, the body stays";
}

TEST_F(RootMotionTest, RootMotionGoesToOnAnimatorMoveInsteadWhenAsked) {
    MoveReader* reader = nullptr;
    Animator& animator = Walker(RootMotionMode::Callback);
    reader = &body->Add<MoveReader>();
    Seconds(1);
    EXPECT_EQ(reader->Calls, 60) << "once every evaluation";
    EXPECT_NEAR(reader->Travelled.x, 2.8f, 0.01f);
    EXPECT_NEAR(reader->FastestSpeed, 2.8f, 0.05f);
    EXPECT_NEAR(Math::Length(body->GetTransform().Position()), 0, 1e-5f) << "the animator itself moved nothing";
    EXPECT_TRUE(Math::Approximately(animator.RootRotation(), body->GetTransform().Rotation()));
}

TEST_F(RootMotionTest, AnUnseenWalkerGoesJustAsFarButIsPosedOnlyEveryFewEvaluationsAndThenAsASeenOne) {
    // Bodies behind z = -50 are out of sight here.
    Animator::SetSightTest([](Vec3 at) { return at.z > -50; });
    Animator& seen = Walker(RootMotionMode::Automatic);
    SceneObject& seenBody = *body;
    Animator& unseen = Walker(RootMotionMode::Automatic);
    SceneObject& unseenBody = *body;
    unseenBody.GetTransform().SetPosition({0, 0, -100});
    // The seen walker gets the same setting and must ignore it, which is why its leg moves in all
    // 24 frames.
    seen.UnseenPoseEvery = unseen.UnseenPoseEvery = 4;
    // Taken after the move to z = -100, so that the difference later holds only root motion. The
    // seen body starts at the origin and needs no such offset.
    const Vec3 start = unseenBody.GetTransform().Position();
    Transform& seenLeg = seenBody.Find("Hips/LeftUpperLeg")->GetTransform();
    Transform& unseenLeg = unseenBody.Find("Hips/LeftUpperLeg")->GetTransform();
    int posed = 0, seenMoved = 0;
    for (int frame = 0; frame < 24; ++frame) {
        Quat seenWas = seenLeg.LocalRotation(), unseenWas = unseenLeg.LocalRotation();
        Frames(1);
        seenMoved += Math::Angle(seenWas, seenLeg.LocalRotation()) > 0.01f;
        bool moved = Math::Angle(unseenWas, unseenLeg.LocalRotation()) > 0.01f;
        if (moved) {
            ++posed;
            // Compared only in frames where the leg moved; in between, it still holds an older
            // pose than the seen one.
            EXPECT_LT(Math::Angle(unseenLeg.LocalRotation(), seenLeg.LocalRotation()), 0.01f)
                << "frame " << frame << ": a posed evaluation puts the leg where the seen one's is";
        }
        Vec3 gone = unseenBody.GetTransform().Position() - start;
        EXPECT_NEAR(Math::Distance(gone, seenBody.GetTransform().Position()), 0, 1e-4f)
            << "frame " << frame << ": the root moves in every evaluation";
    }
    Animator::SetSightTest(nullptr);
    EXPECT_EQ(seenMoved, 24);
    // Frames 0, 4, 8, 12, 16 and 20 make six.
    EXPECT_EQ(posed, 6) << "the first evaluation and every fourth after it";
    EXPECT_EQ(seen.GetCurrentStateInfo(0).NormalizedTime, unseen.GetCurrentStateInfo(0).NormalizedTime);
}

TEST_F(RootMotionTest, AuthoredRootKeysAndHipsTravelBothMoveTheRoot) {
    Write("clips/Hop", R"({ "type": "AnimationClip", "Length": 1, "Poses": [
        { "Time": 0, "Ease": "Linear", "Root": [0, 0, 0, 0] }, { "Time": 1, "Ease": "Linear", "Root": [0, 0, 1, 90] } ] })");
    // RootFromHips hands the forward travel of 0.5 to the root and leaves the drop of 0.1 on the
    // bone. Without it the hips would slide ahead of a body that stays put.
    Write("clips/Slide", R"({ "type": "AnimationClip", "Length": 1, "RootFromHips": true, "Poses": [
        { "Time": 0, "Ease": "Linear", "Move": { "Hips": [0, -0.1, 0] } },
        { "Time": 1, "Ease": "Linear", "Move": { "Hips": [0, -0.1, 0.5] } } ] })");
    Write("animators/Two", R"({ "type": "AnimatorController", "Layers": [ { "Name": "Base", "States": [
        { "Name": "Hop", "Clip": "clips/Hop" }, { "Name": "Slide", "Clip": "clips/Slide" } ] } ] })");
    SceneObject& hopper = MakePerson("Hopper");
    hopper.Add<Animator>().SetController(Assets::Load<AnimatorController>("animators/Two"));
    SceneObject& slider = MakePerson("Slider");
    Animator& sliding = slider.Add<Animator>();
    sliding.SetController(Assets::Load<AnimatorController>("animators/Two"));
    // Hop is the first state, so Slide is chosen before the first frame; otherwise Hop would add
    // its own travel and turn.
    sliding.Play("Slide");
    // Half a second longer than either clip, to show that a finished clip adds no more travel.
    Seconds(1.5f);
    EXPECT_NEAR(Math::ToEuler(hopper.GetTransform().Rotation()).y, 90, 0.5f);
    // An arc of length 1 over 90 degrees has a radius of 2 / pi = 0.637, and its chord is 0.637 *
    // sqrt(2) = 0.9.
    EXPECT_NEAR(Math::Length(hopper.GetTransform().Position()), 0.9f, 0.01f) << "the chord of a quarter circle 1 long";
    EXPECT_NEAR(slider.GetTransform().Position().z, 0.5f, 0.01f);
    Transform& hips = slider.Find("Hips")->GetTransform();
    EXPECT_NEAR(hips.LocalPosition().z, 0, 1e-4f) << "the hips keep only their drop";
    EXPECT_NEAR(hips.LocalPosition().y, 0.87f, 1e-4f) << "rest height 0.97 less the drop";
}

TEST_F(RootMotionTest, ALoopThatTurnsWalksACurveEvenWhenOneStepCoversSeveralPasses) {
    Write("clips/Corner", R"({ "type": "AnimationClip", "Length": 1, "Loop": true, "Poses": [
        { "Time": 0, "Ease": "Linear", "Root": [0, 0, 0, 0] }, { "Time": 1, "Ease": "Linear", "Root": [0, 0, 1, 90] } ] })");
    Write("animators/Corner", R"({ "type": "AnimatorController",
        "Layers": [ { "Name": "Base", "States": [ { "Name": "Corner", "Clip": "clips/Corner" } ] } ] })");
    SceneObject& walker = MakePerson("Walker");
    Animator& animator = walker.Add<Animator>();
    animator.SetController(Assets::Load<AnimatorController>("animators/Corner"));
    // Each pass must start from the facing the previous one left: the steps are +z, +x, -z and -x,
    // which add up to nothing. Four times a single pass would end 4 ahead instead.
    animator.Evaluate(4);
    EXPECT_LT(Math::Length(walker.GetTransform().Position()), 0.01f) << "four corners close the square";
    EXPECT_NEAR(Math::Angle(walker.GetTransform().Rotation(), Math::Identity), 0, 0.1f);
    animator.Evaluate(1.5f);
    EXPECT_TRUE(Math::Distance(walker.GetTransform().Position(), {0.5f, 0, 1}) < 0.01f)
        << "a pass ahead, then half a pass to the right";
}

} // namespace
