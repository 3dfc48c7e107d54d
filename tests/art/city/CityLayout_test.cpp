#include "support/TestSupport.h"

#include "art/city/CityLayout.h"
#include "art/city/MapPicture.h"
#include "art/city/Parking.h"
#include "art/city/WaterVolumes.h"
#include "engine/assets/Assets.h"
#include "engine/core/JsonFull.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>
#include <tuple>
#include <vector>

using namespace Art::City;

namespace {

class IslandTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        layout = new CityLayout();
        CityDescription description;
        ASSERT_TRUE(CityDescription::Load("city/Island", description));
        *layout = BuildLayout(description);
    }
    static void TearDownTestSuite() { delete layout; }
    void TearDown() override { Testing::CheckLoggedErrors(); }
    static CityLayout* layout;
};
CityLayout* IslandTest::layout = nullptr;

TEST_F(IslandTest, TheStreetsFormOneConnectedNetworkOnTheLand) {
    EXPECT_GT(layout->Roads.Edges.size(), 100u);
    EXPECT_TRUE(layout->Roads.Connected());
    EXPECT_TRUE(layout->VehicleNodes.Connected());
    const auto& points = layout->VehicleNodes.Points;
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 p{points[i].Position.x, points[i].Position.z};
        EXPECT_LT(layout->Roads.DistanceToRoad(p), 0.5f) << "a driving node off its road at " << p.x << ", " << p.y;
        for (const auto& link : points[i].Links) {
            EXPECT_LE(Engine::Math::Distance(points[i].Position, points[size_t(link.Target)].Position), 45.01f);
            bool back = false;
            for (const auto& l : points[size_t(link.Target)].Links) back |= l.Target == int(i);
            EXPECT_TRUE(back) << "every link has a link back";
        }
    }
}

TEST(NodeNetworkTest, PointsAlongASplitLinkTakeTheNarrowerAndSlowerEnd) {
    constexpr float None = 3.4028235e38f;
    struct Row {
        int LanesA;
        float LimitA;
        int LanesB;
        float LimitB;
        int Lanes;
        float Limit;
    };
    const Row rows[] = {
        {2, 60, 1, 30, 1, 30},       // a street of the old town leaving a crossing of the avenue
        {1, 40, 1, 40, 1, 40},       // between two crossings of one district
        {1, None, 1, None, 1, None}, // a pavement has no limit
    };
    for (const Row& row : rows) {
        NodeNetwork network;
        const int a = network.Add({0, 0, 0}, row.LanesA, row.LimitA);
        const int b = network.Add({100, 0, 0}, row.LanesB, row.LimitB);
        network.LinkBoth(a, b, 0);
        network.Subdivide(45);
        ASSERT_EQ(network.Points.size(), 4u) << "100 m in pieces of at most 45 m";
        for (size_t i = 2; i < network.Points.size(); ++i) {
            EXPECT_EQ(network.Points[i].LineCount, row.Lanes);
            EXPECT_EQ(network.Points[i].SpeedLimit, row.Limit);
        }
        EXPECT_EQ(network.Points[size_t(a)].SpeedLimit, row.LimitA) << "the ends keep their own";
    }
}

TEST_F(IslandTest, EveryDrivingNodeCarriesItsStreetsLimit) {
    const auto& points = layout->VehicleNodes.Points;
    std::vector<float> slowest(layout->Description.Districts.size(), 3.4028235e38f);
    for (const auto& point : points) {
        ASSERT_LT(point.SpeedLimit, 3.4028235e38f)
            << "a driving node without a limit at " << point.Position.x << ", " << point.Position.z;
        const int district = layout->DistrictAt({point.Position.x, point.Position.z});
        if (district >= 0 && point.Links.size() == 2)
            slowest[size_t(district)] = std::min(slowest[size_t(district)], point.SpeedLimit);
    }
    for (size_t d = 0; d < slowest.size(); ++d) {
        const DistrictDescription& district = layout->Description.Districts[d];
        if (district.Streets.Spacing > 0) {
            EXPECT_EQ(slowest[d], district.Streets.SpeedLimit) << district.Name << "'s streets keep their limit";
        }
    }
}

