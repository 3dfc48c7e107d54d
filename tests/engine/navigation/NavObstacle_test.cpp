/*
 * Drops boxes on a baked 40 m square floor and checks, from outside, how the holes they cut change
 * paths, agents and area lookups. The fixture lays the floor first; each test then adds its boxes
 * and lets frames pass, because carving shows only once the world has stepped. Results are read
 * through path queries and area lookups, where -1 means there is no walkable mesh at that point.
 * Between them the tests cover waiting to be still, moving, removal, rotation and headroom.
 */
#include "NavTestScene.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using Testing::East;
using Testing::West;

namespace {

class NavObstacleTest : public Testing::NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        // Needs the world that the base SetUp prepares, since the floor is put into play through a
        // scene object.
        OpenFloor();
    }
    /// A 2 x 6 m box standing across the straight way from west to east.
    NavObstacle& Barrier(Vec3 at = {0, 0.5f, 0}) {
        SceneObject& object = SceneObject::Create("Barrier");
        object.GetTransform().SetPosition(at);
        NavObstacle& obstacle = object.Add<NavObstacle>();
        obstacle.Size = {2, 2, 6};
        return obstacle;
    }
    // The half extents 1 and 3 match the size Barrier() gives, so this does not fit a box that was
    // resized or turned. Height is ignored, and a point exactly on the edge counts as outside, so
    // a path may touch the box.
    static bool InsideBarrier(Vec3 p, Vec3 center = {0, 0, 0}) {
        return std::fabs(p.x - center.x) < 1.0f && std::fabs(p.z - center.z) < 3.0f;
    }
};

TEST_F(NavObstacleTest, AStillObstacleCarvesOnlyAfterItsStationaryTime) {
    NavObstacle& barrier = Barrier();
    Seconds(0.3f);
    EXPECT_FALSE(barrier.IsCarving());
    EXPECT_NEAR(Navigation::FindPath(West, East).Length(), 20.0f, 0.05f);
    Seconds(0.4f);
    EXPECT_TRUE(barrier.IsCarving());
    NavPath path = Navigation::FindPath(West, East);
    ASSERT_EQ(path.Status, NavPathStatus::Complete);
    // Even a path brushing the box's corners at (±1, 3) measures 2 × √(9² + 3²) + 2 ≈ 20.97 m, so
    // 20.5 separates a detour from the straight 20 m.
    EXPECT_GT(path.Length(), 20.5f);
    for (Vec3 corner : path.Corners) EXPECT_FALSE(InsideBarrier(corner)) << corner.x << ", " << corner.z;
    EXPECT_EQ(Navigation::AreaAt({0, 0, 0}), -1);
}

TEST_F(NavObstacleTest, AnAgentGoesRoundAnObstacleDroppedAcrossItsWay) {
    SceneObject& walker = SceneObject::Create("Walker");
    walker.GetTransform().SetPosition(West);
    NavAgent& agent = walker.Add<NavAgent>();
    ASSERT_TRUE(agent.SetDestination(East));
    Seconds(0.5f);
    NavObstacle& barrier = Barrier({2, 0.5f, 0});
    ASSERT_TRUE(RunUntil([&] { return barrier.IsCarving(); }, 1.0f));
    Frames(1);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // Measured from wherever the agent has got to, so the comparison does not depend on its speed.
    float straight = Math::Distance(agent.NextPosition(), East);
    EXPECT_GT(agent.RemainingDistance(), straight + 0.3f) << "the way round is longer";
    for (Vec3 corner : agent.Path().Corners) EXPECT_FALSE(InsideBarrier(corner, {2, 0, 0}));

    bool entered = false;
    bool arrived = RunUntil(
        [&] {
            // Remembers a single frame inside the box, even if the walker has left it again by the
            // time it arrives.
            entered = entered || InsideBarrier(walker.GetTransform().Position(), {2, 0, 0});
            return Math::Distance(walker.GetTransform().Position(), East) < 0.2f;
        },
        15.0f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(entered);
}

TEST_F(NavObstacleTest, CarvingStopsWhenTheObstacleMovesAndStartsAgainWhereItStops) {
    NavObstacle& barrier = Barrier();
    Seconds(1.0f);
    ASSERT_TRUE(barrier.IsCarving());
    // At z = 12 the box covers z from 9 to 15: still on the floor, but clear of the straight way
    // along z = 0.
    barrier.GetTransform().SetPosition({0, 0.5f, 12});
    Frames(2);
    EXPECT_FALSE(barrier.IsCarving());
    EXPECT_EQ(Navigation::AreaAt({0, 0, 0}), NavAreas::Walkable);
    EXPECT_NEAR(Navigation::FindPath(West, East).Length(), 20.0f, 0.05f);
    Seconds(1.0f);
    EXPECT_TRUE(barrier.IsCarving());
    EXPECT_EQ(Navigation::AreaAt({0, 0, 12}), -1);

    Destroy(barrier); // how a vehicle takes its obstacle away again
    Frames(2);
    EXPECT_EQ(Navigation::AreaAt({0, 0, 12}), NavAreas::Walkable) << "a removed obstacle leaves no hole";
}

TEST_F(NavObstacleTest, AnObstacleThatCarvesWhileMovingTakesItsHoleAlong) {
    NavObstacle& barrier = Barrier();
    barrier.CarveOnlyStationary = false;
    Frames(1);
    EXPECT_EQ(Navigation::AreaAt({0, 0, 0}), -1) << "carves from the first step";
    barrier.GetTransform().SetPosition({6, 0.5f, 0});
    Frames(1);
    EXPECT_TRUE(barrier.IsCarving());
    EXPECT_EQ(Navigation::AreaAt({0, 0, 0}), NavAreas::Walkable);
    EXPECT_EQ(Navigation::AreaAt({6, 0, 0}), -1);
}

TEST_F(NavObstacleTest, ATurnedObstacleCarvesAlongItsOwnAxes) {
    NavObstacle& barrier = Barrier();
    barrier.Size = {8, 2, 1}; // long along the object's x
    barrier.GetTransform().SetEuler({0, 45, 0});
    Seconds(1.0f);
    // At 45 degrees this point lies 3 m out along the box, within its 4 m half length. Negating z
    // gives the mirrored point, which the 0.5 m half width leaves free; a turn the wrong way would
    // swap the two results.
    Vec3 alongLength = barrier.GetTransform().Right() * 3.0f;
    EXPECT_EQ(Navigation::AreaAt(alongLength), -1);
    EXPECT_EQ(Navigation::AreaAt({alongLength.x, 0, -alongLength.z}), NavAreas::Walkable);
}

TEST_F(NavObstacleTest, ABoxCarvesTheGroundUnderItUnlessAnAgentFitsBeneath) {
    NavObstacle& carBody = Barrier({0, 1.4f, 0}); // 0.4 m to 2.4 m: the body of a car on its wheels
    Barrier({0, 4.0f, 8});                        // 3 m up: a sign over the pavement
    Seconds(1.0f);
    EXPECT_EQ(Navigation::AreaAt({0, 0, 0}), -1);
    EXPECT_EQ(Navigation::AreaAt({0, 0, 8}), NavAreas::Walkable);
    EXPECT_TRUE(carBody.IsCarving());
}

} // namespace
