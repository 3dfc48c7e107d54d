#pragma once
// What the agent's source files share: the crowd's agent behind a component and buffers for reading
// its corners. Inside the navigation layer only; main thread.

#include "engine/navigation/NavSystem.h"

#include <array>
#include <optional>

namespace Engine::NavAgentDetail {

inline constexpr int MaxCorridorPolys = 256; // the crowd's corridors hold this many
inline constexpr int MaxSearchPolys = 4096;
inline constexpr int MaxCorners = 256;

/// Corners are read into the stack, since stepping agents reads them every step.
struct CornerBuffer {
    std::array<float, MaxCorners * 3> Points;
    std::array<unsigned char, MaxCorners> Flags;
    std::array<dtPolyRef, MaxCorners> Polys;
};

struct Live {
    LoadedNavMesh* Mesh;
    dtCrowdAgent* Agent;
    const dtQueryFilter* Filter;
};

/// The crowd's agent behind a component, while it stands on a mesh.
inline std::optional<Live> LiveOf(NavMeshId mesh, int index) {
    LoadedNavMesh* loaded = mesh ? NavSystem::Find(mesh) : nullptr;
    if (!loaded || index < 0) return std::nullopt;
    dtCrowdAgent* agent = loaded->Crowd().getEditableAgent(index);
    if (!agent || !agent->active) return std::nullopt;
    return Live{loaded, agent, loaded->Crowd().getFilter(agent->params.queryFilterType)};
}

} // namespace Engine::NavAgentDetail
