// The shared skeleton: the bone names and paths that the game looks up, a role for every humanoid bone, parents
// before children, and a ragdoll that names only bones the skeleton has.

#include "art/characters/Body.h"
#include "art/characters/Crowd.h"
#include "art/characters/Ragdoll.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Art;
using namespace Art::Characters;

TEST(Skeleton, HasTheBonesAndPathsTheGameLooksUp) {
    Skeleton skeleton;
    // A path spells out the whole chain from the root, so putting a new bone between two others,
    // or renaming one, changes the path of everything below it.
    EXPECT_EQ(skeleton.Path(*skeleton.Find("hips")), "metarig/hips");
    EXPECT_EQ(skeleton.Path(*skeleton.Find("hand.R")),
              "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R");
    for (const char* name : {"head", "chest", "upper_arm.L", "upper_arm.R", "shin.L", "shin.R", "toe.L", "toe.R"})
        EXPECT_TRUE(skeleton.Find(name)) << name;
    // The roles come from the shared list, so a role added there needs a bone here too.
    for (std::string_view role : HumanoidRoles()) EXPECT_TRUE(skeleton.FindRole(role)) << role;
}

TEST(Skeleton, ParentsComeFirstAndNodesRebuildTheRestPositions) {
    for (float height : {1.65f, 1.95f}) {
        Skeleton skeleton(height, 1.1f);
        std::vector<BoneNode> nodes = skeleton.Nodes();
        ASSERT_EQ(int(nodes.size()), skeleton.Count());
        std::vector<Vec3> world(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            // Strictly smaller, so the parent's world position is already filled in when the next
            // statement reads it. The assert ends the test before a bad index could be used.
            ASSERT_LT(nodes[i].Parent, int(i));
            // A negative parent marks a root, whose local position is its world position. Offsets
            // are simply added, which rebuilds the rest pose only while nodes need no rotation of
            // their own.
            world[i] =
                nodes[i].Parent < 0 ? nodes[i].LocalPosition : world[size_t(nodes[i].Parent)] + nodes[i].LocalPosition;
            EXPECT_LT(Math::Distance(world[i], skeleton[int(i)].Head), 1e-5f) << nodes[i].Name;
        }
        // The tip of the head bone is the top of the body, so it must land on the height asked
        // for.
        EXPECT_NEAR(skeleton[*skeleton.Find("head")].Tail.y, height, 1e-4f);
        for (const char* toe : {"toe.L", "toe.R"}) EXPECT_GT(skeleton[*skeleton.Find(toe)].Head.y, 0);
    }
}

TEST(Skeleton, LeftIsMinusXAndTheSidesMirror) {
    Skeleton skeleton;
    for (const char* bone : {"shoulder", "upper_arm", "forearm", "hand", "thigh", "shin", "foot", "toe"}) {
        Vec3 left = skeleton[*skeleton.Find(std::string(bone) + ".L")].Head;
        Vec3 right = skeleton[*skeleton.Find(std::string(bone) + ".R")].Head;
        EXPECT_LT(left.x, 0) << bone;
        // The right side is reflected in x before comparing: a right hand at (0.7, 1.4, 0) expects
        // the left at (-0.7, 1.4, 0).
        EXPECT_LT(Math::Distance(left, Vec3(-right.x, right.y, right.z)), 1e-6f) << bone;
    }
}

TEST(Skeleton, AttachmentPointsHangOnRealBones) {
    Skeleton skeleton(1.9f);
    std::set<std::string_view> names;
    for (const AttachmentPoint& point : skeleton.AttachmentPoints()) {
        EXPECT_LT(point.Bone, skeleton.Count());
        names.insert(point.Name);
    }
    // A set merges equal names, so this counts distinct ones; two points sharing a name would
    // count once.
    EXPECT_EQ(names.size(), 11u);
    EXPECT_TRUE(names.contains("Hat") && names.contains("LeftPalm") && names.contains("RightToe"));
}

TEST(Ragdoll, NamesOnlyExistingBonesAndJoinsEveryBodyToAnother) {
    for (Faction faction : {Faction::Civilian, Faction::BossMafia}) {
        Look look = LookFor(faction, 2);
        Skeleton skeleton = SkeletonFor(look);
        RagdollDescription ragdoll = RagdollFor(skeleton, 80);
        // Holds views, not copies, so the names must outlive the set; the loop below therefore
        // takes each body by reference.
        std::set<std::string_view> bodies;
        for (const RagdollBody& body : ragdoll.Bodies) {
            EXPECT_TRUE(skeleton.Find(body.Bone)) << body.Bone;
            EXPECT_GT(body.Mass, 0);
            EXPECT_GT(body.Radius, 0.02f);
            bodies.insert(body.Bone);
        }
        // The parts' masses must add up to the 80 given to RagdollFor.
        EXPECT_NEAR(ragdoll.Mass(), 80, 0.01f);
        // The bones that take hits on a fallen body all carry one.
        for (const char* hit : {"hips", "head", "chest", "upper_arm.L", "upper_arm.R", "shin.L", "shin.R"})
            EXPECT_TRUE(bodies.contains(hit)) << hit;
        for (const RagdollJoint& joint : ragdoll.Joints) {
            EXPECT_TRUE(bodies.contains(joint.Bone) && bodies.contains(joint.Parent)) << joint.Bone;
            // Strict, so a joint with no range at all fails as well as one with its limits
            // swapped.
            EXPECT_LT(joint.Low, joint.High) << joint.Bone;
        }
        // Every body but the hips hangs from exactly one joint, so the ragdoll is one tree.
        EXPECT_EQ(ragdoll.Joints.size(), ragdoll.Bodies.size() - 1);
    }
}

TEST(Ragdoll, KneesBendBackAndElbowsForward) {
    Skeleton skeleton;
    RagdollDescription ragdoll = RagdollFor(skeleton);
    for (const RagdollJoint& joint : ragdoll.Joints) {
        // Joints of other kinds are passed over, as the check below turns about one axis.
        if (joint.Kind != JointKind::Hinge) continue;
        const Bone& bone = skeleton[*skeleton.Find(joint.Bone)];
        // Turning the child by the middle of its range swings its far end this way.
        float middle = (joint.Low + joint.High) * 0.5f;
        // For example, with limits 0 and 120 the middle is 60 degrees; about the axis (1, 0, 0) a
        // shin along (0, -1, 0) swings to z = -0.87, which is backwards, as the body faces +z.
        Vec3 tip = Math::AngleAxis(middle, joint.Axis) * (bone.Tail - bone.Head);
        bool knee = std::string_view(joint.Bone).starts_with("shin");
        // Compares two truths, so it checks both ways: a shin's tip must end behind its joint, and
        // the tip of any other hinged bone must not.
        EXPECT_EQ(tip.z < 0, knee) << joint.Bone;
    }
}

} // namespace
