// Where the city keeps its parked vehicles: every respawner under "Vehicles", and every car the city parks along
// its kerbs, holds a vehicle of the list, on land, out of every building, off the street props and clear of every
// other parked vehicle, so that what it brings back has room to stand and be walked round; and the cars at the
// kerbs stand in their parking lanes or their bays, out of the traffic's lanes and the walkers' lines, facing the
// way the traffic beside them goes.

#include "../city/IslandArt.h"

#include "art/city/BuildingMesh.h"
#include "art/city/MapPicture.h"
#include "art/city/Parking.h"
#include "art/city/PropMeshes.h"
#include "art/city/StreetMesh.h"
#include "art/kit/TriangleTree.h"
#include "art/vehicles/VehicleList.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/JsonFull.h"
#include "engine/core/ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

using namespace Art;
using namespace Art::Vehicles;
using Engine::Json;

struct Parked {
    std::string Name, Model;
    Vec2 At{0};
    float Yaw = 0;     ///< degrees
    Vec2 Centre{0};    ///< of the footprint, in the vehicle's own frame (x across, y along)
    Vec2 HalfSize{0};  ///< of the footprint
    Vec2 Doors[2]{};   ///< where the driver stands to get in on the left and on the right, in its own frame
    bool City = false; ///< one the city parks, at a kerb or on a driveway
    int Plot = -1;     ///< the building whose driveway it stands on
    int Bay = -1;      ///< the kerbside bay it stands in
    float Height = 0;  ///< metres: the ground it stands on
    /// A point of the vehicle's own frame in the world.
    Vec2 World(Vec2 local) const {
        float s = std::sin(Yaw * Math::Deg2Rad), c = std::cos(Yaw * Math::Deg2Rad);
        return At + Vec2(local.x * c + local.y * s, -local.x * s + local.y * c);
    }
    /// A point of the footprint in the world, `u` and `v` from -1 to 1 across and along it.
    Vec2 Corner(float u, float v) const { return World(Centre + Vec2(u * HalfSize.x, v * HalfSize.y)); }
};

constexpr float HeroWidth = 0.7f; ///< his capsule across, and a hand's width to spare

/// How far a point on the ground lies outside a street prop's collider.
float ClearanceFromProp(const City::StreetProp& prop, Vec2 q) {
    const Vec3 half = City::InfoOf(prop.Kind).Half;
    float s = std::sin(prop.Heading * Math::Deg2Rad), c = std::cos(prop.Heading * Math::Deg2Rad);
    Vec2 d = q - Vec2(prop.Position.x, prop.Position.z);
    Vec2 local(d.x * c - d.y * s, d.x * s + d.y * c);
    return glm::length(glm::max(glm::abs(local) - Vec2(half.x, half.z), Vec2(0)));
}

const Json::json_pointer PrefabAt("/components/ObjectRespawner/ObjectPrefab/template");
/// The same in a place where the city leaves a car.
const Json::json_pointer ParkingPrefabAt("/components/ParkingPlace/ObjectPrefab/template");

/// A parked vehicle of the template `vehicle`, standing at `at` facing `yaw` degrees.
bool ParkedOf(const std::string& name, const std::string& vehicle, Vec2 at, float yaw, Parked& p) {
    std::string error;
    const Json* resolved = Engine::Templates::Resolved(vehicle, &error);
    if (!resolved) {
        ADD_FAILURE() << name << ": " << error;
        return false;
    }
    p.Name = name;
    p.Model = resolved->at(Json::json_pointer("/components/VehicleRig/Model")).get<std::string>();
    p.At = at;
    p.Yaw = yaw;
    VehicleModel model = BuildVehicle(p.Model);
    Engine::Bounds bounds = model.Distant.ComputeBounds();
    p.Doors[0] = {model.Points.EnterLeft.x, model.Points.EnterLeft.z};
    p.Doors[1] = {model.Points.EnterRight.x, model.Points.EnterRight.z};
    p.Centre = {bounds.Center().x, bounds.Center().z};
    p.HalfSize = {bounds.Size().x * 0.5f, bounds.Size().z * 0.5f};
    return true;
}

