#pragma once
// Bakes a navigation mesh from triangle soup: meshes placed by transforms, each with an area, plus
// convex volumes that mark ground as another area. The calling thread bakes rows of tiles itself while
// idle workers of the shared pool help, so a pool task may bake too. The area table is read: nothing may
// change it meanwhile.

#include "engine/core/MeshData.h"
#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavBakeSettings.h"
#include "engine/navigation/NavMeshData.h"

#include <optional>
#include <vector>

namespace Engine {

struct NavBakeSource {
    const MeshData* Mesh = nullptr; ///< read during the bake only
    Mat4 Transform{1.0f};           ///< mesh space to world space
    int Area = NavAreas::Walkable;
};

/// A prism over a convex outline: walkable ground inside it becomes `Area`.
struct NavVolume {
    std::vector<Vec3> Outline; ///< convex, in order either way round; y is ignored
    float MinY = -1e6f, MaxY = 1e6f;
    int Area = NavAreas::Walkable;
};

struct NavBakeInput {
    std::vector<NavBakeSource> Sources;
    std::vector<NavVolume> Volumes; ///< later volumes win where they overlap
    std::optional<Bounds> Limits;   ///< bake only inside these; all of the sources when unset
};

/// Empty (logged) when the input has no triangles or the settings are out of range.
NavMeshData BakeNavMesh(const NavBakeInput& input, const NavBakeSettings& settings);

} // namespace Engine