TEST_F(IslandTest, PavementNodesLieOnPavementsBesideTheStreets) {
    EXPECT_TRUE(layout->PedestrianNodes.Connected());
    float pavement = layout->Description.PavementWidth;
    for (const auto& point : layout->PedestrianNodes.Points) {
        Vec2 p{point.Position.x, point.Position.z};
        EXPECT_FALSE(layout->Roads.OnCarriageway(p, -0.01f) && layout->Roads.DistanceToRoad(p) > 0)
            << "a walking node on a carriageway at " << p.x << ", " << p.y;
        int edge = -1;
        float d = layout->Roads.DistanceToRoad(p, &edge);
        EXPECT_LT(d, layout->Roads.Edges[size_t(edge)].HalfWidth + pavement * 2.5f) << "far from any street";
        EXPECT_EQ(layout->BuildingAt(p), nullptr) << "a walking node inside a building";
    }
}

// The water's volumes hold every spot whose ground lies under the sea's surface, and stay clear of the metro's
// stairwells, dug below it inside the island.
TEST_F(IslandTest, TheWaterVolumesCoverAllGroundUnderTheSurfaceAndNoStairwell) {
    std::vector<Engine::Bounds> boxes;
    for (const WaterBody& body : WaterBodies(*layout))
        for (const Engine::Bounds& box : WaterVolumes(body)) boxes.push_back(box);
    auto wet = [&](Vec2 p) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const Engine::Bounds& box) {
            return p.x >= box.Min.x && p.x <= box.Max.x && p.y >= box.Min.z && p.y <= box.Max.z;
        });
    };
    const float surface = layout->Description.SeaLevel;
    int dryUnderWater = 0;
    for (float z = -499; z < 500; z += 2)
        for (float x = -499; x < 500; x += 2)
            if (!layout->InMetroPit({x, z}) && layout->GroundHeight({x, z}) < surface && !wet({x, z})) ++dryUnderWater;
    EXPECT_EQ(dryUnderWater, 0) << "spots under the surface outside every volume";
    ASSERT_FALSE(layout->MetroEntrances.empty());
    for (const MetroEntrance& pit : layout->MetroEntrances)
        for (Vec2 p : {pit.Min, pit.Max, Vec2(pit.Min.x, pit.Max.y), Vec2(pit.Max.x, pit.Min.y)})
            EXPECT_FALSE(wet(p)) << pit.Place;
    for (const Engine::Bounds& box : boxes) EXPECT_FLOAT_EQ(box.Max.y, surface);
}

TEST_F(IslandTest, PolesAtJunctionsStandClearOfTheWaysWalkersFollow) {
    // A pole on a walking line stops whoever follows it: walkers pressed against a traffic light on a crossing.
    const auto& walk = layout->PedestrianNodes.Points;
    int lights = 0;
    for (const StreetProp& prop : layout->Props) {
        if (prop.Kind != PropKind::TrafficLight && prop.Kind != PropKind::Sign) continue;
        const Vec2 p{prop.Position.x, prop.Position.z};
        lights += prop.Kind == PropKind::TrafficLight;
        EXPECT_FALSE(layout->Roads.OnCarriageway(p))
            << "a " << int(prop.Kind) << " in the road at " << p.x << ", " << p.y;
        for (const auto& point : walk)
            for (const auto& link : point.Links) {
                const Engine::Vec3& to = walk[size_t(link.Target)].Position;
                EXPECT_GE(DistanceToSegment(p, {point.Position.x, point.Position.z}, {to.x, to.z}), 0.8f)
                    << "a " << int(prop.Kind) << " at " << p.x << ", " << p.y << " on the way from " << point.Position.x
                    << ", " << point.Position.z << " to " << to.x << ", " << to.z;
            }
    }
    EXPECT_GT(lights, 100);
}

