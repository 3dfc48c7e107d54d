/*
 * Exercises rays, casts, overlaps and checks against small scenes whose hit distances can be
 * worked out by hand. Each test builds its colliders, runs frames where the case needs them, and
 * then queries through the static Physics functions. Between them they cover filtering, ordering,
 * short buffers, starting inside a collider, and transforms written between steps. Most expected
 * distances are simply the near face of a box less the start of the query.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/MeshCollider.h"
#include "engine/scene/Time.h"

using namespace Engine;
using Testing::PhysicsTest;

namespace {

class QueriesTest : public PhysicsTest {};

TEST_F(QueriesTest, ARayHitsTheNearestColliderAndNamesItsObjectAndBody) {
    RigidBody& cart = Box("Cart", {0, 0, 5}, {1, 1, 1});
    cart.SetUseGravity(false);
    SceneObject& bumper = SceneObject::Create("Bumper", &cart.GetTransform());
    // Local to the cart, so its centre is at z = 5 - 1 = 4 and its near face at 4 - 0.25 = 3.75,
    // ahead of the cart's own face at 4.5. It has no body of its own, so the hit names the cart's.
    bumper.GetTransform().SetLocalPosition({0, 0, -1});
    bumper.Add<BoxCollider>().SetSize({1, 1, 0.5f});
    StaticBox("Wall", {0, 0, 10}, {4, 4, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.Object(), &bumper);
    EXPECT_EQ(hit.Body.Get(), &cart);
    EXPECT_NEAR(hit.Distance, 3.75f, 1e-3f);
    EXPECT_NEAR(hit.Point.z, 3.75f, 1e-3f);
    EXPECT_NEAR(hit.Normal.z, -1, 1e-3f);

    // Starts behind the cart, whose far face is at z = 5.5, so only the wall is left to meet.
    ASSERT_TRUE(Physics::Linecast({0, 0, 8}, {0, 0, 20}, hit));
    EXPECT_EQ(hit.Object()->Name(), "Wall");
    EXPECT_EQ(hit.Body.Get(), nullptr);
    // A range of 3.5 stops short of the bumper at 3.75; a direction of zero length hits nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.5f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(QueriesTest, MasksAndTriggerInteractionChooseWhatQueriesSee) {
    // Three slabs stacked under the ray with tops at y = 0, -4.5 and -9.5, so each filter that
    // drops one reveals the next below it.
    SceneObject& water = StaticBox("Water", {0, -1, 0}, {10, 2, 10});
    water.SetLayer(4);
    water.Get<BoxCollider>()->SetTrigger(true);
    SceneObject& roof = StaticBox("Roof", {0, -5, 0}, {10, 1, 10});
    roof.SetLayer(8);
    StaticBox("Street", {0, -10, 0}, {10, 1, 10});

    struct Case {
        LayerMask Mask;
        TriggerInteraction Triggers;
        const char* First;
    } cases[] = {{LayerMask::All(), TriggerInteraction::Collide, "Water"},
                 {LayerMask::All(), TriggerInteraction::Ignore, "Roof"},
                 {LayerMask::All().Without(8), TriggerInteraction::Ignore, "Street"},
                 {LayerMask{1u << 4}, TriggerInteraction::Collide, "Water"}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Math::Down, hit, 100, c.Mask, c.Triggers)) << c.First;
        EXPECT_EQ(hit.Object()->Name(), c.First);
        ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.5f, Math::Down, hit, 100, c.Mask, c.Triggers)) << c.First;
        EXPECT_EQ(hit.Object()->Name(), c.First);
        Ref<Collider> found[4];
        // The box takes in all three slabs, so at least one must pass whatever the filter.
        int n = Physics::OverlapBox({0, -5, 0}, {20, 20, 20}, Math::Identity, found, c.Mask, c.Triggers);
        EXPECT_GE(n, 1);
    }
}

TEST_F(QueriesTest, QueriesIgnoreTheColliderTheyStartInside) {
    StaticBox("Room", {0, 0, 0}, {4, 4, 4});
    StaticBox("Wall", {0, 0, 6}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.Object()->Name(), "Wall");
    // The ball spans z = 1.25 to 1.75, wholly within the room, which ends at 2.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 1.5f}, 0.25f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.Object()->Name(), "Wall");
    // A cast measures how far the centre travels: the wall's face at 5.5, less the start at 1.5,
    // less the radius.
    EXPECT_NEAR(hit.Distance, 5.5f - 1.5f - 0.25f, 0.02f);
    ASSERT_TRUE(Physics::CapsuleCast({-0.5f, 0, 0}, {0.5f, 0, 0}, 0.25f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.Object()->Name(), "Wall");
}

TEST_F(QueriesTest, AWrittenTransformIsSeenByTheNextQueryWhilePaused) {
    SceneObject& crate = StaticBox("Crate", {0, 0, 5}, Vec3(1));
    RigidBody& ball = Ball("Ball", {10, 0, 0});
    Frames(1);
    // With time stopped no step runs, so the new places can reach the queries only through the
    // written transforms.
    Time::SetScale(0);
    crate.GetTransform().SetPosition({0, 0, 20});
    ball.GetTransform().SetPosition({0, 0, 10});
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.Body.Get(), &ball);
    EXPECT_NEAR(hit.Distance, 9.5f, 1e-3f);
    // No frame runs between this write and the next ray, so the query itself must pick up the
    // change. With the ball gone, the crate's near face at 20 - 0.5 = 19.5 is next.
    ball.GetTransform().SetPosition({10, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.Distance, 19.5f, 1e-3f);
    EXPECT_EQ(PositionOf(ball), Vec3(10, 0, 0)) << "nothing steps while paused";
    Time::SetScale(1);
}

TEST_F(QueriesTest, AllHitsComeNearestFirstAndAShortBufferKeepsTheNearest) {
    // Built farthest first, so hits returned in order of creation would fail the check.
    for (int i = 4; i >= 1; --i) StaticBox("Slab" + std::to_string(i), {0, 0, float(i) * 3}, {2, 2, 0.5f});
    RaycastHit hits[8];
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hits[i].Object()->Name(), "Slab" + std::to_string(i + 1));
    RaycastHit two[2];
    ASSERT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, two), 2);
    EXPECT_EQ(two[0].Object()->Name(), "Slab1");
    EXPECT_EQ(two[1].Object()->Name(), "Slab2");
    // The near faces lie at 2.75, 5.75 and 8.75. The capsule's front gets to 7 + 0.3 = 7.3, past
    // the second and short of the third.
    ASSERT_EQ(Physics::CapsuleCastAll({0, -0.5f, 0}, {0, 0.5f, 0}, 0.3f, {0, 0, 1}, hits, 7), 2);
}

TEST_F(QueriesTest, OverlapsFindStaticSleepingAndTriggerColliders) {
    Ground();
    RigidBody& sleeper = Box("Sleeper", {0, 0.5f, 0});
    SceneObject& zone = StaticBox("Zone", {3, 1, 0}, Vec3(2));
    zone.Get<BoxCollider>()->SetTrigger(true);
    // Time enough for the box to fall asleep, which the assertion below makes sure of.
    Seconds(3);
    ASSERT_TRUE(sleeper.IsSleeping());
    Ref<Collider> found[8];
    // Reaches down to y = 0.4 and out to x = 0.6: into the box, whose top is at 1, but clear of
    // the ground at 0 and the zone, which begins at x = 2.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.6f, found), 1);
    EXPECT_EQ(found[0]->Owner().Name(), "Sleeper");
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.6f, std::span(found, 0)), 0);
    // Lies low enough to dip to y = -0.1, and runs from x = -1.3 to 3.3, so it meets the ground,
    // the sleeper and the zone. Ignoring triggers drops the zone.
    EXPECT_EQ(Physics::OverlapCapsule({-1, 0.2f, 0}, {3, 0.2f, 0}, 0.3f, found), 3);
    EXPECT_EQ(
        Physics::OverlapCapsule({-1, 0.2f, 0}, {3, 0.2f, 0}, 0.3f, found, LayerMask::All(), TriggerInteraction::Ignore),
        2);
    EXPECT_TRUE(Physics::CheckSphere({3, 1, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({3, 5, 0}, 0.1f));
}

TEST_F(QueriesTest, MeshesAnswerRaysOnTheirFrontFacesAndOverlaps) {
    auto mesh = std::make_shared<MeshData>();
    mesh->Positions = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}; // clockwise from above
    mesh->Indices = {0, 1, 2, 0, 2, 3};
    SceneObject& deck = SceneObject::Create("Deck");
    deck.GetTransform().SetPosition({0, 2, 0});
    deck.Add<MeshCollider>().SetMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, Math::Down, hit));
    EXPECT_NEAR(hit.Point.y, 2, 1e-3f);
    EXPECT_NEAR(hit.Normal.y, 1, 1e-3f);
    // The deck at y = 2 is well within the range of 10, so only the facing of its triangles can
    // turn this ray away.
    EXPECT_FALSE(Physics::Raycast({1, 0, 1}, Math::Up, 10)) << "seen from below it is a back face";
    // From 2.2 the ball reaches down to 1.9, through the deck; from 2.5 only to 2.2, clear above
    // it.
    EXPECT_TRUE(Physics::CheckSphere({0, 2.2f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({0, 2.5f, 0}, 0.3f));
}

// Colliders without a body keep the box they were given when added or last placed; only bodies' boxes are
// brought up to date in each step. A street of blocks that has stood for a while must answer rays as on the
// first frame, and a block that is moved, resized or taken away must answer at its new place alone.
TEST_F(QueriesTest, AStreetThatHasStoodStillAnswersRaysAndSeesBlocksMovedResizedOrTakenAway) {
    Ground();
    std::vector<SceneObject*> blocks;
    // The side changes fastest, so block 2i stands at x = -12 and block 2i + 1 at x = 12, both at
    // z = 10i. Each is 8 wide, which puts the street faces at x = -8 and 8.
    for (int i = 0; i < 40; ++i)
        for (int side : {-1, 1}) blocks.push_back(&StaticBox("Block", {side * 12.0f, 10, i * 10.0f}, {8, 20, 8}));
    RigidBody& car = Box("Car", {0, 0.6f, 50}, {2, 1.2f, 4});
    Seconds(2);
    EXPECT_NEAR(PositionOf(car).y, 0.6f, 0.05f) << "rests on the ground";

    // Across the street from its middle, every ten metres along it, and along it at a slant.
    for (int i = 0; i < 40; ++i)
        for (int side : {-1, 1}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, 10, i * 10.0f}, {float(side), 0, 0}, hit)) << i << " " << side;
            EXPECT_NEAR(hit.Distance, 8, 1e-3f) << i << " " << side;
        }
    RaycastHit slant;
    // Climbs 1 in x for every 6 in z, so it gets to x = 8 at z = 48, on the face of the block that
    // spans z = 46 to 54.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Math::Normalize(Vec3(1, 0, 6)), slant));
    EXPECT_NEAR(slant.Point.x, 8, 1e-3f);

    SceneObject& moved = *blocks[20];                     // x = -12, z = 100
    // The block now spans y = 30 to 50, wholly above its old 0 to 20, so a ray at y = 40 can find
    // it only at its new place.
    moved.GetTransform().SetPosition({-12, 40, 100});     // up off its old box
    blocks[21]->Get<BoxCollider>()->SetSize({20, 20, 8}); // x = 12, z = 100, now from 2 to 22
    Destroy(*blocks[22]);                                 // x = -12, z = 110
    Frames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 40, 100}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.Object(), &moved);
    EXPECT_NEAR(hit.Distance, 8, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 100}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.Distance, 2, 1e-3f);
    // Runs along z = 110, between the neighbours that end at 104 and begin at 116, so only the
    // destroyed block could have stopped it.
    EXPECT_FALSE(Physics::Raycast({0, 10, 110}, {-1, 0, 0}, 100)) << "the block taken away is gone";
    EXPECT_FALSE(Physics::CheckSphere({-12, 10, 100}, 1)) << "nothing left where the moved block stood";
}

} // namespace
