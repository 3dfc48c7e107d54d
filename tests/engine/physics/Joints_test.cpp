#include "PhysicsTestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/scene/DrawnPoses.h"

using namespace Engine;
using Testing::PhysicsTest;

namespace {

class JointsTest : public PhysicsTest {
protected:
    /// A bar along x, hinged to the world at its left end about z.
    HingeJoint& Bar() {
        RigidBody& bar = Box("Bar", {1, 5, 0}, {2, 0.2f, 0.2f}, 2);
        auto& hinge = bar.Owner().Add<HingeJoint>();
        hinge.Anchor = {-1, 0, 0};
        hinge.Axis = {0, 0, 1};
        return hinge;
    }

    struct Ragdoll {
        SceneObject* Root;
        std::vector<RigidBody*> Bones;
        CharacterJoint* Neck;
    };
    /// Hips with a chest and head above and two legs below, each a capsule joined to its parent.
    Ragdoll MakeRagdoll(Vec3 at) {
        Ragdoll doll;
        auto bone = [&](std::string_view name, Transform* parent, Vec3 local, float length, Vec3 axis) {
            SceneObject& o = SceneObject::Create(name, parent);
            o.GetTransform().SetLocalPosition(local);
            auto& capsule = o.Add<CapsuleCollider>();
            capsule.SetRadius(0.12f);
            capsule.SetHeight(length);
            capsule.SetCenter(axis * (length * 0.5f));
            auto& body = o.Add<RigidBody>();
            body.SetMass(8);
            body.SetAngularDrag(0.5f);
            doll.Bones.push_back(&body);
            if (parent) {
                auto& joint = o.Add<CharacterJoint>();
                joint.ConnectedBody = parent->Owner().Get<RigidBody>();
                joint.Axis = axis;
                joint.SwingAxis = {0, 0, 1};
                return &joint;
            }
            return static_cast<CharacterJoint*>(nullptr);
        };
        bone("Hips", nullptr, at, 0.3f, {1, 0, 0});
        doll.Root = &doll.Bones[0]->Owner();
        Transform* hips = &doll.Root->GetTransform();
        hips->Owner().Get<CapsuleCollider>()->SetCenter({0, 0, 0});
        doll.Neck = bone("Chest", hips, {0, 0.1f, 0}, 0.6f, {0, 1, 0});
        bone("LegL", hips, {-0.15f, -0.1f, 0}, 0.9f, {0, -1, 0});
        bone("LegR", hips, {0.15f, -0.1f, 0}, 0.9f, {0, -1, 0});
        return doll;
    }
};

TEST_F(JointsTest, AHingeKeepsToItsLimits) {
    HingeJoint& hinge = Bar();
    hinge.UseLimits = true;
    hinge.Limits = {-30, 30};
    Seconds(3);
    EXPECT_NEAR(std::abs(hinge.Angle()), 30, 3);
    Vec3 tip = hinge.GetTransform().TransformPoint({1, 0, 0});
    EXPECT_NEAR(tip.y, 5 - 2 * std::sin(30 * Math::Deg2Rad), 0.1f) << "it hangs at the limit, not straight down";
    EXPECT_NEAR(Math::Distance(hinge.GetTransform().TransformPoint(hinge.Anchor), {0, 5, 0}), 0, 0.02f);
}

TEST_F(JointsTest, AHingeMotorTurnsTheBodyAtItsTargetSpeed) {
    HingeJoint& hinge = Bar();
    hinge.Owner().Get<RigidBody>()->SetUseGravity(false);
    hinge.UseMotor = true;
    hinge.Motor = {90, 500};
    Seconds(1);
    EXPECT_NEAR(std::abs(hinge.Angle()), 90, 8);
    hinge.UseMotor = false;
    hinge.UseLimits = true;
    hinge.Limits = {-10, 10};
    Seconds(1);
    EXPECT_LT(std::abs(hinge.Angle()), 15) << "limits set later pull it back";
}

TEST_F(JointsTest, ACharacterJointTwistsBetweenItsBoundsAndSwingsUpToEachLimit) {
    // A rod hanging from the world; its joint axis points down the rod, its swing axis along x.
    auto about = [](Quat q, Vec3 axis) {
        return 2 * std::atan2(Math::Dot(Vec3(q.x, q.y, q.z), axis), q.w) * Math::Rad2Deg;
    };
    struct Case {
        Vec3 Spin;   // rad/s, world
        float Reach; // degrees turned about the spin before the joint stops it
    } cases[] = {{{0, 3, 0}, 10}, {{0, -3, 0}, 50}, {{3, 0, 0}, 20}, {{0, 0, -3}, 30}};
    for (const Case& c : cases) {
        RigidBody& rod = Box("Rod", {0, 5, 0}, {0.2f, 2, 0.2f}, 2);
        rod.SetUseGravity(false);
        rod.SetAngularDrag(0);
        auto& joint = rod.Owner().Add<CharacterJoint>();
        joint.Anchor = {0, 1, 0};
        joint.Axis = {0, -1, 0}; // twisting about +y turns it the negative way
        joint.SwingAxis = {1, 0, 0};
        joint.LowTwistLimit = -10;
        joint.HighTwistLimit = 50;
        joint.Swing1Limit = 20;
        joint.Swing2Limit = 30;
        Frames(1);
        rod.SetAngularVelocity(c.Spin);
        float reached = 0;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            reached = std::max(reached, about(rod.GetTransform().Rotation(), Math::Normalize(c.Spin)));
        }
        EXPECT_NEAR(reached, c.Reach, 4) << c.Spin.x << " " << c.Spin.y << " " << c.Spin.z;
        Destroy(rod.Owner());
        Frames(1);
    }
}

