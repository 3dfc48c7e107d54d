/*
 * Holds the meshes in play with the agents, obstacles and remarks around them, answers queries and
 * advances everything once per fixed step. Path, point and ray queries first snap a point to the
 * nearest mesh through PlaceOn and then stay on that mesh, so a path or ray never passes from one
 * mesh to another. Meshes share one list of remarks by its address: a change edits the list first
 * and then rebuilds the tiles under the remark. Ids of meshes and remarks start at 1, which leaves
 * 0 to mean none.
 */
#include "engine/navigation/Navigation.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavDetour.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr int MaxPathPolys = 4096; // a path across the city
// A point's area is the mesh's right under or over it, within this half size (metres).
constexpr Vec3 AreaExtents{0.05f, 2.0f, 0.05f};

struct State {
    std::vector<std::unique_ptr<LoadedNavMesh>> Meshes;
    NavMeshId NextId = 1;
    std::vector<Ref<NavAgent>> Agents;
    std::vector<Ref<NavObstacle>> Obstacles;
    std::vector<NavRemark> Remarks;
    NavRemarkId NextRemark = 1;
    World* Hooked = nullptr;
};
RunStatic<State> state;

void HookIntoWorld() {
    // Each world gets one hook: another call for the same world does nothing, and a different
    // current world is hooked anew. With no world yet, a later Add tries again.
    if (!World::Exists() || state->Hooked == &World::Current()) return;
    state->Hooked = &World::Current();
    state->Hooked->AddPhaseHook(Phase::FixedStep, Navigation::StepOrder, [] { Navigation::Step(Time::FixedDelta()); });
}

template <class T>
void Forget(std::vector<Ref<T>>& list, T& item) {
    // Entries whose object is gone are dropped along with the item.
    std::erase_if(list, [&](const Ref<T>& r) { return r == &item || !r; });
}

void RebuildUnder(LoadedNavMesh& mesh, const NavRemark& remark) {
    // The half diagonal makes a square that holds the box at whatever yaw.
    const float reach = std::hypot(remark.HalfExtents.x, remark.HalfExtents.z);
    const Vec3 half(reach, remark.HalfExtents.y, reach);
    mesh.RebuildIn(remark.Center - half, remark.Center + half);
}

dtQueryFilter FilterFor(NavAreaMask areas, const NavAreaCosts& costs = {}) {
    dtQueryFilter filter;
    NavDetour::Configure(filter, areas, costs);
    return filter;
}

} // namespace

// Registry

LoadedNavMesh* NavSystem::Find(NavMeshId id) {
    for (auto& mesh : state->Meshes)
        if (mesh->Id() == id) return mesh.get();
    return nullptr;
}

const std::vector<std::unique_ptr<LoadedNavMesh>>& NavSystem::Meshes() { return state->Meshes; }

std::optional<NavSystem::Placement> NavSystem::PlaceOn(Vec3 point, Vec3 halfExtents, NavAreaMask areas) {
    dtQueryFilter filter = FilterFor(areas);
    std::optional<Placement> best;
    float bestDistance = Math::Infinity;
    for (auto& mesh : state->Meshes)
        if (auto nearest = mesh->Nearest(point, halfExtents, filter)) {
            float distance = Math::LengthSquared(nearest->Point - point);
            // Strictly less, so of two meshes equally near the one added first wins.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = Placement{mesh.get(), *nearest};
            }
        }
    return best;
}

void NavSystem::Add(NavAgent& agent) {
    HookIntoWorld();
    state->Agents.emplace_back(&agent);
}
void NavSystem::Remove(NavAgent& agent) { Forget(state->Agents, agent); }
void NavSystem::Add(NavObstacle& obstacle) {
    HookIntoWorld();
    state->Obstacles.emplace_back(&obstacle);
}
void NavSystem::Remove(NavObstacle& obstacle) { Forget(state->Obstacles, obstacle); }

// Meshes

NavMeshId Navigation::Add(std::shared_ptr<const NavMeshData> data) {
    // The id is used up only after the build succeeds, so a failed Add returns 0 and leaves the
    // state unchanged.
    NavMeshId id = state->NextId;
    auto mesh = LoadedNavMesh::Build(id, std::move(data), &state->Remarks);
    if (!mesh) return 0;
    // Builds the tiles under the remarks already in force from their layers, so that the new mesh
    // shows them too.
    for (const NavRemark& remark : state->Remarks) RebuildUnder(*mesh, remark);
    ++state->NextId;
    // The mesh must be in the list before MeshAdded is called, because CarveNow finds the meshes
    // to cut by walking that list.
    state->Meshes.push_back(std::move(mesh));
    for (auto& obstacle : state->Obstacles)
        if (NavObstacle* o = obstacle.Get()) NavObstacleAccess::MeshAdded(*o);
    HookIntoWorld();
    return id;
}

