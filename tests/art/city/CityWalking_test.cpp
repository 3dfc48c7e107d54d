// The walking ground baked with the city: people can get from any pavement to the named places on foot, keep
// to the pavements where they can, find the carriageways marked as roads, and go round the parked cars.

#include "IslandArt.h"

#include "art/city/CityBake.h"
#include "art/city/MetroMesh.h"
#include "art/city/Parking.h"
#include "engine/navigation/Navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Art::City;
using Engine::Vec2;
using Engine::Vec3;

class WalkingGroundTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::filesystem::temp_directory_path() / ("meridian-walking-" + std::to_string(::getpid()));
        ASSERT_TRUE(BakeCity("city/Island", folder_, true));
        auto data = std::make_shared<Engine::NavMeshData>();
        ASSERT_TRUE(data->Load((folder_ / NavMeshFile).string()));
        mesh_ = Engine::Navigation::Add(data);
        ASSERT_NE(mesh_, 0u);
    }
    static void TearDownTestSuite() {
        Engine::Navigation::Remove(mesh_);
        std::filesystem::remove_all(folder_);
        // The bake leaves its swap lock beside the folder, as another bake may be waiting on it.
        std::filesystem::path lock = folder_;
        lock += ".lock";
        std::filesystem::remove(lock);
    }
    static const Art::City::Place& PlaceNamed(const char* name) {
        const Place* place = Testing::IslandLayout().FindPlace(name);
        EXPECT_NE(place, nullptr) << name;
        static const Place none;
        return place ? *place : none;
    }
    static inline std::filesystem::path folder_;
    static inline Engine::NavMeshId mesh_ = 0;
};

TEST_F(WalkingGroundTest, TheNamedPlacesOnTheGroundCanBeWalkedToFromTheStart) {
    Vec3 start = PlaceNamed("Start").Position;
    ASSERT_TRUE(Engine::Navigation::SamplePosition(start, 1.0f)) << "the start stands on the walking ground";
    for (const char* name : {"Hospital", "PolicePoint", "Port1", "Port2", "Garage"}) {
        Vec3 to = PlaceNamed(name).Position;
        Engine::NavPath path = Engine::Navigation::FindPath(start, to);
        ASSERT_EQ(path.Status, Engine::NavPathStatus::Complete) << name;
        EXPECT_LT(Engine::Math::Distance(path.Corners.back(), to), 1.5f) << name;
        // A walk along the streets, not through the blocks: longer than the straight line, but not a detour
        // round the island.
        float straight = Engine::Math::Distance(start, to);
        EXPECT_GE(path.Length(), straight * 0.99f) << name;
        EXPECT_LT(path.Length(), straight * 2.0f + 100.0f) << name;
    }
}

TEST_F(WalkingGroundTest, EveryMetroStationHasStairsThatWalkersTakeDownBelowTheStreet) {
    const CityLayout& layout = Testing::IslandLayout();
    int stations = 0;
    for (const Place& place : layout.Places) {
        if (!place.Name.starts_with("Metro")) continue;
        ++stations;
        auto entrance = std::find_if(layout.MetroEntrances.begin(), layout.MetroEntrances.end(),
                                     [&](const MetroEntrance& e) { return e.Place == place.Name; });
        ASSERT_NE(entrance, layout.MetroEntrances.end()) << place.Name;
        Vec2 landing = (entrance->Min + entrance->Max) * 0.5f + entrance->Down * 4.0f;
        Vec3 bottom{landing.x, entrance->Top - MetroDepth, landing.y};
        Engine::NavPath path = Engine::Navigation::FindPath(place.Position, bottom);
        ASSERT_EQ(path.Status, Engine::NavPathStatus::Complete) << place.Name;
        EXPECT_LT(path.Corners.back().y, place.Position.y - 2.0f) << place.Name << ": a station is entered from below";
        EXPECT_LT(path.Length(), 20.0f) << place.Name << ": the stairs begin where the place is";
        EXPECT_FALSE(layout.InMetroPit({place.Position.x, place.Position.z})) << place.Name;
    }
    EXPECT_GE(stations, 4);
}

