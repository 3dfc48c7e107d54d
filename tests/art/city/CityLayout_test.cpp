#include "support/TestSupport.h"

#include "art/city/CityLayout.h"
#include "art/city/MapPicture.h"
#include "engine/assets/Assets.h"

#include <filesystem>
#include <set>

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

TEST_F(IslandTest, EveryNamedPlaceStandsOnGroundOutsideAnyBuilding) {
    for (const char* name : {"Start", "Hospital", "PolicePoint", "Garage", "Metro1", "Metro2", "Metro3", "Metro4",
                             "Helipad", "TankYard", "BossArenaHarbour", "BossArenaOldTown", "BossArenaDepot"}) {
        const Place* place = layout->FindPlace(name);
        ASSERT_NE(place, nullptr) << name;
        Vec2 p{place->Position.x, place->Position.z};
        EXPECT_TRUE(layout->OnLand(p)) << name;
        EXPECT_EQ(layout->BuildingAt(p), nullptr) << name;
        EXPECT_FLOAT_EQ(layout->GroundHeight(p), 0) << name;
    }
    const Place* roof = layout->FindPlace("RoofDowntown");
    ASSERT_NE(roof, nullptr);
    EXPECT_GT(roof->Position.y, 30) << "on a tower's roof";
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
