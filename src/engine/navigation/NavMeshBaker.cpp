/*
 * Turns placed triangle meshes into a tiled navigation mesh of packed layers. The sources are
 * merged into one world-space soup, a grid of square tiles is laid over it, and each triangle is
 * listed for the tiles it can affect. Each tile is then voxelised, filtered, eroded and packed on
 * its own, with rows of tiles shared out between the calling thread and pool workers. The soup,
 * grid and lists are complete before the first row starts and only read from then on, so the
 * threads need no locks.
 */
#include "engine/navigation/NavMeshBaker.h"

#include "engine/core/Log.h"
#include "engine/core/ThreadPool.h"
#include "engine/navigation/LayerPacker.h"
#include "engine/navigation/NavDetour.h"
#include "engine/navigation/NavTiles.h"

#include <DetourAlloc.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace Engine {

namespace {

// Voxels of margin round a tile, so that erosion and outlines at the tile's edge see their neighbours.
constexpr int ExtraBorder = 3;
constexpr int MaxLayerSide = 255; // a packed layer stores its width in one byte

// AreaIds has one entry per triangle, so Triangles is three times as long. The ids are the
// navigation library's, not indices into the area table.
struct Soup {
    std::vector<float> Vertices; // x, y, z per vertex, world space
    std::vector<int> Triangles;  // three vertex indices each
    std::vector<unsigned char> AreaIds;
    Bounds Extent;
};

// Config.width and Config.height describe one tile with its borders, not the whole grid. Its
// bounds stay unset here, because BakeTile fills them in on a copy of its own.
struct Grid {
    rcConfig Config{};
    Bounds Area;
    int TilesX = 0, TilesZ = 0;
    float TileWidth = 0;
};

Soup GatherTriangles(const NavBakeInput& input, float maxSlopeDegrees) {
    Soup soup;
    // The y of a unit normal is the cosine of the slope, so one comparison replaces an angle per
    // triangle. At 45 degrees the bound is about 0.707: a floor with y = 1 passes and a wall with
    // y = 0 does not.
    const float minUp = std::cos(maxSlopeDegrees * Math::Deg2Rad);
    for (const NavBakeSource& source : input.Sources) {
        if (!source.Mesh) continue;
        const MeshData& mesh = *source.Mesh;
        if (std::string fault = mesh.Validate(); !fault.empty()) {
            Log::Error("Navigation: the mesh \"{}\" is left out of the bake: {}", mesh.Name, fault);
            continue;
        }
        // A mirroring transform turns the winding round, and with it which side faces up.
        const bool mirrored = glm::determinant(Mat3(source.Transform)) < 0;
        // Mesh indices start at 0 for each source, so they are shifted past the vertices already
        // gathered: after a first mesh of 100 vertices, index 5 of the next becomes 105.
        int first = int(soup.Vertices.size() / 3);
        for (Vec3 p : mesh.Positions) {
            Vec3 world = Vec3(source.Transform * Vec4(p, 1.0f));
            soup.Vertices.insert(soup.Vertices.end(), {world.x, world.y, world.z});
            soup.Extent.Encapsulate(world);
        }
        const unsigned char id = NavDetour::AreaId(source.Area);
        for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
            int a = first + int(mesh.Indices[t]), b = first + int(mesh.Indices[t + 1]),
                c = first + int(mesh.Indices[t + 2]);
            if (mirrored) std::swap(b, c);
            Vec3 va = NavDetour::ToVec3(&soup.Vertices[size_t(a) * 3]);
            Vec3 vb = NavDetour::ToVec3(&soup.Vertices[size_t(b) * 3]);
            Vec3 vc = NavDetour::ToVec3(&soup.Vertices[size_t(c) * 3]);
            // Clockwise seen from above faces up, which is the winding that the voxeliser expects.
            Vec3 normal = Math::Normalize(Math::Cross(vb - va, vc - va));
            soup.Triangles.insert(soup.Triangles.end(), {a, b, c});
            // Steep and downward triangles stay in the soup as unwalkable ones, since walls and
            // ceilings must still block the way and take up headroom.
            soup.AreaIds.push_back(normal.y > minUp ? id : RC_NULL_AREA);
        }
    }
    return soup;
}