void Navigation::Remove(NavMeshId id) {
    // Removing 0 or an id that has already gone does nothing; NavMeshSurface::OnDisable passes 0
    // when it has no mesh.
    if (!NavSystem::Find(id)) return;
    // Agents and obstacles are told while the mesh still exists; it is destroyed last.
    for (auto& agent : state->Agents)
        if (NavAgent* a = agent.Get()) NavAgentAccess::MeshRemoved(*a, id);
    for (auto& obstacle : state->Obstacles)
        if (NavObstacle* o = obstacle.Get()) NavObstacleAccess::MeshRemoved(*o, id);
    std::erase_if(state->Meshes, [id](const auto& mesh) { return mesh->Id() == id; });
}

NavRemarkId Navigation::Remark(Vec3 center, Vec3 halfExtents, float yawDegrees, int from, int to) {
    // Indices run from 0 to Count - 1. A bad one returns 0 before an id is spent.
    if (from < 0 || to < 0 || from >= NavAreas::Count || to >= NavAreas::Count) return 0;
    NavRemark remark{state->NextRemark++,  center, halfExtents, yawDegrees, NavDetour::AreaId(from),
                     NavDetour::AreaId(to)};
    // Listed before the rebuild, which reads the list to choose the areas.
    state->Remarks.push_back(remark);
    for (auto& mesh : state->Meshes) RebuildUnder(*mesh, remark);
    return remark.Id;
}

void Navigation::Unremark(NavRemarkId id) {
    auto found = std::find_if(state->Remarks.begin(), state->Remarks.end(),
                              [id](const NavRemark& remark) { return remark.Id == id; });
    if (id == 0 || found == state->Remarks.end()) return;
    // Copied because erase ends the entry while its box is still needed. The entry goes before the
    // rebuild, so that the tiles come out without it.
    const NavRemark remark = *found;
    state->Remarks.erase(found);
    for (auto& mesh : state->Meshes) RebuildUnder(*mesh, remark);
}

size_t Navigation::MeshCount() { return state->Meshes.size(); }

NavMeshId Navigation::MeshAt(Vec3 point) {
    auto placed = NavSystem::PlaceOn(point, SnapExtents, NavAreas::All);
    return placed ? placed->Mesh->Id() : 0;
}

// Queries