/// The vehicle templates that the game's city parks along its kerbs, by look: what each of its parked-car
/// respawners places.
std::vector<std::string> KerbsideModels() {
    std::vector<std::string> models;
    const Json* scene = Engine::Assets::ReadJson("scenes/Game");
    const Json::json_pointer listAt("/objects/RootCity/components/CityModel/ParkedCars");
    if (!scene || !scene->contains(listAt)) {
        ADD_FAILURE() << "the game's city parks no cars at its kerbs";
        return models;
    }
    for (const Json& look : scene->at(listAt)) {
        std::string error;
        const Json* respawner = Engine::Templates::Resolved(look.get<std::string>(), &error);
        if (!respawner || !respawner->contains(ParkingPrefabAt)) {
            ADD_FAILURE() << look << ": " << (respawner ? "it places nothing" : error);
            models.emplace_back();
            continue;
        }
        models.push_back(respawner->at(ParkingPrefabAt).get<std::string>());
    }
    return models;
}

/// The vehicles under "Vehicles" first, then every car the city parks at a kerb, where the game places them.
std::vector<Parked> ParkedVehicles() {
    std::vector<Parked> found;
    const Json* vehicles = Engine::Assets::ReadJson("templates/vehicles/Vehicles");
    if (!vehicles) {
        ADD_FAILURE() << "no vehicles in the city";
        return found;
    }
    for (const auto& [name, child] : vehicles->at("children").items()) {
        if (!child.contains(PrefabAt)) continue; // the garage's respawner is handed its vehicle in play
        Vec2 at{child.at("position")[0].get<float>(), child.at("position")[2].get<float>()};
        float yaw = child.contains("rotation") ? child.at("rotation")[1].get<float>() : 0.0f;
        Parked p;
        if (ParkedOf(name, child.at(PrefabAt).get<std::string>(), at, yaw, p)) found.push_back(p);
    }
    const std::vector<std::string> models = KerbsideModels();
    if (models.empty()) return found;
    // Each model is built once, however many of it stand along the streets.
    std::map<std::string, Parked> built;
    for (const City::ParkedCar& car : Testing::IslandLayout().Parked) {
        const std::string& model = models[car.Look % models.size()];
        auto known = built.find(model);
        if (known == built.end()) {
            Parked p;
            if (model.empty() || !ParkedOf(model, model, {0, 0}, 0, p)) continue;
            known = built.emplace(model, p).first;
        }
        Parked p = known->second;
        p.Name = model + " at " + std::to_string(car.Position.x) + ", " + std::to_string(car.Position.z);
        p.At = {car.Position.x, car.Position.z};
        p.Yaw = car.Heading;
        p.City = true;
        p.Plot = car.Plot;
        p.Bay = car.Bay;
        p.Height = car.Position.y;
        found.push_back(p);
    }
    return found;
}

TEST(Parking, EveryParkedVehicleHasRoomToStandAndBeWalkedRound) {
    const City::CityLayout& layout = Testing::IslandLayout();
    std::vector<Parked> parked = ParkedVehicles();
    EXPECT_GT(parked.size(), 10u);
    for (size_t i = 0; i < parked.size(); ++i) {
        const Parked& p = parked[i];
        SCOPED_TRACE(p.Name);
        EXPECT_FALSE(BuildVehicle(p.Model).Parts.empty()) << p.Model << " is not a model of the list";
        // The footprint, sampled about half a metre apart.
        for (float u = -1; u <= 1.01f; u += 0.25f)
            for (float v = -1; v <= 1.01f; v += 0.125f) {
                Vec2 q = parked[i].Corner(u, v);
                ASSERT_TRUE(layout.OnLand(q)) << q.x << ", " << q.y << " is in the water";
                ASSERT_FALSE(layout.BuildingAt(q)) << q.x << ", " << q.y << " is inside a building";
                for (const City::StreetProp& prop : layout.Props) {
                    if (City::Length2(Vec2(prop.Position.x, prop.Position.z) - q) > 5) continue;
                    // A lamp or a bin on the pavement leaves the hero room to pass between it and the car's flank.
                    ASSERT_GT(ClearanceFromProp(prop, q), HeroWidth)
                        << "a street prop (kind " << int(prop.Kind) << ") at " << prop.Position.x << ", "
                        << prop.Position.z << " stands too close to " << q.x << ", " << q.y;
                }
                for (size_t j = 0; j < parked.size(); ++j) {
                    const Parked& o = parked[j];
                    if (j == i || City::Length2(o.At - p.At) > 12) continue;
                    // In the other's frame, outside its footprint.
                    float s = std::sin(o.Yaw * Math::Deg2Rad), c = std::cos(o.Yaw * Math::Deg2Rad);
                    Vec2 d = q - o.At;
                    Vec2 local = Vec2(d.x * c - d.y * s, d.x * s + d.y * c) - o.Centre;
                    ASSERT_FALSE(std::abs(local.x) < o.HalfSize.x && std::abs(local.y) < o.HalfSize.y)
                        << "it stands in " << o.Name;
                }
            }
    }
}

