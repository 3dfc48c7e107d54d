// The developer displays of the camera: the dead-zone ring and the timed spheres.
#include "CameraFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/camera/utils/DebugDraw.h"
#include "game/camera/utils/RingPrimitive.h"

using namespace Engine;
using namespace Game::Character;

namespace {

// Radii 3 along x and 2 along z with four segments give eight vertices: even indices lie on the
// outer edge, odd ones on the inner.
TEST(RingPrimitive, TheBandHasTwoVerticesASegmentFacesDownAndClosesOnItsFirstPair) {
    MeshData ring;
    Utils::RingPrimitive::GenerateGeometry(ring, 3, 2, 0.5f, 4);
    ASSERT_EQ(ring.VertexCount(), 8u);
    EXPECT_EQ(ring.Validate(), "");
    const float r = 1e-5f;
    // a = 0 points along z, a quarter turn along x; the inner vertex is `thickness` inside the outer one.
    EXPECT_NEAR(Math::Distance(ring.Positions[0], Vec3(0, 0, 2)), 0, r);
    EXPECT_NEAR(Math::Distance(ring.Positions[1], Vec3(0, 0, 1.5f)), 0, r);
    EXPECT_NEAR(Math::Distance(ring.Positions[2], Vec3(3, 0, 0)), 0, r);
    EXPECT_NEAR(Math::Distance(ring.Positions[3], Vec3(2.5f, 0, 0)), 0, r);
    // At the quarter turn this is 0.5 + 0.5 * 1.5 = 1.25, so texture coordinates may lie outside 0
    // to 1.
    EXPECT_NEAR(ring.UVs[2].x, 0.5f + 0.5f * 3 / 2, r) << "the outer texture ring is stretched by the radii";
    for (Vec3 normal : ring.Normals) EXPECT_EQ(normal, Math::Down);
    std::vector<uint32_t> first(ring.Indices.begin(), ring.Indices.begin() + 6);
    std::vector<uint32_t> last(ring.Indices.end() - 6, ring.Indices.end());
    EXPECT_EQ(first, (std::vector<uint32_t>{1, 0, 3, 2, 0, 3}));
    // The last segment joins vertices 6 and 7 to 0 and 1 again, so no pair is repeated at the
    // seam.
    EXPECT_EQ(last, (std::vector<uint32_t>{7, 6, 1, 0, 6, 1}));
}

TEST(RingPrimitive, SizesAndSegmentsAreHeldToTheirLimits) {
    struct Case {
        float radius, thickness;
        int segments;
        size_t vertices;
        float outer, inner;
    };
    // The radius is held to 0..100, the segments to 3..100, and a negative thickness becomes 0.
    // The thickness is not held to the radius: a radius of 0 with thickness 0.1 puts the inner
    // edge at -0.1.
    for (Case c : {Case{500, 1, 1, 6, 100, 99}, Case{2, -1, 500, 200, 2, 2}, Case{-4, 0.1f, 3, 6, 0, -0.1f}}) {
        SCOPED_TRACE(c.segments);
        MeshData ring;
        Utils::RingPrimitive::GenerateGeometry(ring, c.radius, c.radius, c.thickness, c.segments);
        EXPECT_EQ(ring.VertexCount(), c.vertices);
        // Each segment adds two vertices and two triangles, so both counts are equal.
        EXPECT_EQ(ring.TriangleCount(), c.vertices);
        EXPECT_NEAR(ring.Positions[0].z, c.outer, 1e-4f);
        EXPECT_NEAR(ring.Positions[1].z, c.inner, 1e-4f);
    }
}

class DeveloperAidsTest : public Testing::CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        BuildRig();
        Frames(2);
    }
};

