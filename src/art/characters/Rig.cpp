#include "art/characters/Rig.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Art::Characters {
namespace {

/// Degrees that the arms hang out from the sides at rest: enough for the hands to clear the hips and thighs, so
/// that a ragdoll's forearms do not start inside its trunk.
constexpr float ArmsOut = 8;
/// The turn that lowers each arm from the A-pose to rest: about +z for the left arm (along -x).
constexpr float ArmLowering = 90 - ArmDropDegrees - ArmsOut;

/// Which arm a bone belongs to below the shoulder: -1 left, 1 right, 0 neither.
int ArmSide(const Skeleton& skeleton, int bone) {
    for (int b = bone; b >= 0; b = skeleton[b].Parent) {
        std::string_view name = skeleton[b].Name;
        if (name == "upper_arm.L") return -1;
        if (name == "upper_arm.R") return 1;
    }
    return 0;
}

} // namespace

std::vector<RestBone> RestPoseOf(const Skeleton& skeleton) {
    std::vector<RestBone> rest;
    for (int b = 0; b < skeleton.Count(); ++b) {
        int side = ArmSide(skeleton, b);
        if (side == 0) {
            rest.push_back({skeleton[b].Head, Math::Identity});
            continue;
        }
        Vec3 shoulder = skeleton[*skeleton.Find(side < 0 ? "upper_arm.L" : "upper_arm.R")].Head;
        Quat lower = Math::AngleAxis(side < 0 ? ArmLowering : -ArmLowering, Math::Forward);
        rest.push_back({shoulder + lower * (skeleton[b].Head - shoulder), lower});
    }
    return rest;
}

std::vector<Mat4> BindPoses(const Skeleton& skeleton) {
    // At rest a bone's matrix is T(rest head), so this makes skinning T(rest head) x turn x T(-A-pose head):
    // each vertex turns about its joint in the A-pose and lands where the rest pose has it.
    std::vector<RestBone> rest = RestPoseOf(skeleton);
    std::vector<Mat4> poses;
    for (int b = 0; b < skeleton.Count(); ++b)
        poses.push_back(glm::mat4_cast(rest[size_t(b)].FromBind) * glm::translate(Mat4(1), -skeleton[b].Head));
    return poses;
}

Skeleton RestSkeleton(const Skeleton& skeleton) {
    Skeleton moved = skeleton;
    std::vector<RestBone> rest = RestPoseOf(skeleton);
    for (int b = 0; b < skeleton.Count(); ++b) {
        Bone& bone = moved.bones_[size_t(b)];
        bone.Tail = rest[size_t(b)].Head + rest[size_t(b)].FromBind * (bone.Tail - bone.Head);
        bone.Head = rest[size_t(b)].Head;
    }
    for (AttachmentPoint& point : moved.attachments_)
        point.LocalPosition = rest[size_t(point.Bone)].FromBind * point.LocalPosition;
    return moved;
}

} // namespace Art::Characters
