#include "NavTestScene.h"

#include "engine/navigation/NavAgent.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using Testing::East;
using Testing::Volume;
using Testing::West;

namespace {

class NavAgentTest : public Testing::NavTest {
protected:
    NavAgent& Agent(Vec3 at, bool movesObject = true) {
        SceneObject& object = SceneObject::Create("Agent");
        object.GetTransform().SetPosition(at);
        NavAgent& agent = object.Add<NavAgent>();
        agent.MovesObject = movesObject;
        return agent;
    }
    static Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
    static Vec3 At(const NavAgent& agent) { return agent.GetTransform().Position(); }
};

TEST_F(NavAgentTest, APlanningAgentPointsAtItsNextCornerWithoutMovingAndArrivesOnceItMoves) {
    OpenFloor({Volume({-1, 0, -3}, {1, 0, 3}, NavAreas::NotWalkable)});
    NavAgent& agent = Agent(West, false);
    ASSERT_TRUE(agent.SetDestination(East));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_FALSE(agent.PathPending());
    Vec3 corner = agent.SteeringTarget();
    EXPECT_NEAR(std::fabs(corner.z), 3.4f, 0.3f) << "a corner of the hole, not the goal";
    Frames(10);
    EXPECT_TRUE(Math::Approximately(At(agent), West)) << "a planning agent leaves its object alone";
    Vec3 desired = agent.DesiredVelocity();
    EXPECT_NEAR(Math::Length(desired), agent.Speed, 0.2f);
    EXPECT_GT(Math::Dot(Math::Normalize(Flat(desired)), Math::Normalize(Flat(corner - West))), 0.99f);
    EXPECT_NEAR(agent.RemainingDistance(), Navigation::FindPath(West, East).Length(), 0.2f);

    agent.MovesObject = true;
    Seconds(1.0f);
    EXPECT_NE(At(agent), West);
    EXPECT_GT(Math::Dot(agent.GetTransform().Forward(), Math::Normalize(Flat(agent.Velocity()))), 0.95f)
        << "it turns to face the way it walks";
    EXPECT_TRUE(RunUntil([&] { return Math::Distance(At(agent), East) < 0.2f; }, 15.0f));
    EXPECT_LT(agent.RemainingDistance(), 0.2f);
}

// A car asks for its way afresh every second, reading the wish in the same step. Reset and planned again, the
// agent wished for nothing until the crowd's next step, and the car took the straight line to its goal instead.
TEST_F(NavAgentTest, AnAgentPlannedAfreshWishesItsWayInTheStepThatAsked) {
    OpenFloor({Volume({-1, 0, -3}, {1, 0, 3}, NavAreas::NotWalkable)});
    NavAgent& agent = Agent(West, false);
    ASSERT_TRUE(agent.SetDestination(East));
    Frames(1);
    agent.ResetPath();
    ASSERT_TRUE(agent.SetDestination(East));
    const Vec3 asked = agent.DesiredVelocity();
    EXPECT_NEAR(Math::Length(asked), agent.Speed, 0.2f) << "no wish in the step that asked";
    Frames(1);
    const Vec3 steered = agent.DesiredVelocity();
    ASSERT_GT(Math::Length(steered), 0.1f);
    EXPECT_GT(Math::Dot(Math::Normalize(Flat(asked)), Math::Normalize(Flat(steered))), 0.99f)
        << "the wish it was planned with is not the one the crowd then steers it by";
}

TEST_F(NavAgentTest, APlanningAgentFollowsItsObjectWhereverSomethingElseMovesIt) {
    OpenFloor();
    NavAgent& agent = Agent(West, false);
    ASSERT_TRUE(agent.SetDestination(East));
    for (int i = 0; i < 60; ++i) {
        agent.GetTransform().SetPosition(West + Vec3(0.1f * float(i), 0.5f, 0)); // a car body above the ground
        Frames(1);
    }
    EXPECT_LT(Math::Distance(Flat(agent.NextPosition()), Flat(At(agent))), 0.05f);
    EXPECT_NEAR(agent.RemainingDistance(), 14.1f, 0.2f);

    agent.GetTransform().SetPosition({5, 0, 15}); // set down far away: placed again and planned again
    Frames(1);
    EXPECT_LT(Math::Distance(Flat(agent.NextPosition()), {5, 0, 15}), 0.05f);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_NEAR(agent.RemainingDistance(), Math::Distance({5, 0, 15}, East), 0.2f);
    Vec3 toGoal = Math::Normalize(Flat(East - Vec3(5, 0, 15)));
    EXPECT_GT(Math::Dot(Math::Normalize(Flat(agent.DesiredVelocity())), toGoal), 0.99f);
}

TEST_F(NavAgentTest, APlanningAgentWhoseObjectStandsOffTheEdgeKeepsPointingTheWay) {
    OpenFloor();
    // A car's middle, pressed against the wall beyond the floor's edge: farther off the mesh than it follows.
    NavAgent& agent = Agent({21.2f, 0, 0}, false);
    ASSERT_TRUE(agent.SetDestination(West));
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_NEAR(Math::Length(agent.DesiredVelocity()), agent.Speed, 0.2f) << "lost its way at step " << i;
        EXPECT_GT(Math::Dot(Math::Normalize(Flat(agent.DesiredVelocity())), Vec3(-1, 0, 0)), 0.99f);
    }
    EXPECT_TRUE(Math::Approximately(At(agent), Vec3(21.2f, 0, 0)));
}