// The people the population sets on the streets at the start stand clear of every parked car: one set down
// inside a car's footprint is pushed out against its flank, where he stands facing it instead of walking.
TEST(Parking, ThePopulationsPeopleStartClearOfEveryParkedCar) {
    const Json* population = Engine::Assets::ReadJson("templates/npc/Population");
    ASSERT_NE(population, nullptr);
    const std::vector<Parked> parked = ParkedVehicles();
    int marks = 0;
    for (const auto& [name, child] : population->at("children").items()) {
        const Vec2 q{child.at("position")[0].get<float>(), child.at("position")[2].get<float>()};
        ++marks;
        for (const Parked& p : parked) {
            float s = std::sin(p.Yaw * Math::Deg2Rad), c = std::cos(p.Yaw * Math::Deg2Rad);
            Vec2 d = q - p.At;
            Vec2 local = Vec2(d.x * c - d.y * s, d.x * s + d.y * c) - p.Centre;
            EXPECT_FALSE(std::abs(local.x) < p.HalfSize.x + HeroWidth && std::abs(local.y) < p.HalfSize.y + HeroWidth)
                << name << " at " << q.x << ", " << q.y << " starts in " << p.Name;
        }
    }
    EXPECT_GT(marks, 10);
}

// Everyone the population sets down is set to stand about at his mark, so each mark lies on open ground off the
// carriageway, its bays included, and out of every wall: a man standing in a lane held the cars of that lane
// behind him for as long as he stood there.
TEST(Parking, EveryPopulationMarkStandsOffTheCarriagewayAndOutOfTheWalls) {
    const City::CityLayout& layout = Testing::IslandLayout();
    const Json* population = Engine::Assets::ReadJson("templates/npc/Population");
    ASSERT_NE(population, nullptr);
    const auto inBay = [&](Vec2 q, float margin) {
        for (const City::KerbBay& bay : layout.Bays) {
            const City::RoadEdge& e = layout.Roads.Edges[size_t(bay.Edge)];
            const Vec2 a = layout.Roads.Nodes[size_t(e.A)], d = City::Unit2(layout.Roads.Nodes[size_t(e.B)] - a);
            const float along = glm::dot(q - a, d) - bay.Along, across = bay.Side * glm::dot(q - a, City::LeftOf(d));
            if (std::abs(along) < City::BayLength * 0.5f + City::BayTaper + margin && across > 0 &&
                across < e.HalfWidth + City::BayDepth + margin)
                return true;
        }
        return false;
    };
    int marks = 0;
    for (const auto& [name, child] : population->at("children").items()) {
        const Vec2 q{child.at("position")[0].get<float>(), child.at("position")[2].get<float>()};
        ++marks;
        EXPECT_TRUE(layout.OnLand(q)) << name << " at " << q.x << ", " << q.y << " is in the water";
        EXPECT_FALSE(layout.BuildingAt(q, HeroWidth / 2)) << name << " at " << q.x << ", " << q.y << " is in a wall";
        EXPECT_FALSE(layout.Roads.OnCarriageway(q, HeroWidth) || inBay(q, HeroWidth))
            << name << " at " << q.x << ", " << q.y << " stands in the road";
    }
    EXPECT_GT(marks, 10);
}

/// The street doors that open onto a pavement, where nobody parks across the way out.
std::vector<Vec2> StreetDoors(const City::CityLayout& layout) {
    std::vector<Vec2> doors;
    for (const City::Building& building : layout.Buildings)
        if (std::optional<Vec2> door = City::StreetDoorOf(building)) doors.push_back(*door);
    return doors;
}

