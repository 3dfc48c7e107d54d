/*
 * Brings baked navigation data into play and answers path and carving requests on it. Build hands
 * the data to Init, which makes the tiles first, since the query and the crowd both work on their
 * mesh. Corridor searches go through the query and leave their answer in lastSearch_, which
 * RebuildIn and UpdateCarving drop because they may change the mesh. AddBox and RemoveBox only
 * queue changes in the tile cache; the tiles are rebuilt when UpdateCarving runs, so a box has no
 * effect on the mesh before that.
 */
#include "engine/navigation/LoadedNavMesh.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavDetour.h"

#include <algorithm>

namespace Engine {

namespace {

// Both the size of the query's node pool and the number of search iterations asked for in each
// round of FindCorridor.
constexpr int QueryNodes = 16384;
constexpr int MaxAgentsPerMesh = 512;
constexpr float MaxAgentRadius = 2.0f; // metres; sets the crowd's neighbour grid
constexpr int CarvingUpdatesPerStep = 8;

// Copies set 0 for each level so that only the sampling pattern differs; the crowd must be
// initialised first, since that fills set 0. Level 3, for example, gets 7 divisions, 2 rings and
// depth 3.
void SetAvoidanceLevels(dtCrowd& crowd) {
    // Index 0 is left as the crowd's default; 1..3 are the low, medium and high levels of NavAvoidance.
    const unsigned char divisions[] = {5, 5, 7}, rings[] = {2, 2, 2}, depth[] = {1, 2, 3};
    for (int level = 0; level < 3; ++level) {
        dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
        params.adaptiveDivs = divisions[level];
        params.adaptiveRings = rings[level];
        params.adaptiveDepth = depth[level];
        crowd.setObstacleAvoidanceParams(level + 1, &params);
    }
}

} // namespace

std::unique_ptr<LoadedNavMesh> LoadedNavMesh::Build(NavMeshId id, std::shared_ptr<const NavMeshData> data,
                                                    const std::vector<NavRemark>* remarks) {
    std::unique_ptr<LoadedNavMesh> loaded(new LoadedNavMesh());
    loaded->id_ = id;
    loaded->data_ = std::move(data);
    if (!loaded->data_ || loaded->data_->Empty() || !loaded->Init(remarks)) {
        Log::Error("Navigation: a mesh could not be brought into play");
        return nullptr;
    }
    return loaded;
}

bool LoadedNavMesh::Init(const std::vector<NavRemark>* remarks) {
    const NavMeshData& data = *data_;
    std::vector<std::string> names = NavAreas::Names();
    for (size_t i = 0; i < data.AreaNames.size() && i < names.size(); ++i)
        if (!data.AreaNames[i].empty() && data.AreaNames[i] != names[i])
            Log::Warning("Navigation: the mesh was baked with area {} named \"{}\", now \"{}\"", i, data.AreaNames[i],
                         names[i]);

    // The polygons were built from the layers when the mesh was baked; the layers stay for carving.
    tiles_ = NavTiles::Make(data, remarks);
    if (!tiles_) return false;
    tiles_->AddBuilt(data.Tiles);
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || !crowd_) return false;
    if (dtStatusFailed(query_->init(&tiles_->Mesh(), QueryNodes))) return false;
    // An agent radius baked above 2 metres widens the grid: 3 gives 3, while 0.5 still gives 2.
    if (!crowd_->init(MaxAgentsPerMesh, std::max(MaxAgentRadius, data.Settings.AgentRadius), &tiles_->Mesh()))
        return false;
    SetAvoidanceLevels(*crowd_);
    // Slot 0 is in use from the start, so the refresh below configures it with every area allowed.
    slotMasks_.fill(NavAreas::All);
    RefreshFilters();
    return true;
}

