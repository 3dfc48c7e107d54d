/*
 * Bakes small floors into navigation meshes and checks the paths, areas, samples and rays that
 * Navigation answers on them, then the baking, saving and loading themselves. A mesh has to be put
 * in play, through OpenFloor, Surface or Navigation::Add, before a query can find it. Expected
 * positions allow for the mesh ending a radius, about 0.4, short of floor edges and holes. Bake
 * sources point at their MeshData, so the geometry has to outlive the bake.
 */
#include "NavTestScene.h"

#include "engine/assets/Assets.h"
#include "engine/core/ThreadPool.h"
#include "engine/navigation/NavAreas.h"

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace Engine;
using Testing::Bake;
using Testing::East;
using Testing::Floor;
using Testing::Volume;
using Testing::West;

namespace {

class NavMeshQueryTest : public Testing::NavTest {};

// Walks each leg in steps of a fiftieth and looks for a point strictly inside the rectangle,
// ignoring height. On a 20 m leg the points are 0.4 m apart, so an overlap shorter than that can
// go unseen. Running along the border does not count as crossing, and a path with fewer than two
// corners crosses nothing.
bool Crosses(const NavPath& path, float minX, float maxX, float minZ, float maxZ) {
    for (size_t i = 1; i < path.Corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.02f) {
            Vec3 p = Math::Lerp(path.Corners[i - 1], path.Corners[i], t);
            if (p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ) return true;
        }
    return false;
}

TEST_F(NavMeshQueryTest, AStraightPathOverOpenGroundHasOnlyItsTwoEnds) {
    OpenFloor();
    NavPath path = Navigation::FindPath(West, East);
    ASSERT_EQ(path.Status, NavPathStatus::Complete);
    ASSERT_EQ(path.Corners.size(), 2u);
    EXPECT_NEAR(path.Length(), 20.0f, 0.05f);
    EXPECT_EQ(Navigation::AreaAt({3, 0, 3}), NavAreas::Walkable);
}

TEST_F(NavMeshQueryTest, EndsOffTheMeshAreSnappedToItsEdge) {
    OpenFloor();
    // The floor ends at x = -20, and the mesh a radius short of that.
    NavPath path = Navigation::FindPath({-21, 1.5f, 0}, {10, 1.0f, 21});
    ASSERT_EQ(path.Status, NavPathStatus::Complete);
    EXPECT_NEAR(path.Corners.front().x, -19.6f, 0.25f);
    EXPECT_NEAR(path.Corners.front().y, 0.0f, 0.2f);
    EXPECT_NEAR(path.Corners.back().z, 19.6f, 0.25f);

    // This start lies 20 m beyond the floor's edge, where the one above was only 1 m beyond it.
    EXPECT_EQ(Navigation::FindPath({-40, 0, 0}, East).Status, NavPathStatus::Invalid) << "too far to snap";
    EXPECT_EQ(Navigation::FindPath(West, {10, 0, 40}).Status, NavPathStatus::Invalid);
    // The point hangs 1 m above the floor, so a reach of 1.5 finds the mesh and a reach of 0.5
    // does not.
    auto sampled = Navigation::SamplePosition({5, 1.0f, 5}, 1.5f);
    ASSERT_TRUE(sampled);
    EXPECT_NEAR(sampled->Distance, 1.0f, 0.15f);
    EXPECT_FALSE(Navigation::SamplePosition({5, 1.0f, 5}, 0.5f));
}

TEST_F(NavMeshQueryTest, UnwalkableVolumesCutHolesThatPathsAndRaysGoRound) {
    OpenFloor({Volume({-1, 0, -3}, {1, 0, 3}, NavAreas::NotWalkable)});
    NavPath path = Navigation::FindPath(West, East);
    ASSERT_EQ(path.Status, NavPathStatus::Complete);
    // Rounding the hole at about z = 3.4 takes 9.25 + 2.8 + 9.25, or some 21.3 m, against 20 m
    // straight through.
    EXPECT_GT(path.Length(), 20.5f);
    EXPECT_FALSE(Crosses(path, -1, 1, -3, 3));
    // An area of -1 means there is no mesh at the point. The hole ends at z = 3 and the mesh
    // begins near 3.4, so the samples at 3.2 and 3.6 lie on either side of that edge.
    EXPECT_EQ(Navigation::AreaAt({0, 0, 0}), -1);
    EXPECT_EQ(Navigation::AreaAt({0, 0, 3.2f}), -1) << "the edge keeps a radius from the hole";
    EXPECT_EQ(Navigation::AreaAt({0, 0, 3.6f}), NavAreas::Walkable);

    NavHit ray = Navigation::Raycast(West, East);
    EXPECT_TRUE(ray.Hit);
    EXPECT_NEAR(ray.Position.x, -1.4f, 0.25f) << "stops a radius short of the hole";
    // The normal points out of the hole, back toward where the ray came from.
    EXPECT_NEAR(ray.Normal.x, -1.0f, 0.05f);
    EXPECT_FALSE(Navigation::Raycast({-10, 0, 8}, {10, 0, 8}).Hit);
}

// Water laid across the way, leaving a gap to the north; both ways of marking an area must behave alike.
struct WaterCase {
    const char* Name;
    bool ByVolume;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
    // would fall back to dumping the struct's bytes.
    friend void PrintTo(const WaterCase& c, std::ostream* out) { *out << c.Name; }
};

class CostlyAreaTest : public Testing::NavTest, public testing::WithParamInterface<WaterCase> {};

TEST_P(CostlyAreaTest, APathGoesRoundACostlyAreaWhenThatIsCheaper) {
    int water = NavAreas::Define("Water", 1.0f);
    MeshData floor = Floor(40, 40);
    MeshData strip = Floor(4, 28, {0, 0.02f, -6}); // x -2..2, z -20..8, just above the floor
    NavBakeInput input;
    input.Sources.push_back({&floor, Mat4(1.0f), NavAreas::Walkable});
    if (GetParam().ByVolume)
        input.Volumes.push_back(Volume({-2, 0, -20}, {2, 0, 8}, water));
    else
        input.Sources.push_back({&strip, Mat4(1.0f), water});
    Surface(std::make_shared<NavMeshData>(BakeNavMesh(input, {})));
    // Stops here if the strip was not marked as water, since the cost checks below would then say
    // nothing about costs.
    ASSERT_EQ(Navigation::AreaAt({0, 0, 0}), water);

    EXPECT_NEAR(Navigation::FindPath(West, East).Length(), 20.0f, 0.1f) << "cheap water is crossed";
    // The cost changes after the bake and the next search heeds it, so the mesh need not be baked
    // again. Straight across now costs about 16 + 4 * 10 = 56, while the way round the strip's end
    // at z = 8 is about 11.3 + 4 + 11.3 = 26.6 m.
    NavAreas::SetCost(water, 10.0f);
    NavPath path = Navigation::FindPath(West, East);
    // The rectangle stops at 7.5 rather than 8, so a path that hugs the strip's end is not taken
    // for a crossing.
    EXPECT_FALSE(Crosses(path, -2, 2, -20, 7.5f));
    EXPECT_GT(path.Length(), 25.0f);
    EXPECT_NEAR(Navigation::FindPath(West, East, NavAreas::All & ~NavAreas::Bit(water)).Length(), path.Length(), 0.5f)
        << "the way round needs no water at all";
}

INSTANTIATE_TEST_SUITE_P(Marking, CostlyAreaTest, testing::Values(WaterCase{"Volume", true}, WaterCase{"Mesh", false}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(NavMeshQueryTest, AMaskThatShutsOutAnAreaGivesAPartialPathToItsShore) {
    int water = NavAreas::Define("Water", 1.0f);
    // This water spans the whole floor with no gap, so a search that may not enter it can only end
    // at the near shore. The shore is a border between areas and not a hole, so the path reaches x
    // = -2 itself, not a radius short of it.
    OpenFloor({Volume({-2, 0, -20}, {2, 0, 20}, water)});
    NavPath path = Navigation::FindPath(West, East, NavAreas::All & ~NavAreas::Bit(water));
    ASSERT_EQ(path.Status, NavPathStatus::Partial);
    EXPECT_NEAR(path.Corners.back().x, -2.0f, 0.25f);
    // The same two points asked again at once, as a car asks without some ground and then with it, are
    // searched by each mask in turn.
    EXPECT_EQ(Navigation::FindPath(West, East).Status, NavPathStatus::Complete);
    EXPECT_EQ(Navigation::FindPath(West, East, NavAreas::All & ~NavAreas::Bit(water)).Status, NavPathStatus::Partial);
}

TEST_F(NavMeshQueryTest, ASavedMeshLoadsBackAndGivesTheSamePath) {
    auto baked = Bake(Floor(40, 40), {Volume({-1, 0, -3}, {1, 0, 3}, NavAreas::NotWalkable)});
    // Named for this run, since other builds may run the same test at once.
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string file =
        (std::filesystem::temp_directory_path() / fmt::format("meridian-nav-{}.navmesh", stamp)).string();
    ASSERT_TRUE(baked->Save(file));
    auto loaded = std::make_shared<NavMeshData>();
    ASSERT_TRUE(loaded->Load(file));
    EXPECT_EQ(loaded->Settings, baked->Settings);
    ASSERT_EQ(loaded->Layers.size(), baked->Layers.size());

    // The baked mesh gives the path to compare with and is then taken out of play, so the later
    // path can come only from the file.
    NavMeshId first = Navigation::Add(baked);
    NavPath before = Navigation::FindPath(West, East);
    Navigation::Remove(first);
    EXPECT_EQ(Navigation::FindPath(West, East).Status, NavPathStatus::Invalid) << "no mesh left in play";
    // A scene names its mesh by a path under the bake folder.
    SceneObject& ground = SceneObject::Create("Ground");
    // The object stays inactive until its file name and the bake root are both set, because
    // activating it is what brings the mesh into play. The root is put back right afterwards, so
    // the file has to be found during SetActive(true).
    ground.SetActive(false);
    ground.Add<NavMeshSurface>().File = std::filesystem::path(file).filename().string();
    std::filesystem::path bakeRoot = Assets::BakeRoot();
    Assets::SetBakeRoot(std::filesystem::path(file).parent_path());
    ground.SetActive(true);
    Assets::SetBakeRoot(bakeRoot);
    NavPath after = Navigation::FindPath(West, East);
    ASSERT_EQ(after.Corners.size(), before.Corners.size());
    for (size_t i = 0; i < before.Corners.size(); ++i)
        EXPECT_TRUE(Math::Approximately(after.Corners[i], before.Corners[i]));

    // A file cut short is refused whole, and the mesh that was read before is kept.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 7);
    // The earlier load succeeded, so the layer count compared next shows that the failed one did
    // not clear it.
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { EXPECT_FALSE(loaded->Load(file)); }), 1u);
    EXPECT_EQ(loaded->Layers.size(), baked->Layers.size());
    std::filesystem::remove(file);
}

TEST_F(NavMeshQueryTest, ABakeWithLimitsLeavesOutTheGroundBeyondThem) {
    MeshData floor = Floor(40, 40);
    NavBakeInput input;
    input.Sources.push_back({&floor});
    input.Limits = Bounds{{-20, -1, -20}, {0, 1, 20}};
    Surface(std::make_shared<NavMeshData>(BakeNavMesh(input, {})));
    EXPECT_EQ(Navigation::AreaAt({-10, 0, 0}), NavAreas::Walkable);
    EXPECT_EQ(Navigation::AreaAt({2, 0, 0}), -1) << "the last tile reaches past the limit, its ground does not";
    // The limit at x = 0 acts like a floor's edge: the mesh ends a radius before it, and the ray
    // stops near -0.4.
    EXPECT_NEAR(Navigation::Raycast({-10, 0, 0}, {10, 0, 0}).Position.x, -0.4f, 0.25f);
}

TEST_F(NavMeshQueryTest, EveryPoolWorkerCanBakeAtOnce) {
    // Loaders bake on the pool; a bake that waited for pool tasks would starve when they all do.
    MeshData floor = Floor(40, 40);
    NavBakeInput input;
    input.Sources.push_back({&floor});
    // One bake more than there are threads, so every worker can be busy while another bake waits.
    // The vector gets its full size first because each task keeps a reference to its own element.
    std::vector<NavMeshData> baked(ThreadPool::Shared().ThreadCount() + 1);
    for (auto& data : baked) ThreadPool::Shared().Queue([&] { data = BakeNavMesh(input, {}); });
    // The tasks hold references to the input, the floor and the results, so they must finish
    // before this function reads the results or returns.
    ThreadPool::Shared().WaitIdle();
    for (auto& data : baked) EXPECT_EQ(data.Layers.size(), baked.front().Layers.size());
    // Layer counts would also agree if every bake had come out empty.
    EXPECT_FALSE(baked.front().Empty());
}

TEST_F(NavMeshQueryTest, APlacedMeshIsBakedWhereItsTransformPutsItEvenMirrored) {
    MeshData floor = Floor(20, 20);
    NavBakeInput input;
    // A scale of -1 in x reverses the winding of the triangles, which would make the floor seem to
    // face down. It must still come out walkable, and at x = 100, y = 2 instead of at the origin.
    input.Sources.push_back({&floor, Math::TRS({100, 2, 0}, Math::Identity, {-1, 1, 1})});
    Surface(std::make_shared<NavMeshData>(BakeNavMesh(input, {})));
    EXPECT_EQ(Navigation::AreaAt({100, 2, 0}), NavAreas::Walkable);
    EXPECT_EQ(Navigation::AreaAt({0, 0, 0}), -1);
}

TEST_F(NavMeshQueryTest, BakingNothingIsAnError) {
    MeshData empty;
    NavBakeInput input;
    input.Sources.push_back({&empty});
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { EXPECT_TRUE(BakeNavMesh(input, {}).Empty()); }), 1u);
    NavBakeSettings coarse;
    coarse.TileSize = 400; // wider than a packed layer can be
    MeshData floor = Floor(8, 8);
    // The source list is replaced, not added to, so this floor is sound and the tile size is the
    // only cause of the error.
    input.Sources = {{&floor}};
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { EXPECT_TRUE(BakeNavMesh(input, coarse).Empty()); }), 1u);
    MeshData broken = Floor(8, 8);
    broken.Indices.back() = 999;
    input.Sources = {{&broken}};
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { EXPECT_TRUE(BakeNavMesh(input, {}).Empty()); }), 2u)
        << "the broken mesh is named, and then nothing is left to bake";
}

} // namespace