// Someone stands about along every block a player walks or drives: the pavements' walkers come out more than a
// sector away and take their time to come round, so without the people at the marks a street could lie empty for
// as long as he stayed in it. Every point of the walkers' lines in a district has a mark within sight of it
// (nearer in Downtown, whose towers hide the next street), and no mark stands on a walkers' line, where a walker
// meeting the man there turned back, nor in the way into a building or down the metro's stairs.
TEST(Parking, EveryDistrictsPavementsHaveSomeoneStandingAboutWithinSight) {
    const City::CityLayout& layout = Testing::IslandLayout();
    const Json* population = Engine::Assets::ReadJson("templates/npc/Population");
    ASSERT_NE(population, nullptr);
    constexpr float Sight = 45, DowntownSight = 30; ///< metres
    constexpr float DoorClear = 3;                  ///< metres from a street door's middle
    std::vector<Vec2> marks;
    for (const auto& [name, child] : population->at("children").items())
        marks.push_back({child.at("position")[0].get<float>(), child.at("position")[2].get<float>()});
    const std::vector<Vec2> doors = StreetDoors(layout);
    for (Vec2 mark : marks) {
        for (Vec2 door : doors)
            EXPECT_GT(City::Length2(mark - door), DoorClear)
                << "the mark at " << mark.x << ", " << mark.y << " stands in the doorway at " << door.x << ", "
                << door.y;
        // The stairs' mouth: the pavement before their head, as wide as the stairs and a step to either side.
        for (const City::MetroEntrance& stairs : layout.MetroEntrances) {
            const Vec2 from = mark - stairs.Head(), across = City::LeftOf(stairs.Down);
            const float halfWidth = std::abs(glm::dot((stairs.Max - stairs.Min) * 0.5f, across));
            const float out = -glm::dot(from, stairs.Down);
            EXPECT_FALSE(out > -0.5f && out < 4 && std::abs(glm::dot(from, across)) < halfWidth + 1.5f)
                << "the mark at " << mark.x << ", " << mark.y << " stands in the mouth of the stairs at "
                << stairs.Place;
        }
    }
    const City::NodeNetwork& walk = layout.PedestrianNodes;
    std::vector<int> alone(layout.Description.Districts.size()), points(alone.size());
    for (const City::NodeNetwork::Point& point : walk.Points) {
        const Vec2 p{point.Position.x, point.Position.z};
        const int district = layout.DistrictAt(p);
        if (district < 0) continue;
        ++points[size_t(district)];
        float nearest = 1e9f;
        for (Vec2 mark : marks) nearest = std::min(nearest, City::Length2(mark - p));
        const std::string& name = layout.Description.Districts[size_t(district)].Name;
        const float sight = name == "Downtown" ? DowntownSight : Sight;
        if (nearest > sight) {
            ++alone[size_t(district)];
            ADD_FAILURE() << name << ": nobody stands within " << sight << " m of the pavement at " << p.x << ", "
                          << p.y << " (the nearest " << nearest << " m)";
        }
        for (const City::NodeNetwork::Link& link : point.Links) {
            const Vec3& to = walk.Points[size_t(link.Target)].Position;
            for (Vec2 mark : marks)
                EXPECT_GT(City::DistanceToSegment(mark, p, {to.x, to.z}), HeroWidth)
                    << "the mark at " << mark.x << ", " << mark.y << " stands on the walkers' line to " << to.x << ", "
                    << to.z;
        }
    }
    for (size_t d = 0; d < points.size(); ++d) EXPECT_GT(points[d], 0) << layout.Description.Districts[d].Name;
}

// The hero walks to the door on his side and stands there while it opens: a bin or a lamp on that spot
// leaves him pressed against it until his walk gives up and drops him into the seat.
TEST(Parking, NothingStandsWhereTheDriverWaitsAtEitherDoor) {
    const City::CityLayout& layout = Testing::IslandLayout();
    for (const Parked& p : ParkedVehicles()) {
        SCOPED_TRACE(p.Name);
        for (Vec2 door : p.Doors) {
            Vec2 q = p.World(door);
            EXPECT_TRUE(layout.OnLand(q)) << q.x << ", " << q.y << " is in the water";
            EXPECT_FALSE(layout.BuildingAt(q)) << q.x << ", " << q.y << " is inside a building";
            for (const City::StreetProp& prop : layout.Props) {
                if (City::Length2(Vec2(prop.Position.x, prop.Position.z) - q) > 5) continue;
                EXPECT_GT(ClearanceFromProp(prop, q), HeroWidth / 2 + 0.1f)
                    << "a street prop (kind " << int(prop.Kind) << ") at " << prop.Position.x << ", " << prop.Position.z
                    << " stands at the door at " << q.x << ", " << q.y;
            }
        }
    }
}

