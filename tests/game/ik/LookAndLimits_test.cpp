/*
 * Checks how look and aim solvers turn bone chains and how rotation limits cut a rotation back.
 * The solver tests build a straight chain, hand it to SetChain, place a goal at a known angle and
 * measure the turn after one Update. The limit tests set a rotation directly and look at what is
 * left of it. Each angle is chosen so that the expected result follows by simple arithmetic.
 */
#include "IKFixture.h"

#include "game/ik/AimSolver.h"
#include "game/ik/IKMath.h"
#include "game/ik/LookSolver.h"
#include "game/ik/RotationLimits.h"

using namespace Engine;
using namespace Game::OstravelinIK;
using Testing::IKTest;

namespace {

// Builds its spine on request, since the tests need different bone counts. The body is kept so
// that it can serve as the chain's root and be destroyed between cases.
class LookTest : public IKTest {
protected:
    /// A spine of `count` bones straight up, facing +z.
    std::vector<Transform*> Spine(int count) {
        Transform* parent = &SceneObject::Create("Body").GetTransform();
        body = parent;
        std::vector<Transform*> bones;
        // The assignment inside the call makes each new bone the parent of the next. The first
        // stands 1 above the body and the others 0.2 above the bone before.
        for (int i = 0; i < count; ++i) bones.push_back(parent = &Bone("Spine", parent, {0, i == 0 ? 1.0f : 0.2f, 0}));
        return bones;
    }
    Transform* body = nullptr;
};

// The share is the part of the asked angle that the bone really turns: at 135 degrees a share of
// 0.60 means 81 degrees. A goal straight behind leaves the bone facing forward.
TEST_F(LookTest, TheDefaultClampFollowsFullyTo90DegreesAboutSixTenthsAt135AndNotAtAllBehind) {
    struct Case {
        float degrees, share;
    } cases[] = {{0, 0}, {60, 1}, {90, 1}, {135, 0.60f}, {180, 0}};
    for (const Case& c : cases) {
        std::vector<Transform*> spine = Spine(1);
        LookSolver solver;
        solver.bodyWeight = 1;
        ASSERT_TRUE(solver.SetChain(spine, nullptr, {}, body));
        float radians = c.degrees * Math::Deg2Rad;
        Vec3 direction{std::sin(radians), 0, std::cos(radians)};
        // The sine of a float pi is not quite zero and would leave the goal slightly to one side,
        // so the exact opposite is written out.
        if (c.degrees == 180) direction = {0, 0, -1};
        solver.IKPosition = spine[0]->Position() + direction * 5.0f;
        solver.Update();
        Vec3 forward = spine[0]->Forward();
        ASSERT_TRUE(Math::IsFinite(forward));
        float turned = Math::Angle(Math::Forward, forward);
        EXPECT_NEAR(turned, c.degrees * c.share, 1.5f) << c.degrees << " degrees off";
        Destroy(body->Owner());
        Step();
    }
}

TEST_F(LookTest, AnUnclampedSpineSpreadsTheTurnAlongItsWeightCurve) {
    std::vector<Transform*> spine = Spine(3);
    LookSolver solver;
    solver.bodyWeight = 1;
    solver.clampWeight = 0;
    ASSERT_TRUE(solver.SetChain(spine, nullptr, {}, body));
    // A goal to the side of a spine facing +Z asks for 90 degrees, so dividing by 90 turns angles
    // into shares. The bones are expected at about 27, 58.5 and 90 degrees.
    solver.IKPosition = spine[2]->Position() + Vec3(10, 0, 0);
    solver.Update();
    std::vector<float> shares;
    for (const Vec3& f : solver.spineForwards) shares.push_back(Math::Angle(Math::Forward, f) / 90);
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_NEAR(shares[0], 0.3f, 0.01f);
    EXPECT_NEAR(shares[1], 0.65f, 0.01f);
    EXPECT_NEAR(shares[2], 1.0f, 0.01f);
}

// A chain may consist of eyes alone, without spine or head. The goal is 45 degrees to the side;
// with zero weight the eye must not move, and with full weight it must turn by more than 10
// degrees.
TEST_F(LookTest, OnlyEyesAreValidAndNoWeightTouchesNothing) {
    Transform& b = SceneObject::Create("Body").GetTransform();
    Transform& eye = Bone("Eye", &b, {0, 1.7f, 0.1f});
    LookSolver solver;
    ASSERT_TRUE(solver.SetChain({}, nullptr, std::vector<Transform*>{&eye}, &b));
    solver.IKPosition = eye.Position() + Vec3(1, 0, 1);
    solver.IKPositionWeight = 0;
    solver.Update();
    EXPECT_TRUE(Game::IK::Same(eye.Rotation(), Math::Identity));
    solver.IKPositionWeight = 1;
    solver.Update();
    EXPECT_GT(Math::Angle(Math::Forward, eye.Forward()), 10);
    EXPECT_EQ(solver.GetAllPoints().size(), 1u);
}

TEST(RotationLimitMaths, TwistLimitsOf180KeepAndOf0RemoveTheTwist) {
    // The right-hand factor acts first: a swing of 20 degrees about the right axis, then 70 about
    // forward. A limit of 180 must return this unchanged, and a limit of 0 must keep where forward
    // points while taking out the roll around it.
    Quat twisted = Math::AngleAxis(70, Math::Forward) * Math::AngleAxis(20, Math::Right);
    EXPECT_TRUE(Game::IK::Same(RotationLimit::LimitTwist(twisted, Math::Forward, Math::Up, 180), twisted));
    Quat untwisted = RotationLimit::LimitTwist(twisted, Math::Forward, Math::Up, 0);
    Vec3 axis = untwisted * Math::Forward;
    EXPECT_LT(Math::Distance(axis, twisted * Math::Forward), 1e-4f) << "the swing stays";
    EXPECT_LT(RotationLimit::GetOrthogonalAngle(untwisted * Math::Up, Math::Up, axis), 0.5f) << "the twist goes";
}

class LimitTest : public IKTest {};

TEST_F(LimitTest, AHingeStopsAtItsMaximumStepByStepAndAClosedOneHoldsItsDefault) {
    Transform& bone = SceneObject::Create("Elbow").GetTransform();
    auto& hinge = bone.Owner().Add<RotationLimitHinge>();
    hinge.axis = Math::Right;
    // Climbs in steps of 5 degrees and applies the limit after each. Apply reports a change from
    // 95 on, so 90 itself is still allowed, and the last request of 120 ends at 90.
    for (int degrees = 0; degrees <= 120; degrees += 5) {
        bone.SetLocalRotation(Math::AngleAxis(float(degrees), Math::Right));
        bool changed = hinge.Apply();
        EXPECT_EQ(changed, degrees > 90) << degrees;
    }
    EXPECT_NEAR(Math::Angle(bone.LocalRotation(), Math::AngleAxis(90, Math::Right)), 0, 0.1f);
    // Back within the range, held as the negated quaternion of the same rotation: nothing to change.
    for (int degrees = 85; degrees >= 40; degrees -= 5) {
        bone.SetLocalRotation(-Math::AngleAxis(float(degrees), Math::Right));
        EXPECT_FALSE(hinge.Apply()) << degrees;
    }
    hinge.min = hinge.max = 0;
    // This turn is about another axis than the hinge's, and the range is now a single angle, so
    // nothing of it can remain and the bone returns to the rotation it was created with.
    bone.SetLocalRotation(Math::AngleAxis(40, Math::Up));
    hinge.Apply();
    EXPECT_TRUE(Game::IK::Same(bone.LocalRotation(), Math::Identity));
}

// Three links with a gun on the last one, aimed along the gun's own up axis. The clamp starts
// switched off, and tests that need it set the weight themselves before Update.
class AimChainTest : public IKTest {
protected:
    void SetUp() override {
        IKTest::SetUp();
        body = &SceneObject::Create("Body").GetTransform();
        Transform* parent = body;
        for (int i = 0; i < 3; ++i) chain.push_back(parent = &Bone("Link", parent, {0, i == 0 ? 1.0f : 0.3f, 0}));
        gun = &Bone("Gun", chain.back(), {0, 0.1f, 0});
        solver.transform = gun;
        solver.axis = Math::Up;
        solver.clampWeight = 0;
        solver.maxIterations = 10;
        ASSERT_TRUE(solver.SetChain(chain, body));
    }
    Transform* body = nullptr;
    Transform* gun = nullptr;
    std::vector<Transform*> chain;
    Game::OstravelinIK::AimSolver solver;
};

TEST_F(AimChainTest, TheAxisPointsAtTheTargetAndStaysFiniteStraightAhead) {
    solver.IKPosition = {2, 3, 1};
    solver.Update();
    EXPECT_LT(solver.GetAngle(), 1);
    solver.clampWeight = 0.5f; // the clamp must not divide by zero straight along the axis
    // Four units along the axis the gun already has, so the angle to correct is zero.
    solver.IKPosition = gun->Position() + gun->Up() * 4.0f;
    solver.Update();
    for (Transform* bone : chain) EXPECT_TRUE(Math::IsFinite(bone->Rotation()));
    EXPECT_LT(solver.GetAngle(), 0.1f);
}

TEST_F(AimChainTest, FullClampKeepsTheAxisAndHalfAWeightAimsHalfWay) {
    Vec3 before = gun->Up();
    solver.clampWeight = 1;
    // The goal is at a right angle to the axis, so an unclamped chain would turn visibly while a
    // full clamp must hold it.
    solver.IKPosition = gun->Position() + Vec3(4, 0, 0);
    solver.Update();
    EXPECT_LT(Math::Angle(before, gun->Up()), 0.1f);
    // A one-bone chain turns about its own pivot, so its aim point is all that moves it.
    Game::OstravelinIK::AimSolver single;
    single.transform = chain.back();
    single.axis = Math::Up;
    single.clampWeight = 0;
    single.IKPositionWeight = 0.5f;
    single.maxIterations = 30;
    ASSERT_TRUE(single.SetChain(std::vector<Transform*>{chain.back()}, body));
    Vec3 axisBefore = chain.back()->Up();
    // The cross product is perpendicular to the axis, which puts the goal 90 degrees away. Half a
    // weight should therefore turn the bone by 45.
    single.IKPosition = chain.back()->Position() + Math::Normalize(Math::Cross(axisBefore, Math::Forward)) * 3.0f;
    single.Update();
    EXPECT_NEAR(Math::Angle(axisBefore, chain.back()->Up()), 45, 1) << "half way to the target";
}

} // namespace