std::optional<Grid> MakeGrid(const Soup& soup, const NavBakeInput& input, const NavBakeSettings& s) {
    Grid grid;
    grid.Area = soup.Extent;
    // Limits can only shrink the extent, so limits wider than the ground add no empty tiles.
    if (input.Limits) {
        grid.Area.Min = glm::max(grid.Area.Min, input.Limits->Min);
        grid.Area.Max = glm::min(grid.Area.Max, input.Limits->Max);
    }
    grid.Area.Max.y += s.AgentHeight; // headroom over the highest floor
    rcConfig& c = grid.Config;
    c.cs = s.CellSize;
    c.ch = s.CellHeight;
    c.walkableSlopeAngle = s.MaxSlope;
    // Rounding goes to the strict side: headroom and radius up, climb down. A radius of 0.5 m in
    // 0.2 m voxels counts as 3 voxels, and a climb of 0.45 m in 0.1 m voxels as 4.
    c.walkableHeight = int(std::ceil(s.AgentHeight / s.CellHeight));
    c.walkableClimb = int(std::floor(s.AgentClimb / s.CellHeight));
    c.walkableRadius = int(std::ceil(s.AgentRadius / s.CellSize));
    c.maxSimplificationError = s.MaxEdgeError;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.tileSize = s.TileSize;
    // With the default settings the radius is 2 voxels, the border 5 and the full width 64 + 2 * 5
    // = 74.
    c.borderSize = c.walkableRadius + ExtraBorder;
    c.width = c.height = c.tileSize + c.borderSize * 2;
    // The width tested includes both borders, so a large radius in fine voxels is refused even
    // with a modest tile: 100 voxels of radius round a 64-voxel tile make 64 + 2 * 103 = 270, over
    // the 255 allowed.
    if (s.CellSize <= 0 || s.CellHeight <= 0 || s.TileSize < 8 || c.width > MaxLayerSide || s.AgentHeight <= 0 ||
        s.AgentRadius < 0) {
        Log::Error("Navigation: bake settings out of range (cell {} x {} m, tile {} voxels, radius {} m)", s.CellSize,
                   s.CellHeight, s.TileSize, s.AgentRadius);
        return std::nullopt;
    }
    if (soup.Triangles.empty() || grid.Area.Empty()) {
        Log::Error("Navigation: nothing to bake; the input has no triangles inside its limits");
        return std::nullopt;
    }
    grid.TileWidth = float(c.tileSize) * c.cs;
    // Rounded up so that a partly covered strip still gets a whole tile: 30 m of ground in 12.8 m
    // tiles takes 3. The minimum of 1 keeps ground without width on this axis from ending up with
    // no tiles.
    grid.TilesX = std::max(1, int(std::ceil((grid.Area.Max.x - grid.Area.Min.x) / grid.TileWidth)));
    grid.TilesZ = std::max(1, int(std::ceil((grid.Area.Max.z - grid.Area.Min.z) / grid.TileWidth)));
    return grid;
}

