#pragma once
// What a navigation mesh is baked for: the size of the agents that walk it and the resolution of the
// voxels that the ground is sampled into. Saved with the mesh, since carving at run time bakes again.
// Plain values; any thread.

#include <cstdint>

namespace Engine {

struct NavBakeSettings {
    float AgentRadius = 0.4f;  ///< metres; the mesh keeps this far from walls
    float AgentHeight = 1.8f;  ///< metres of headroom needed
    float AgentClimb = 0.4f;   ///< metres; the highest step walked up
    float MaxSlope = 45.0f;    ///< degrees; steeper ground is not walkable
    float CellSize = 0.2f;     ///< metres per voxel across; about half the radius keeps corners honest
    float CellHeight = 0.1f;   ///< metres per voxel up
    int TileSize = 64;         ///< voxels per tile side; a carving obstacle rebuilds the tiles it touches
    float MaxEdgeError = 1.3f; ///< voxels that an outline may stray from the voxel border
    int MaxObstacles = 256;    ///< carving obstacles that can stand at once on one mesh

    bool operator==(const NavBakeSettings&) const = default;
};

} // namespace Engine
