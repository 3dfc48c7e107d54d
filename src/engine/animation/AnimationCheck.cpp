// What `meridian-dev check` finds in clips, controllers and animators beyond what loading them reports:
// clip events that call an operation no component offers, curves on fields that do not exist, and
// animators in templates whose bone map names no role or nothing. Loading itself reports missing clips,
// parameters, states and bone roles, and the check loads every asset.

#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

bool SomeComponentOffers(const std::string& operation) {
    for (const ComponentType* type : ComponentTypes::All())
        if (type->FieldList && type->FieldList->FindOperation(operation)) return true;
    return false;
}

std::vector<std::string> CheckAnimation() {
    std::vector<std::string> faults;
    for (auto& path : Assets::List("animators"))
        if (!Assets::Load<AnimatorController>(path)) faults.push_back(path + ": the controller does not load");
    for (auto& path : Assets::List("clips")) {
        AnimationClip* clip = Assets::Load<AnimationClip>(path);
        if (!clip) {
            faults.push_back(path + ": the clip does not load");
            continue;
        }
        for (auto& e : clip->Events)
            if (!SomeComponentOffers(e.Call))
                faults.push_back(path + ": the event at " + std::to_string(e.Time) + " s calls " + e.Call +
                                 ", which no component offers");
        for (auto& curve : clip->Properties) {
            const ComponentType* type = ComponentTypes::Find(curve.Component);
            if (!type)
                faults.push_back(path + ": a curve keys the unknown component " + curve.Component);
            else if (curve.Field != "Enabled" && (!type->FieldList || !type->FieldList->Find(curve.Field)))
                faults.push_back(path + ": a curve keys " + curve.Component + "." + curve.Field +
                                 ", which is no field");
        }
    }
    for (auto& path : Assets::List("templates")) {
        SceneObject* root = Templates::Get(path.substr(std::string("templates/").size()));
        if (!root) continue;
        for (Animator* animator : root->GetAllInChildren<Animator>(true))
            for (auto& [role, bone] : animator->Bones) {
                if (!BoneRoleFromName(role))
                    faults.push_back(path + ": an animator's Bones names \"" + role + "\", which is no bone role");
                else if (!animator->GetTransform().Find(bone))
                    faults.push_back(path + ": an animator's " + role + " is at \"" + bone + "\", where nothing is");
            }
    }
    return faults;
}

const bool animationCheckRegistered = [] {
    Assets::AddChecker("animation", CheckAnimation);
    return true;
}();

} // namespace

} // namespace Engine
