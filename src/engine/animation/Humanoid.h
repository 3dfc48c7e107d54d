#pragma once
// The bones that every person of the game has, named by what they do. Clips, masks and IK address bones by
// role so that one clip plays on every body; a body maps roles onto its own transforms.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

enum class BoneRole {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftEye,
    RightEye,
    Jaw,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    Count
};

inline constexpr int BoneRoleCount = int(BoneRole::Count);

/// "LeftUpperArm" for BoneRole::LeftUpperArm.
std::string_view BoneRoleName(BoneRole role);
std::optional<BoneRole> BoneRoleFromName(std::string_view name);

/// Where an IK goal sits, and the middle joint whose bend a hint steers.
enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class IKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };
inline constexpr int IKGoalCount = 4;

/// The three bones of a limb: upper, lower and end.
struct LimbRoles {
    BoneRole Upper, Lower, End;
};
LimbRoles LimbOf(IKGoal goal);

/// A string hash that the game computes once and passes in place of names (parameters, states, tags).
constexpr int NameHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ uint8_t(c)) * 16777619u;
    return int(hash);
}

} // namespace Engine