enum class Standing { Lane, Bay, Driveway };

/// The cars the city parks in its streets' parking lanes, in the bays cut into its pavements, or on its houses'
/// driveways, with their footprints.
std::vector<Parked> CityCars(Standing where) {
    std::vector<Parked> cars = ParkedVehicles();
    std::erase_if(cars, [&](const Parked& p) {
        return !p.City || where != (p.Plot >= 0 ? Standing::Driveway : p.Bay >= 0 ? Standing::Bay : Standing::Lane);
    });
    return cars;
}

/// Fails when `q` lies on a walkers' line, where a car would stand in the way of the people walking it.
void ExpectOffTheWalkersLines(const City::CityLayout& layout, Vec2 q) {
    const City::NodeNetwork& walk = layout.PedestrianNodes;
    for (const City::NodeNetwork::Point& point : walk.Points)
        for (const City::NodeNetwork::Link& link : point.Links) {
            const Vec3& to = walk.Points[size_t(link.Target)].Position;
            ASSERT_GT(City::DistanceToSegment(q, {point.Position.x, point.Position.z}, {to.x, to.z}), HeroWidth)
                << q.x << ", " << q.y << " stands on a walkers' line to " << to.x << ", " << to.z;
        }
}

// A car at a kerb stands out of every lane the traffic drives, out of every junction and turning head, clear of
// the walkers' lines (the crossings at the junctions among them), of the metro's stairs and of the way out of every
// street door, and facing the way the traffic goes on its side, so that it pulls out into its own lane.
void ExpectOutOfTheTrafficAndTheWalkersWay(const City::CityLayout& layout, const Parked& p) {
    const City::RoadGraph& g = layout.Roads;
    const float lane = layout.Description.RoadWidthPerLane;
    const Vec2 axis = p.World({0, 1}) - p.World({0, 0});
    for (Vec2 door : StreetDoors(layout)) {
        const Vec2 q = door - p.Corner(0, 0);
        // A door across the pavement from the car, on the car's kerb side.
        if (std::abs(glm::dot(q, City::LeftOf(axis))) > 9) continue;
        EXPECT_GT(std::abs(glm::dot(q, axis)), p.HalfSize.y + 1.0f)
            << "it stands across the way out of the door at " << door.x << ", " << door.y;
    }
    for (float u = -1; u <= 1.01f; u += 0.25f)
        for (float v = -1; v <= 1.01f; v += 0.125f) {
            Vec2 q = p.Corner(u, v);
            for (size_t n = 0; n < g.Nodes.size(); ++n) {
                if (g.Incident[n].size() < 3) continue;
                float widest = 0;
                for (int e : g.Incident[n]) widest = std::max(widest, g.Edges[size_t(e)].HalfWidth);
                ASSERT_GT(City::Length2(q - g.Nodes[n]), widest + layout.Description.PavementWidth)
                    << q.x << ", " << q.y << " is in the junction at " << g.Nodes[n].x << ", " << g.Nodes[n].y;
            }
            for (const City::MetroEntrance& pit : layout.MetroEntrances)
                ASSERT_GT(City::Length2(glm::clamp(q, pit.Min, pit.Max) - q), 2.0f)
                    << q.x << ", " << q.y << " stands at the metro's stairs at " << pit.Place;
            for (const City::RoadEdge& e : g.Edges) {
                // Two lanes a way keep half a metre off the centre line.
                const float lanes = float(e.Lanes) * lane + (e.Lanes > 1 ? 0.5f : 0.0f);
                ASSERT_GE(City::DistanceToSegment(q, g.Nodes[size_t(e.A)], g.Nodes[size_t(e.B)]), lanes)
                    << q.x << ", " << q.y << " is in a traffic lane";
            }
            for (const City::TurningHead& head : g.Heads)
                ASSERT_GE(City::Length2(q - head.Centre), head.Radius) << q.x << ", " << q.y << " is in a turning head";
            ExpectOffTheWalkersLines(layout, q);
            if (testing::Test::HasFatalFailure()) return;
        }
    int edge = -1;
    g.DistanceToRoad(p.At, &edge);
    ASSERT_GE(edge, 0);
    const City::RoadEdge& e = g.Edges[size_t(edge)];
    Vec2 a = g.Nodes[size_t(e.A)], d = City::Unit2(g.Nodes[size_t(e.B)] - a);
    // Traffic keeps right: on the left of the way from A to B it runs back toward A.
    Vec2 traffic = glm::dot(p.At - a, City::LeftOf(d)) > 0 ? -d : d;
    Vec2 facing{std::sin(p.Yaw * Math::Deg2Rad), std::cos(p.Yaw * Math::Deg2Rad)};
    EXPECT_GT(glm::dot(facing, traffic), 0.99f) << "it faces against the traffic beside it";
}