// A lamp lights a street: one standing out in the open marks where a short stub was taken out after the lots were
// laid along it.
TEST_F(IslandTest, EveryLampStandsAtTheKerbOfAStreet) {
    int lamps = 0;
    for (const StreetProp& prop : layout->Props) {
        if (prop.Kind != PropKind::Lamp) continue;
        ++lamps;
        const Vec2 p{prop.Position.x, prop.Position.z};
        EXPECT_TRUE(layout->Roads.OnCarriageway(p, layout->Description.PavementWidth))
            << "a lamp away from any street at " << p.x << ", " << p.y;
    }
    EXPECT_GT(lamps, 100);
}

TEST_F(IslandTest, EveryNamedPlaceStandsOnGroundOutsideAnyBuilding) {
    for (const char* name : {"Start", "Hospital", "PolicePoint", "Garage", "Metro1", "Metro2", "Metro3", "Metro4",
                             "Helipad", "TankYard", "BossArenaHarbour", "BossArenaOldTown", "BossArenaDepot"})
        EXPECT_NE(layout->FindPlace(name), nullptr) << name;
    for (const PlaceDescription& described : layout->Description.Places) {
        if (described.OnRoof) continue;
        const Place* place = layout->FindPlace(described.Name);
        ASSERT_NE(place, nullptr) << described.Name;
        Vec2 p{place->Position.x, place->Position.z};
        EXPECT_TRUE(layout->OnLand(p)) << described.Name;
        // In the open, not squeezed into an alley against a wall.
        EXPECT_EQ(layout->BuildingAt(p, 2.9f), nullptr) << described.Name;
        EXPECT_NEAR(place->Position.y, layout->GroundHeight(p), 1e-4f) << described.Name << " stands on the ground";
    }
    const Place* roof = layout->FindPlace("RoofDowntown");
    ASSERT_NE(roof, nullptr);
    EXPECT_GT(roof->Position.y, 30) << "on a tower's roof";
}

TEST_F(IslandTest, HillsideRisesInGentleHillsThatItsStreetsAndNetworksClimb) {
    const CityDescription& city = layout->Description;
    // The hills are Hillside's alone: level ground elsewhere, on the beaches and round the water.
    float highest = 0;
    for (float z = -400; z <= 400; z += 4)
        for (float x = -400; x <= 400; x += 4) {
            Vec2 p{x, z};
            float hill = layout->HillHeight(p);
            int district = layout->DistrictAt(p);
            if (district >= 0 && city.Districts[size_t(district)].Style == BuildingStyle::House)
                highest = std::max(highest, hill);
            else
                ASSERT_LT(hill, 0.01f) << "a hill outside Hillside at " << x << ", " << z;
            bool shore = !layout->OnLand(p) || DistanceToPolygonEdge(p, city.Coast) < city.BeachWidth + 2;
            for (const auto& water : city.Water)
                shore |= DistanceToPolygonEdge(p, water) < 8 || PointInPolygon(p, water);
            if (shore) {
                ASSERT_LT(hill, 0.01f) << "a hill on the shore at " << x << ", " << z;
            }
        }
    EXPECT_GT(highest, 3.0f) << "the hills can be seen";
    // Every street is drivable: no stretch steeper than 8 in 100.
    for (const RoadEdge& e : layout->Roads.Edges) {
        Vec2 a = layout->Roads.Nodes[size_t(e.A)], b = layout->Roads.Nodes[size_t(e.B)];
        float length = Length2(b - a);
        for (float t = 0; t + 1 <= length; t += 1) {
            Vec2 p = a + (b - a) * (t / length), q = a + (b - a) * ((t + 1) / length);
            ASSERT_LE(std::abs(layout->HillHeight(q) - layout->HillHeight(p)), 0.08f)
                << "too steep at " << p.x << ", " << p.y;
        }
    }
    for (const NodeNetwork* network : {&layout->VehicleNodes, &layout->PedestrianNodes})
        for (const auto& point : network->Points)
            ASSERT_NEAR(point.Position.y, layout->HillHeight({point.Position.x, point.Position.z}), 1e-4f)
                << "a node off the ground at " << point.Position.x << ", " << point.Position.z;
    for (const StreetProp& prop : layout->Props)
        ASSERT_NEAR(prop.Position.y, layout->HillHeight({prop.Position.x, prop.Position.z}), 1e-4f);
    // A building stands at its front door's height, on a foundation down to the lowest ground round it.
    for (const Building& b : layout->Buildings)
        for (Vec2 corner : b.Footprint.Corners()) EXPECT_GE(layout->HillHeight(corner), b.Base - b.Plinth - 1e-4f);
}

