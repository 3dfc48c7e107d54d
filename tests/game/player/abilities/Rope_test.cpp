/*
 * Checks the rope's geometry, its pull and its throw. The first tests call the curve maker and the
 * force function directly, with no world. The fixture then builds a hand and a rope drawn by a
 * line renderer, and steps frames to follow a throw through its states. A hit stays on its target
 * until it is told to retract, while a miss ends by itself.
 */
#include "support/TestSupport.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/player/abilities/Rope.h"
#include "game/player/abilities/RopePointsMaker.h"
#include "game/player/controller/AnimationController.h"

#include <cmath>

using namespace Engine;
using namespace Game::Character::RopeNamespace;
using Game::Character::CharacterController::ForceScale;

namespace {

TEST(RopePointsMaker, ATwentyMetreRopeCoilsInTenPointsATurnNarrowingToItsEnd) {
    RopePointsMaker maker(Math::Pi / 5, 0.1f, 20, 0.1f);
    const auto& points = maker.CreateCurve(20);
    ASSERT_EQ(points.size(), 202u);
    EXPECT_EQ(points.front(), Vec3(0));
    EXPECT_EQ(points.back(), Vec3(0, 0, 20));
    EXPECT_NEAR(std::hypot(points[1].x, points[1].y), 0.1f, 0.002f) << "about 0.1 off the axis at first";
    // Points 1 and 11 are ten steps of Pi / 5 apart, which makes 2 Pi. Since atan2 wraps, the raw
    // difference may be near 0 or near a full turn either way, and the remainder brings them all
    // to 0.
    float turn = std::atan2(points[11].y, points[11].x) - std::atan2(points[1].y, points[1].x);
    EXPECT_NEAR(std::remainder(turn, 2 * Math::Pi), 0, 1e-3f) << "ten points make a whole turn";
    for (const Vec3& p : maker.straighteningPoints(1)) EXPECT_NEAR(std::hypot(p.x, p.y), 0, 1e-6f);
}

TEST(RopePointsMaker, ALongThrowCoilsOnlyItsFirstTwentyMetres) {
    RopePointsMaker maker(Math::Pi / 5, 0.1f, 20, 0.1f);
    const auto& points = maker.CreateCurve(60);
    // The count equals that of the 20 m rope, so the extra 40 m add no points and are spanned on
    // the way to the end point.
    EXPECT_EQ(points.size(), 202u);
    EXPECT_EQ(points.back(), Vec3(0, 0, 60));
}

TEST(RopePull, PullsHardestAtHalfItsReachAndPushesAwayBeyondIt) {
    struct Case {
        float distance, scale;
    };
    for (Case c : {Case{1.0101f, 0}, Case{50, 24}, Case{100, -1}, Case{10, 8}})
        EXPECT_NEAR(ForceScale(c.distance), c.scale, 1e-3f) << c.distance;
}

class RopeTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& hand = SceneObject::Create("Hand");
        hand.GetTransform().SetPosition({0, 1.5f, 0});
        SceneObject& object = SceneObject::Create("Rope");
        line = &object.Add<LineRenderer>();
        rope = &object.Add<Rope>();
        // The hook must be set before the first frame runs the rope.
        rope->HookPlaceholder = hand.GetTransform();
        Frames(1);
    }
    LineRenderer* line = nullptr;
    Rope* rope = nullptr;
};

TEST_F(RopeTest, AThrowSpiralsOutStraightensAndStaysOnItsTarget) {
    EXPECT_FALSE(rope->RopeEnabled());
    rope->ShootTarget({0, 1.5f, 30}, 0.2f, 0.2f, false);
    EXPECT_TRUE(rope->RopeEnabled());
    Frames(6);
    EXPECT_EQ(rope->CurrentState(), State::increasing);
    EXPECT_LT(line->PositionCount(), 202u) << "only part of the coil is out";
    Frames(12);
    EXPECT_EQ(rope->CurrentState(), State::straightening);
    Frames(8);
    EXPECT_EQ(rope->CurrentState(), State::decreasing);
    ASSERT_EQ(line->PositionCount(), 2u);
    // The line's points are in the rope's local space, so the end is taken to world space before
    // it is compared with the target.
    EXPECT_NEAR(Math::Distance(rope->GetTransform().TransformPoint(line->Positions[1]), Vec3(0, 1.5f, 30)), 0, 1e-3f);
    rope->Decrease();
    Frames(7);
    EXPECT_FALSE(rope->RopeEnabled()) << "snapped back";
    EXPECT_EQ(rope->CurrentState(), State::disabled);
}

TEST_F(RopeTest, AMissIsGoneAsSoonAsItHasSpiralledOut) {
    rope->ShootFail({0, 0, 1}, 100, 0.2f, 0.2f, false);
    EXPECT_TRUE(rope->FailShoot());
    Frames(23);
    EXPECT_TRUE(rope->RopeEnabled());
    Frames(3);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(RopeTest, ATargetWithinAMetreIsNotThrownAt) {
    // The hand is at the same height, so the target is 0.8 m away.
    rope->ShootTarget({0, 1.5f, 0.8f}, 0.2f, 0.2f, false);
    EXPECT_FALSE(rope->RopeEnabled());
}

} // namespace