// A car in a parking lane stands on the carriageway of a street that has one.
TEST(Parking, KerbsideCarsStandInTheParkingLanesOutOfTheTrafficAndTheWalkersWay) {
    const City::CityLayout& layout = Testing::IslandLayout();
    const City::RoadGraph& g = layout.Roads;
    for (const Parked& p : CityCars(Standing::Lane)) {
        SCOPED_TRACE(p.Name);
        for (float u = -1; u <= 1.01f; u += 0.25f)
            for (float v = -1; v <= 1.01f; v += 0.125f)
                ASSERT_TRUE(g.OnCarriageway(p.Corner(u, v))) << "it stands on the pavement";
        int edge = -1;
        g.DistanceToRoad(p.At, &edge);
        ASSERT_GE(edge, 0);
        EXPECT_GT(g.Edges[size_t(edge)].Parking, 0.0f) << "the street has no parking lane";
        ExpectOutOfTheTrafficAndTheWalkersWay(layout, p);
        if (HasFatalFailure()) return;
    }
}

// A car in a bay stands wholly inside the bay, on its floor level with the carriageway, the kerb a hand's width
// off its flank; the pavement's back steps out behind the bay, so that what is left of it beside the car stays a
// walkway for two at the kerb's height, and the walkers' line runs along it the car's whole length. The map
// draws the bay as carriageway and the pavement stepping out behind it.
TEST(Parking, BayCarsStandInTheirBaysAndLeaveTheWalkersAWalkwayBeside) {
    const City::CityLayout& layout = Testing::IslandLayout();
    const City::RoadGraph& g = layout.Roads;
    const Art::TriangleTree surfaces(City::StreetSurfaces(layout, City::StreetUse::Collider));
    auto top = [&](Vec2 q) { return 20 - surfaces.Cast({q.x, 20, q.y}, Math::Down, 60); };
    const float kerb = layout.Description.KerbHeight, pavement = layout.Description.PavementWidth;
    const City::NodeNetwork& walk = layout.PedestrianNodes;
    // OldTown, at a pixel to half a metre.
    constexpr float span = 720;
    Engine::ThreadPool pool(3);
    const City::MapImage map = City::DrawMap(layout, 1536, span, &pool);
    auto mapAt = [&](Vec2 q) {
        const float metres = span / float(map.Size);
        const int x = int((q.x + span / 2) / metres), y = int((span / 2 - q.y) / metres);
        const uint8_t* c = &map.Pixels[size_t(y * map.Size + x) * 4];
        return Engine::Vec3(c[0], c[1], c[2]);
    };
    for (const Parked& p : CityCars(Standing::Bay)) {
        SCOPED_TRACE(p.Name);
        const City::KerbBay& bay = layout.Bays[size_t(p.Bay)];
        const City::RoadEdge& e = g.Edges[size_t(bay.Edge)];
        const Vec2 a = g.Nodes[size_t(e.A)], d = City::Unit2(g.Nodes[size_t(e.B)] - a),
                   out = City::LeftOf(d) * bay.Side;
        for (float u = -1; u <= 1.01f; u += 0.25f)
            for (float v = -1; v <= 1.01f; v += 0.125f) {
                const Vec2 q = p.Corner(u, v) - a;
                const float across = glm::dot(q, out) - e.HalfWidth, along = glm::dot(q, d) - bay.Along;
                ASSERT_TRUE(across > 0 && across < City::BayDepth - 0.1f && std::abs(along) < City::BayLength * 0.5f)
                    << "it stands out of its bay, " << across << " m in from the kerb, " << along << " m along";
                ASSERT_NEAR(top(p.Corner(u, v)), 0, 0.02f) << "the bay's floor is not level with the road";
            }
        for (float along = -p.HalfSize.y; along <= p.HalfSize.y; along += 0.5f) {
            const Vec2 at = a + d * (bay.Along + along);
            // The walkway: from the top of the bay's kerb to where the pavement slopes away behind.
            const float from = e.HalfWidth + City::BayDepth + 0.3f, to = e.HalfWidth + pavement + bay.Widen - 0.5f;
            ASSERT_GE(to - from, 0.95f);
            for (float across = from; across <= to; across += 0.1f)
                ASSERT_NEAR(top(at + out * across), kerb, 0.02f) << "the walkway is not level at " << across << " m";
            // The walkers' line crosses the strip from the walkway to the pavement's back.
            bool walked = false;
            const Vec2 p0 = at + out * from, p1 = at + out * (e.HalfWidth + pavement);
            for (const City::NodeNetwork::Point& point : walk.Points)
                for (const City::NodeNetwork::Link& link : point.Links) {
                    const Vec3& end = walk.Points[size_t(link.Target)].Position;
                    const Vec2 s0{point.Position.x, point.Position.z}, s1{end.x, end.z};
                    walked |= City::Cross2(s1 - s0, p0 - s0) * City::Cross2(s1 - s0, p1 - s0) <= 0 &&
                              City::Cross2(p1 - p0, s0 - p0) * City::Cross2(p1 - p0, s1 - p0) <= 0;
                }
            ASSERT_TRUE(walked) << "no walkers' line passes the car " << along << " m along";
        }
        ExpectOutOfTheTrafficAndTheWalkersWay(layout, p);
        if (HasFatalFailure()) return;
        // On the map, against the street's own carriageway and its whole pavement clear of the bay.
        const Vec2 middle = a + d * bay.Along;
        const Vec2 whole = middle + d * (City::BayLength * 0.5f + City::BayTaper + 1);
        EXPECT_EQ(mapAt(middle + out * (e.HalfWidth + City::BayDepth * 0.5f)),
                  mapAt(middle + out * (e.HalfWidth - 1.5f)))
            << "the map draws pavement over the bay";
        EXPECT_EQ(mapAt(middle + out * (e.HalfWidth + pavement + bay.Widen * 0.5f - 0.05f)),
                  mapAt(whole + out * (e.HalfWidth + pavement * 0.5f)))
            << "the map leaves out the pavement behind the bay";
    }
}

