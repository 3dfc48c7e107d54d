#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WatchedMoves.h"

#include <algorithm>
#include <array>

using namespace Engine;

namespace {

class TransformTest : public Testing::WorldTest {
protected:
    /// Hips, spine, chest, head: one below the other, a metre apart.
    std::array<Transform*, 4> Chain() {
        std::array<Transform*, 4> bones{};
        Transform* parent = nullptr;
        for (Transform*& bone : bones) {
            bone = &SceneObject::Create("Bone", parent).GetTransform();
            bone->SetLocalPosition({0, 1, 0});
            parent = bone;
        }
        return bones;
    }
    static bool Listed(const Transform& t) {
        const auto& moved = WatchedMoves::List();
        return std::find(moved.begin(), moved.end(), &t) != moved.end();
    }
};

TEST_F(TransformTest, PosingABoneAtATimeRootFirstReachesEveryBoneBelowEachTime) {
    // The way an animator poses a skeleton: each bone written in turn, nothing read in between, and the watcher
    // (physics) taking the moves between two such poses.
    auto bones = Chain();
    Transform& head = *bones[3];
    head.Watch();
    WatchedMoves::Take();
    for (float height : {2.0f, 1.0f, 3.0f}) {
        for (Transform* bone : {bones[0], bones[1], bones[2]}) {
            const uint64_t before = head.Version();
            bone->SetLocalPosition({0, height, 0});
            EXPECT_NE(head.Version(), before) << height << ": a move above left the head looking current";
        }
        EXPECT_TRUE(Listed(head)) << height << ": a move above did not put the watched head among the moves";
        WatchedMoves::Take();
    }
    EXPECT_NEAR(head.Position().y, 10, 1e-4f);
}

TEST_F(TransformTest, AMoveAboveListsTheWatchedTransformsBelowItAsTheyAreNowAndNoOthers) {
    auto bones = Chain();
    WatchedMoves::Take();
    bones[0]->SetLocalPosition({0, 3, 0});
    bones[2]->Watch();
    bones[1]->SetLocalPosition({0, 3, 0});
    EXPECT_TRUE(Listed(*bones[2])) << "a move above stopped short of a newly watched transform";
    EXPECT_FALSE(Listed(*bones[3])) << "an unwatched transform was listed";
    // Taken under another parent, with its watched child: a move above the new parent reaches it.
    Transform& arm = SceneObject::Create("Arm", nullptr).GetTransform();
    Transform& hand = SceneObject::Create("Hand", &arm).GetTransform();
    bones[1]->SetParent(&hand);
    hand.SetLocalPosition({0, 1, 0});
    WatchedMoves::Take();
    arm.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Listed(*bones[2])) << "a move above the new parent stopped short of the watched transform";
    bones[1]->SetParent(nullptr);
    bones[2]->Unwatch();
    WatchedMoves::Take();
    arm.SetLocalPosition({2, 0, 0});
    bones[1]->SetLocalPosition({0, 2, 0});
    EXPECT_TRUE(WatchedMoves::List().empty()) << "a transform left or unwatched was still listed";
}

TEST_F(TransformTest, AChildReadBetweenMovesStillFollowsEachMoveOfItsParent) {
    auto bones = Chain();
    Transform& head = *bones[3];
    bones[0]->SetLocalPosition({5, 0, 0});
    EXPECT_NEAR(head.Position().x, 5, 1e-4f);
    bones[1]->SetLocalPosition({0, 1, 2});
    EXPECT_NEAR(head.Position().z, 2, 1e-4f) << "the head kept the pose worked out before its parent moved";
    const uint64_t read = head.Version();
    bones[0]->SetLocalPosition({0, 0, 0});
    EXPECT_NE(head.Version(), read);
    EXPECT_NEAR(head.Position().x, 0, 1e-4f);
    // Moving a transform under a new parent moves it with that parent from then on.
    Transform& other = SceneObject::Create("Other", nullptr).GetTransform();
    head.SetParent(&other);
    const uint64_t moved = head.Version();
    other.SetLocalPosition({0, 0, 9});
    EXPECT_NE(head.Version(), moved);
    EXPECT_NEAR(head.Position().z, 11, 1e-4f);
}

} // namespace
