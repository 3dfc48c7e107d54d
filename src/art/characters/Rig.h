#pragma once
// The pose that a person's bones rest in inside the game: the body's skeleton with its arms hanging down at
// the sides, just clear of the hips, and every bone turned as the model is, so that a clip's turn about x swings any
// limb forwards or back. The mesh stays bound in the skeleton's A-pose, where it skins best; each bone's bind matrix
// carries its vertices from there into this pose.

#include "art/characters/Skeleton.h"

namespace Art::Characters {

struct RestBone {
    Vec3 Head;     ///< the joint in the rest pose, model space (metres)
    Quat FromBind; ///< the turn, in model space, from the A-pose to the rest pose
};

std::vector<RestBone> RestPoseOf(const Skeleton& skeleton);
/// Per bone, mesh space to the bone's space at rest: what a skinned renderer needs as its bind poses.
std::vector<Mat4> BindPoses(const Skeleton& skeleton);
/// The skeleton as it stands at rest, heads and tails moved with the arms: for building ragdolls that fit.
Skeleton RestSkeleton(const Skeleton& skeleton);

} // namespace Art::Characters
