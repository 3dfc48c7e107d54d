/*
 * Drives two-bone limb solving over a small bent arm, first through bare solvers and then through
 * the components that run them each frame. The solver tests wire the bones with SetChain, write a
 * goal and weights, call Update by hand and read the bones back. The component tests set a target
 * and let Step run whole frames; Step also waits for queued work, so bone poses can be read on the
 * test's thread afterwards. Fades are counted in frames of 1/60 second, which is why the step
 * counts matter.
 */
#include "IKFixture.h"

#include "engine/core/Log.h"
#include "game/ik/ArmIK.h"
#include "game/ik/IKMath.h"

using namespace Engine;
using namespace Game::OstravelinIK;
using Testing::IKTest;

namespace {

// Feeds Look the inputs where a forward and an up fail to span a plane, plus one ordinary
// diagonal. The expected forward is the input scaled to length one, so (1, 0, 1) becomes 0.7071 on
// both axes, while a zero forward falls back to +Z.
TEST(IKLook, StaysFiniteForEveryForwardAndUp) {
    struct Case {
        Vec3 forward, up, expectedForward;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // no forward: the identity
        {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}},    // no up
        {{0, 2, 0}, {0, 1, 0}, {0, 1, 0}},    // up along the forward
        {{-1, 0, 0}, {-3, 0, 0}, {-1, 0, 0}}, // the same, sideways
        {{0, 0, -1}, {0, 0, 1}, {0, 0, -1}},  // up against the forward
        {{1, 0, 1}, {0, 1, 0}, {0.7071f, 0, 0.7071f}},
    };
    for (const Case& c : cases) {
        Quat q = Game::IK::Look(c.forward, c.up);
        ASSERT_TRUE(Math::IsFinite(q));
        EXPECT_LT(Math::Distance(q * Math::Forward, c.expectedForward), 1e-4f);
    }
    // Degenerate up gives the shortest turn from +Z: +Y stays put when turning about +Y.
    EXPECT_LT(Math::Distance(Game::IK::Look({1, 0, 0}, {1, 0, 0}) * Math::Up, Math::Up), 1e-4f);
}

class LimbTest : public IKTest {};

// The shoulder sits at (0, 1.5, 0) and the two bones measure about 0.3015 and 0.2816, so the arm
// reaches roughly 0.583. The first two targets lie 0.51 and 0.44 away and can be met. The third is
// 3 away, and the last is on the shoulder itself, closer than the 0.02 by which the bone lengths
// differ.
TEST_F(LimbTest, TheLimbReachesReachableTargetsAndPointsStraightAtFarOnesKeepingItsLengths) {
    struct Case {
        Vec3 target;
        bool reachable;
    } cases[] = {{{0.4f, 1.2f, 0.1f}, true}, {{0.1f, 1.8f, 0.3f}, true}, {{3, 1.5f, 0}, false}, {{0, 1.5f, 0}, false}};
    for (const Case& c : cases) {
        Arm arm = MakeArm();
        float upper = arm.UpperLength(), lower = arm.LowerLength();
        ArmSolver solver(IKGoal::RightHand);
        ASSERT_TRUE(solver.SetChain(arm.Upper, arm.Lower, arm.End, arm.Body));
        solver.IKPosition = c.target;
        // Nothing resets the pose between these calls, so each Update starts from the bones the
        // last one turned. A solver that stretched the limb a little each time would show it in
        // the lengths below.
        for (int i = 0; i < 3; ++i) solver.Update();
        Vec3 end = arm.End->Position();
        ASSERT_TRUE(Math::IsFinite(end));
        EXPECT_NEAR(arm.UpperLength(), upper, 1e-4f);
        EXPECT_NEAR(arm.LowerLength(), lower, 1e-4f);
        // The target on the shoulder takes neither branch: it gives no direction to normalise, so
        // finite positions and kept lengths are what that case demands.
        if (c.reachable) {
            EXPECT_LT(Math::Distance(end, c.target), 1e-3f);
        } else if (!Game::IK::Same(c.target, arm.Upper->Position())) {
            Vec3 toward = Math::Normalize(c.target - arm.Upper->Position());
            // A dot product above 0.9999 means the hand lies within about 0.8 degrees of the line
            // to the target.
            EXPECT_GT(Math::Dot(Math::Normalize(end - arm.Upper->Position()), toward), 0.9999f) << "straight";
        }
        // Each case builds its own arm, so the old one is destroyed and a frame is run before the
        // next begins.
        Destroy(arm.Body->Owner());
        Step();
    }
}