TEST_F(JointsTest, ARagdollFallsHoldsTogetherAndComesToRest) {
    Ground();
    Ragdoll doll = MakeRagdoll({0, 2, 0});
    doll.Bones[1]->SetAngularVelocity({3, 0, 2});
    Seconds(1);
    EXPECT_LT(PositionOf(*doll.Bones[0]).y, 1.2f) << "it has fallen";
    Seconds(7);
    for (RigidBody* bone : doll.Bones) {
        EXPECT_LT(Math::Length(bone->Velocity()), 0.1f) << bone->Owner().Name();
        EXPECT_GT(PositionOf(*bone).y, -0.05f) << bone->Owner().Name();
    }
    Vec3 neck = doll.Neck->GetTransform().Position();
    EXPECT_LT(Math::Distance(neck, doll.Root->GetTransform().TransformPoint({0, 0.1f, 0})), 0.05f);
}

TEST_F(JointsTest, ARagdollKeepsItsBuiltLimitsAndTheVelocitiesGivenWhileInactive) {
    StaticBox("Ground", {0, -100.5f, 0}, {10, 1, 10}); // far away: the ragdoll floats
    Ragdoll doll = MakeRagdoll({0, 2, 0});
    for (RigidBody* bone : doll.Bones) bone->SetUseGravity(false);
    Frames(1);
    doll.Root->SetActive(false);
    // Posed while inactive: the chest bent far past its swing limit.
    doll.Neck->GetTransform().SetLocalEuler({0, 0, 120});
    for (RigidBody* bone : doll.Bones) bone->SetVelocity({0, 0, 2});
    doll.Root->SetActive(true);
    Frames(1);
    for (RigidBody* bone : doll.Bones) EXPECT_GT(bone->Velocity().z, 1.5f) << bone->Owner().Name();
    Seconds(3);
    Vec3 chestUp = doll.Neck->GetTransform().Up(), hipsUp = doll.Root->GetTransform().Up();
    EXPECT_LT(Math::Angle(chestUp, hipsUp), 60) << "the joint pulls back within the limits it was built with";
}

