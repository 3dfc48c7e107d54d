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

class NavTiles {
public:
    /// The cache holding every layer of `data`, and an empty mesh; null (logged) when the settings or the
    /// number of layers cannot be set up. The cache reads the layers where they lie: `data` must outlive it.
    static std::unique_ptr<NavTiles> Make(const NavMeshData& data);
    ~NavTiles();
    NavTiles(const NavTiles&) = delete;
    NavTiles& operator=(const NavTiles&) = delete;

    /// Builds every tile's polygons from its layers, as carving would.
    void BuildFromLayers();
    /// Adds polygons built before (NavMeshData::Tiles); a damaged tile is logged and left out.
    void AddBuilt(const std::vector<std::vector<uint8_t>>& tiles);
    /// The polygons of every tile in the mesh by its slot, which is the order they were added until carving
    /// has rebuilt one.
    std::vector<std::vector<uint8_t>> Built() const;

    dtNavMesh& Mesh() { return *mesh_; }
    dtTileCache& Cache() { return *cache_; }

private:
    NavTiles() = default;
    bool Init(const NavMeshData& data);

    dtNavMesh* mesh_ = nullptr;
    dtTileCache* cache_ = nullptr;
    std::unique_ptr<dtTileCacheAlloc> allocator_;
    std::unique_ptr<dtTileCacheMeshProcess> process_;
    int tilesX_ = 0, tilesZ_ = 0;
};

} // namespace Engine