TEST_F(IslandTest, BuildingsStandClearOfStreetsAndOfEachOther) {
    EXPECT_GT(layout->Buildings.size(), 200u);
    for (size_t i = 0; i < layout->Buildings.size(); ++i) {
        const Building& b = layout->Buildings[i];
        for (Vec2 corner : b.Footprint.Corners()) EXPECT_FALSE(layout->Roads.OnCarriageway(corner, 1.0f));
    }
    std::set<int> districts;
    for (const Building& b : layout->Buildings) districts.insert(b.District);
    EXPECT_EQ(districts.size(), layout->Description.Districts.size()) << "every district is built up";
}

// Every dead end, by the beach or inland, has its turning head: a car sent down one with none turned back in the
// lane, over the kerb and the pavement.
TEST_F(IslandTest, EveryDeadEndEndsInATurningHeadThatCarsTurnInAndWalkersGoRound) {
    const RoadGraph& roads = layout->Roads;
    EXPECT_GE(roads.Heads.size(), 15u);
    for (size_t n = 0; n < roads.Nodes.size(); ++n)
        EXPECT_TRUE(roads.Incident[n].size() != 1 || roads.HeadAt(int(n)))
            << "the dead end at " << roads.Nodes[n].x << ", " << roads.Nodes[n].y << " has no turning head";
    const float pavement = layout->Description.PavementWidth;
    for (const TurningHead& head : roads.Heads) {
        Vec2 end = roads.Nodes[size_t(head.Node)], left = LeftOf(head.Into);
        ASSERT_EQ(roads.Incident[size_t(head.Node)].size(), 1u);
        // A car turning back at the end swings out six metres and more, from its own lane to beyond the other.
        for (float along : {1.0f, 5.0f, 9.0f})
            for (float side : {-6.0f, 6.0f})
                EXPECT_TRUE(roads.OnCarriageway(end + head.Into * along + left * side))
                    << "no room to turn at the dead end " << end.x << ", " << end.y;
        int walked = 0;
        for (const auto& point : layout->PedestrianNodes.Points) {
            float d = Length2(Vec2(point.Position.x, point.Position.z) - head.Centre);
            walked += d > head.Radius && d < head.Radius + pavement;
        }
        EXPECT_GE(walked, 4) << "the pavement round the dead end " << end.x << ", " << end.y << " is walked";
        for (int k = 0; k < 16; ++k) {
            float angle = 2 * Engine::Math::Pi * float(k) / 16;
            Vec2 rim = head.Centre + Vec2(std::cos(angle), std::sin(angle)) * (head.Radius + pavement);
            EXPECT_EQ(layout->BuildingAt(rim), nullptr) << "a building on the dead end " << end.x << ", " << end.y;
        }
    }
}

// A dead end that turns a corner on its way from its crossing to its head runs a fair way first: a short stub
// turned aside by the water, its corner rounded, was a hook of road barely longer than its head.
TEST_F(IslandTest, NoDeadEndIsAShortHookRoundACorner) {
    constexpr float Turned = 45 * Engine::Math::Deg2Rad, LeastRun = 30;
    const RoadGraph& roads = layout->Roads;
    for (const TurningHead& head : roads.Heads) {
        // The way back from the head to its crossing, then walked from the crossing out.
        std::vector<Vec2> way{roads.Nodes[size_t(head.Node)]};
        for (int node = head.Node, edge = roads.Incident[size_t(node)][0];;) {
            node = roads.Other(roads.Edges[size_t(edge)], node);
            way.push_back(roads.Nodes[size_t(node)]);
            if (roads.Incident[size_t(node)].size() != 2) break;
            edge = roads.Incident[size_t(node)][roads.Incident[size_t(node)][0] == edge ? 1 : 0];
        }
        std::reverse(way.begin(), way.end());
        const Vec2 first = Unit2(way[1] - way[0]);
        float run = 0;
        for (size_t i = 0; i + 1 < way.size(); ++i) {
            if (std::acos(std::clamp(Dot2(first, Unit2(way[i + 1] - way[i])), -1.0f, 1.0f)) > Turned) {
                EXPECT_GE(run, LeastRun) << "the dead end at " << way.back().x << ", " << way.back().y
                                         << " turns its corner " << run << " m from its crossing";
                break;
            }
            run += Length2(way[i + 1] - way[i]);
        }
    }
}

