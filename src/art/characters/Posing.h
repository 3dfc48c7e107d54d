#pragma once
// Putting a skinned body into a pose on the CPU: for pictures of bodies, the shop's mannequin pose and baked
// crowds far away. Each bone turns about its own joint; vertices follow their bones by weight (linear blend).

#include "art/characters/Skeleton.h"

namespace Art::Characters {

/// One local rotation per bone, relative to the rest pose; all identities is the rest pose.
using Pose = std::vector<Quat>;

Pose RestPose(const Skeleton& skeleton);
/// Turns the named bone by `degrees` about `axis` (model space at rest) on top of what the pose holds.
void Turn(Pose& pose, const Skeleton& skeleton, std::string_view bone, Vec3 axis, float degrees);
/// The axis about which a positive turn swings the bone's far end forwards (+z): elbows bend by positive
/// turns about it, knees by negative ones.
Vec3 BendAxis(const Skeleton& skeleton, std::string_view bone);
/// Arms down at the sides and a slight bend at the elbows: how people stand in the pictures and in the shop.
Pose StandingPose(const Skeleton& skeleton);

/// Per bone, the matrix that carries a rest-pose point to where the pose puts it.
std::vector<Mat4> SkinMatrices(const Skeleton& skeleton, std::span<const Quat> pose);
/// The mesh with positions and normals moved by the pose; weights and everything else kept.
MeshData Posed(const MeshData& mesh, const Skeleton& skeleton, std::span<const Quat> pose);

} // namespace Art::Characters
