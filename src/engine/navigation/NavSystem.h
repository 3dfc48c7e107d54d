#pragma once
// What the navigation step keeps for the run: the meshes in play, and the agents and obstacles that it
// moves and carves with. Inside the navigation layer only; main thread.

#include "engine/core/Object.h"
#include "engine/navigation/LoadedNavMesh.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class NavAgent;
class NavObstacle;

namespace NavSystem {

struct Placement {
    LoadedNavMesh* Mesh = nullptr;
    NearestPoly Nearest;
};

LoadedNavMesh* Find(NavMeshId id);
const std::vector<std::unique_ptr<LoadedNavMesh>>& Meshes();
/// The mesh whose surface is nearest to `point` within the box, and the point on it.
std::optional<Placement> PlaceOn(Vec3 point, Vec3 halfExtents, NavAreaMask areas);

/// Registration from OnEnable and OnDisable; the first one hooks the step into the running world.
void Add(NavAgent& agent);
void Remove(NavAgent& agent);
void Add(NavObstacle& obstacle);
void Remove(NavObstacle& obstacle);

} // namespace NavSystem

/// The step's way into agents and obstacles.
struct NavAgentAccess {
    static void BeforeCrowd(NavAgent& agent);
    static void AfterCrowd(NavAgent& agent, float deltaTime);
    static void MeshRemoved(NavAgent& agent, NavMeshId mesh);
};
struct NavObstacleAccess {
    static void Step(NavObstacle& obstacle, float deltaTime);
    static void MeshRemoved(NavObstacle& obstacle, NavMeshId mesh);
    /// A carving obstacle cuts into a mesh that came into play after it started.
    static void MeshAdded(NavObstacle& obstacle);
};

} // namespace Engine
