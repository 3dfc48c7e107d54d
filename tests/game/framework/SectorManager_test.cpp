#include "support/TestSupport.h"

#include "game/framework/sectors/SectorManager.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;
using namespace Game;

namespace {

class SectorTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        camera = &SceneObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition({50, 0, 50}); // sector 55
        sectors = &SceneObject::Create("Sectors").Add<SectorManager>();
    }
    SceneObject* camera = nullptr;
    SectorManager* sectors = nullptr;
};

TEST_F(SectorTest, PositionsMapToSectorsAndTheGridEdges) {
    EXPECT_EQ(sectors->GetSector({-500, 0, -500}), 0);
    EXPECT_EQ(sectors->GetSector({499.9f, 0, 499.9f}), 99);
    EXPECT_EQ(sectors->GetSector({500, 0, 0}), -1) << "on the far edge: no log";
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { EXPECT_EQ(sectors->GetSector({501, 0, 0}), -1); }), 1u);
    EXPECT_NE(Log::LastError().find("Out of sector net for Position: "), std::string::npos);
}

TEST_F(SectorTest, NeighboursComeInOrderWithTheCentreLast) {
    EXPECT_EQ(sectors->GetAroundSectors(0), (std::vector<int>{10, 1, 11, 0}));
    EXPECT_EQ(sectors->GetAroundSectors(5), (std::vector<int>{4, 14, 15, 6, 16, 5}));
    EXPECT_EQ(sectors->GetAroundSectors(55), (std::vector<int>{44, 54, 64, 45, 65, 46, 56, 66, 55}));
    EXPECT_TRUE(sectors->GetAroundSectors(100).empty());
    EXPECT_FLOAT_EQ(sectors->DistanceInSectors(0, 11), 1.4142135f);
    EXPECT_FLOAT_EQ(sectors->DistanceInSectors(9, 10), 9.055385f);
}

TEST_F(SectorTest, AFastCentreWakesTheSectorsAheadAndShortensThePeriod) {
    std::vector<int> activated;
    sectors->AddOnActivateListener(*sectors, [&](const std::vector<int>& s) { activated = s; });
    EXPECT_EQ(sectors->ViewerSector(), 55);
    Frames(1); // the first update: at rest
    EXPECT_FLOAT_EQ(sectors->UpdatePeriod(), 2.0f);
    // Move at 20 m/s along +x into sector 56.
    for (int i = 0; i < 400 && sectors->ViewerSector() == 55; ++i) {
        camera->GetTransform().Translate({20.0f / 60.0f, 0, 0}, Space::World);
        Frames(1);
    }
    EXPECT_EQ(sectors->ViewerSector(), 56);
    EXPECT_NEAR(sectors->UpdatePeriod(), 0.4f, 1e-3);
    std::vector<int> expected;
    for (int s : {47, 57, 67, 48, 58, 68}) expected.push_back(s); // the new ones around 56 and 57
    std::sort(activated.begin(), activated.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(activated, expected);
    EXPECT_TRUE(sectors->IsInActiveSector(sectors->GetSectorCenter(58)));
    EXPECT_FALSE(sectors->IsInActiveSector(sectors->GetSectorCenter(0)));
}

// What stands in the sectors being left hears of them before the new ones are switched on, and only of those.
TEST_F(SectorTest, TheSectorsLeftAreToldBeforeTheNewOnesWake) {
    std::vector<std::string> calls;
    std::vector<int> left;
    sectors->AddOnActivateListener(*sectors, [&](const std::vector<int>&) { calls.push_back("activate"); });
    sectors->AddOnDeactivateListener(*sectors, [&](const std::vector<int>&) { calls.push_back("deactivate"); });
    sectors->AddOnLeaveListener(*sectors, [&](const std::vector<int>& s) {
        calls.push_back("leave");
        left = s;
    });
    Frames(1);
    camera->GetTransform().SetPosition(sectors->GetSectorCenter(57)); // a jump two sectors along +x
    for (int i = 0; i < 400 && sectors->ViewerSector() == 55; ++i) Frames(1);
    ASSERT_EQ(sectors->ViewerSector(), 57);
    EXPECT_EQ(calls, (std::vector<std::string>{"leave", "activate", "deactivate"}));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int>{44, 45, 54, 55, 64, 65}));

    calls.clear();
    camera->GetTransform().SetPosition(sectors->GetSectorCenter(57) + Vec3(1, 0, 1)); // no change of sector
    Frames(200);
    EXPECT_TRUE(calls.empty());
}

// Told of a jump, the sectors take the move to the landing as a standstill, even when the camera gets there
// a few updates later: the landing's block wakes and not the block beyond it.
TEST_F(SectorTest, ATeleportWakesTheLandingsBlockAndNotTheOneBeyond) {
    std::vector<int> awake;
    auto settled = [&] {
        awake = sectors->GetAllActiveSectors();
        std::sort(awake.begin(), awake.end());
        awake.erase(std::unique(awake.begin(), awake.end()), awake.end());
        return awake;
    };
    Frames(1);
    const Vec3 landing = sectors->GetSectorCenter(57);
    sectors->CentreJumpedTo(landing);
    Frames(130); // an update with the camera not there yet
    camera->GetTransform().SetPosition(landing + Vec3(-3, 0, 2));
    for (int i = 0; i < 400 && sectors->ViewerSector() == 55; ++i) Frames(1);
    ASSERT_EQ(sectors->ViewerSector(), 57);
    EXPECT_EQ(settled(), (std::vector<int>{46, 47, 48, 56, 57, 58, 66, 67, 68}));
    EXPECT_FLOAT_EQ(sectors->UpdatePeriod(), 2.0f) << "at rest after the jump";

    // The next jump, untold, is motion: the block ahead of it wakes too.
    camera->GetTransform().SetPosition(sectors->GetSectorCenter(55));
    for (int i = 0; i < 400 && sectors->ViewerSector() == 57; ++i) Frames(1);
    ASSERT_EQ(sectors->ViewerSector(), 55);
    EXPECT_EQ(settled().size(), 12u) << "the blocks round 55 and 54";
}

} // namespace