// A street that runs to the beach ends in a turning head, so that the cars sent down it turn back on the asphalt
// and not over the pavement and the sand. A stub too short to hold one beyond its last crossing is no street of its
// own: the street stops at the crossing, and an avenue past a corner of three turns into the cross street.
TEST_F(IslandTest, StreetsThatRunToTheBeachEndInATurningHead) {
    const RoadGraph& roads = layout->Roads;
    const CityDescription& city = layout->Description;
    int beachEnds = 0;
    for (size_t n = 0; n < roads.Nodes.size(); ++n) {
        if (roads.Incident[n].size() != 1 || roads.HeadAt(int(n))) continue;
        const RoadEdge& edge = roads.Edges[size_t(roads.Incident[n][0])];
        const Vec2 at = roads.Nodes[n];
        bool water = false;
        for (const auto& pool : city.Water) water |= DistanceToPolygonEdge(at, pool) < 20;
        if (edge.Bridge || water || DistanceToPolygonEdge(at, city.Coast) > city.BeachWidth + 12) continue;
        ++beachEnds;
        const size_t crossing = roads.Incident[size_t(roads.Other(edge, int(n)))].size();
        EXPECT_FALSE(crossing > 3 || (crossing == 3 && edge.Road >= 0))
            << "the street to the beach at " << at.x << ", " << at.y << " runs on past its crossing with no head";
        EXPECT_GE(roads.Length(edge), 20) << "a stub to the beach at " << at.x << ", " << at.y;
    }
    EXPECT_EQ(beachEnds, 0) << "streets to the beach that end without a turning head";
}

// The island's south-east tip, below the harbour's avenue between the warehouses and the sea, is the seafront's
// ground, and the road through it runs on round the shore. It lay in no district, bare grass where the quay road
// and the shore drive each stopped at a turning head twenty metres apart.
TEST_F(IslandTest, TheSouthEastTipIsSeafrontWithARoadRunningOnRoundTheShore) {
    const CityDescription& city = layout->Description;
    const auto seafront = std::find_if(city.Districts.begin(), city.Districts.end(),
                                       [](const DistrictDescription& d) { return d.Name == "Seafront"; });
    ASSERT_NE(seafront, city.Districts.end());
    const int district = int(seafront - city.Districts.begin());
    const Vec2 lo{262, -350}, hi{380, -200};
    auto inTip = [&](Vec2 p) { return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y; };
    int land = 0;
    for (float z = lo.y; z <= hi.y; z += 4)
        for (float x = lo.x; x <= hi.x; x += 4)
            if (layout->OnLand({x, z})) {
                ++land;
                EXPECT_EQ(layout->DistrictAt({x, z}), district) << "the tip's ground at " << x << ", " << z;
            }
    EXPECT_GT(land, 100);

    // A street crosses the tip, and none stops short in it or just beyond: it is driven through, not into.
    const RoadGraph& roads = layout->Roads;
    bool crossed = false;
    for (const RoadEdge& e : roads.Edges)
        for (float t = 0; t <= 1; t += 0.1f)
            crossed |= inTip(roads.Nodes[size_t(e.A)] + (roads.Nodes[size_t(e.B)] - roads.Nodes[size_t(e.A)]) * t);
    EXPECT_TRUE(crossed) << "no street crosses the tip";
    for (size_t n = 0; n < roads.Nodes.size(); ++n)
        EXPECT_FALSE(roads.Incident[n].size() == 1 && inTip(roads.Nodes[n] - Vec2(0, 20)))
            << "a dead end at " << roads.Nodes[n].x << ", " << roads.Nodes[n].y;

    // Cars and walkers have their ways there, and the promenade goes on round it under its palms.
    auto count = [&](const NodeNetwork& network) {
        return std::count_if(network.Points.begin(), network.Points.end(), [&](const NodeNetwork::Point& p) {
            return inTip({p.Position.x, p.Position.z});
        });
    };
    EXPECT_GT(count(layout->VehicleNodes), 0);
    EXPECT_GT(count(layout->PedestrianNodes), 0);
    EXPECT_TRUE(std::any_of(layout->Props.begin(), layout->Props.end(), [&](const StreetProp& prop) {
        return prop.Kind == PropKind::Palm && inTip({prop.Position.x, prop.Position.z});
    })) << "no palm on the tip";
}