TEST_F(NavAgentTest, APlanningAgentRunWideOffItsMeshFindsItsWayFromAsFarAsItReaches) {
    OpenFloor();
    // A car that ran wide onto a bank it may not plan over, four metres past the floor's edge.
    NavAgent& near = Agent({24, 0, -6}, false);
    NavAgent& wide = Agent({24, 0, -6}, false);
    wide.OffMeshReach = 8;
    near.SetDestination(West);
    wide.SetDestination(West);
    Frames(1);
    EXPECT_FALSE(near.HasPath()) << "the usual reach finds no mesh there";
    ASSERT_TRUE(wide.HasPath());
    for (int i = 0; i < 40; ++i) {
        // It slides along the edge, farther off than a jump in one step would be.
        wide.GetTransform().SetPosition({24, 0, -6 + 0.3f * float(i)});
        Frames(1);
        ASSERT_TRUE(wide.HasPath()) << "lost its way at step " << i;
        ASSERT_NEAR(Math::Length(wide.DesiredVelocity()), wide.Speed, 0.2f) << "stood still at step " << i;
    }
    EXPECT_NEAR(wide.NextPosition().z, 6, 0.6f) << "the agent kept abreast of its object";
    EXPECT_GT(Math::Dot(Math::Normalize(Flat(wide.DesiredVelocity())), Vec3(-1, 0, 0)), 0.9f);
}

TEST_F(NavAgentTest, AnAgentThatTurnsOnlySoHardSlowsForTheCornersAheadAndWhereItTurnsOntoItsPath) {
    // A wall across the middle with a gap at its south end: the way from west to east turns round its tip.
    OpenFloor({Volume({-1, 0, -12}, {1, 0, 20}, NavAreas::NotWalkable)});
    NavAgent& agent = Agent({-4, 0, -8}, false);
    agent.Speed = 20;
    ASSERT_TRUE(agent.SetDestination({4, 0, -8}));
    Frames(1);
    EXPECT_EQ(agent.CornerSpeed(), Math::Infinity) << "without a turning limit nothing asks it to slow";
    EXPECT_NEAR(Math::Length(agent.DesiredVelocity()), 20, 0.2f);

    agent.CornerAcceleration = 4;
    agent.CornerDrift = 1;
    agent.Acceleration = 6;
    Frames(1);
    const float ahead = agent.CornerSpeed();
    EXPECT_LT(ahead, 12.0f) << "a sharp corner five metres on";
    EXPECT_NEAR(Math::Length(agent.DesiredVelocity()), ahead, 0.3f) << "what it wants keeps to what it can take";
    // Near a corner the crowd already steers partly round it, so the way it steers is not the leg to that corner.
    const Vec3 steered = Math::Normalize(Flat(agent.DesiredVelocity()));
    EXPECT_NEAR(agent.CornerSpeed(steered), ahead, 1e-3f) << "already heading where it is steered";
    EXPECT_NEAR(agent.CornerSpeed(Vec3(-1, 0, 0)), std::sqrt(4 * 1 / (1 - Math::Dot(Vec3(-1, 0, 0), steered))), 0.05f)
        << "heading away from its way it turns onto it where it stands";

    agent.GetTransform().SetPosition({-18, 0, -18});
    agent.SetDestination({18, 0, -18});
    Frames(1);
    EXPECT_EQ(agent.CornerSpeed(), Math::Infinity) << "a straight way";
}

