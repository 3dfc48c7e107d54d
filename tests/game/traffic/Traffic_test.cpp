#include "support/TestSupport.h"

#include "art/city/CityLayout.h"
#include "art/city/IslandArt.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/CrossingTurn.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/RoadMapPreprocessor.h"
#include "game/traffic/SpawnLists.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/TrafficManager.h"

#include <cmath>

using namespace Engine;
using namespace Game;

namespace {

/// Two nodes `length` apart along x, linked both ways, baked into a map.
std::vector<RoadMapPoint> BakeLink(float length, float widthThere = 0, float widthBack = 0,
                                   float speedA = Math::Infinity) {
    Node a, b;
    a.Position = {0, 0, 0};
    b.Position = {length, 0, 0};
    a.LineCount = 2;
    a.SpeedLimit = speedA;
    b.SpeedLimit = 8;
    a.NodeLinks.push_back({&b, widthThere});
    b.NodeLinks.push_back({&a, widthBack});
    std::vector<Node*> nodes{&a, &b};
    RoadMapPreprocessor::CureNodes(nodes);
    RoadMapPreprocessor preprocessor;
    return preprocessor.PrebuildRoadPoints(&nodes);
}

TEST(RoadMapBake, LongLinksAreSplitIntoEqualPiecesNoLongerThanFifty) {
    struct Case {
        float length;
        std::vector<float> inserted; // x of the points made, in order
    };
    for (const Case& c :
         std::vector<Case>{{50, {}}, {50.5f, {25.25f}}, {100, {33.333f, 66.667f}}, {150, {37.5f, 75, 112.5f}}}) {
        SCOPED_TRACE(c.length);
        std::vector<RoadMapPoint> map = BakeLink(c.length, 1, 3);
        ASSERT_EQ(map.size(), 2 + c.inserted.size());
        for (size_t k = 0; k < c.inserted.size(); ++k) {
            const RoadMapPoint& m = map[2 + k];
            EXPECT_NEAR(m.Point.x, c.inserted[k], 0.01f);
            // First toward where the chain began, then toward the other end; every piece has the mean width.
            ASSERT_EQ(m.links.size(), 2u);
            EXPECT_EQ(m.links[0].index, k == 0 ? 0 : int(2 + k - 1));
            EXPECT_EQ(m.links[1].index, k + 1 == c.inserted.size() ? 1 : int(2 + k + 1));
            EXPECT_FLOAT_EQ(m.links[0].SpacerLineWidth, 2);
            EXPECT_EQ(m.LineCount, 2) << "an inserted point has the lanes of the end it was built from";
            EXPECT_EQ(m.SpeedLimit, 3.4028235e38f) << "an inserted point has no limit";
        }
        // Every link has a link back, and no link is longer than fifty.
        for (int i = 0; i < int(map.size()); ++i)
            for (const RoadMapLink& link : map[size_t(i)].links) {
                EXPECT_LE(Math::Distance(map[size_t(i)].Point, map[size_t(link.index)].Point), 50.0f);
                bool back = false;
                for (const RoadMapLink& other : map[size_t(link.index)].links) back |= other.index == i;
                EXPECT_TRUE(back);
            }
    }
}

TEST(RoadMapBake, NoLimitBecomesTheLargestFloatAndAuthoredLimitsStay) {
    std::vector<RoadMapPoint> map = BakeLink(10);
    EXPECT_EQ(map[0].SpeedLimit, 3.4028235e38f);
    EXPECT_EQ(map[1].SpeedLimit, 8);
}

TEST(RoadMapBake, CuringMakesLinksTwoWayAndDropsBrokenOnesInOrder) {
    Node a, b, c;
    a.NodeLinks = {{&a, 5}, {&b, 2}, {nullptr, 1}, {&c, 4}};
    std::vector<Node*> nodes{&a, &b, &c};
    RoadMapPreprocessor::CureNodes(nodes);
    ASSERT_EQ(a.NodeLinks.size(), 2u);
    EXPECT_EQ(a.NodeLinks[0].Link, &b);
    EXPECT_EQ(a.NodeLinks[1].Link, &c);
    ASSERT_EQ(b.NodeLinks.size(), 1u);
    EXPECT_EQ(b.NodeLinks[0].Link, &a);
    EXPECT_FLOAT_EQ(b.NodeLinks[0].SpacerLineWidth, 2);
    EXPECT_FLOAT_EQ(c.GetSpaceLineWidthToNode(&a), 4);
    // A node nobody links to and that links nowhere gives no point.
    Node lonely;
    std::vector<Node*> withLonely{&a, &b, &c, &lonely};
    RoadMapPreprocessor preprocessor;
    EXPECT_EQ(preprocessor.PrebuildRoadPoints(&withLonely).size(), 3u);
    EXPECT_TRUE(preprocessor.PrebuildRoadPoints(nullptr).empty());
}

TEST(RoadMapBake, OlderPlainLinksBecomeWidthlessNodeLinksAfterTheOnesThere) {
    Node a, b, c;
    a.NodeLinks = {{&b, 2}};
    a.Links = {&b, &c};
    std::vector<Node*> nodes{&a, &b, nullptr};
    TrafficManager::ProblemFixer(nodes);
    ASSERT_EQ(a.NodeLinks.size(), 3u);
    EXPECT_EQ(a.NodeLinks[1].Link, &b);
    EXPECT_EQ(a.NodeLinks[2].Link, &c);
    EXPECT_FLOAT_EQ(a.NodeLinks[1].SpacerLineWidth, 0);
    EXPECT_FLOAT_EQ(a.GetSpaceLineWidthToNode(&b), 2);
    EXPECT_TRUE(b.NodeLinks.empty());
}

TEST(RoadMapBake, FindLinkGivesTheLastAndTheWidthTheFirst) {
    Node a, b;
    a.NodeLinks = {{&b, 1}, {&b, 2}};
    EXPECT_FLOAT_EQ(NodeHelper::FindLink(a.NodeLinks, &b)->SpacerLineWidth, 2);
    EXPECT_FLOAT_EQ(a.GetSpaceLineWidthToNode(&b), 1);
}

TEST(Lanes, TwoLaneStraightRoadKeepsRightAndStopsShortOfTheCrossroad) {
    // 0 — 1 — 2 along z, with a side street of one lane at 2, which makes it a crossroad: 5 — 3 — 2 — 4.
    RoadMap map;
    map.Add({{0, 0, 0}, {{1, 1}}, 2});
    map.Add({{0, 0, 40}, {{0, 1}, {2, 1}}, 2});
    map.Add({{0, 0, 80}, {{1, 1}, {3, 0}, {4, 0}}, 2});
    map.Add({{40, 0, 80}, {{2, 0}, {5, 0}}, 1});
    map.Add({{-40, 0, 80}, {{2, 0}}, 1});
    map.Add({{80, 0, 80}, {{3, 0}}, 1});
    World world;
    SceneObject& object = SceneObject::Create("Traffic");
    TrafficManager& traffic = object.Add<TrafficManager>();
    Vec3 start, end;
    traffic.CalcTargetPoint(map, 0, 1, 1, start, end);
    EXPECT_NEAR(start.x, 2.5f, 1e-4f) << "lane 1 runs right of the line going north";
    EXPECT_NEAR(start.y, 0.5f, 1e-4f);
    traffic.CalcTargetPoint(map, 0, 1, 2, start, end);
    EXPECT_NEAR(end.x, 5.5f, 1e-4f);
    traffic.OffsetFromCrossRoadPoint = 0;
    traffic.CalcTargetPoint(map, 1, 2, 1, start, end);
    EXPECT_NEAR(start.z, 40, 1e-4f) << "a plain point starts the lane at itself";
    EXPECT_NEAR(end.z, 80 - 6, 1e-4f) << "two lanes of three stop short of the crossroad";
    traffic.CalcTargetPoint(map, 1, 0, 1, start, end);
    EXPECT_NEAR(start.x, -2.5f, 1e-4f) << "and coming back it keeps to the other side";

    // The next link: a dead end sends the traveller back, a plain point never does. Out of the side street
    // into the crossroad of two lanes a car keeps to the one lane the street has.
    for (int trip = 0; trip < 20; ++trip) {
        int from = 4, to = 2, line = 1;
        TrafficManager::GetNextRoute(map, from, to, line);
        EXPECT_NE(to, 4);
        from = 2, to = 4, line = 1;
        TrafficManager::GetNextRoute(map, from, to, line);
        EXPECT_EQ(to, 2);
        EXPECT_EQ(line, 1) << "back from the dead end";
        from = 5, to = 3, line = 1;
        TrafficManager::GetNextRoute(map, from, to, line);
        EXPECT_EQ(to, 2);
        EXPECT_EQ(line, 1) << "on along the street";
        from = 0, to = 1, line = 2;
        TrafficManager::GetNextRoute(map, from, to, line);
        EXPECT_EQ(to, 2);
        EXPECT_EQ(line, 2);
    }
}

TEST(Lanes, AChasingCarSetsOffAlongTheStreetThatLeadsToTheHeroNotTheOneThatPointsAtHim) {
    // A loop round a canal: the car starts at 0, facing east toward 1 or west toward 3. East is where the hero
    // stands, beyond the canal; the streets reach him only round the west side (0 - 3 - 4 - 5 - 2), and the
    // link between 4 and 5 is listed at 5 alone, as a car coming the other way would not take it.
    //      4 ——————— 5
    //      |         |
    //      3 — 0 — 1 ~ 2 (hero)
    RoadMap map;
    map.Add({{0, 0, 0}, {{1, 0}, {3, 0}}, 1});
    map.Add({{30, 0, 0}, {{0, 0}}, 1});
    map.Add({{90, 0, 0}, {{5, 0}}, 1});
    map.Add({{-30, 0, 0}, {{0, 0}, {4, 0}}, 1});
    map.Add({{-30, 0, 60}, {{3, 0}}, 1});
    map.Add({{90, 0, 60}, {{4, 0}, {2, 0}}, 1});
    const struct {
        const char* where;
        Vec3 hero;
        int from, toward;
    } rows[] = {
        {"beyond the canal, round the west", {95, 0, -5}, 0, 3},
        {"on this side, just east", {28, 0, 2}, 0, 1},
        {"round the corner ahead, up the west side", {-28, 0, 55}, 0, 3},
        {"coming from the far side of the loop", {0, 0, 0}, 5, 4},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TrafficManager::ChaseDestinationPoint(map, row.from, row.hero), row.toward) << row.where;
}

TEST(Lanes, TheWayThroughACrossingLeavesOneLaneAndJoinsTheNextAlongTheirLines) {
    // A crossing of one-lane streets, 3 m from line to kerb, at the origin: north, east, south and west arms.
    RoadMap map;
    map.Add({{0, 0, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1});
    map.Add({{0, 0, 40}, {{0, 0}}, 1});
    map.Add({{40, 0, 0}, {{0, 0}}, 1});
    map.Add({{0, 0, -40}, {{0, 0}}, 1});
    map.Add({{-40, 0, 0}, {{0, 0}}, 1});
    World world;
    TrafficManager& traffic = SceneObject::Create("Traffic").Add<TrafficManager>();
    traffic.OffsetFromCrossRoadPoint = 0.5f;
    auto way = [&](int from, int to) {
        Vec3 inStart, inEnd, outStart, outEnd;
        traffic.CalcTargetPoint(map, from, 0, 1, inStart, inEnd);
        traffic.CalcTargetPoint(map, 0, to, 1, outStart, outEnd);
        auto flat = [](Vec3 v) { return Math::Normalize(Vec3(v.x, 0, v.z)); };
        return CrossingTurn(inEnd, flat(inEnd - inStart), outStart, flat(outEnd - outStart));
    };
    // Walks a car that keeps to the way from 3 m before its lane's end, as it takes the next link, on until it
    // has joined the next lane; gives the nearest its middle came to the corner, and where it joined.
    auto drive = [](const CrossingTurn& turn, Vec3 from, Vec3 corner, Vec3& joinedAt) {
        Vec3 at = from;
        float nearest = 1e9f;
        for (int step = 0; step < 400; ++step) {
            bool joined = false;
            const Vec3 aim = turn.Aim(at, 1, joined);
            if (joined) {
                joinedAt = at;
                return nearest;
            }
            at += Math::Normalize(Vec3(aim.x - at.x, 0, aim.z - at.z)) * 0.05f;
            nearest = std::min(nearest, Math::Length(Vec3(at.x - corner.x, 0, at.z - corner.z)));
        }
        ADD_FAILURE() << "never joined the next lane";
        return nearest;
    };
    Vec3 joinedAt;
    // Right from the south arm into the east one: a car 1.9 m wide keeps its side off the kerb's corner.
    const CrossingTurn right = way(3, 2);
    ASSERT_FALSE(right.Empty());
    EXPECT_NEAR(right.Radius(), 2, 0.01f);
    EXPECT_GT(drive(right, {1.5f, 0.5f, -6.5f}, {3, 0, -3}, joinedAt), 0.95f + 0.15f);
    EXPECT_NEAR(joinedAt.z, -1.5f, 0.2f) << "on the east arm's lane";
    EXPECT_NEAR(joinedAt.x, 3.5f, 0.2f) << "at its start";
    // Left from the south arm into the west one, round the far corner.
    const CrossingTurn left = way(3, 4);
    EXPECT_NEAR(left.Radius(), 5, 0.01f);
    drive(left, {1.5f, 0.5f, -6.5f}, {-3, 0, 3}, joinedAt);
    EXPECT_NEAR(joinedAt.z, 1.5f, 0.2f) << "on the west arm's lane";
    // Straight across there is nothing to curve round; lines that meet behind the lane's end give no way either.
    EXPECT_TRUE(way(3, 1).Empty());
    EXPECT_TRUE(CrossingTurn({0, 0, 0}, {0, 0, 1}, {5, 0, -5}, {1, 0, 0}).Empty());
}

TEST(SpawnWeights, NormalisingAndAveraging) {
    World world;
    SceneObject& a = SceneObject::Create("A");
    SceneObject& b = SceneObject::Create("B");
    PrefabDistribution d{{{&a, 1}, {&b, 3}}};
    d.Normalize();
    EXPECT_FLOAT_EQ(d.Chances[0].Percent, 25);
    EXPECT_FLOAT_EQ(d.Chances[1].Percent, 75);
    PrefabDistribution thirds{{{&a, 1}, {&b, 1}, {&a, 1}}};
    EXPECT_FLOAT_EQ(thirds.Normalize().Chances[0].Percent, 33.33f);

    PrefabDistribution half{{{&a, 50}, {&b, 50}}}, onlyA{{{&a, 100}}};
    PrefabDistribution mean = PrefabDistribution::AverageDistribution({&half, &onlyA});
    ASSERT_EQ(mean.Chances.size(), 2u);
    EXPECT_FLOAT_EQ(mean.Chances[0].Percent, 75);
    EXPECT_FLOAT_EQ(mean.Chances[1].Percent, 25);

    PrefabDistribution x{{{&a, 100}}}, y{{{&b, 100}}};
    PrefabDistribution near = PrefabDistribution::AverageDistanceDistribution({{&x, 2}, {&y, 4}});
    EXPECT_NEAR(near.Chances[0].Percent, 66.67f, 0.01f);
    EXPECT_NEAR(near.Chances[1].Percent, 33.33f, 0.01f);
    EXPECT_EQ(x.Chances[0].Percent, 100) << "the inputs stay as they were";

    // A share too small to count stays in the list but is never drawn.
    PrefabDistribution tiny{{{&a, 99.95f}, {&b, 0.05f}}};
    PrefabDistribution far = PrefabDistribution::AverageDistanceDistribution({{&tiny, 1}});
    EXPECT_EQ(far.Chances[1].Percent, 0);
    for (int draw = 0; draw < 200; ++draw) EXPECT_EQ(far.GetRandomPrefab(), &a);

    CopsSpawnLists lists{{{}, {}, {}}};
    EXPECT_EQ(lists.GetListByStar(0), &lists.m_Details[0]);
    EXPECT_EQ(lists.GetListByStar(1), &lists.m_Details[0]);
    EXPECT_EQ(lists.GetListByStar(7), &lists.m_Details[2]);
}

class DriverChoiceTest : public Testing::WorldTest {};

// The car's own drivers when one of them is drawn, else the default driver: for a car without an entry, and
// for a drawn template that is no driver at all.
TEST_F(DriverChoiceTest, ACarGetsItsOwnDriverOrTheDefaultOne) {
    SceneObject& root = SceneObject::Create("Drivers");
    root.SetActive(false);
    auto make = [&](const char* name, bool driver) -> SceneObject& {
        SceneObject& object = SceneObject::Create(name, &root.GetTransform());
        if (driver) object.Add<DummyDriver>();
        return object;
    };
    SceneObject &fallback = make("Default", true), &own = make("Own", true), &nobody = make("Nobody", false);
    auto& car = make("Car", false).Add<Game::Vehicle::DrivableVehicle>();
    auto& van = make("Van", false).Add<Game::Vehicle::DrivableVehicle>();
    auto& other = make("Other", false).Add<Game::Vehicle::DrivableVehicle>();
    auto& weights = root.Add<Game::VehicleDriversWeight>();
    weights.DefaultDriver = &fallback;
    weights.VehicleDistributions = {{&car, {{{&own, 100}}}}, {&van, {{{&nobody, 100}}}}};
    EXPECT_EQ(weights.GetVehicleDriver(&car), &own);
    EXPECT_EQ(weights.GetVehicleDriver(&van), &fallback);
    EXPECT_EQ(weights.GetVehicleDriver(&other), &fallback);
}

class TrafficLightTest : public Testing::WorldTest {
protected:
    TrafficLight& Light(bool redFirst) {
        SceneObject& root = SceneObject::Create(redFirst ? "RedFirst" : "GreenFirst");
        root.SetActive(false);
        TrafficLight& light = root.Add<TrafficLight>();
        light.RedFirst = redFirst;
        for (auto [color, time] : {std::pair{TrafficLightColor::Red, 10.0f},
                                   {TrafficLightColor::Yellow, 2.0f},
                                   {TrafficLightColor::Green, 10.0f}}) {
            SceneObject& lamp = SceneObject::Create("Lamp", &root.GetTransform());
            light.LightAndObjects.push_back({color, time, {&lamp}});
        }
        return light;
    }
    static bool Lit(const TrafficLight& light, TrafficLightColor color) {
        return light.LightAndObjects[size_t(color)].Objects[0]->ActiveSelf();
    }
};

TEST_F(TrafficLightTest, CrossingRoadsAreNeverGreenTogetherHoweverLateTheirLightsComeOn) {
    TrafficLight& one = Light(true);
    TrafficLight& other = Light(false);
    one.Owner().SetActive(true);
    EXPECT_FLOAT_EQ(one.CycleTime(), 5 + 2 + 5);
    Seconds(3.3f); // the second light comes on half-way through its green
    other.Owner().SetActive(true);
    int bothGreen = 0, changes = 0;
    TrafficLightColor last = one.CurrentColor();
    std::vector<TrafficLightColor> order{last};
    for (int frame = 0; frame < 60 * 70; ++frame) {
        Frames(1);
        if (one.CurrentColor() == TrafficLightColor::Green && other.CurrentColor() == TrafficLightColor::Green)
            ++bothGreen;
        if (one.CurrentColor() != last) {
            ++changes;
            last = one.CurrentColor();
            if (order.size() < 6) order.push_back(last);
        }
        // Exactly one lamp of a light is lit.
        int lit = 0;
        for (TrafficLightColor c : {TrafficLightColor::Red, TrafficLightColor::Yellow, TrafficLightColor::Green})
            lit += Lit(other, c);
        ASSERT_EQ(lit, 1);
    }
    EXPECT_EQ(bothGreen, 0);
    EXPECT_GE(changes, 8);
    using C = TrafficLightColor;
    EXPECT_EQ(order, (std::vector<C>{C::Red, C::Yellow, C::Green, C::Yellow, C::Red, C::Yellow}));
}

// Streamed out while red and back in during another colour, the light shows that colour alone: its red stop
// box left on would hold the cars at a green light.
TEST_F(TrafficLightTest, ALightSwitchedOffAndOnAgainLightsOnlyItsPresentColour) {
    TrafficLight& light = Light(true);
    light.Owner().SetActive(true);
    // Off as its red comes on, for longer than the red's two halves at the turn of the walk.
    bool wasRed = true;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        const bool red = light.CurrentColor() == TrafficLightColor::Red;
        if (red && !wasRed) break;
        wasRed = red;
    }
    ASSERT_EQ(light.CurrentColor(), TrafficLightColor::Red);
    light.Owner().SetActive(false);
    Seconds(11);
    light.Owner().SetActive(true);
    ASSERT_EQ(light.CurrentColor(), TrafficLightColor::Yellow);
    for (TrafficLightColor c : {TrafficLightColor::Red, TrafficLightColor::Yellow, TrafficLightColor::Green})
        EXPECT_EQ(Lit(light, c), c == light.CurrentColor()) << int(c);
}

// The stop box stands through red and yellow: it comes and goes only at green, with its collider in the world
// from the change to yellow until the change to green.
class Switches : public Component {
public:
    int Offs = 0;

private:
    void OnDisable() override { ++Offs; }
};

TEST_F(TrafficLightTest, WhatTwoColoursShareStaysOnBetweenThem) {
    TrafficLight& light = Light(true);
    SceneObject& stop = SceneObject::Create("StopBox", &light.GetTransform());
    stop.SetActive(false);
    Switches& switches = stop.Add<Switches>();
    for (LightObjects& entry : light.LightAndObjects)
        if (entry.TrafficLight != TrafficLightColor::Green) entry.Objects.emplace_back(&stop);
    light.Owner().SetActive(true);
    int greens = 0;
    TrafficLightColor last = light.CurrentColor();
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Frames(1);
        const TrafficLightColor now = light.CurrentColor();
        if (now == TrafficLightColor::Green && last != now) ++greens;
        last = now;
        ASSERT_EQ(stop.ActiveSelf(), now != TrafficLightColor::Green) << "frame " << frame;
    }
    ASSERT_GE(greens, 2);
    EXPECT_EQ(switches.Offs, greens) << "switched off only as green comes on";
}