// Ground that a district takes in beyond its outline moves no building or tree elsewhere: the lots along the streets
// keep the places and looks they had without it, and the furniture its places. Drawn from the city's one stream,
// the tip's lots that never fit by the beach re-rolled nine buildings in ten across the island.
TEST_F(IslandTest, GroundTakenIntoADistrictLeavesTheRestOfTheCityAsItStood) {
    auto inAnnex = [&](Vec2 p) {
        return std::any_of(
            layout->Description.Districts.begin(), layout->Description.Districts.end(),
            [&](const DistrictDescription& d) { return d.Annex.size() >= 3 && PointInPolygon(p, d.Annex); });
    };
    // The city as it was: no annex, nor the open spaces laid out on one.
    CityDescription without;
    ASSERT_TRUE(CityDescription::Load("city/Island", without));
    std::vector<std::vector<Vec2>> annexSpaces;
    std::erase_if(without.OpenSpaces, [&](const std::vector<Vec2>& space) {
        Vec2 centre(0);
        for (Vec2 p : space) centre += p / float(space.size());
        if (!inAnnex(centre)) return false;
        annexSpaces.push_back(space);
        return true;
    });
    int annexes = 0;
    for (DistrictDescription& district : without.Districts) {
        annexes += district.Annex.empty() ? 0 : 1;
        district.Annex.clear();
    }
    ASSERT_GT(annexes, 0);
    const CityLayout other = BuildLayout(without);
    auto taken = [&](Vec2 p) {
        return inAnnex(p) || std::any_of(annexSpaces.begin(), annexSpaces.end(),
                                         [&](const std::vector<Vec2>& space) { return PointInPolygon(p, space); });
    };
    auto standing = [&](const CityLayout& city) {
        std::vector<std::tuple<float, float, float, float, uint32_t>> lots;
        for (const Building& b : city.Buildings)
            if (!taken(b.Footprint.Center))
                lots.emplace_back(b.Footprint.Center.x, b.Footprint.Center.y, b.Footprint.Half.x, b.Height, b.Seed);
        std::sort(lots.begin(), lots.end());
        return lots;
    };
    EXPECT_EQ(standing(*layout), standing(other));
    auto furniture = [&](const CityLayout& city) {
        std::vector<std::tuple<int, float, float>> props;
        for (const StreetProp& prop : city.Props)
            if (!taken({prop.Position.x, prop.Position.z}))
                props.emplace_back(int(prop.Kind), prop.Position.x, prop.Position.z);
        std::sort(props.begin(), props.end());
        return props;
    };
    EXPECT_EQ(furniture(*layout), furniture(other));
}

// A street over the canal is a bridge all the way across: its deck is built, and cars plan their way over it. Half
// a crossing left as a plain street had no landing through the bank, and police cars went round the canal's tip.
TEST_F(IslandTest, EveryStreetOverInlandWaterIsABridge) {
    const RoadGraph& roads = layout->Roads;
    int bridges = 0;
    for (const RoadEdge& edge : roads.Edges) {
        const Vec2 a = roads.Nodes[size_t(edge.A)], b = roads.Nodes[size_t(edge.B)];
        bool over = false;
        for (const auto& water : layout->Description.Water) over |= PointInPolygon((a + b) * 0.5f, water);
        bridges += edge.Bridge;
        EXPECT_TRUE(!over || edge.Bridge)
            << "the street " << a.x << ", " << a.y << " - " << b.x << ", " << b.y << " crosses the water with no deck";
    }
    EXPECT_GT(bridges, 1);
}

