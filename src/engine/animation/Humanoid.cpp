/*
 * Converts bone roles to and from their enumerator names and gives the three-bone chain behind
 * each IK goal.
 */
#include "engine/animation/Humanoid.h"

#include "engine/core/TypeName.h"

namespace Engine {

std::string_view BoneRoleName(BoneRole role) { return EnumName(role); }

std::optional<BoneRole> BoneRoleFromName(std::string_view name) {
    std::optional<BoneRole> role = EnumFromName<BoneRole>(name);
    // Count is an enumerator but no bone: as an index it would lie one past the last role. An
    // empty optional compares unequal here and is returned as it is.
    if (role == BoneRole::Count) return std::nullopt;
    return role;
}

LimbRoles LimbOf(IKGoal goal) {
    switch (goal) {
    case IKGoal::LeftFoot:
        return {BoneRole::LeftUpperLeg, BoneRole::LeftLowerLeg, BoneRole::LeftFoot};
    case IKGoal::RightFoot:
        return {BoneRole::RightUpperLeg, BoneRole::RightLowerLeg, BoneRole::RightFoot};
    case IKGoal::LeftHand:
        return {BoneRole::LeftUpperArm, BoneRole::LeftLowerArm, BoneRole::LeftHand};
    case IKGoal::RightHand:
        break;
    }
    // RightHand leaves the switch to end here, so every path returns a limb.
    return {BoneRole::RightUpperArm, BoneRole::RightLowerArm, BoneRole::RightHand};
}

} // namespace Engine
