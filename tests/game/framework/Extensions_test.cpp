#include "support/TestSupport.h"

#include "game/framework/tools/Extensions.h"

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
    SceneObject::Create("Target", &root.GetTransform());
    EXPECT_EQ(Extensions::FindRecurse(root.GetTransform(), "Target")->Parent(), &root.GetTransform());
    EXPECT_NE(&shallow, nullptr);
}

TEST(FastMath, ASegmentLeavingThroughACornerIsReportedOnTheRightEdge) {
    FastMath::Rect rect{-50, -50, 50, 50};
    Vec3 hit = FastMath::LineIntersectionRect({0, 0, 0}, {200, 200, 0}, rect);
    EXPECT_FLOAT_EQ(hit.x, 50);
    EXPECT_FLOAT_EQ(hit.y, 50);
    Vec3 ignored;
    EXPECT_FALSE(FastMath::Intersects({-60, 50, 0}, {60, 50, 0}, {-50, 50, 0}, {50, 50, 0}, ignored))
        << "a segment lying on an edge does not cross it";
    EXPECT_EQ(FastMath::LineIntersectionRect({-60, 50, 0}, {60, 50, 0}, rect), Vec3(50, 50, 0))
        << "the right edge is first";
    EXPECT_TRUE(Extensions::LayerInMask(LayerMask{0b10}, 33));
}

} // namespace