// Where a street turns a corner with no crossing, it turns in a curve that a car takes at speed: an avenue turning
// into another, or a join turning onto the end of a street. A corner too near the next crossing for a curve is not
// left square: the street runs straight across it, or the short cut goes.
TEST_F(IslandTest, StreetsTurnTheirCornersInCurves) {
    const RoadGraph& roads = layout->Roads;
    for (size_t n = 0; n < roads.Nodes.size(); ++n) {
        if (roads.Incident[n].size() != 2) continue;
        const RoadEdge& a = roads.Edges[size_t(roads.Incident[n][0])];
        const RoadEdge& b = roads.Edges[size_t(roads.Incident[n][1])];
        const Vec2 at = roads.Nodes[n], from = roads.Nodes[size_t(roads.Other(a, int(n)))],
                   to = roads.Nodes[size_t(roads.Other(b, int(n)))];
        EXPECT_GT(Dot2(Unit2(at - from), Unit2(to - at)), std::cos(45 * Engine::Math::Deg2Rad))
            << "a square corner at " << at.x << ", " << at.y;
    }
}

// Each street draws its own parked cars: the order the streets come in, which any change to one street upsets,
// moves no car at a kerb.
TEST_F(IslandTest, EachStreetsParkedCarsStayPutWhateverTheOtherStreetsDo) {
    auto kerbside = [](const CityLayout& city) {
        std::set<std::tuple<long, long, uint32_t>> cars;
        for (const ParkedCar& car : city.Parked)
            if (car.Plot < 0 && car.Bay < 0)
                cars.insert({std::lround(car.Position.x * 100), std::lround(car.Position.z * 100), car.Look});
        return cars;
    };
    CityLayout turned = *layout;
    RoadGraph& roads = turned.Roads;
    std::reverse(roads.Edges.begin(), roads.Edges.end());
    roads.Incident.assign(roads.Nodes.size(), {});
    for (size_t e = 0; e < roads.Edges.size(); ++e)
        for (int node : {roads.Edges[e].A, roads.Edges[e].B}) roads.Incident[size_t(node)].push_back(int(e));
    turned.Parked.clear();
    turned.Bays.clear();
    PlaceParkedCars(turned);
    const auto before = kerbside(*layout), after = kerbside(turned);
    EXPECT_GT(before.size(), 20u);
    std::vector<std::tuple<long, long, uint32_t>> moved;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(moved));
    EXPECT_TRUE(moved.empty()) << moved.size() << " of " << before.size() << " kerbside cars moved";
}

// A driving point where the road map stops while open ground leads on to another street: cars sent from there turn
// back while the way on the ground goes on. An end that runs into the water or the beach, or has its turning head,
// is a real end.
TEST_F(IslandTest, EveryRoadMapEndWhoseStreetGoesOnIsLinkedOn) {
    const RoadGraph& roads = layout->Roads;
    const auto& points = layout->VehicleNodes.Points;
    auto open = [&](Vec2 p, int own, int target) {
        if (!layout->OnLand(p) || layout->GroundHeight(p) - layout->HillHeight(p) < -0.05f || layout->BuildingAt(p))
            return false;
        // A street there would keep its pavements out of the water.
        for (const auto& water : layout->Description.Water)
            if (DistanceToPolygonEdge(p, water) <
                roads.Edges[size_t(own)].HalfWidth + layout->Description.PavementWidth)
                return false;
        for (size_t e = 0; e < roads.Edges.size(); ++e)
            if (int(e) != own && int(e) != target &&
                DistanceToSegment(p, roads.Nodes[size_t(roads.Edges[e].A)], roads.Nodes[size_t(roads.Edges[e].B)]) <
                    roads.Edges[e].HalfWidth)
                return false;
        return true;
    };
    int ends = 0;
    for (const auto& point : points) {
        if (point.Links.size() != 1) continue;
        ++ends;
        const Vec2 at{point.Position.x, point.Position.z};
        const auto& next = points[size_t(point.Links[0].Target)].Position;
        const Vec2 out = Unit2(at - Vec2(next.x, next.z));
        bool head = false;
        for (const TurningHead& h : roads.Heads) head |= Length2(roads.Nodes[size_t(h.Node)] - at) < 0.01f;
        bool shore = false;
        for (float s = 1; s <= 12 && !shore; s += 0.5f) {
            const Vec2 p = at + out * s;
            shore = !layout->OnLand(p) || layout->GroundHeight(p) - layout->HillHeight(p) < -0.05f;
        }
        if (head || shore) continue;
        int own = -1;
        roads.DistanceToRoad(at - out * 0.5f, &own);
        for (size_t e = 0; e < roads.Edges.size(); ++e) {
            if (int(e) == own) continue;
            float along;
            const Vec2 a = roads.Nodes[size_t(roads.Edges[e].A)], b = roads.Nodes[size_t(roads.Edges[e].B)];
            const float d = DistanceToSegment(at, a, b, &along);
            const Vec2 q = a + (b - a) * along;
            if (d < 1 || d > 60 || Dot2((q - at) / d, out) < 0) continue;
            bool goesOn = true;
            for (float s = 1; s < d - roads.Edges[e].HalfWidth && goesOn; s += 0.5f)
                goesOn = open(at + (q - at) * (s / d), own, int(e));
            EXPECT_FALSE(goesOn) << "the road map stops at " << at.x << ", " << at.y << " while open ground leads " << d
                                 << " m on to the street at " << q.x << ", " << q.y;
        }
    }
    EXPECT_GT(ends, 10) << "the road map's ends are looked at";
}

