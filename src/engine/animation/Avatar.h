#pragma once
// Which bone of a body plays each humanoid role, named once for every body built on one skeleton:
//
//     { "type": "Avatar", "Bones": { "Hips": "hips", "LeftUpperArm": "upper_arm.L", ... } }
//
// An animator with an avatar finds each listed bone by its object's name anywhere below itself, so a body
// model may sit a few objects down (the player's body holds its model as a child).

#include "engine/assets/Assets.h"

#include <map>
#include <string>

namespace Engine {

class Avatar final : public Asset {
public:
    static void Describe(Fields& fields) { fields.Add("Bones", &Avatar::Bones); }

    std::map<std::string, std::string> Bones; ///< role ("LeftUpperArm") -> bone object name ("upper_arm.L")

    /// The bone object name of a role, or empty when the avatar does not list it.
    std::string_view BoneOf(std::string_view role) const;

private:
    void OnLoaded(LoadContext& context) override;
};

} // namespace Engine
