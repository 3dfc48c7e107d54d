/*
 * Covers how hands and limbs are tied to things outside the body: a weapon grip that drives a
 * mannequin's left hand, a seat rig that builds limb controllers from named bones, and a fixed arm
 * joint. In each, objects are wired up first and then activated, rigged or stepped, and the
 * resulting transforms are compared with their targets. The seat rig tests share one skeleton,
 * description and car, which they alter in place, so the order of statements within a test
 * matters.
 */
#include "IKFixture.h"

#include "game/ik/ArmIK.h"
#include "game/ik/HandTargets.h"
#include "game/ik/IKAim.h"
#include "game/ik/RealFixedJoint.h"
#include "game/ik/SeatRig.h"
#include "game/vehicles/VehicleSpecific.h"

using namespace Engine;
using namespace Game;
using Testing::IKTest;

namespace {

class HandTargetTest : public IKTest {
protected:
    // The weapon comes back inactive with its elbow hint already set, so the test decides when the
    // grip wakes and whose hand it finds itself under.
    IK::PreviewHandTarget& Weapon(const char* name, Transform* holder) {
        SceneObject& weapon = SceneObject::Create(name, holder);
        weapon.SetActive(false);
        auto& grip = weapon.Add<IK::PreviewHandTarget>();
        grip.LeftHandHintOnWeapon = &Bone("Elbow", &weapon.GetTransform(), {0, -0.2f, -0.3f});
        return grip;
    }
};

TEST_F(HandTargetTest, TheHandStaysOnTheNewWeaponWhenTheOldOneIsPutAwayAfterIt) {
    SceneObject& mannequin = SceneObject::Create("Mannequin");
    auto& handler = mannequin.Add<IK::PreviewIKHandler>();
    handler.leftIKHandTarget = &Bone("LeftHandTarget", &mannequin.GetTransform(), {});
    handler.leftIKHandHint = &Bone("LeftHandHint", &mannequin.GetTransform(), {});
    // Weapons parented to this hand sit below the mannequin and its handler; the loose one has no
    // parent and so no such link.
    Transform& hand = Bone("hand.R", &mannequin.GetTransform(), {0.3f, 1.2f, 0.2f});
    IK::PreviewHandTarget& rifle = Weapon("Rifle", &hand);
    IK::PreviewHandTarget& shotgun = Weapon("Shotgun", &hand);
    // The same model held by no one (lying in a pool, mounted on a turret) leaves the mannequin's hand alone.
    IK::PreviewHandTarget& loose = Weapon("Loose", nullptr);
    loose.Owner().SetActive(true);
    EXPECT_FALSE(handler.DoIKAnimation);
    rifle.Owner().SetActive(true);
    // The hand target follows the weapon object's own position, while the elbow hint follows the
    // separate bone on the weapon, so the two are compared with different places.
    rifle.GetTransform().SetPosition({0.2f, 1.3f, 0.5f});
    Step();
    EXPECT_TRUE(handler.DoIKAnimation);
    EXPECT_LT(Math::Distance(handler.leftIKHandTarget->Position(), {0.2f, 1.3f, 0.5f}), 1e-5f);
    EXPECT_LT(Math::Distance(handler.leftIKHandHint->Position(), rifle.LeftHandHintOnWeapon->Position()), 1e-5f);
    shotgun.Owner().SetActive(true); // switching: the new weapon comes out before the old one goes
    rifle.Owner().SetActive(false);
    // The rifle is switched off after the shotgun came out, and its going must not clear a flag
    // that now belongs to the shotgun. Only when the shotgun goes too does the flag drop.
    EXPECT_TRUE(handler.DoIKAnimation);
    loose.Owner().SetActive(false);
    loose.Owner().SetActive(true);
    Step();
    EXPECT_LT(Math::Distance(handler.leftIKHandTarget->Position(), shotgun.GetTransform().Position()), 1e-5f);
    shotgun.Owner().SetActive(false);
    EXPECT_FALSE(handler.DoIKAnimation);
    // Put away and handed on, the rifle no longer moves the mannequin's hand.
    rifle.GetTransform().SetParent(nullptr, false);
    rifle.GetTransform().SetPosition({5, 0, 0});
    rifle.Owner().SetActive(true);
    Step();
    EXPECT_FALSE(handler.DoIKAnimation);
    // The rifle is active at (5, 0, 0), so a target more than 1 away from there shows it was not
    // dragged along.
    EXPECT_GT(Math::Distance(handler.leftIKHandTarget->Position(), {5, 0, 0}), 1);
}

// A small two-sided skeleton and a car with a seat. The model is not a child of the car, so it
// reaches the seat only through the rigging.
class SeatRigTest : public IKTest {
protected:
    void SetUp() override {
        IKTest::SetUp();
        model = &SceneObject::Create("Model");
        Transform& hips = Bone("hips", &model->GetTransform(), {0, 1, 0});
        Transform& chest = Bone("chest", &hips, {0, 0.4f, 0});
        // One pass builds each side: the sign mirrors x, so the left upper arm is at -0.2 and the
        // right at 0.2. The 0.03 offsets in z keep elbows and knees slightly bent instead of dead
        // straight.
        for (float side : {-1.0f, 1.0f}) {
            std::string s = side < 0 ? ".L" : ".R";
            Transform& upper = Bone(("upper_arm" + s).c_str(), &chest, {0.2f * side, 0, 0});
            Transform& lower = Bone(("forearm" + s).c_str(), &upper, {0.28f * side, 0, 0.03f});
            Transform& hand = Bone(("hand" + s).c_str(), &lower, {0.25f * side, 0, -0.03f});
            Bone(("finger" + s).c_str(), &hand, {0.08f * side, 0, 0});
            Transform& thigh = Bone(("thigh" + s).c_str(), &hips, {0.1f * side, 0, 0});
            Transform& shin = Bone(("shin" + s).c_str(), &thigh, {0, -0.42f, 0.03f});
            Transform& foot = Bone(("foot" + s).c_str(), &shin, {0, -0.43f, -0.03f});
            Bone(("toe" + s).c_str(), &foot, {0, 0, 0.12f});
        }
        // The fixture owns the description and the setuper is given only a raw pointer, so it must
        // stay alive for as long as rigging can run.
        description = std::make_unique<OstravelinIK::Setuper::SkeletonDescription>();
        description->Hips = "hips";
        // The skeleton has just two spine bones, so the chest is named twice to make three
        // entries.
        description->Spine.BoneNames = {"hips", "chest", "chest"};
        description->LHand.BoneNames = {"upper_arm.L", "forearm.L", "hand.L"};
        description->RHand.BoneNames = {"upper_arm.R", "forearm.R", "hand.R"};
        description->LLeg.BoneNames = {"thigh.L", "shin.L", "foot.L"};
        description->RLeg.BoneNames = {"thigh.R", "shin.R", "foot.R"};
        Transform& car = SceneObject::Create("Car").GetTransform();
        auto point = [&](const char* name, Vec3 at) { return &Bone(name, &car, at); };
        setuper = &car.Owner().Add<OstravelinIK::Setuper::IKSetuper>();
        setuper->Model = model;
        setuper->Description = description.get();
        auto& seat = car.Owner().Add<Vehicle::CarSpecific>();
        seat.Skeleton = point("Skeleton", {0, 0.2f, 0});
        seat.ikTargets.SkeletonHipsTarget = point("Hips", {0, 0.7f, -0.2f});
        seat.ikTargets.LeftHand = point("WheelL", {-0.2f, 1.1f, 0.3f});
        seat.ikTargets.RightHand = point("WheelR", {0.2f, 1.1f, 0.3f});
        // The right leg is deliberately left without a target; the first test relies on it.
        seat.ikTargets.LeftLeg = point("PedalL", {-0.1f, 0.2f, 0.5f});
        setuper->Specific = &seat;
    }
    SceneObject* model = nullptr;
    std::unique_ptr<OstravelinIK::Setuper::SkeletonDescription> description;
    OstravelinIK::Setuper::IKSetuper* setuper = nullptr;
};

TEST_F(SeatRigTest, RiggingTwiceLeavesOneContainerOfFourLimbsAndALegWithoutTargetPutAway) {
    setuper->SetupSkeleton();
    setuper->SetupSkeleton();
    Step();
    Transform* container = OstravelinIK::Setuper::IKSetuper::FindIkContainer(*model);
    ASSERT_NE(container, nullptr);
    size_t containers = 0;
    // Counted by name among the model's children, because FindIkContainer returns a single result
    // and would not reveal a second container left by the second rigging.
    for (size_t i = 0; i < model->GetTransform().ChildCount(); ++i)
        containers += model->GetTransform().Child(i).Owner().Name() == "IKContainer";
    EXPECT_EQ(containers, 1u);
    // ASSERT, since the lines below read children 0 to 3 by index. Index 1 is the right hand, 2
    // the left leg and 3 the right leg.
    ASSERT_EQ(container->ChildCount(), 4u);
    std::vector<std::string> names;
    for (size_t i = 0; i < 4; ++i) names.push_back(container->Child(i).Owner().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"LHand", "RHand", "LLeg", "RLeg"}));
    auto* right = container->Child(1).Owner().Get<OstravelinIK::ArmIKThreadedController>();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->solver->goal, IKGoal::RightHand);
    EXPECT_EQ(right->solver->bendModifier, OstravelinIK::BendModifier::Arm);
    EXPECT_TRUE(right->solver->isInitiated());
    EXPECT_TRUE(container->Child(2).Owner().ActiveSelf());
    EXPECT_FALSE(container->Child(3).Owner().ActiveSelf()) << "the right leg has no target";
    // The hips started at (0, 1, 0), so this also shows that rigging moved the body into the seat.
    EXPECT_LT(Math::Distance(model->GetTransform().Find("hips")->Position(), {0, 0.7f, -0.2f}), 1e-5f);
}