TEST_F(TrafficLightTest, AnEndColourShowsItsHalfTimeAfterTheTurnEvenWhenTheLightCameOnLate) {
    // The light comes on with 1 s of its green, the end of the walk up (11 s into an even pass of 12 s), left.
    const auto redLeftOneSecond = [] {
        const double t = Time::Now();
        return int(std::floor(t / 12)) % 2 == 0 && std::fmod(t, 12.0) >= 11 && std::fmod(t, 12.0) < 11.02;
    };
    for (int frame = 0; frame < 60 * 30 && !redLeftOneSecond(); ++frame) Frames(1);
    ASSERT_TRUE(redLeftOneSecond());
    TrafficLight& light = Light(true);
    light.Owner().SetActive(true);
    ASSERT_EQ(light.CurrentColor(), TrafficLightColor::Green);
    EXPECT_NEAR(light.CurrentSignalLength(), 1, 0.05f);
    // After the turn the green stays for its own half time, no matter how little was left before it.
    double turnedAt = -1;
    for (int frame = 0; frame < 60 * 3 && turnedAt < 0; ++frame) {
        Frames(1);
        if (light.CurrentSignalLength() > 4) turnedAt = Time::Now();
    }
    ASSERT_GT(turnedAt, 0);
    EXPECT_EQ(light.CurrentColor(), TrafficLightColor::Green);
    EXPECT_FLOAT_EQ(light.CurrentSignalLength(), 5);
    EXPECT_NEAR(turnedAt, std::round(turnedAt / 12) * 12, 0.05) << "the turn comes at the end of the pass";
}