TEST_F(WalkingGroundTest, PavementsAreWalkableAndCarriagewaysAreRoads) {
    const CityLayout& layout = Testing::IslandLayout();
    int road = Engine::NavAreas::FromName(RoadArea);
    ASSERT_GE(road, 0);
    int pavements = 0, roads = 0, checked = 0;
    for (size_t i = 0; i < layout.PedestrianNodes.Points.size(); i += 7, ++checked) {
        Vec3 p = layout.PedestrianNodes.Points[i].Position;
        int area = Engine::Navigation::AreaAt(p);
        if (area == Engine::NavAreas::Walkable) ++pavements;
    }
    for (size_t i = 0; i < layout.VehicleNodes.Points.size(); i += 7) {
        Vec3 p = layout.VehicleNodes.Points[i].Position;
        if (Engine::Navigation::AreaAt(p) == road) ++roads;
    }
    // Crossings put some walking nodes on the road, and lamp posts or kerb corners can crowd out a few.
    EXPECT_GT(pavements, checked * 8 / 10);
    EXPECT_GT(roads, int(layout.VehicleNodes.Points.size() / 7) * 8 / 10);
    // The streets up the hills are roads as well as those at the sea's level: every driving node a metre or
    // more above it, where a car planning its way would otherwise weigh the pavements the same as the road.
    int high = 0;
    for (const auto& point : layout.VehicleNodes.Points) {
        if (point.Position.y < 1) continue;
        ++high;
        EXPECT_EQ(Engine::Navigation::AreaAt(point.Position), road)
            << "a hill street unmarked at " << point.Position.x << ", " << point.Position.z;
    }
    EXPECT_GT(high, 5) << "the hills have streets";
}

// A walker's way from just behind a parked car to just before it goes round the car, not through it; the
// ground under the parked cars was cheaper to walk than the carriageway beside them, so ways ran along the
// parking lanes through every car in the row.
TEST_F(WalkingGroundTest, WaysOnFootGoRoundTheParkedCars) {
    const CityLayout& layout = Testing::IslandLayout();
    int tried = 0;
    std::vector<std::string> through;
    for (size_t i = 0; i < layout.Parked.size() && tried < 40; i += 3) {
        const ParkedCar& car = layout.Parked[i];
        const float heading = car.Heading * Engine::Math::Deg2Rad;
        OrientedRect body;
        body.Center = {car.Position.x, car.Position.z};
        body.Half = ParkedCarHalfSize - Vec2(0.1f);
        body.Axis = {std::cos(heading), -std::sin(heading)};
        const Vec2 along = LeftOf(body.Axis) * (ParkedCarHalfSize.y + 2.0f);
        const auto from = Engine::Navigation::SamplePosition(car.Position - Vec3(along.x, 0, along.y), 0.5f);
        const auto to = Engine::Navigation::SamplePosition(car.Position + Vec3(along.x, 0, along.y), 0.5f);
        if (!from || !to) continue;
        const Engine::NavPath path = Engine::Navigation::FindPath(from->Position, to->Position, WalkingAreas());
        if (path.Status != Engine::NavPathStatus::Complete) continue;
        ++tried;
        for (size_t k = 1; k < path.Corners.size(); ++k) {
            const Vec3 a = path.Corners[k - 1], b = path.Corners[k];
            bool crosses = false;
            for (float t = 0; t <= 1 && !crosses; t += 0.02f) {
                const Vec3 p = a + (b - a) * t;
                crosses = body.Contains({p.x, p.z});
            }
            if (crosses) {
                through.push_back(std::to_string(int(car.Position.x)) + ", " + std::to_string(int(car.Position.z)));
                break;
            }
        }
    }
    EXPECT_GE(tried, 20) << "few parked cars with walkable ground before and behind them";
    EXPECT_EQ(through, std::vector<std::string>{}) << "ways on foot through the parked cars at these places";
}

} // namespace