TEST_F(SeatRigTest, ShortChainsFailTheirChecksAndStopTheRig) {
    using OstravelinIK::Setuper::SkeletonDescription;
    EXPECT_TRUE(SkeletonDescription::AllBonesCheck(*description));
    description->LLeg.BoneNames.push_back("toe.L");
    EXPECT_FALSE(SkeletonDescription::AllBonesCheck(*description)) << "a limb has exactly three";
    // Taken off again so that later checks fail for their own reason and not because of the fourth
    // leg bone.
    description->LLeg.BoneNames.pop_back();
    description->Spine.BoneNames.push_back("chest");
    EXPECT_TRUE(description->Spine.CheckBones()) << "a chain may have more";
    description->Hips.clear();
    EXPECT_FALSE(SkeletonDescription::AllBonesCheck(*description));
    // The empty hips name stays in place too, yet one error is expected, for the arm. The left arm
    // is built before the right, which is why the container ends with one child.
    description->RHand.BoneNames = {"upper_arm.R", "forearm.R"};
    Testing::ExpectErrors(1);
    setuper->SetupSkeleton();
    Transform* container = OstravelinIK::Setuper::IKSetuper::FindIkContainer(*model);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->ChildCount(), 1u) << "stopped at the short arm";
}

TEST_F(IKTest, TheFixedArmJointReachesTowardItsTargetAndStopsCleanlyOnTheShoulder) {
    Arm arm = MakeArm();
    auto& joint = arm.Upper->Owner().Add<GlobalComponent::RealFixedJoint>();
    joint.Forearm = arm.Lower;
    joint.Hand = arm.End;
    joint.RooTransform = arm.Body;
    joint.Transition = 1;
    joint.OfsetRotation = joint.ForearmOfsetRotation = joint.HandOfsetRotation = Vec3(0);
    // About 0.502 from the shoulder at (0, 1.5, 0), inside the arm's full length of 0.5831, so the
    // hand can get there.
    Transform& target = Bone("Target", nullptr, {0.2f, 1.2f, 0.35f});
    joint.Target = &target;
    Step(2);
    EXPECT_LT(Math::Distance(arm.End->Position(), target.Position()), 0.05f);
    // With the target on the shoulder the distance is zero and there is no direction to aim along;
    // dividing by that length would put NaN into the rotations, and the checks below look for it.
    target.SetPosition(arm.Upper->Position());
    Step(2);
    for (Transform* bone : {arm.Upper, arm.Lower}) EXPECT_TRUE(Math::IsFinite(bone->Rotation()));
    EXPECT_TRUE(Math::IsFinite(arm.Body->Rotation()));
    EXPECT_LT(Math::Angle(arm.Body->Rotation(), Math::Identity), 0.01f) << "the root is put back";
}

} // namespace