// Position and rotation are weighted separately. With no position weight the upper bone must stay
// as it was while the hand still takes the goal rotation in full, which relies on the solver's
// initial rotation weight.
TEST_F(LimbTest, HalfAWeightSolvesHalfWayAndNoPositionWeightStillTurnsTheHand) {
    Arm arm = MakeArm();
    ArmSolver solver(IKGoal::RightHand);
    ASSERT_TRUE(solver.SetChain(arm.Upper, arm.Lower, arm.End, arm.Body));
    Vec3 animated = arm.End->Position();
    Quat upperBefore = arm.Upper->Rotation();
    solver.IKPosition = {0.3f, 1.1f, 0.2f};
    solver.IKPositionWeight = 0;
    solver.IKRotation = Math::Euler(0, 90, 0);
    solver.Update();
    EXPECT_TRUE(Game::IK::Same(arm.Upper->Rotation(), upperBefore));
    EXPECT_TRUE(Game::IK::Same(arm.End->Rotation(), solver.IKRotation));
    // The first update left the hand where it was animated, since turning a bone does not move its
    // own pivot. The halved goal is therefore measured from that same point: the full distance is
    // about 0.528, so the weighted goal lies about 0.264 away.
    solver.IKPositionWeight = 0.5f;
    solver.Update();
    EXPECT_NEAR(Math::Distance(solver.weightIKPosition, animated), Math::Distance(solver.IKPosition, animated) / 2,
                1e-4f);
}

TEST_F(LimbTest, TheLeftArmModifierMirrorsTheRightOne) {
    Arm right = MakeArm();
    Transform& leftBody = SceneObject::Create("LeftBody").GetTransform();
    // The same arm as MakeArm builds, with the x of each bone negated, because MakeArm makes the
    // +x side alone.
    Transform& lu = Bone("LU", &leftBody, {0, 1.5f, 0});
    Transform& ll = Bone("LL", &lu, {-0.3f, 0, 0.03f});
    Transform& le = Bone("LE", &ll, {-0.28f, 0, -0.03f});
    ArmSolver a(IKGoal::RightHand), b(IKGoal::LeftHand);
    for (ArmSolver* s : {&a, &b}) {
        s->bendModifier = BendModifier::Arm;
        s->bendModifierWeight = 1;
    }
    ASSERT_TRUE(a.SetChain(right.Upper, right.Lower, right.End, right.Body));
    ASSERT_TRUE(b.SetChain(&lu, &ll, &le, &leftBody));
    // Both goals are about 0.5 from their shoulders, inside the reach of 0.583, so the elbows stay
    // bent and the side they bend to can be compared.
    a.IKPosition = {0.3f, 1.3f, 0.35f};
    b.IKPosition = {-0.3f, 1.3f, 0.35f};
    a.Update();
    b.Update();
    Vec3 r = right.Lower->Position(), l = ll.Position();
    EXPECT_LT(Math::Distance(r, {-l.x, l.y, l.z}), 1e-3f) << "elbows mirror each other";
}

// Each Update with a modifier that does not suit the limb adds exactly one warning: first an arm
// modifier on a foot, then a goal modifier that has no goal. Counts are compared with a baseline,
// so warnings logged earlier do not disturb the result.
TEST_F(LimbTest, ModifiersWarnOnAMisfitAndAZeroWeightSwitchesThemOff) {
    Arm arm = MakeArm();
    ArmSolver leg(IKGoal::LeftFoot);
    leg.bendModifier = BendModifier::Arm;
    ASSERT_TRUE(leg.SetChain(arm.Upper, arm.Lower, arm.End, arm.Body));
    leg.IKPosition = {0.4f, 1.2f, 0.1f};
    size_t warnings = Log::WarningCount();
    leg.Update();
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    leg.bendModifier = BendModifier::Goal; // without a bend goal
    leg.Update();
    EXPECT_EQ(Log::WarningCount(), warnings + 2);
    // The modifier still lacks its goal here. A weight of zero keeps it from being consulted, so
    // the count stands still.
    leg.bendModifierWeight = 0;
    leg.Update();
    EXPECT_EQ(Log::WarningCount(), warnings + 2);
}

// Holds an arm and a threaded limb component wired to it but left disabled, so that each test
// chooses the moment of seating.
class ThreadedLimbTest : public IKTest {
protected:
    void SetUp() override {
        IKTest::SetUp();
        arm = MakeArm();
        Transform& holder = Bone("RightArm", arm.Body, {0, 0, 0});
        limb = &holder.Owner().Add<ArmIKThreadedController>();
        // Disabled before its bones are assigned, so no frame can run it on a half-wired chain.
        limb->SetEnabled(false);
        ArmSolverThreaded& s = *limb->solver;
        s.bone1.transform = arm.Upper;
        s.bone2.transform = arm.Lower;
        s.bone3.transform = arm.End;
        s.goal = IKGoal::RightHand;
        s.bendModifier = BendModifier::Arm;
        // About 0.555 from the shoulder: within reach, but with the arm nearly stretched.
        target = &Bone("Wheel", nullptr, {0.35f, 1.15f, 0.25f});
        target->SetRotation(Math::Euler(20, 30, 0));
    }
    // Enables the limb and starts its fade toward the target. The modifier weight is set again on
    // every seating because a finished fade-out leaves it at 0.
    void Seat() {
        limb->SetEnabled(true);
        limb->solver->bendModifierWeight = 1;
        limb->SetTargetSmooth(target, 0);
    }
    float Reach() const { return Math::Distance(arm.End->Position(), target->Position()); }
    Arm arm;
    ArmIKThreadedController* limb = nullptr;
    Transform* target = nullptr;
};

