#pragma once
// The two halves of a mesh's tiles, set up alike wherever they are made: the cache of packed layers that
// carving rebuilds from, and the live mesh of polygons that queries and agents walk. A bake builds the
// polygons from the layers once and keeps them; bringing the mesh into play adds them as they were kept.
// Inside the navigation layer only; one thread at a time.

#include "engine/navigation/NavMeshData.h"

#include <memory>
#include <vector>

class dtNavMesh;
class dtTileCache;
struct dtTileCacheAlloc;
struct dtTileCacheMeshProcess;

namespace Engine {

/// Ground of one area read as another within an upright box: its polygons whose middles lie inside.
struct NavRemark {
    uint32_t Id = 0;
    Vec3 Center{0};
    Vec3 HalfExtents{0};
    float YawDegrees = 0;
    unsigned char From = 0, To = 0; ///< the library's area ids
};

class NavTiles {
public:
    /// The cache holding every layer of `data`, and an empty mesh; null (logged) when the settings or the
    /// number of layers cannot be set up. The cache reads the layers where they lie: `data` must outlive it.
    /// Polygons built from the layers take the `remarks` that hold when they are built (none if null); the
    /// list must outlive the tiles.
    static std::unique_ptr<NavTiles> Make(const NavMeshData& data, const std::vector<NavRemark>* remarks = nullptr);
    ~NavTiles();
    NavTiles(const NavTiles&) = delete;
    NavTiles& operator=(const NavTiles&) = delete;

    /// Builds every tile's polygons from its layers, as carving would.
    void BuildFromLayers();
    /// Builds again from their layers the tiles that the box (world corners) touches.
    void RebuildIn(Vec3 min, Vec3 max);
    /// Adds polygons built before (NavMeshData::Tiles); a damaged tile is logged and left out.
    void AddBuilt(const std::vector<std::vector<uint8_t>>& tiles);
    /// The polygons of every tile in the mesh by its slot, which is the order they were added until carving
    /// has rebuilt one.
    std::vector<std::vector<uint8_t>> Built() const;

    dtNavMesh& Mesh() { return *mesh_; }
    dtTileCache& Cache() { return *cache_; }

private:
    NavTiles() = default;
    bool Init(const NavMeshData& data, const std::vector<NavRemark>* remarks);

    dtNavMesh* mesh_ = nullptr;
    dtTileCache* cache_ = nullptr;
    std::unique_ptr<dtTileCacheAlloc> allocator_;
    std::unique_ptr<dtTileCacheMeshProcess> process_;
    int tilesX_ = 0, tilesZ_ = 0;
};

} // namespace Engine