LoadedNavMesh::~LoadedNavMesh() {
    // Both hold pointers to the mesh that tiles_ owns, so they go first; members are destroyed
    // after this body.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

std::optional<NearestPoly> LoadedNavMesh::Nearest(Vec3 point, Vec3 halfExtents, const dtQueryFilter& filter) const {
    NearestPoly nearest;
    // Detour reports success even when the box holds no polygon, and then leaves the reference 0,
    // so both are checked.
    if (dtStatusFailed(query_->findNearestPoly(NavDetour::Ptr(point), NavDetour::Ptr(halfExtents), &filter,
                                               &nearest.Poly, NavDetour::Ptr(nearest.Point))) ||
        !nearest.Poly)
        return std::nullopt;
    return nearest;
}

dtStatus LoadedNavMesh::FindCorridor(const NearestPoly& from, const NearestPoly& to, const dtQueryFilter& filter,
                                     dtPolyRef* polys, int* count, int maxPolys) {
    *count = 0;
    CorridorSearch& last = lastSearch_;
    // Points are compared exactly, and the limit, flags and every area cost must match too, since
    // each can change the answer. An equal maxPolys also ensures that the stored polygons fit the
    // caller's array.
    bool same = last.Valid && last.From.Poly == from.Poly && last.From.Point == from.Point && last.To.Poly == to.Poly &&
                last.To.Point == to.Point && last.Include == filter.getIncludeFlags() &&
                last.Exclude == filter.getExcludeFlags() && last.MaxPolys == maxPolys;
    for (int area = 0; same && area < DT_MAX_AREAS; ++area) same = last.Costs[size_t(area)] == filter.getAreaCost(area);
    if (same) {
        std::copy(last.Polys.begin(), last.Polys.end(), polys);
        *count = int(last.Polys.size());
        return last.Status;
    }

    dtStatus status = query_->initSlicedFindPath(from.Poly, to.Poly, NavDetour::Ptr(from.Point),
                                                 NavDetour::Ptr(to.Point), &filter, DT_FINDPATH_ANY_ANGLE);
    // The node pool runs out long before this many rounds; the bound only guards against a stuck search.
    for (int round = 0; round < 64 && dtStatusInProgress(status); ++round) {
        int done = 0;
        status = query_->updateSlicedFindPath(QueryNodes, &done);
    }
    if (dtStatusFailed(status) || dtStatusInProgress(status))
        status = DT_FAILURE;
    else
        status = query_->finalizeSlicedFindPath(polys, count, maxPolys);

    // Failures are stored as well, with a count of 0, so asking again at once for a hopeless way
    // costs no new search.
    last.Valid = true;
    last.From = from;
    last.To = to;
    last.Include = filter.getIncludeFlags();
    last.Exclude = filter.getExcludeFlags();
    for (int area = 0; area < DT_MAX_AREAS; ++area) last.Costs[size_t(area)] = filter.getAreaCost(area);
    last.MaxPolys = maxPolys;
    last.Status = status;
    last.Polys.assign(polys, polys + *count);
    return status;
}

int LoadedNavMesh::FilterSlot(NavAreaMask mask, const NavAreaCosts& costs) {
    // Bits outside the known areas are dropped so that they cannot use up a slot of their own.
    mask &= NavAreas::All;
    for (int i = 0; i < slotsUsed_; ++i)
        if (slotMasks_[size_t(i)] == mask && slotCosts_[size_t(i)] == costs) return i;
    if (slotsUsed_ == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::Warning("Navigation: more than {} different area filters on one mesh; mask {:#x} walks all areas",
                     DT_CROWD_MAX_QUERY_FILTER_TYPE, mask);
        return 0;
    }
    slotMasks_[size_t(slotsUsed_)] = mask;
    slotCosts_[size_t(slotsUsed_)] = costs;
    NavDetour::Configure(*crowd_->getEditableFilter(slotsUsed_), mask, costs);
    return slotsUsed_++;
}

void LoadedNavMesh::RefreshFilters() {
    for (int i = 0; i < slotsUsed_; ++i)
        NavDetour::Configure(*crowd_->getEditableFilter(i), slotMasks_[size_t(i)], slotCosts_[size_t(i)]);
}

dtObstacleRef LoadedNavMesh::AddBox(Vec3 center, Vec3 halfExtents, float yawDegrees) {
    dtObstacleRef obstacle = 0;
    dtStatus status = tiles_->Cache().addBoxObstacle(NavDetour::Ptr(center), NavDetour::Ptr(halfExtents),
                                                     yawDegrees * Math::Deg2Rad, &obstacle);
    // A full change queue fails with another status, so it returns 0 without this warning, which
    // is logged once per mesh.
    if (dtStatusDetail(status, DT_OUT_OF_MEMORY) && !warnedFull_) {
        warnedFull_ = true;
        Log::Warning("Navigation: more than {} obstacles carve one mesh; the rest wait", data_->Settings.MaxObstacles);
    }
    return dtStatusSucceed(status) ? obstacle : 0;
}

void LoadedNavMesh::RemoveBox(dtObstacleRef obstacle) {
    if (dtStatusFailed(tiles_->Cache().removeObstacle(obstacle))) removalsLeft_.push_back(obstacle);
}

void LoadedNavMesh::RebuildIn(Vec3 min, Vec3 max) {
    tiles_->RebuildIn(min, max);
    lastSearch_.Valid = false;
}

void LoadedNavMesh::UpdateCarving(float deltaTime) {
    // Rebuilt tiles may open or close a way the last search took or passed by.
    lastSearch_.Valid = false;
    std::vector<dtObstacleRef> waiting;
    // RemoveBox puts a removal that is refused again back into removalsLeft_, so the loop runs
    // over a swapped-out list.
    waiting.swap(removalsLeft_);
    for (dtObstacleRef obstacle : waiting) RemoveBox(obstacle);
    bool upToDate = false;
    // Each call rebuilds at most one tile, so 20 touched tiles take three steps: 8, 8 and 4.
    for (int i = 0; i < CarvingUpdatesPerStep && !upToDate; ++i)
        if (dtStatusFailed(tiles_->Cache().update(deltaTime, &tiles_->Mesh(), &upToDate))) break;
}

} // namespace Engine