/// For each tile, the triangles whose footprint reaches it (margin included).
std::vector<std::vector<int>> BinTriangles(const Soup& soup, const Grid& grid) {
    // Row by row, z * TilesX + x; BakeNavMesh uses the same slot numbers for its results.
    std::vector<std::vector<int>> bins(size_t(grid.TilesX) * size_t(grid.TilesZ));
    const float margin = float(grid.Config.borderSize) * grid.Config.cs;
    for (size_t t = 0; t < soup.AreaIds.size(); ++t) {
        float minX = Math::Infinity, maxX = -Math::Infinity, minZ = Math::Infinity, maxZ = -Math::Infinity;
        for (int k = 0; k < 3; ++k) {
            const float* v = &soup.Vertices[size_t(soup.Triangles[t * 3 + size_t(k)]) * 3];
            minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]), maxZ = std::max(maxZ, v[2]);
        }
        auto tileOf = [&](float coordinate, float origin, int count) {
            return std::clamp(int(std::floor((coordinate - origin) / grid.TileWidth)), 0, count - 1);
        };
        // This has to come before the clamping in tileOf, which would otherwise put triangles far
        // outside the grid into its edge tiles.
        if (maxX + margin < grid.Area.Min.x || maxZ + margin < grid.Area.Min.z ||
            minX - margin > grid.Area.Min.x + grid.TileWidth * float(grid.TilesX) ||
            minZ - margin > grid.Area.Min.z + grid.TileWidth * float(grid.TilesZ))
            continue;
        // A triangle goes to each tile its widened box touches. With 12.8 m tiles from 0 and a 1 m
        // margin, one spanning x 12 to 13 is widened to 11 to 14 and lands in tiles 0 and 1.
        int x0 = tileOf(minX - margin, grid.Area.Min.x, grid.TilesX),
            x1 = tileOf(maxX + margin, grid.Area.Min.x, grid.TilesX);
        int z0 = tileOf(minZ - margin, grid.Area.Min.z, grid.TilesZ),
            z1 = tileOf(maxZ + margin, grid.Area.Min.z, grid.TilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) bins[size_t(z) * size_t(grid.TilesX) + size_t(x)].push_back(int(t));
    }
    return bins;
}

// Owns the library's work buffers for one tile, so that each early return in BakeTile frees them.
struct RecastBuffers {
    rcHeightfield* Solid = rcAllocHeightfield();
    rcCompactHeightfield* Compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* Layers = rcAllocHeightfieldLayerSet();
    ~RecastBuffers() {
        rcFreeHeightField(Solid);
        rcFreeCompactHeightfield(Compact);
        rcFreeHeightfieldLayerSet(Layers);
    }
};

// Volumes are applied in input order, each overwriting the area of walkable ground inside it.
// Ground that is already unwalkable stays so.
void MarkVolumes(rcContext& context, const NavBakeInput& input, rcCompactHeightfield& compact) {
    std::vector<float> outline;
    for (const NavVolume& volume : input.Volumes) {
        // Fewer than three points enclose no ground.
        if (volume.Outline.size() < 3) continue;
        outline.clear();
        for (Vec3 p : volume.Outline) outline.insert(outline.end(), {p.x, volume.MinY, p.z});
        rcMarkConvexPolyArea(&context, outline.data(), int(volume.Outline.size()), volume.MinY, volume.MaxY,
                             NavDetour::AreaId(volume.Area), compact);
    }
}

/// Tiles are whole, so the last row and column reach past the limits; the ground there is taken away.
void ClipToLimits(rcContext& context, const Bounds& limits, const rcConfig& c, rcCompactHeightfield& compact) {
    // The boxes reach a metre past the tile on its outer sides, so that rounding to voxels leaves
    // no strip at the edge.
    const float below = c.bmin[1] - 1.0f, above = c.bmax[1] + 1.0f;
    const float outside[4][4] = {
        {c.bmin[0] - 1, c.bmin[2] - 1, limits.Min.x, c.bmax[2] + 1}, // west of the limits
        {limits.Max.x, c.bmin[2] - 1, c.bmax[0] + 1, c.bmax[2] + 1}, // east
        {c.bmin[0] - 1, c.bmin[2] - 1, c.bmax[0] + 1, limits.Min.z}, // south
        {c.bmin[0] - 1, limits.Max.z, c.bmax[0] + 1, c.bmax[2] + 1}, // north
    };
    for (const auto& box : outside) {
        // A box is inverted when the tile lies well inside the limits on that side: with the tile
        // starting at x = 10 and the limits at 5, the west box would run from 9 to 5.
        if (box[0] >= box[2] || box[1] >= box[3]) continue;
        const float min[3] = {box[0], below, box[1]}, max[3] = {box[2], above, box[3]};
        rcMarkBoxArea(&context, min, max, RC_NULL_AREA, compact);
    }
}

