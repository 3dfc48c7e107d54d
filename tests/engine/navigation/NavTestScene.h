#pragma once
// Small real scenes for the navigation tests: flat floors baked into meshes and put into play.

#include "support/TestSupport.h"

#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace Testing {

/// The two ends of a path across the middle of the test floors.
inline const Engine::Vec3 West{-10, 0, 0}, East{10, 0, 0};

/// A flat floor of 4 m squares centred on `center`, facing up.
inline Engine::MeshData Floor(float width, float depth, Engine::Vec3 center = {0, 0, 0}) {
    Engine::MeshData mesh;
    constexpr float cell = 4.0f;
    int nx = int(width / cell), nz = int(depth / cell);
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x)
            mesh.Positions.push_back(center +
                                     Engine::Vec3(-width / 2 + float(x) * cell, 0, -depth / 2 + float(z) * cell));
    auto at = [&](int x, int z) { return uint32_t(z * (nx + 1) + x); };
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x)
            mesh.Indices.insert(mesh.Indices.end(),
                                {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    return mesh;
}

/// A prism volume over the box from `min` to `max` (x and z).
inline Engine::NavVolume Volume(Engine::Vec3 min, Engine::Vec3 max, int area) {
    return {{{min.x, 0, min.z}, {min.x, 0, max.z}, {max.x, 0, max.z}, {max.x, 0, min.z}}, -1.0f, 1.0f, area};
}

inline std::shared_ptr<Engine::NavMeshData> Bake(const Engine::MeshData& floor,
                                                 std::vector<Engine::NavVolume> volumes = {}) {
    Engine::NavBakeInput input;
    input.Sources.push_back({&floor, Engine::Mat4(1.0f), Engine::NavAreas::Walkable});
    input.Volumes = std::move(volumes);
    return std::make_shared<Engine::NavMeshData>(Engine::BakeNavMesh(input, {}));
}

/// A world with meshes brought into play the way scenes bring them, through a surface object.
class NavTest : public WorldTest {
protected:
    Engine::NavMeshSurface& Surface(std::shared_ptr<const Engine::NavMeshData> data, const char* name = "Ground") {
        auto& surface = Engine::SceneObject::Create(name).Add<Engine::NavMeshSurface>();
        surface.SetData(std::move(data));
        return surface;
    }
    /// The 40 m square floor round the origin.
    Engine::NavMeshSurface& OpenFloor(std::vector<Engine::NavVolume> volumes = {}) {
        return Surface(Bake(Floor(40, 40), std::move(volumes)));
    }
    /// Steps until `done` holds or `seconds` pass; true when it held.
    template <class F>
    bool RunUntil(F&& done, float seconds) {
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

} // namespace Testing
