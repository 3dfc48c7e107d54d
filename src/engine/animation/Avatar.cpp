/*
 * Registers the avatar asset type during static initialisation, looks up bone names by role and
 * reports bad entries on load.
 */
#include "engine/animation/Avatar.h"

#include "engine/animation/Humanoid.h"

namespace Engine {

static const bool avatarRegistered = RegisterAsset<Avatar>();

std::string_view Avatar::BoneOf(std::string_view role) const {
    auto found = Bones.find(std::string(role));
    // The view points into the map's own string, so it dangles once that entry is changed or
    // removed.
    return found == Bones.end() ? std::string_view() : std::string_view(found->second);
}

void Avatar::OnLoaded(LoadContext& context) {
    for (auto& [role, bone] : Bones) {
        if (!BoneRoleFromName(role)) context.Error("\"" + role + "\" is no bone role");
        if (bone.empty()) context.Error("the role " + role + " names no bone");
    }
}

} // namespace Engine