// Bakes one tile into zero or more layers. A library step that fails ends the tile with an empty
// result, and the other tiles go on without it.
std::vector<NavMeshData::TileLayer> BakeTile(const Soup& soup, const std::vector<int>& triangles,
                                             const NavBakeInput& input, const Grid& grid, int tx, int tz) {
    std::vector<NavMeshData::TileLayer> baked;
    if (triangles.empty()) return baked;
    // A copy, because tiles bake at the same time and each needs its own bounds.
    rcConfig c = grid.Config;
    const float border = float(c.borderSize) * c.cs;
    // The box grows by the border on each side, so neighbouring tiles overlap. With 12.8 m tiles
    // and a 1 m border, tile 1 covers 11.8 to 26.6 m from the origin while tile 0 reaches to 13.8.
    c.bmin[0] = grid.Area.Min.x + float(tx) * grid.TileWidth - border;
    c.bmin[1] = grid.Area.Min.y;
    c.bmin[2] = grid.Area.Min.z + float(tz) * grid.TileWidth - border;
    c.bmax[0] = c.bmin[0] + grid.TileWidth + border * 2;
    c.bmax[1] = grid.Area.Max.y;
    c.bmax[2] = c.bmin[2] + grid.TileWidth + border * 2;

    std::vector<int> indices;
    std::vector<unsigned char> areas;
    indices.reserve(triangles.size() * 3);
    for (int t : triangles) {
        // Only indices are copied; they keep pointing into the soup's full vertex array, which is
        // passed whole to the rasteriser.
        indices.insert(indices.end(), soup.Triangles.begin() + t * 3, soup.Triangles.begin() + t * 3 + 3);
        areas.push_back(soup.AreaIds[size_t(t)]);
    }

    rcContext context(false);
    RecastBuffers b;
    if (!rcCreateHeightfield(&context, *b.Solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return baked;
    if (!rcRasterizeTriangles(&context, soup.Vertices.data(), int(soup.Vertices.size() / 3), indices.data(),
                              areas.data(), int(areas.size()), *b.Solid, c.walkableClimb))
        return baked;
    // The order matters: this pass makes low steps walkable again, while the next two only take
    // ground away. Run after the ledge filter, it could bring back spans which that filter had
    // removed.
    rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *b.Solid);
    rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *b.Solid);
    rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *b.Solid);
    if (!rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *b.Solid, *b.Compact)) return baked;
    // Before erosion, so that agents keep their radius from ground that a volume or the limits take away.
    MarkVolumes(context, input, *b.Compact);
    if (input.Limits) ClipToLimits(context, *input.Limits, c, *b.Compact);
    if (!rcErodeWalkableArea(&context, c.walkableRadius, *b.Compact)) return baked;
    // Floors above one another, such as a bridge over a road, go into separate layers, because a
    // layer holds one height per cell. The border has done its work by now and is cut off.
    if (!rcBuildHeightfieldLayers(&context, *b.Compact, c.borderSize, c.walkableHeight, *b.Layers)) return baked;

    for (int i = 0; i < b.Layers->nlayers; ++i) {
        const rcHeightfieldLayer& layer = b.Layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // The library lays its tiles out on x and y, so its y holds the grid's z here, as do miny
        // and maxy below.
        header.ty = tz;
        header.tlayer = i;
        rcVcopy(header.bmin, layer.bmin);
        rcVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        // A layer that fails to pack is skipped, and the tile's other layers keep their own
        // numbers.
        if (dtStatusFailed(dtBuildTileCacheLayer(&LayerPacker::Shared(), &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &size)))
            continue;
        // The bytes are copied into a vector because the library allocated the buffer and it has
        // to go back through dtFree.
        baked.push_back({tx, tz, i, std::vector<uint8_t>(data, data + size)});
        dtFree(data);
    }
    return baked;
}

