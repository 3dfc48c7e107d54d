/*
 * Sets up a Detour tile cache and a navigation mesh from the same data, so that their tiles line
 * up. Make runs Init and hands out the object only if that succeeds. Polygons then arrive in two
 * ways: AddBuilt copies in ready ones, while BuildFromLayers and RebuildIn make them from the
 * packed layers. Only the second way runs AreaFlags, so a remark shows on tiles that are built
 * from layers while it is in the list.
 */
#include "engine/navigation/NavTiles.h"

#include "engine/core/Log.h"
#include "engine/navigation/LayerPacker.h"
#include "engine/navigation/NavDetour.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

constexpr int PolyRefBits = 22; // tile and polygon bits share a 32-bit reference with the salt

bool Inside(const NavRemark& remark, Vec3 point) {
    const float yaw = remark.YawDegrees * Math::Deg2Rad;
    const Vec3 d = point - remark.Center;
    // Turns the offset into the box's own axes, with `along` running in the direction (sin yaw,
    // cos yaw). At 90 degrees a point 3 m away on +x has along 3 and across 0.
    const float across = d.x * std::cos(yaw) - d.z * std::sin(yaw), along = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    return std::fabs(across) <= remark.HalfExtents.x && std::fabs(d.y) <= remark.HalfExtents.y &&
           std::fabs(along) <= remark.HalfExtents.z;
}

// The library stores the area per polygon; the flags, which filters test, follow from it. A remarked box
// changes the area of the polygons whose middles it holds: an area is one region of the layer, so its
// polygons lie within what was marked.
struct AreaFlags final : dtTileCacheMeshProcess {
    const std::vector<NavRemark>* Remarks = nullptr;

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        // Areas are changed first, because the flags below are derived from them.
        if (Remarks && !Remarks->empty())
            for (int i = 0; i < params->polyCount; ++i) Remark(*params, i, polyAreas[i]);
        for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = NavDetour::PolyFlags(polyAreas[i]);
    }

    void Remark(const dtNavMeshCreateParams& params, int poly, unsigned char& area) const {
        // Each polygon takes 2 * nvp entries: its corner indices, then its neighbours. Only the
        // corners are read here, and a null index ends a polygon with fewer than nvp of them.
        const unsigned short* indices = params.polys + size_t(poly) * size_t(params.nvp) * 2;
        Vec3 middle(0);
        int corners = 0;
        for (int k = 0; k < params.nvp && indices[k] != DT_TILECACHE_NULL_IDX; ++k, ++corners) {
            // Corners are stored in whole cells from the tile's minimum: with cs 0.25 and bmin[0]
            // 8, a v[0] of 10 lies at x 10.5.
            const unsigned short* v = params.verts + size_t(indices[k]) * 3;
            middle += Vec3(params.bmin[0] + v[0] * params.cs, params.bmin[1] + v[1] * params.ch,
                           params.bmin[2] + v[2] * params.cs);
        }
        if (corners == 0) return;
        middle /= float(corners);
        for (const NavRemark& remark : *Remarks)
            if (area == remark.From && Inside(remark, middle)) {
                // The first match in the list wins; returning keeps a later remark from changing
                // the new area again.
                area = remark.To;
                return;
            }
    }
};

} // namespace

std::unique_ptr<NavTiles> NavTiles::Make(const NavMeshData& data, const std::vector<NavRemark>* remarks) {
    // The constructor is private, which rules out make_unique. If Init fails, the destructor frees
    // what was allocated so far.
    std::unique_ptr<NavTiles> tiles(new NavTiles());
    if (!tiles->Init(data, remarks)) return nullptr;
    return tiles;
}