NavPath Navigation::FindPath(Vec3 from, Vec3 to, NavAreaMask areas, const NavAreaCosts& costs) {
    NavPath path;
    auto start = NavSystem::PlaceOn(from, SnapExtents, areas);
    if (!start) return path;
    dtQueryFilter filter = FilterFor(areas, costs);
    // The end is looked for on the start's mesh alone, so a destination that only another mesh
    // holds gives Invalid.
    auto end = start->Mesh->Nearest(to, SnapExtents, filter);
    if (!end) return path;
    dtNavMeshQuery& query = start->Mesh->Query();
    std::vector<dtPolyRef> polys(MaxPathPolys);
    int count = 0;
    dtStatus status = start->Mesh->FindCorridor(start->Nearest, *end, filter, polys.data(), &count, MaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path;
    Vec3 target = end->Point;
    // Besides the library's own mark, a last polygon other than the end's shows that the corridor
    // stopped short. The target then moves to the point of that last polygon closest to the wanted
    // end.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[size_t(count - 1)] != end->Poly;
    if (partial)
        query.closestPointOnPoly(polys[size_t(count - 1)], NavDetour::Ptr(end->Point), NavDetour::Ptr(target), nullptr);

    std::vector<float> corners(size_t(MaxPathPolys) * 3);
    int cornerCount = 0;
    query.findStraightPath(NavDetour::Ptr(start->Nearest.Point), NavDetour::Ptr(target), polys.data(), count,
                           corners.data(), nullptr, nullptr, &cornerCount, MaxPathPolys);
    for (int i = 0; i < cornerCount; ++i) path.Corners.push_back(NavDetour::ToVec3(&corners[size_t(i) * 3]));
    path.Status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

std::optional<NavHit> Navigation::SamplePosition(Vec3 point, float maxDistance, NavAreaMask areas) {
    auto placed = NavSystem::PlaceOn(point, Vec3(maxDistance), areas);
    if (!placed) return std::nullopt;
    float distance = Math::Distance(point, placed->Nearest.Point);
    // The search box reaches past the radius at its corners: with maxDistance 2, a point 1.5 m off
    // in both x and z is 2.12 m away and is refused.
    if (distance > maxDistance) return std::nullopt;
    unsigned char id = 0;
    placed->Mesh->Mesh().getPolyArea(placed->Nearest.Poly, &id);
    return NavHit{true, placed->Nearest.Point, {0, 0, 0}, distance, NavDetour::AreaIndex(id)};
}

NavHit Navigation::Raycast(Vec3 from, Vec3 to, NavAreaMask areas) {
    NavHit hit;
    auto start = NavSystem::PlaceOn(from, SnapExtents, areas);
    if (!start) {
        // A ray that starts off the mesh counts as stopped at once, with distance 0 and area -1.
        hit.Hit = true;
        hit.Position = from;
        return hit;
    }
    dtQueryFilter filter = FilterFor(areas);
    dtNavMeshQuery& query = start->Mesh->Query();
    float t = 0;
    Vec3 normal{0, 0, 0};
    std::vector<dtPolyRef> polys(MaxPathPolys);
    int count = 0;
    Vec3 begin = start->Nearest.Point;
    query.raycast(start->Nearest.Poly, NavDetour::Ptr(begin), NavDetour::Ptr(to), &filter, &t, NavDetour::Ptr(normal),
                  polys.data(), &count, MaxPathPolys);
    hit.Hit = t <= 1.0f; // the library reports FLT_MAX when nothing stops the ray
    // t is a fraction of the whole ray: 0.25 on a ray of 10 m stops it 2.5 m from the snapped
    // start.
    Vec3 flatEnd = hit.Hit ? begin + (to - begin) * t : to;
    dtPolyRef last = count > 0 ? polys[size_t(count - 1)] : start->Nearest.Poly;
    // The ray is traced flat, so the height comes from the last polygon it reached; the straight
    // line's height is the starting value in case the query gives none.
    float height = flatEnd.y;
    query.getPolyHeight(last, NavDetour::Ptr(flatEnd), &height);
    hit.Position = {flatEnd.x, height, flatEnd.z};
    hit.Normal = normal;
    hit.Distance = Math::Distance(begin, hit.Position);
    unsigned char id = 0;
    start->Mesh->Mesh().getPolyArea(last, &id);
    hit.Area = NavDetour::AreaIndex(id);
    return hit;
}

int Navigation::AreaAt(Vec3 point) {
    auto placed = NavSystem::PlaceOn(point, AreaExtents, NavAreas::All);
    // The nearest point may lie to the side of `point`: 0.04 m off in both x and z makes 0.057 m,
    // more than the 0.05 allowed, and gives -1. The zeros keep an empty result from being read.
    Vec2 across{placed ? placed->Nearest.Point.x - point.x : 0, placed ? placed->Nearest.Point.z - point.z : 0};
    if (!placed || glm::length(across) > AreaExtents.x) return -1;
    unsigned char id = 0;
    placed->Mesh->Mesh().getPolyArea(placed->Nearest.Poly, &id);
    return NavDetour::AreaIndex(id);
}

// Step

void Navigation::Step(float deltaTime) {
    // Obstacles go first, so the boxes they add or remove are in place when UpdateCarving runs
    // below. Looping by index with the size read on each pass stays valid if the list changes
    // meanwhile.
    for (size_t i = 0; i < state->Obstacles.size(); ++i)
        if (NavObstacle* obstacle = state->Obstacles[i].Get()) NavObstacleAccess::Step(*obstacle, deltaTime);
    for (auto& mesh : state->Meshes) mesh->UpdateCarving(deltaTime);

    for (size_t i = 0; i < state->Agents.size(); ++i)
        if (NavAgent* agent = state->Agents[i].Get()) NavAgentAccess::BeforeCrowd(*agent);
    // By now BeforeCrowd has run for the agents of all meshes. Filters are refreshed right before
    // the crowd update, and AfterCrowd follows once every crowd has moved.
    for (auto& mesh : state->Meshes) {
        mesh->RefreshFilters();
        mesh->Crowd().update(deltaTime, nullptr);
    }
    for (size_t i = 0; i < state->Agents.size(); ++i)
        if (NavAgent* agent = state->Agents[i].Get()) NavAgentAccess::AfterCrowd(*agent, deltaTime);
}

} // namespace Engine