// A car on a driveway stands on its house's plot beside the house: a metre clear of the house, of the hedge beyond
// it, of every other building and of the pavement, out of the neighbours' plots, out of the way of every street
// door and off the walkers' lines; it faces the street or the house, and rests level on the highest ground under
// it, on a plot no steeper than a car can stand on.
TEST(Parking, DrivewayCarsStandOnTheirPlotsClearOfTheHouseTheHedgeTheDoorsAndThePavement) {
    const City::CityLayout& layout = Testing::IslandLayout();
    for (const Parked& p : CityCars(Standing::Driveway)) {
        SCOPED_TRACE(p.Name);
        const City::Building& house = layout.Buildings[size_t(p.Plot)];
        ASSERT_NE(house.Driveway, 0.0f) << "its house has no driveway";
        const Vec2 x = house.Footprint.Axis * -house.FrontSide, out = City::LeftOf(x);
        const City::OrientedRect plot = City::PlotOf(house);
        const Vec2 facing{std::sin(p.Yaw * Math::Deg2Rad), std::cos(p.Yaw * Math::Deg2Rad)};
        EXPECT_GT(std::abs(glm::dot(facing, out)), 0.99f) << "it faces neither the street nor the house";
        float lowest = 1e9f, highest = -1e9f;
        for (float u = -1; u <= 1.01f; u += 0.25f)
            for (float v = -1; v <= 1.01f; v += 0.125f) {
                const Vec2 q = p.Corner(u, v);
                lowest = std::min(lowest, layout.GroundHeight(q));
                highest = std::max(highest, layout.GroundHeight(q));
                ASSERT_TRUE(layout.Clear(q, 0.95f))
                    << q.x << ", " << q.y << " is within a metre of a wall or the pavement";
                const float across = glm::dot(q - plot.Center, x) * house.Driveway;
                ASSERT_LT(across, plot.Half.x - City::HedgeThickness - 0.95f)
                    << q.x << ", " << q.y << " is within a metre of the hedge";
                for (size_t b = 0; b < layout.Buildings.size(); ++b) {
                    const City::Building& other = layout.Buildings[b];
                    if (b != size_t(p.Plot)) {
                        ASSERT_FALSE(City::PlotOf(other).Contains(q))
                            << q.x << ", " << q.y << " is on a neighbour's plot";
                    }
                    const std::optional<Vec2> door = City::StreetDoorOf(other);
                    if (!door) continue;
                    const Vec2 doorOut = City::LeftOf(other.Footprint.Axis * -other.FrontSide);
                    // The way out of the door, from its step to the pavement.
                    const Vec2 d = q - *door;
                    ASSERT_FALSE(std::abs(glm::dot(d, City::LeftOf(doorOut))) < 1.5f && glm::dot(d, doorOut) > -0.1f &&
                                 glm::dot(d, doorOut) < 4)
                        << q.x << ", " << q.y << " stands in front of the door at " << door->x << ", " << door->y;
                }
                ExpectOffTheWalkersLines(layout, q);
                if (HasFatalFailure()) return;
            }
        EXPECT_LE(highest - lowest, 0.45f) << "the plot is too steep to stand a car on";
        EXPECT_NEAR(p.Height, highest, 0.1f) << "it does not rest on the ground under it";
    }
}