TEST_F(DeveloperAidsTest, TheRingShowsTheDeadZoneAboveTheFollowedPointWhileTheSwitchIsOn) {
    EXPECT_EQ(world->FindObject("DebugRing"), nullptr) << "no ring unless a developer asks for one";
    onFoot->dbgRing = true;
    // The ring follows the switch when the on-foot mode is entered, so the test leaves for Dead
    // and comes back. The same detour at the end makes it disappear.
    manager->SetMode(Modes::Type::Dead, false);
    manager->ResetCameraMode();
    SceneObject* ring = world->FindObject("DebugRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveSelf());
    // This reference is kept while the dead zone changes, so the ring has to be reshaped inside
    // the same mesh. A replaced mesh would leave the sizes below stale.
    const Mesh& mesh = *ring->Get<MeshRenderer>()->SharedMesh;
    EXPECT_NEAR(mesh.LocalBounds().Size().x, 6, 0.02f) << "made 3 m round";

    // The dead zone holds half sizes: 0.5 and 1 become a ring 1 wide and 2 long.
    onFoot->Configuration()->SetVector2("Default", "DeadZone", {0.5f, 1});
    Seconds(0.5f); // the working value eases to the set's
    Bounds zone = mesh.LocalBounds();
    EXPECT_NEAR(zone.Size().x, 1, 0.02f) << "across the view";
    EXPECT_NEAR(zone.Size().z, 2, 0.02f) << "along the view";
    EXPECT_NEAR(Math::Distance(ring->GetTransform().Position(), onFoot->FollowedPoint() + Vec3(0, 2, 0)), 0, 1e-3f);
    Vec3 along = ring->GetTransform().Rotation() * Math::Forward;
    Vec3 flatView = Math::Normalize(Vec3(View().Forward().x, 0, View().Forward().z));
    // The ring looks the same from both ends, so the sign of the dot product does not matter.
    EXPECT_GT(std::abs(Math::Dot(along, flatView)), 0.999f) << "its long axis lies along the view";
    // The band is generated facing down, as its normals show, so the object has to be turned over
    // to be seen from above.
    EXPECT_NEAR((ring->GetTransform().Rotation() * Math::Down).y, 1, 1e-4f) << "turned over to face up";

    onFoot->dbgRing = false;
    manager->SetMode(Modes::Type::Dead, false);
    manager->ResetCameraMode();
    EXPECT_FALSE(ring->ActiveSelf());
}

TEST_F(DeveloperAidsTest, SpheresLastTheirFramesAndTheOneClosestToExpiryGivesWayToATwentyFirst) {
    auto& draw = Utils::DebugDraw::Instance();
    EXPECT_EQ(&draw, &Utils::DebugDraw::Instance());
    EXPECT_EQ(draw.Owner().GetTransform().Parent()->Owner().Name(), "GameCamera");
    Transform& spheres = *draw.GetTransform().Find("Spheres");
    // Looks for an active sphere at a place, because spheres are reused and a child's index says
    // nothing about which call it shows.
    auto shownAt = [&](Vec3 at) {
        for (size_t i = 0; i < spheres.ChildCount(); ++i)
            if (spheres.Child(i).Owner().ActiveSelf() && Math::Distance(spheres.Child(i).Position(), at) < 1e-4f)
                return true;
        return false;
    };
    // Lifetimes fall from 100 frames for the first sphere to 81 for the last, which makes the one
    // at x = 19 the next to expire.
    for (int i = 0; i < 20; ++i) draw.Sphere({float(i), 0, 0}, 0.5f, Color(1, 0, 0), 100 - i);
    draw.Sphere({0, 5, 0}, 0.5f, Color(0, 1, 0), 100);
    EXPECT_EQ(spheres.ChildCount(), 20u) << "never more than twenty";
    EXPECT_TRUE(shownAt({0, 5, 0}));
    EXPECT_FALSE(shownAt({19, 0, 0})) << "the one with the fewest frames left gave way";
    EXPECT_TRUE(shownAt({18, 0, 0}));

    Frames(85);
    // The sphere at x = i lives 100 - i frames: 85 for x = 15 and 84 for x = 16. Those at 16, 17
    // and 18 have expired, so the next call finds a free one.
    EXPECT_TRUE(shownAt({15, 0, 0})) << "shown for its 85 frames";
    EXPECT_FALSE(shownAt({16, 0, 0})) << "84 frames were its last";
    draw.Sphere({7, 7, 7}, 1, Color(0, 0, 1), 10);
    EXPECT_EQ(spheres.ChildCount(), 20u) << "an expired sphere is used again";
    EXPECT_TRUE(shownAt({7, 7, 7}));

    Utils::DebugDraw::Enabled = false;
    Frames(1);
    EXPECT_FALSE(spheres.Owner().ActiveSelf());
    // The switch is static and would outlast this test, so it has to end up on again.
    Utils::DebugDraw::Enabled = true;
    Frames(1);
    EXPECT_TRUE(spheres.Owner().ActiveSelf()) << "the switch turns them back on";
}

} // namespace
