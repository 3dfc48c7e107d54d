#pragma once
// One navigation mesh in play: the live polygons, the cache of tile layers that carving rebuilds from,
// a query object and the crowd of agents walking it. Inside the navigation layer only; main thread.

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavTiles.h"
#include "engine/navigation/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

/// The polygon nearest to a point and the point on it.
struct NearestPoly {
    dtPolyRef Poly = 0;
    Vec3 Point{0, 0, 0};
};

class LoadedNavMesh {
public:
    /// Null (logged) when the data cannot be built. Tiles rebuilt later take the `remarks` then held (see
    /// NavTiles::Make).
    static std::unique_ptr<LoadedNavMesh> Build(NavMeshId id, std::shared_ptr<const NavMeshData> data,
                                                const std::vector<NavRemark>* remarks = nullptr);
    ~LoadedNavMesh();
    LoadedNavMesh(const LoadedNavMesh&) = delete;
    LoadedNavMesh& operator=(const LoadedNavMesh&) = delete;

    NavMeshId Id() const { return id_; }
    const NavMeshData& Data() const { return *data_; }
    dtNavMesh& Mesh() { return tiles_->Mesh(); }
    dtNavMeshQuery& Query() { return *query_; }
    dtCrowd& Crowd() { return *crowd_; }

    /// The polygons from one point to another, cheapest first. Shortcuts by line of sight as it searches,
    /// so that a way over a few large polygons comes out straight rather than through their corners.
    /// The same search asked again before the mesh changes is answered from the last one.
    dtStatus FindCorridor(const NearestPoly& from, const NearestPoly& to, const dtQueryFilter& filter, dtPolyRef* polys,
                          int* count, int maxPolys);
    std::optional<NearestPoly> Nearest(Vec3 point, Vec3 halfExtents, const dtQueryFilter& filter) const;
    /// The crowd's filter slot for an area mask and a traveller's own costs; slots are handed out as they
    /// are first used.
    int FilterSlot(NavAreaMask mask, const NavAreaCosts& costs = {});
    /// Brings every crowd filter up to the current area costs.
    void RefreshFilters();
    /// Cuts a box (centre, half size in metres, turn about y in degrees) out of the mesh; 0 when the
    /// mesh has no room for another obstacle or its queue of changes is full this step.
    dtObstacleRef AddBox(Vec3 center, Vec3 halfExtents, float yawDegrees);
    /// Fills the box's hole again; a change that the full queue refuses now is kept until it fits.
    void RemoveBox(dtObstacleRef obstacle);
    /// Builds again the tiles that the box (world corners) touches, so that they take the remarks held now.
    void RebuildIn(Vec3 min, Vec3 max);
    /// Rebuilds tiles that obstacles have touched; a few calls per step at most, to bound the cost.
    void UpdateCarving(float deltaTime);

private:
    LoadedNavMesh() = default;
    bool Init(const std::vector<NavRemark>* remarks);

    NavMeshId id_ = 0;
    std::shared_ptr<const NavMeshData> data_;
    std::unique_ptr<NavTiles> tiles_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::array<NavAreaMask, DT_CROWD_MAX_QUERY_FILTER_TYPE> slotMasks_{};
    std::array<NavAreaCosts, DT_CROWD_MAX_QUERY_FILTER_TYPE> slotCosts_{};
    int slotsUsed_ = 1; // slot 0 lets every area through
    std::vector<dtObstacleRef> removalsLeft_;
    // The last corridor search and its answer. An agent that plans a fresh way and then weighs it against a
    // search from the same spot, or takes a way it has just been shown, asks for the same search twice or
    // three times in one step, and the search (its line-of-sight rays above all) is the costliest query.
    struct CorridorSearch {
        bool Valid = false;
        NearestPoly From, To;
        unsigned short Include = 0, Exclude = 0;
        std::array<float, DT_MAX_AREAS> Costs{};
        int MaxPolys = 0;
        dtStatus Status = DT_FAILURE;
        std::vector<dtPolyRef> Polys;
    };
    CorridorSearch lastSearch_;
    bool warnedFull_ = false;
};

} // namespace Engine