// The parking lanes are lined with cars along each street that has one, the driveways of every district of
// houses have cars on them, the bays of every district that has them are spread over its streets, and not all of
// one make.
TEST(Parking, TheParkingLanesDrivewaysAndBaysOfEveryStreetAndDistrictThatHasThemHoldCarsOfSeveralModels) {
    const City::CityLayout& layout = Testing::IslandLayout();
    const City::RoadGraph& g = layout.Roads;
    std::map<std::string, size_t> along, driveways;
    std::map<std::string, std::set<int>> bayStreets;
    std::map<std::string, size_t> bays;
    std::set<std::string> models;
    for (const Parked& p : CityCars(Standing::Lane)) {
        models.insert(p.Model);
        int edge = -1;
        g.DistanceToRoad(p.At, &edge);
        ASSERT_GE(edge, 0);
        const City::RoadEdge& e = g.Edges[size_t(edge)];
        ++along[e.Road >= 0 ? layout.Description.Roads[size_t(e.Road)].Name
                            : layout.Description.Districts[size_t(e.District)].Name];
    }
    for (const Parked& p : CityCars(Standing::Driveway))
        ++driveways[layout.Description.Districts[size_t(layout.Buildings[size_t(p.Plot)].District)].Name];
    for (const Parked& p : CityCars(Standing::Bay)) {
        const int district = layout.DistrictAt(p.At);
        ASSERT_GE(district, 0);
        const std::string& name = layout.Description.Districts[size_t(district)].Name;
        ++bays[name];
        bayStreets[name].insert(layout.Bays[size_t(p.Bay)].Edge);
    }
    EXPECT_GE(models.size(), 5u);
    for (const City::RoadDescription& road : layout.Description.Roads) {
        if (road.Parking <= 0) continue;
        EXPECT_GE(along[road.Name], 20u) << road.Name;
    }
    for (const City::DistrictDescription& district : layout.Description.Districts) {
        if (district.Style != City::BuildingStyle::House) continue;
        EXPECT_GE(driveways[district.Name], 15u) << district.Name;
    }
    for (const City::DistrictDescription& district : layout.Description.Districts) {
        if (district.KerbBays) {
            EXPECT_GE(bays[district.Name], 30u) << district.Name;
            EXPECT_GE(bayStreets[district.Name].size(), 20u) << district.Name;
        } else {
            EXPECT_EQ(bays[district.Name], 0u) << district.Name << " has no bays";
        }
    }
}

} // namespace