// A player walking along a street finds a metro station's stairs: their head opens onto the pavement a few steps
// off, over open ground, the stairs going down away from the street so that the sign beside them faces it.
TEST_F(IslandTest, EveryMetroStationsStairsOpenOntoAPavementFacingTheStreet) {
    const RoadGraph& roads = layout->Roads;
    ASSERT_EQ(layout->MetroEntrances.size(), 4u);
    for (const MetroEntrance& pit : layout->MetroEntrances) {
        float reached = -1;
        Vec2 street{0};
        for (float s = 0; s <= 5 && reached < 0; s += 0.25f) {
            const Vec2 p = pit.Head() - pit.Down * s;
            ASSERT_EQ(layout->BuildingAt(p), nullptr) << pit.Place << ": a building before the stairs";
            int edge = -1;
            if (roads.DistanceToRoad(p, &edge) <=
                roads.Edges[size_t(edge)].HalfWidth + layout->Description.PavementWidth) {
                reached = s;
                street = Unit2(roads.Nodes[size_t(roads.Edges[size_t(edge)].B)] -
                               roads.Nodes[size_t(roads.Edges[size_t(edge)].A)]);
            }
        }
        ASSERT_GE(reached, 0) << pit.Place << ": the head of the stairs is over 5 m from a pavement";
        EXPECT_LT(std::abs(Dot2(street, pit.Down)), 0.3f) << pit.Place << ": the stairs run along the street";
        EXPECT_FALSE(roads.OnCarriageway(pit.Head() - pit.Down * (reached + 0.5f)))
            << pit.Place << ": the stairs open onto the carriageway";
        // The game stands a station of the same name at the head of these stairs.
        const Engine::Json* scene = Engine::Assets::ReadJson("scenes/Game");
        ASSERT_TRUE(scene && scene->contains(Engine::Json::json_pointer("/objects/Metro/children/" + pit.Place)))
            << pit.Place << ": no station in the game";
    }
}

TEST_F(IslandTest, TheMapPictureShowsSeaLandAndStreets) {
    MapImage map = DrawMap(*layout, 512);
    auto at = [&](float x, float z) {
        int px = int((x + 500) / 1000 * 512), py = int((500 - z) / 1000 * 512);
        const uint8_t* c = &map.Pixels[size_t(py * 512 + px) * 4];
        return Engine::Vec3(c[0], c[1], c[2]);
    };
    Engine::Vec3 sea = at(-480, -480);
    EXPECT_GT(sea.z, sea.x) << "the corner is sea";
    // Beside the other pictures in the build folder, wherever the test is run from.
    auto folder = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(map.WritePng((folder / "city-map.png").string()));
}

} // namespace
