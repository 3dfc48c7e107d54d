// The polygons kept with a bake are the ones its layers build, so a mesh brought into play from them walks
// exactly like one built from the layers where it starts.

#include "NavTestScene.h"

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavTiles.h"

#include <chrono>
#include <filesystem>

using namespace Engine;

namespace {

// Two storeys over the same tiles, each with an area of its own marked on it, so that several tiles hold
// more than one layer and the polygons carry areas.
std::shared_ptr<NavMeshData> TwoStoreys() {
    MeshData ground = Testing::Floor(40, 40), deck = Testing::Floor(16, 16, {4, 4, 0});
    NavBakeInput input;
    input.Sources.push_back({&ground});
    input.Sources.push_back({&deck});
    input.Volumes.push_back(Testing::Volume({-8, 0, -3}, {-2, 0, 3}, NavAreas::NotWalkable));
    input.Volumes.push_back(Testing::Volume({0, 0, 0}, {12, 0, 12}, NavAreas::Define("Stairs")));
    return std::make_shared<NavMeshData>(BakeNavMesh(input, {}));
}

NavMeshData SavedAndLoaded(const NavMeshData& baked) {
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string file =
        (std::filesystem::temp_directory_path() / fmt::format("meridian-tiles-{}.navmesh", stamp)).string();
    NavMeshData loaded;
    EXPECT_TRUE(baked.Save(file));
    EXPECT_TRUE(loaded.Load(file));
    std::filesystem::remove(file);
    return loaded;
}

class NavTilesTest : public Testing::NavTest {};

TEST_F(NavTilesTest, TheKeptPolygonsAreTheOnesTheLayersBuildAndGoIntoPlayUnchanged) {
    auto baked = TwoStoreys();
    NavMeshData loaded = SavedAndLoaded(*baked);
    ASSERT_GT(loaded.Layers.size(), size_t(loaded.TilesX * loaded.TilesZ)) << "some tiles hold two storeys";
    ASSERT_FALSE(loaded.Tiles.empty());

    auto fresh = NavTiles::Make(loaded);
    ASSERT_TRUE(fresh);
    fresh->BuildFromLayers();
    EXPECT_EQ(fresh->Built(), loaded.Tiles);

    // Byte for byte, the links between tiles included: the mesh in play is the one the layers build.
    auto kept = NavTiles::Make(loaded);
    ASSERT_TRUE(kept);
    kept->AddBuilt(loaded.Tiles);
    EXPECT_EQ(kept->Built(), fresh->Built());
}

TEST_F(NavTilesTest, ADamagedTileIsLeftOutAndTheRestGoIn) {
    NavMeshData loaded = SavedAndLoaded(*TwoStoreys());
    ASSERT_GT(loaded.Tiles.size(), 2u);
    loaded.Tiles[1][0] ^= 0xff; // its header's magic
    auto tiles = NavTiles::Make(loaded);
    ASSERT_TRUE(tiles);
    EXPECT_EQ(Testing::ErrorsLoggedBy([&] { tiles->AddBuilt(loaded.Tiles); }), 1u);
    EXPECT_EQ(tiles->Built().size(), loaded.Tiles.size() - 1);
}

} // namespace