// Authoring: a fresh pack lies on each marker, the roads of a crossing take turns at which end their lights
// start, and a second pass replaces the first one's packs rather than adding to them.
TEST_F(TrafficLightTest, TheGeneratorLaysAPackOnEveryMarkerTakingTurnsAtTheEndItStartsFrom) {
    SceneObject& pack = world->CreateTemplateObject("Pack");
    pack.Add<TrafficLight>();
    SceneObject& piece = SceneObject::Create("Workpiece", &pack.GetTransform());
    piece.GetTransform().SetLocalPose({2, 0, 1}, Math::Euler(Vec3(0, 30, 0)));
    SceneObject& container = SceneObject::Create(TrafficLightsGenerator::ContainerName);
    SceneObject::Create("Stale", &container.GetTransform());
    std::vector<SceneObject*> markers;
    for (float x : {10.0f, 40.0f}) {
        SceneObject& marker = SceneObject::Create("Workpiece");
        marker.GetTransform().SetPose({x, 0, 5}, Math::Euler(Vec3(0, x, 0)));
        markers.push_back(&marker);
    }
    auto& generator = SceneObject::Create("Generator").Add<TrafficLightsGenerator>();
    generator.WorkpieceName = "Workpiece";
    generator.ConfigurateWorkpiecePrefab = &pack;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        generator.GenerateTrafficLightsOnWorkpiece();
        ASSERT_EQ(generator.Container(), &container);
        const Transform& packs = container.GetTransform();
        ASSERT_EQ(packs.ChildCount(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            SceneObject& laid = packs.Child(k).Owner();
            EXPECT_NE(laid.Name(), "Stale");
            EXPECT_EQ(laid.Get<TrafficLight>()->RedFirst, k == 1);
            const Transform* onMarker = laid.GetTransform().Find("Workpiece");
            ASSERT_NE(onMarker, nullptr);
            EXPECT_LT(Math::Distance(onMarker->Position(), markers[k]->GetTransform().Position()), 1e-4f);
            EXPECT_GT(std::abs(glm::dot(onMarker->Rotation(), markers[k]->GetTransform().Rotation())), 0.9999f);
            EXPECT_FALSE(markers[k]->ActiveSelf());
        }
        Frames(1);
    }
}

