#pragma once
// Baked ambient darkening: how much of the sky each vertex sees, from rays cast against the mesh itself and an
// optional ground plane. It darkens walls where they meet the ground and the insides of corners.

#include "art/kit/Types.h"

#include <optional>

namespace Art {

struct OcclusionOptions {
    int Rays = 32;                          ///< per vertex, spread over the half-sphere above its surface
    float Distance = 1.5f;                  ///< metres; nearer blockers darken more, farther ones not at all
    float Strength = 0.6f;                  ///< darkening of a fully hidden vertex, 0..1
    std::optional<float> GroundHeight;      ///< y of a ground plane that blocks like the mesh does
    const MeshData* Surroundings = nullptr; ///< other geometry that casts darkening but is not changed
};

/// Multiplies the vertex colours (white where there are none) by the light each vertex receives. The same
/// mesh and options give the same colours: the rays follow a fixed pattern.
void BakeOcclusion(MeshData& mesh, const OcclusionOptions& options = {});
/// Only the measure: for each vertex, 0 open to the sky to 1 fully hidden.
std::vector<float> MeasureOcclusion(const MeshData& mesh, const OcclusionOptions& options = {});

} // namespace Art