TEST_F(ThreadedLimbTest, ASeatedHandFadesOntoItsTargetWithinHalfASecondAndTwoFrames) {
    Seat();
    EXPECT_EQ(limb->solver->IKPositionWeight, 0) << "the fade starts from the animated pose";
    // Thirty frames of 1/60 second make the half second of the fade; the two more leave room for
    // the start and for work handed to another thread.
    Step(30 + 2);
    EXPECT_EQ(limb->solver->IKPositionWeight, 1);
    EXPECT_EQ(limb->solver->IKRotationWeight, 1);
    EXPECT_LT(Reach(), 0.01f);
    EXPECT_NEAR(Math::Angle(arm.End->Rotation(), target->Rotation()), 0, 1);
    // The upper bone keeps its length, the square root of 0.3 squared plus 0.03 squared.
    EXPECT_NEAR(Math::Distance(arm.Upper->Position(), arm.Lower->Position()), 0.3015f, 1e-3f);
}

TEST_F(ThreadedLimbTest, TheHandFollowsAMovingTargetOneFrameBehind) {
    Seat();
    // Forty frames outlast the fade-in, so what is measured below is pure following.
    Step(40);
    for (int i = 0; i < 30; ++i) {
        Vec3 before = target->Position();
        target->SetPosition(before + Vec3(0, 0.004f, 0));
        Step();
        // The hand is compared with where the target stood before this frame's move. The target
        // climbs 0.004 a frame, 0.12 in all, which brings it nearer the shoulder and so keeps it
        // within reach.
        EXPECT_LT(Math::Distance(arm.End->Position(), before), 0.006f) << "frame " << i;
    }
}

TEST_F(ThreadedLimbTest, LeavingFadesOutAndDisablesWhileASecondSeatingStopsTheFadeOut) {
    Seat();
    Step(40);
    // A fade of 0.28 seconds takes about 17 frames, so after 8 it is near its middle and the
    // weight must lie strictly between the ends.
    limb->PrepareDisableSmooth(0.28f);
    Step(8);
    EXPECT_GT(limb->solver->IKPositionWeight, 0);
    EXPECT_LT(limb->solver->IKPositionWeight, 1);
    Seat(); // seated again before the fade-out ended
    // Long enough for the first fade-out to have run its course, so one that survived the second
    // seating would have disabled the limb by now.
    Step(40);
    EXPECT_TRUE(limb->Enabled()) << "the old fade-out never disables the seated limb";
    limb->PrepareDisableSmooth(0.28f);
    Step(20);
    EXPECT_FALSE(limb->Enabled());
    ArmSolverThreaded& s = *limb->solver;
    // Position and rotation weights return to full once the fade-out has disabled the limb, while
    // the bend weight stays at 0 and the target is let go.
    EXPECT_EQ(s.IKPositionWeight, 1);
    EXPECT_EQ(s.IKRotationWeight, 1);
    EXPECT_EQ(s.bendModifierWeight, 0);
    EXPECT_FALSE(s.target);
}

TEST_F(ThreadedLimbTest, AHintedLimbBendsTowardItsHintAndTheNextSeatWithoutOneFeelsNoPull) {
    // Which way the elbow stands off the shoulder-to-target line.
    auto elbowSide = [&] {
        Vec3 line = Math::Normalize(target->Position() - arm.Upper->Position());
        // Removing the part along the shoulder-to-target line leaves the sideways offset of the
        // elbow, so its direction can be compared whatever the bend.
        return Math::Normalize(Math::ProjectOnPlane(arm.Lower->Position() - arm.Upper->Position(), line));
    };
    ArmSolverThreaded& s = *limb->solver;
    s.bendModifier = BendModifier::Goal;
    Transform& hint = Bone("Hint", nullptr, {0.3f, 2.5f, 0.1f});
    limb->SetEnabled(true);
    limb->SetTargetSmooth(target, 0);
    s.bendGoal = &hint;
    s.bendModifierWeight = 1;
    Step(40);
    EXPECT_LT(Reach(), 0.01f);
    Vec3 line = Math::Normalize(target->Position() - arm.Upper->Position());
    Vec3 towardHint = Math::Normalize(Math::ProjectOnPlane(hint.Position() - arm.Upper->Position(), line));
    EXPECT_GT(Math::Dot(elbowSide(), towardHint), 0.99f) << "the elbow points at the hint";
    limb->SetEnabled(false);
    limb->SetEnabled(true); // the next seat has no hint: the caller leaves the modifier's weight at 0
    limb->SetTargetSmooth(target, 0);
    // The test leaves the modifier on Goal, so an unchanged count shows that the zero weight keeps
    // it quiet on this seating.
    size_t warnings = Log::WarningCount();
    Step(40);
    EXPECT_LT(Reach(), 0.01f);
    EXPECT_EQ(Log::WarningCount(), warnings);
    Vec3 side = elbowSide();
    // From 1 above the shoulder to 4 below it: any pull left over would swing the elbow to the
    // other side.
    hint.SetPosition({0.3f, -2.5f, 0.1f}); // the old hint moves away; nothing follows it
    Step(10);
    EXPECT_LT(Reach(), 0.01f);
    EXPECT_GT(Math::Dot(elbowSide(), side), 0.9999f) << "no pull toward the old hint";
}