// Round the thin end of a wall the way turns back on itself at two corners a couple of metres apart. Taken one at a
// time, each is a right angle; a car that slowed only that much swung wide of the whole turn.
TEST_F(NavAgentTest, AnAgentTakesTwoCornersCloseTogetherAsOneTurn) {
    OpenFloor({Volume({-1, 0, -12}, {1, 0, 20}, NavAreas::NotWalkable)});
    NavAgent& agent = Agent({-4, 0, -6}, false);
    agent.Speed = 20;
    agent.CornerAcceleration = 4;
    agent.CornerDrift = 1;
    agent.Acceleration = 0.25f;
    ASSERT_TRUE(agent.SetDestination({4, 0, -6}));
    Frames(1);
    const std::vector<Vec3> way = agent.Path().Corners;
    ASSERT_EQ(way.size(), 4u) << "from where it stands round the wall's two corners to its goal";
    ASSERT_LT(Math::Distance(way[1], way[2]), 4.0f);
    const float along = Math::Length(Flat(way[1] - way[0]));
    const float oneTurn = agent.SpeedBeforeCorner(way[1] - way[0], way[3] - way[2], along);
    const float eachAlone = std::min(
        agent.SpeedBeforeCorner(way[1] - way[0], way[2] - way[1], along),
        agent.SpeedBeforeCorner(way[2] - way[1], way[3] - way[2], along + Math::Length(Flat(way[2] - way[1]))));
    EXPECT_LT(oneTurn, eachAlone * 0.95f);
    EXPECT_NEAR(agent.CornerSpeed(), oneTurn, 0.05f);
}

// A car's agent rides at its nose and is steered by nobody but its way. Its way was cut by sight across a square
// it pays three times for; half a second later the crowd searched the way's start again by what each metre costs,
// from where the nose then was, and sent it back to the street it had already run past: the corner lay behind
// the car, which turned round on full lock for it at every such bend.
TEST_F(NavAgentTest, ACarsAgentLedPastATurnAlongItsWayKeepsNoCornerBehindIt) {
    const int road = NavAreas::Define("Road", 1.0f);
    OpenFloor({Volume({-20, 0, 8}, {20, 0, 14}, road), Volume({-20, 0, -14}, {-12, 0, 8}, NavAreas::NotWalkable),
               Volume({-12, 0, -14}, {-6, 0, 8}, road), Volume({-20, 0, -20}, {20, 0, -14}, road)});
    const Vec3 goal{16, 0, -17};
    NavAgent& agent = Agent({-18, 0, 11}, false);
    agent.Radius = 1.2f;
    agent.Speed = 15;
    agent.Avoidance = NavAvoidance::None;
    agent.AreaCosts[NavAreas::Walkable] = 3;
    ASSERT_TRUE(agent.SetDestination(goal));
    Frames(1);
    // Led as a car goes: at a steady 12 m/s, turning at most 45° a second toward where it is steered.
    Vec3 heading{1, 0, 0};
    float worst = 1;
    const bool arrived = RunUntil(
        [&] {
            const Vec3 wish = Flat(agent.DesiredVelocity());
            if (Math::Length(wish) > 0.1f) {
                const Vec3 toward = Math::Normalize(wish);
                worst = std::min(worst, Math::Dot(toward, heading));
                heading = Math::Normalize(Flat(Math::RotateTowards(heading, toward, Math::Pi / 4 / 60, 0)));
            }
            agent.GetTransform().SetPosition(At(agent) + heading * (12.0f / 60.0f));
            return Math::Distance(Flat(At(agent)), Flat(goal)) < 2;
        },
        10.0f);
    EXPECT_TRUE(arrived) << "stands at " << At(agent).x << ", " << At(agent).z;
    EXPECT_GT(worst, 0.0f) << "its way turned back behind it";
}