TEST_F(JointsTest, AJointConnectedInCodeKeepsItsFramesWhenPosedBeforeItsFirstStep) {
    StaticBox("Ground", {0, -100.5f, 0}, {10, 1, 10});
    RigidBody& upper = Box("Upper", {0, 2, 0}, {0.2f, 0.2f, 0.2f}, 2);
    SceneObject& lower = SceneObject::Create("Lower", &upper.GetTransform());
    lower.GetTransform().SetLocalPosition({0, -0.5f, 0});
    lower.Add<CapsuleCollider>().SetCenter({0, -0.25f, 0});
    lower.Add<RigidBody>().SetMass(1);
    auto& knee = lower.Add<HingeJoint>();
    knee.Axis = {1, 0, 0};
    knee.UseLimits = true;
    knee.Limits = {-5, 5};
    knee.Connect(&upper);
    for (RigidBody* body : {&upper, lower.Get<RigidBody>()}) body->SetUseGravity(false);
    upper.Owner().SetActive(false);
    // As a knocked-down body's pose is copied onto its ragdoll before it is switched on.
    lower.GetTransform().SetLocalEuler({80, 0, 0});
    upper.Owner().SetActive(true);
    Seconds(2);
    EXPECT_LT(Math::Angle(lower.GetTransform().Up(), upper.GetTransform().Up()), 20)
        << "the limits are those of the pose the joint was connected in, not of the pose it first stepped in";
}

TEST_F(JointsTest, AFastLimbSwingsThroughThePartItIsJointedToWithoutBeingHeldBack) {
    StaticBox("Ground", {0, -100.5f, 0}, {10, 1, 10});
    // A trunk, and a thin arm hinged at its edge whose swing carries it through the trunk's box: the joint
    // keeps the two from colliding, and the sweep that stops fast bodies tunnelling must agree.
    RigidBody& trunk = Box("Trunk", {0, 2, 0}, {0.6f, 0.6f, 0.6f}, 50);
    RigidBody& arm = Box("Arm", {0.2f, 2, 0.3f}, {0.06f, 0.06f, 0.6f}, 2);
    auto& shoulder = arm.Owner().Add<HingeJoint>();
    shoulder.Anchor = {0, 0, -0.3f};
    shoulder.Axis = {0, 1, 0};
    shoulder.Connect(&trunk);
    for (RigidBody* body : {&trunk, &arm}) body->SetUseGravity(false);
    arm.SetMaxAngularVelocity(50);
    Frames(1);
    arm.SetVelocity({-6, 0, 0}); // the arm's middle sweeps across the trunk at 6 m/s, 10 cm a step
    Frames(12);
    EXPECT_LT(arm.GetTransform().Forward().z, -0.5f) << "the arm has swung round past the side of the trunk";
    EXPECT_GT(std::abs(arm.AngularVelocity().y), 10) << "and kept most of its speed";
}

TEST_F(JointsTest, AHingedPartComesAlongWhenItsVehicleIsPutSomewhereElse) {
    // A tank's turret: its own body, hinged to the hull, two objects down from it. A drawn frame puts both back
    // where physics has them, hull last, and nothing asks where they are before the hull is put elsewhere (a
    // respawn). The hull's move must still reach the turret, or the hinge drags the two together across the gap.
    RigidBody& hull = Box("Hull", {0, 0.5f, 0}, {3, 1, 5}, 1000);
    SceneObject& model = SceneObject::Create("Model", &hull.GetTransform());
    SceneObject& turret = SceneObject::Create("Turret", &model.GetTransform());
    turret.GetTransform().SetLocalPosition({0, 0.8f, 0});
    turret.Add<BoxCollider>().SetSize({2, 0.6f, 2});
    RigidBody& turretBody = turret.Add<RigidBody>();
    turretBody.SetMass(200);
    auto& hinge = turret.Add<HingeJoint>();
    hinge.ConnectedBody = hull;
    hinge.Axis = {0, 1, 0};
    for (RigidBody* part : {&hull, &turretBody}) {
        part->SetUseGravity(false);
        part->SetVelocity({2, 0, 0});
    }
    Frames(2);
    {
        DrawnPoses::Showing drawn;
        PositionOf(turretBody);
    }
    hull.SetVelocity(Vec3(0));
    hull.SetPosition({200, 0.5f, -100});
    Frames(2);
    EXPECT_LT(Math::Length(hull.Velocity()), 3) << "the hull was flung away";
    EXPECT_NEAR(Math::Distance(PositionOf(turretBody), PositionOf(hull)), 0.8f, 0.05f) << "the turret was left behind";
}

} // namespace