bool NavTiles::Init(const NavMeshData& data, const std::vector<NavRemark>* remarks) {
    const NavBakeSettings& s = data.Settings;
    dtTileCacheParams cacheParams{};
    std::memcpy(cacheParams.orig, &data.Origin.x, sizeof cacheParams.orig);
    cacheParams.cs = s.CellSize;
    cacheParams.ch = s.CellHeight;
    cacheParams.width = s.TileSize;
    cacheParams.height = s.TileSize;
    cacheParams.walkableHeight = s.AgentHeight;
    cacheParams.walkableRadius = s.AgentRadius;
    cacheParams.walkableClimb = s.AgentClimb;
    cacheParams.maxSimplificationError = s.MaxEdgeError;
    cacheParams.maxTiles = int(std::bit_ceil(data.Layers.size()));
    cacheParams.maxObstacles = s.MaxObstacles;

    // The slot count is a power of two, and its exponent is the number of tile bits: 600 layers
    // give 1024 slots and 10 bits, which leaves 12 bits, or 4096 polygons a tile, for maxPolys
    // below. With no layers there is still one slot, and one bit is set aside.
    int tileBits = std::max(1, int(std::bit_width(unsigned(cacheParams.maxTiles))) - 1);
    // At most 17 tile bits pass, so a tile keeps at least 5 bits, enough for 32 polygons.
    if (tileBits >= PolyRefBits - 4) {
        Log::Error("Navigation: {} tile layers are too many for one mesh; bake with larger tiles", data.Layers.size());
        return false;
    }
    dtNavMeshParams meshParams{};
    std::memcpy(meshParams.orig, &data.Origin.x, sizeof meshParams.orig);
    meshParams.tileWidth = data.TileWidth();
    meshParams.tileHeight = data.TileWidth();
    meshParams.maxTiles = cacheParams.maxTiles;
    meshParams.maxPolys = 1 << (PolyRefBits - tileBits);

    // The cache holds plain pointers to the allocator and the process, so both are members: they
    // are destroyed after the destructor's body has freed the cache.
    allocator_ = std::make_unique<dtTileCacheAlloc>();
    auto process = std::make_unique<AreaFlags>();
    process->Remarks = remarks;
    process_ = std::move(process);
    cache_ = dtAllocTileCache();
    mesh_ = dtAllocNavMesh();
    if (!cache_ || !mesh_) return false;
    if (dtStatusFailed(cache_->init(&cacheParams, allocator_.get(), &LayerPacker::Shared(), process_.get())))
        return false;
    if (dtStatusFailed(mesh_->init(&meshParams))) return false;

    // The cache reads the packed layers where they are, without copies: the data is immutable and outlives
    // the cache, which only ever reads them.
    for (const NavMeshData::TileLayer& layer : data.Layers) {
        auto* bytes = const_cast<unsigned char*>(layer.Bytes.data());
        // Flag 0 leaves the bytes in the ownership of `data`, so the cache does not free them. A
        // refused layer does not fail Init; the others are still added.
        if (dtStatusFailed(cache_->addTile(bytes, int(layer.Bytes.size()), 0, nullptr)))
            Log::Error("Navigation: a damaged tile layer at ({}, {}) was left out", layer.X, layer.Z);
    }
    tilesX_ = data.TilesX;
    tilesZ_ = data.TilesZ;
    return true;
}

NavTiles::~NavTiles() {
    dtFreeNavMesh(mesh_);
    dtFreeTileCache(cache_);
}

void NavTiles::BuildFromLayers() {
    for (int z = 0; z < tilesZ_; ++z)
        for (int x = 0; x < tilesX_; ++x) cache_->buildNavMeshTilesAt(x, z, mesh_);
}

void NavTiles::RebuildIn(Vec3 min, Vec3 max) {
    constexpr int MaxTiles = 32;
    dtCompressedTileRef touched[MaxTiles];
    int count = 0;
    cache_->queryTiles(NavDetour::Ptr(min), NavDetour::Ptr(max), touched, &count, MaxTiles);
    for (int i = 0; i < count; ++i) cache_->buildNavMeshTile(touched[i], mesh_);
}

void NavTiles::AddBuilt(const std::vector<std::vector<uint8_t>>& tiles) {
    for (const std::vector<uint8_t>& tile : tiles) {
        // The mesh links its polygons inside the tile's own bytes, so each mesh gets a copy of its own.
        auto* bytes = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        if (!bytes) return;
        std::memcpy(bytes, tile.data(), tile.size());
        // On success DT_TILE_FREE_DATA makes the mesh the owner, which later frees the bytes with
        // dtFree; that is why they come from dtAlloc. On failure they still belong to this loop
        // and are freed here.
        if (dtStatusFailed(mesh_->addTile(bytes, int(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(bytes);
            Log::Error("Navigation: a damaged tile of polygons was left out");
        }
    }
}

std::vector<std::vector<uint8_t>> NavTiles::Built() const {
    std::vector<std::vector<uint8_t>> built;
    // The const reference selects the library's public getTile; on a non-const mesh the private
    // overload would be chosen and not compile.
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // A slot without a tile has a null header.
        if (tile && tile->header) built.emplace_back(tile->data, tile->data + tile->dataSize);
    }
    return built;
}

} // namespace Engine