TEST_F(NavAgentTest, WarpingAMovingAgentMovesItsObjectAndKeepsItsDestination) {
    OpenFloor();
    NavAgent& agent = Agent(West);
    agent.SetDestination(East);
    Frames(5);
    ASSERT_TRUE(agent.Warp({0, 1.0f, 10}));
    EXPECT_TRUE(Math::Approximately(At(agent), {0, 0, 10}) || Math::Distance(At(agent), {0, 0, 10}) < 0.15f);
    EXPECT_NEAR(agent.RemainingDistance(), Math::Distance({0, 0, 10}, East), 0.2f);
    EXPECT_FALSE(agent.Warp({0, 0, 60})) << "no mesh there";

    agent.SetStopped(true);
    Seconds(1.0f);
    float z = At(agent).z;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(agent.Warp(At(agent) + Vec3(0, 0, 0.05f))); // a nudge every step, as a shove would give
        Frames(1);
    }
    EXPECT_NEAR(At(agent).z, z + 1.5f, 0.05f) << "every nudge sticks";
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    agent.SetStopped(false);
    EXPECT_TRUE(RunUntil([&] { return Math::Distance(At(agent), East) < 0.2f; }, 10.0f));
}

TEST_F(NavAgentTest, APathFoundForTheAgentIsTakenOnlyWhenHandedToIt) {
    OpenFloor({Volume({-1, 0, -3}, {1, 0, 3}, NavAreas::NotWalkable)});
    NavAgent& agent = Agent(West);
    NavPath path = agent.CalculatePath(East);
    ASSERT_EQ(path.Status, NavPathStatus::Complete);
    EXPECT_FALSE(agent.HasPath()) << "calculating is not taking";
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_NEAR(agent.RemainingDistance(), path.Length(), 0.05f);
    Seconds(1.0f);
    EXPECT_GT(At(agent).x, West.x + 2.0f);

    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_TRUE(Math::Approximately(agent.DesiredVelocity(), Math::Zero));
    Seconds(1.0f);
    EXPECT_LT(Math::Length(agent.Velocity()), 0.01f) << "it comes to rest";
    EXPECT_FALSE(agent.SetPath(NavPath{})) << "an invalid path is refused";
}

