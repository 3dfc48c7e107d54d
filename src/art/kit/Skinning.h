#pragma once
// Bone weights for people: every vertex follows the bones nearest to it, up to four, blended where limbs meet.

#include "art/kit/Types.h"

#include <span>

namespace Art {

/// A bone as a segment from its joint to its child's joint, in the mesh's space.
struct BoneSegment {
    int Index = 0; ///< the skeleton's bone number
    Vec3 Start, End;
};

struct SkinOptions {
    int MaxInfluences = 4;   ///< 1..4
    float Falloff = 4;       ///< weight falls as distance to this power: higher gives tighter joints
    float MinWeight = 0.02f; ///< smaller shares are dropped before normalising, so nothing far twitches
};

/// Fills Bones and Weights: weights sum to one and are sorted heaviest first.
void SkinToBones(MeshData& mesh, std::span<const BoneSegment> bones, const SkinOptions& options = {});
float DistanceToSegment(Vec3 point, Vec3 start, Vec3 end);

} // namespace Art