/// Shared with the pool tasks, which may start after the bake has ended: they then find no row left
/// and never touch the bake's data.
struct RowQueue {
    int Rows = 0;
    // Claiming and finishing are counted apart, since a claimed row may still be baking. Next runs
    // past Rows, as each thread draws one number too many before it stops: 3 rows and 2 threads
    // leave it at 5.
    std::atomic<int> Next{0}, Done{0};
    std::function<void(int)> Bake;

    void Work() {
        for (int row = Next.fetch_add(1); row < Rows; row = Next.fetch_add(1)) {
            Bake(row);
            // fetch_add returns the count before the addition, so just the thread that finishes
            // the last row sees the total reached and wakes the waiter.
            if (Done.fetch_add(1) + 1 == Rows) Done.notify_all();
        }
    }
    void WaitAll() {
        // A wait ends once the count differs from the value last seen, so the loop checks again
        // until all rows are done. If they already are, it returns at once.
        for (int done = Done.load(); done < Rows; done = Done.load()) Done.wait(done);
    }
};

} // namespace

NavMeshData BakeNavMesh(const NavBakeInput& input, const NavBakeSettings& settings) {
    NavMeshData result;
    Soup soup = GatherTriangles(input, settings.MaxSlope);
    std::optional<Grid> grid = MakeGrid(soup, input, settings);
    if (!grid) return result;
    std::vector<std::vector<int>> bins = BinTriangles(soup, *grid);

    // Rows of tiles are claimed one at a time by the calling thread and by idle pool workers; each row
    // writes only its own slots.
    std::vector<std::vector<NavMeshData::TileLayer>> perTile(bins.size());
    auto rows = std::make_shared<RowQueue>();
    rows->Rows = grid->TilesZ;
    // Captures locals of this function by reference, so no row may still be running when it
    // returns; WaitAll sees to that.
    rows->Bake = [&](int z) {
        for (int x = 0; x < grid->TilesX; ++x) {
            size_t slot = size_t(z) * size_t(grid->TilesX) + size_t(x);
            perTile[slot] = BakeTile(soup, bins[slot], input, *grid, x, z);
        }
    };
    // The calling thread takes rows too, so one helper fewer than there are rows is enough, and a
    // grid of one row queues none. TilesZ is at least 1, which keeps the subtraction from wrapping
    // round.
    size_t workers = std::min(ThreadPool::Shared().ThreadCount(), size_t(grid->TilesZ - 1));
    // Each task holds its own share of the queue, so one that starts late still finds it alive.
    for (size_t i = 0; i < workers; ++i) ThreadPool::Shared().Queue([rows] { rows->Work(); });
    // Working here as well means that the bake finishes even when no pool worker is free, as can
    // happen when the caller is itself a pool task.
    rows->Work();
    // Work returns when there is no row left to claim, but helpers may still be baking the rows
    // they took.
    rows->WaitAll();

    result.Settings = settings;
    result.Origin = grid->Area.Min;
    result.TilesX = grid->TilesX;
    result.TilesZ = grid->TilesZ;
    result.Area = grid->Area;
    result.AreaNames = NavAreas::Names();
    // Collected in slot order, not in the order of finishing, so the layers come out in the same
    // sequence however the threads were scheduled.
    for (auto& tile : perTile)
        for (auto& layer : tile) result.Layers.push_back(std::move(layer));
    // The settings, origin and tile counts are already set at this point, so a result without
    // ground still describes its grid.
    if (result.Layers.empty()) {
        Log::Warning("Navigation: the bake found no walkable ground");
        return result;
    }
    // Built here once rather than each time the mesh comes into play.
    if (auto tiles = NavTiles::Make(result)) {
        tiles->BuildFromLayers();
        result.Tiles = tiles->Built();
    }
    return result;
}

} // namespace Engine