// A period of zero neither disables the limb nor interrupts a fade-in. It is tried once during the
// fade and once after it has finished.
TEST_F(ThreadedLimbTest, AZeroPeriodFadeOutLeavesTheLimbSeatedEnabledAndFadingIn) {
    Seat();
    Step(10);
    limb->PrepareDisableSmooth(0); // half way through the fade-in
    Step(30);
    EXPECT_TRUE(limb->Enabled());
    EXPECT_EQ(limb->solver->IKPositionWeight, 1) << "the fade-in carried on";
    limb->PrepareDisableSmooth(0);
    Step(5);
    EXPECT_TRUE(limb->Enabled());
    EXPECT_EQ(limb->solver->IKPositionWeight, 1);
}

// Bones in one line have no cross product to give a bend plane, and a target on the shoulder gives
// no direction. No particular pose is asked for, just finite rotations.
TEST_F(ThreadedLimbTest, AStraightLimbAndATargetOnTheShoulderStayFinite) {
    arm.Lower->SetLocalPosition({0.3f, 0, 0});
    arm.End->SetLocalPosition({0.28f, 0, 0}); // no bend plane in the set-up pose
    target->SetPosition(arm.Upper->Position());
    Seat();
    Step(40);
    for (Transform* bone : {arm.Upper, arm.Lower, arm.End}) EXPECT_TRUE(Math::IsFinite(bone->Rotation()));
}

// There is no expectation to check here: the test passes if the run gets to its end.
TEST_F(ThreadedLimbTest, ALimbDestroyedWhileItsWorkIsQueuedLeavesNothingBehind) {
    Seat();
    Step(5);
    // Queue work and destroy at once, many times over, so that some items run after their component is gone.
    for (int i = 0; i < 20; ++i) {
        // Calls Frame directly, since Step would wait for the workers and leave nothing queued at
        // the moment of destruction. The body goes in the eleventh round, taking the bones and the
        // limb with it, and nine more frames follow.
        world->Frame(1.0f / 60.0f);
        if (i == 10) Destroy(arm.Body->Owner());
    }
    Engine::ThreadPool::Shared().WaitIdle();
    Step(2);
}

// The fade leads back to the weights the solver held before it, not to 1: the position ends at 1
// and the rotation at its configured 0.5.
TEST_F(IKTest, TheMainThreadLimbFadesBackToItsOwnWeights) {
    Arm arm = MakeArm();
    SceneObject& holder = SceneObject::Create("Limb", arm.Body);
    // Kept inactive until bones and weights are set, so the component first wakes with a complete
    // chain.
    holder.SetActive(false);
    auto& limb = holder.Add<ArmIKController>();
    limb.solver.bone1.transform = arm.Upper;
    limb.solver.bone2.transform = arm.Lower;
    limb.solver.bone3.transform = arm.End;
    limb.solver.IKRotationWeight = 0.5f;
    holder.SetActive(true);
    Transform& target = Bone("Target", nullptr, {0.35f, 1.15f, 0.25f});
    limb.SetTargetSmooth(&target);
    EXPECT_EQ(limb.solver.IKPositionWeight, 0);
    // A quarter of a second, about half of the fade, hence the loose band around 0.5.
    Step(15);
    EXPECT_GT(limb.solver.IKPositionWeight, 0.3f);
    EXPECT_LT(limb.solver.IKPositionWeight, 0.7f);
    Step(20);
    EXPECT_EQ(limb.solver.IKPositionWeight, 1);
    EXPECT_EQ(limb.solver.IKRotationWeight, 0.5f) << "back to what it was";
    EXPECT_LT(Math::Distance(arm.End->Position(), target.Position()), 1e-3f);
}

} // namespace