TEST_F(TrafficLightTest, ClearingLinksDropsOnlyTheLampsThatAreGone) {
    TrafficLight& light = Light(true);
    SceneObject& gone = SceneObject::Create("Gone", &light.GetTransform());
    light.LightAndObjects[1].Objects.insert(light.LightAndObjects[1].Objects.begin(), &gone);
    Destroy(gone);
    Frames(1);
    SceneObject::Create("Generator").Add<TrafficLightsGenerator>().ClearTrafficLightsLinks();
    for (const LightObjects& entry : light.LightAndObjects) {
        ASSERT_EQ(entry.Objects.size(), 1u);
        EXPECT_EQ(entry.Objects[0]->Name(), "Lamp");
    }
}

} // namespace

namespace {

class AutopilotTest : public Testing::WorldTest {};

TEST_F(AutopilotTest, SensorsEaseOffAtTheFrontAndSwerveButNeverTowardABlockedSide) {
    SceneObject& root = SceneObject::Create("Autopilot");
    Autopilot& pilot = root.Add<Autopilot>();
    struct Row {
        bool front, left, leftBlock, right, rightBlock;
        float steerIn, throttle, steer;
    };
    // Standing still and wishing for 50 km/h: full throttle unless something closes in at the front.
    for (const Row& row :
         {Row{false, false, false, false, false, 0.2f, 1, 0.2f}, Row{true, false, false, false, false, 0.2f, 0, 0.2f},
          Row{false, true, false, false, false, 0, 1, 0.5f}, Row{false, false, false, true, false, 0, 1, -0.5f},
          Row{false, false, false, false, true, 0.6f, 1, 0}, Row{false, false, true, false, false, -0.6f, 1, 0},
          Row{false, true, false, false, true, 0.4f, 1, 0}, Row{false, false, true, true, false, -0.3f, 1, 0},
          Row{false, true, false, false, false, 0.9f, 1, 1}}) {
        pilot.SetSensorFlags(row.front, row.left, row.leftBlock, row.right, row.rightBlock);
        float throttle = -5, steer = row.steerIn;
        pilot.ProceedSensors(50, throttle, steer);
        EXPECT_FLOAT_EQ(throttle, row.throttle)
            << row.front << row.left << row.leftBlock << row.right << row.rightBlock;
        EXPECT_FLOAT_EQ(steer, row.steer) << row.front << row.left << row.leftBlock << row.right << row.rightBlock;
    }
}

TEST_F(AutopilotTest, ADriverIsPosedFromTheSeatByNameAndKeepsWhatTheSeatLacks) {
    SceneObject& ideal = SceneObject::Create("Seat");
    SceneObject& idealHips = SceneObject::Create("hips", &ideal.GetTransform());
    SceneObject& idealSpine = SceneObject::Create("spine", &idealHips.GetTransform());
    ideal.GetTransform().SetLocalPosition({1, 2, 3});
    idealHips.GetTransform().SetLocalEuler({0, 0, 30});
    idealSpine.GetTransform().SetLocalPosition({0, 0.5f, 0});

    SceneObject& body = SceneObject::Create("Body");
    SceneObject& hips = SceneObject::Create("hips", &body.GetTransform());
    SceneObject& spine = SceneObject::Create("spine", &hips.GetTransform());
    SceneObject& hat = SceneObject::Create("hat", &hips.GetTransform());
    hat.GetTransform().SetLocalPosition({0, 9, 0});
    spine.GetTransform().SetLocalScale({2, 2, 2});

    DummyDriver::CopyTransformRecurse(&ideal.GetTransform(), &body.GetTransform());
    EXPECT_EQ(body.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(hips.GetTransform().LocalEuler().z, 30, 1e-3f);
    EXPECT_EQ(spine.GetTransform().LocalPosition(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(spine.GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(hat.GetTransform().LocalPosition(), Vec3(0, 9, 0)) << "a part the seat lacks keeps its pose";
    // Without a seat nothing moves.
    DummyDriver::CopyTransformRecurse(nullptr, &body.GetTransform());
    EXPECT_EQ(body.GetTransform().LocalPosition(), Vec3(1, 2, 3));
}

} // namespace

namespace {

/// The island's own road map and the traffic's lane geometry over it.
class IslandLanes : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(map, nullptr); }
    World world;
    TrafficManager& traffic = SceneObject::Create("Traffic").Add<TrafficManager>();
    const RoadMap* map = dynamic_cast<const RoadMap*>(Assets::LoadObject("roadmaps/Vehicles"));
    const Art::City::CityLayout& layout = Testing::IslandLayout();
};

TEST_F(IslandLanes, EveryLaneACarCanTakeLiesOnItsStreet) {
    // The lanes of a link are those of its narrower end (a route or a spawn never takes another), and each
    // must lie on the carriageway with room for half a car (0.8 m) on either side.
    traffic.OffsetFromCrossRoadPoint = 0.5f;
    int checked = 0;
    for (int from = 0; from < map->Count(); ++from)
        for (const RoadMapLink& link : (*map)[from].links) {
            const RoadMapPoint& to = (*map)[link.index];
            for (int line = 1; line <= std::min((*map)[from].LineCount, to.LineCount); ++line) {
                Vec3 start, end;
                traffic.CalcTargetPoint(*map, from, link.index, line, start, end);
                EXPECT_GT(Math::Dot(end - start, to.Point - (*map)[from].Point), 0)
                    << "the lane runs against its link from " << from << " to " << link.index;
                for (Vec3 at : {start, end, (start + end) * 0.5f}) {
                    ++checked;
                    EXPECT_TRUE(layout.Roads.OnCarriageway({at.x, at.z}, -0.8f))
                        << "lane " << line << " from " << from << " to " << link.index << " off the street at " << at.x
                        << ", " << at.z;
                }
            }
        }
    EXPECT_GT(checked, 2000);
}

TEST_F(IslandLanes, EveryWayThroughACrossingKeepsToTheStreets) {
    // A car keeping to its way from the end of one lane into any next lane at any crossroad keeps its middle
    // well inside the carriageway. Not half a car's width: lane 2 of a wide street lies 1 m from its kerb, and
    // from there no way round the corner keeps 0.8 m.
    constexpr float Margin = 0.35f;
    traffic.OffsetFromCrossRoadPoint = 0.5f;
    auto flat = [](Vec3 v) { return Math::Normalize(Vec3(v.x, 0, v.z)); };
    int ways = 0;
    for (int cross = 0; cross < map->Count(); ++cross) {
        const RoadMapPoint& x = (*map)[cross];
        if (x.links.size() <= 2) continue;
        for (const RoadMapLink& in : x.links)
            for (const RoadMapLink& out : x.links) {
                if (in.index == out.index) continue;
                for (int inLine = 1; inLine <= std::min((*map)[in.index].LineCount, x.LineCount); ++inLine)
                    for (int outLine = 1; outLine <= std::min(x.LineCount, (*map)[out.index].LineCount); ++outLine) {
                        Vec3 inStart, inEnd, outStart, outEnd;
                        traffic.CalcTargetPoint(*map, in.index, cross, inLine, inStart, inEnd);
                        traffic.CalcTargetPoint(*map, cross, out.index, outLine, outStart, outEnd);
                        const CrossingTurn turn(inEnd, flat(inEnd - inStart), outStart, flat(outEnd - outStart));
                        if (turn.Empty()) continue;
                        ++ways;
                        Vec3 at = inEnd - flat(inEnd - inStart) * 3.0f;
                        for (int step = 0; step < 200; ++step) {
                            bool joined = false;
                            const Vec3 aim = turn.Aim(at, 1, joined);
                            if (joined) break;
                            at += flat(aim - at) * 0.1f;
                            if (!layout.Roads.OnCarriageway({at.x, at.z}, -Margin)) {
                                ADD_FAILURE() << "off the street at " << at.x << ", " << at.z << " turning at " << cross
                                              << " from " << in.index << " lane " << inLine << " to " << out.index
                                              << " lane " << outLine;
                                break;
                            }
                        }
                    }
            }
    }
    EXPECT_GT(ways, 500);
}

TEST_F(IslandLanes, NoBuildingOrLandmarkStandsOnALane) {
    // A car that runs into a solid standing on its lane is pushed down through the road and falls out of the
    // world. Every lane is walked in 2 m steps, at the height of a car's body, against the solids of its sector
    // and the sectors round it.
    const Art::City::CityArt& art = Testing::IslandArt();
    int checked = 0;
    for (int from = 0; from < map->Count(); ++from)
        for (const RoadMapLink& link : (*map)[from].links)
            for (int line = 1; line <= std::min((*map)[from].LineCount, (*map)[link.index].LineCount); ++line) {
                Vec3 start, end;
                traffic.CalcTargetPoint(*map, from, link.index, line, start, end);
                const int steps = std::max(1, int(Math::Distance(start, end) / 2));
                for (int k = 0; k <= steps; ++k) {
                    const Vec3 at = start + (end - start) * (float(k) / float(steps)) + Vec3(0, 0.5f, 0);
                    const Art::City::SectorId home = Art::City::SectorOf({at.x, at.z});
                    ++checked;
                    for (int dz = -1; dz <= 1; ++dz)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const Art::City::SectorId id{home.X + dx, home.Z + dz};
                            if (!id.Valid()) continue;
                            for (const Art::City::BoxCollider& box : art.Sectors[size_t(id.Index())].Boxes) {
                                if (box.Layer == Art::City::Layers::WorldEdge) continue;
                                const Vec3 local = glm::inverse(Math::Euler(0, box.Yaw, 0)) * (at - box.Center);
                                const bool inside = std::abs(local.x) < box.Half.x && std::abs(local.y) < box.Half.y &&
                                                    std::abs(local.z) < box.Half.z;
                                EXPECT_FALSE(inside) << "a solid on lane " << line << " from " << from << " to "
                                                     << link.index << " at " << at.x << ", " << at.z;
                            }
                        }
                }
            }
    EXPECT_GT(checked, 5000);
}

TEST_F(IslandLanes, NoVehicleLeftAboutTheCityStandsOnALane) {
    // A car or bike that nobody rides, left in a lane by a crossing or a dead end, or across the lane, has the
    // cars of that lane wait behind it: by the street's end there is no room to go round it before the turn, and
    // going round one across the lane takes the whole oncoming lane. Each stands with all of its place, reckoned
    // as a car's 4.8 m by 2 m, clear of every lane's 3 m, unless it stands along the street away from its ends.
    constexpr float HalfLength = 2.4f, HalfWidth = 1, ByTheEnds = 12;
    Assets::LoadLayerNames();
    SceneObject* vehicles = Templates::Get("vehicles/Vehicles");
    ASSERT_NE(vehicles, nullptr);
    int posts = 0;
    for (ObjectRespawner* post : vehicles->GetAllInChildren<ObjectRespawner>(true)) {
        const Vec3 at = post->GetTransform().Position(), forward = post->GetTransform().Forward();
        const Vec2 along = glm::normalize(Vec2{forward.x, forward.z}), side{-along.y, along.x};
        ++posts;
        EXPECT_EQ(layout.BuildingAt({at.x, at.z}, 0.3f), nullptr) << post->Owner().Name() << " is in a wall";
        for (int from = 0; from < map->Count(); ++from)
            for (const RoadMapLink& link : (*map)[from].links)
                for (int line = 1; line <= std::min((*map)[from].LineCount, (*map)[link.index].LineCount); ++line) {
                    Vec3 start, end;
                    traffic.CalcTargetPoint(*map, from, link.index, line, start, end);
                    const Vec2 a{start.x, start.z}, ab = Vec2{end.x, end.z} - a, p = Vec2{at.x, at.z} - a;
                    const float t = std::clamp(glm::dot(p, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
                    const Vec2 away = p - ab * t;
                    const float off = glm::length(away);
                    const Vec2 n = off > 0 ? away / off : side;
                    // A car at the kerb along a street is gone round, away from crossings and dead ends.
                    const float length = glm::length(ab);
                    const auto plain = [&](int point) { return (*map)[point].links.size() == 2; };
                    const float fromEnds =
                        std::min(plain(from) ? 1e9f : t * length, plain(link.index) ? 1e9f : (1 - t) * length);
                    if (fromEnds > ByTheEnds && std::abs(glm::dot(along, ab / length)) > 0.9f) continue;
                    const float reach =
                        std::abs(glm::dot(along, n)) * HalfLength + std::abs(glm::dot(side, n)) * HalfWidth;
                    EXPECT_GT(off - reach, traffic.RoadLineSize / 2)
                        << post->Owner().Name() << " at " << at.x << ", " << at.z << " reaches into lane " << line
                        << " from " << from << " to " << link.index;
                }
    }
    EXPECT_GT(posts, 10);
}

} // namespace
