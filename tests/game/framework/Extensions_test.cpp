/*
 * Checks the helpers for hierarchy search, segment and rectangle intersection, layer masks and
 * ballistic throws. The geometry cases compare against exact coordinates, while the throw cases
 * recompute the flight from the launch formula or place a wall in its path. Arc points are
 * expressed in the throwing object's space, so expected positions are relative to the hand and not
 * to the world origin.
 */
#include "support/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "game/framework/tools/Extensions.h"
#include "game/framework/tools/Throws.h"

#include <cmath>

using namespace Engine;
using namespace Game::Tools;

namespace {

using ExtensionsTest = Testing::WorldTest;

TEST_F(ExtensionsTest, FindRecurseTestsEveryChildBeforeAnyGrandchild) {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& a = SceneObject::Create("A", &root.GetTransform());
    SceneObject::Create("Target", &a.GetTransform()); // deeper, found first depth first
    SceneObject& b = SceneObject::Create("B", &root.GetTransform());
    SceneObject& shallow = SceneObject::Create("Target", &b.GetTransform());
    SceneObject& c = SceneObject::Create("C", &root.GetTransform());
    (void)c;
    Transform* found = Extensions::FindRecurse(root.GetTransform(), "Target");
    // Both are grandchildren; the level is searched in order, so A's comes first. One level up wins over both:
    EXPECT_EQ(found->Parent(), &a.GetTransform());
    // A direct child now competes with the two deeper matches and must win although it was created
    // last.
    SceneObject::Create("Target", &root.GetTransform());
    EXPECT_EQ(Extensions::FindRecurse(root.GetTransform(), "Target")->Parent(), &root.GetTransform());
    EXPECT_NE(&shallow, nullptr);
}

TEST(FastMath, ASegmentLeavingThroughACornerIsReportedOnTheRightEdge) {
    FastMath::Rect rect{-50, -50, 50, 50};
    // The diagonal passes exactly through the corner (50, 50), where two edges meet, so the answer
    // must not be lost between them.
    Vec3 hit = FastMath::LineIntersectionRect({0, 0, 0}, {200, 200, 0}, rect);
    EXPECT_FLOAT_EQ(hit.x, 50);
    EXPECT_FLOAT_EQ(hit.y, 50);
    Vec3 ignored;
    EXPECT_FALSE(FastMath::Intersects({-60, 50, 0}, {60, 50, 0}, {-50, 50, 0}, {50, 50, 0}, ignored))
        << "a segment lying on an edge does not cross it";
    // The segment runs along the top edge, which therefore reports nothing, and it touches both
    // the left and right edges at their ends. Checking the right edge before the left gives x = 50
    // and not -50.
    EXPECT_EQ(FastMath::LineIntersectionRect({-60, 50, 0}, {60, 50, 0}, rect), Vec3(50, 50, 0))
        << "the right edge is first";
    // Layer numbers wrap at 32: 33 becomes 1, and bit 1 is the one set in the mask.
    EXPECT_TRUE(Extensions::LayerInMask(LayerMask{0b10}, 33));
}

} // namespace

namespace {

using ThrowTest = Testing::WorldTest;

TEST_F(ThrowTest, ALaunchReachesItsTargetAlongTheFlatterArcAndNothingLaunchesWithoutEnergy) {
    SceneObject& hand = SceneObject::Create("Hand");
    SceneObject& mark = SceneObject::Create("Mark");
    mark.GetTransform().SetPosition({10, 0, 0});
    // Gravity points down, so its y is negated to give the positive g that the formulas below use.
    const float g = -Physics::Gravity().y;
    // Energy 100 per unit mass: speed √200; the flatter angle reaching 10 m is ½·asin(g·10/200).
    Vec3 launch = Extensions::CalcThrowDirection(hand.GetTransform(), mark.GetTransform(), 100);
    float angle = 0.5f * std::asin(g * 10 / 200);
    EXPECT_NEAR(Math::Length(launch), std::sqrt(200.0f), 1e-3f);
    EXPECT_NEAR(std::atan2(launch.y, launch.x), angle, 1e-4f);
    // Flown in free fall, it comes down at the mark.
    float flight = 10 / launch.x;
    EXPECT_NEAR(launch.y * flight - 0.5f * g * flight * flight, 0, 1e-3f);

    EXPECT_EQ(Extensions::CalcThrowDirection(hand.GetTransform(), mark.GetTransform(), 0), Vec3(0));
    // Energy 1 gives a squared speed of 2, hence a longest level range of 2/g, far short of 1000
    // m. The arcsine's argument exceeds 1 and yields NaN, which differs from the zero vector
    // returned for zero energy.
    Vec3 beyond = Extensions::CalcThrowDirection(hand.GetTransform(), Vec3(1000, 0, 0), 1);
    EXPECT_TRUE(std::isnan(beyond.x)) << "out of reach is not a number, as callers test for";
}

TEST_F(ThrowTest, TheArcEndsAtTheTargetOrAtTheFirstWallItMeets) {
    SceneObject& hand = SceneObject::Create("Hand");
    hand.GetTransform().SetPosition({0, 1, 0});
    SceneObject& mark = SceneObject::Create("Mark");
    mark.GetTransform().SetPosition({8, 3, 0});
    std::vector<Vec3> arc;
    Extensions::TraceBallisticTrajectory(hand.GetTransform(), mark.GetTransform(), arc, 8, 80);
    // Eight segments need nine points, both ends included.
    ASSERT_EQ(arc.size(), 9u);
    EXPECT_EQ(arc.front(), Vec3(0));
    // The hand is at height 1 and the mark at height 3, so the end point in the hand's space is
    // (8, 2, 0).
    EXPECT_NEAR(Math::Distance(arc.back(), Vec3(8, 2, 0)), 0, 1e-3f) << "whatever the angle, it passes the target";
    // The straight line from hand to mark climbs 2 over 8, so at x = 4 the arc must be above 1.
    // The end points are skipped because they lie on that line.
    for (size_t i = 1; i + 1 < arc.size(); ++i) EXPECT_GT(arc[i].y, 2 * arc[i].x / 8 - 1e-4f) << "above the chord";

    RaycastHit hit;
    EXPECT_FALSE(Extensions::BallisticLinecast(hand.GetTransform(), hand.GetTransform(), hit, 8, 80))
        << "no distance, no throw";
    // True means that a throw exists, not that something was struck; callers have to look at the
    // collider to tell a free path from a blocked one.
    EXPECT_TRUE(Extensions::BallisticLinecast(hand.GetTransform(), mark.GetTransform(), hit, 8, 80));
    EXPECT_FALSE(hit.Collider) << "nothing in the way";

    SceneObject& wall = SceneObject::Create("Wall");
    wall.GetTransform().SetPosition({4, 0, 0});
    wall.Add<BoxCollider>().SetSize({0.5f, 20, 20});
    world->Frame(1.0f / 60.0f);
    Extensions::TraceBallisticTrajectory(hand.GetTransform(), mark.GetTransform(), arc, 8, 80);
    EXPECT_LT(arc.size(), 9u);
    // The wall is 0.5 thick around x = 4, so its near face is at 3.75. The hand is at x = 0, which
    // makes the local and world x equal.
    EXPECT_NEAR(arc.back().x, 3.75f, 1e-3f) << "the last point is on the wall's face, in the hand's space";
    EXPECT_TRUE(Extensions::BallisticLinecast(hand.GetTransform(), mark.GetTransform(), hit, 8, 80));
    EXPECT_EQ(hit.Collider.Get(), wall.Get<Collider>());
}

} // namespace