TEST_F(NavAgentTest, StoppingDistanceAndStoppingHoldTheAgentShortOfItsGoal) {
    OpenFloor();
    NavAgent& agent = Agent(West);
    agent.StoppingDistance = 3.0f;
    agent.SetDestination(East);
    Seconds(2.0f);
    agent.SetStopped(true);
    Seconds(1.0f);
    Vec3 held = At(agent);
    Seconds(1.0f);
    EXPECT_LT(Math::Distance(At(agent), held), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_TRUE(Math::Approximately(agent.DesiredVelocity(), Math::Zero));

    agent.SetStopped(false);
    Seconds(8.0f);
    EXPECT_LE(agent.RemainingDistance(), 3.0f);
    EXPECT_GT(agent.RemainingDistance(), 1.5f);
    EXPECT_LT(Math::Length(agent.Velocity()), 0.05f);
}

TEST_F(NavAgentTest, SamplingAlongAPathStopsWhereAMaskedAreaBeginsButNotAtThePathsEnd) {
    int water = NavAreas::Define("Water", 1.0f);
    OpenFloor({Volume({-2, 0, -20}, {2, 0, 20}, water)});
    NavAgent& agent = Agent(West, false);
    ASSERT_TRUE(agent.SetDestination(East));
    NavHit hit;
    EXPECT_TRUE(agent.SamplePathPosition(NavAreas::All & ~NavAreas::Bit(water), 50, hit));
    EXPECT_NEAR(hit.Position.x, -2.0f, 0.25f);
    EXPECT_EQ(hit.Area, water);

    EXPECT_FALSE(agent.SamplePathPosition(NavAreas::All, 50, hit)) << "the end of the path is no stop";
    EXPECT_NEAR(hit.Position.x, 10.0f, 0.05f);
    EXPECT_NEAR(hit.Distance, 20.0f, 0.05f);

    EXPECT_FALSE(agent.SamplePathPosition(NavAreas::All, 5, hit));
    EXPECT_NEAR(hit.Position.x, -5.0f, 0.05f);
    EXPECT_NEAR(hit.Distance, 5.0f, 0.01f);

    NavAgent& landlubber = Agent({-10, 0, 5}, false);
    landlubber.AreaMask = NavAreas::All & ~NavAreas::Bit(water);
    ASSERT_TRUE(landlubber.SetDestination({10, 0, 5}));
    EXPECT_EQ(landlubber.PathStatus(), NavPathStatus::Partial) << "its own mask keeps it out of the water";
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
}

// A carriageway across the way, leaving a gap to the north, that walkers pay dearly to cross; a driver pays
// the least for it. On one mesh and with the same mask, each plans by its own costs.
TEST_F(NavAgentTest, AnAgentWithItsOwnAreaCostsPlansByThemWhileOthersKeepTheTables) {
    int road = NavAreas::Define("Road", 10.0f);
    OpenFloor({Volume({-2, 0, -20}, {2, 0, 8}, road)});
    NavAgent& walker = Agent(West, false);
    NavAgent& driver = Agent(West, false);
    driver.AreaCosts[size_t(road)] = 1;
    ASSERT_TRUE(walker.SetDestination(East));
    ASSERT_TRUE(driver.SetDestination(East));
    EXPECT_GT(walker.RemainingDistance(), 25.0f) << "the walker goes round the carriageway";
    EXPECT_NEAR(driver.RemainingDistance(), 20.0f, 0.5f) << "the driver crosses it straight";
    EXPECT_NEAR(driver.CalculatePath(East).Length(), 20.0f, 0.5f);
    EXPECT_NEAR(walker.CalculatePath(East).Length(), walker.RemainingDistance(), 0.5f);
    Seconds(0.5f);
    EXPECT_GT(walker.RemainingDistance(), 25.0f) << "the crowd's step keeps each agent's own costs";
    EXPECT_LT(driver.RemainingDistance(), 20.5f);
}

TEST_F(NavAgentTest, AnAgentUsesTheMeshThatAnAddedSceneBringsAndWaitsWhileItIsAway) {
    OpenFloor();
    Scene& city = world->ActiveScene();
    auto interiorMesh = Testing::Bake(Testing::Floor(20, 20, {100, 5, 0}));
    auto loadInterior = [&](const char* name) -> NavMeshSurface& {
        Scene& interior = world->CreateScene(name);
        world->FinishLoading(interior);
        world->SetActiveScene(interior);
        NavMeshSurface& surface = Surface(interiorMesh, "Floors");
        world->SetActiveScene(city);
        return surface;
    };
    NavMeshSurface& room = loadInterior("Interior");
    NavAgent& agent = Agent({100, 5, 0});
    ASSERT_TRUE(agent.IsOnNavMesh());
    EXPECT_EQ(Navigation::MeshAt(At(agent)), room.Mesh());
    EXPECT_EQ(Navigation::MeshCount(), 2u);
    EXPECT_FALSE(agent.SetDestination(East)) << "the city's floor cannot be reached from the interior";
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
    ASSERT_TRUE(agent.SetDestination({105, 5, 5}));

    world->Unload(*room.Owner().GetScene());
    Frames(1);
    EXPECT_EQ(Navigation::MeshCount(), 1u);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.PathPending());
    loadInterior("Interior again");
    Frames(1);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_TRUE(RunUntil([&] { return Math::Distance(At(agent), {105, 5, 5}) < 0.2f; }, 10.0f));
}

TEST_F(NavAgentTest, AnAgentLoadedWithItsSceneStandsOnTheScenesMeshAtOnce) {
    Scene& scene = world->CreateScene("Yard");
    SceneObject& walker = world->CreateObject("Walker", &scene, nullptr); // authored before the floor
    walker.GetTransform().SetPosition({3, 0, 3});
    NavAgent& agent = walker.Add<NavAgent>();
    world->CreateObject("Floor", &scene, nullptr).Add<NavMeshSurface>().SetData(Testing::Bake(Testing::Floor(40, 40)));
    world->FinishLoading(scene);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(East));
}

TEST_F(NavAgentTest, AgentsWalkingHeadOnGiveWayToEachOther) {
    OpenFloor();
    NavAgent& a = Agent(West);
    NavAgent& b = Agent(East);
    a.SetDestination(East);
    b.SetDestination(West);
    float closest = Math::Infinity;
    bool arrived = RunUntil(
        [&] {
            closest = std::min(closest, Math::Distance(At(a), At(b)));
            return Math::Distance(At(a), East) < 0.3f && Math::Distance(At(b), West) < 0.3f;
        },
        20.0f);
    EXPECT_TRUE(arrived);
    EXPECT_GT(closest, a.Radius + b.Radius - 0.1f);
}

} // namespace
