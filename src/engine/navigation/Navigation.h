#pragma once
// Navigation for the whole run: the meshes in play and queries on them. Several meshes can be in play
// at once (the city and an added scene's interior, say); a query uses the mesh under its start point.
// Paths are found at once. An end that lies off the mesh is snapped to the nearest mesh point within
// SnapExtents. Main thread only.
//
// Agents and obstacles are stepped in the fixed step (Phase::FixedStep, before physics): game code
// steers cars and bodies from agents in OnFixedStep, and those move on the fixed clock, so agents must
// step on it too. A frame hook would run zero or several times per step and give judder; this way a
// planning agent is one step behind its object at most, and pausing time pauses the crowd too.

#include "engine/core/Math.h"
#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavPath.h"

#include <memory>
#include <optional>

namespace Engine {

/// A mesh in play; 0 is none.
using NavMeshId = uint32_t;
/// A change of area over a box of ground (Navigation::Remark); 0 is none.
using NavRemarkId = uint32_t;

namespace Navigation {

/// Half size of the box searched round a path's ends for the mesh, metres.
inline constexpr Vec3 SnapExtents{2.0f, 4.0f, 2.0f};
/// Order of the navigation step among the fixed-step hooks; physics should order its own after this.
inline constexpr int StepOrder = -100;

/// Puts a baked mesh into play; 0 (logged) when it cannot be built.
NavMeshId Add(std::shared_ptr<const NavMeshData> data);
/// Takes a mesh out of play; agents on it wait, off the mesh, until they stand on another.
void Remove(NavMeshId mesh);
size_t MeshCount();
/// The mesh whose surface is nearest to the point within SnapExtents, or 0.
NavMeshId MeshAt(Vec3 point);

NavPath FindPath(Vec3 from, Vec3 to, NavAreaMask areas = NavAreas::All, const NavAreaCosts& costs = {});
/// The nearest mesh point within maxDistance (metres, in every direction).
std::optional<NavHit> SamplePosition(Vec3 point, float maxDistance, NavAreaMask areas = NavAreas::All);
/// Walks the mesh surface from `from` toward `to`; Hit when an edge or a masked-out area stops it first.
NavHit Raycast(Vec3 from, Vec3 to, NavAreaMask areas = NavAreas::All);
/// The area index of the mesh right under or over a point (2 m either way), -1 off the mesh.
int AreaAt(Vec3 point);

/// From now on, in every mesh in play and every one added later, the ground of area `from` whose polygons have
/// their middles in the upright box (centre, half size in metres, turned `yawDegrees` about y, as an object
/// turned so faces along its z) counts as area `to`: a place marked for something that has gone. The tiles it
/// touches are rebuilt at once. 0 for an area that is not defined.
NavRemarkId Remark(Vec3 center, Vec3 halfExtents, float yawDegrees, int from, int to);
/// Takes a remark back: the ground there reads as it was baked (0 and a remark taken back do nothing).
void Unremark(NavRemarkId remark);

/// Rebuilds carved tiles and moves agents by one step; the fixed-step hook calls it.
void Step(float deltaTime);

} // namespace Navigation
} // namespace Engine
