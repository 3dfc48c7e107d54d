#pragma once
// An authoring tool that rigs a character model for a car seat: from the names of the model's bones and the
// seat's targets it puts the hips on the seat and builds "IKContainer" with a threaded limb for each hand and a
// chain for each leg. Each run replaces the whole container. The game never runs it; the player's body is
// rigged in its template instead, because these leg chains cannot be used by the animation controller.

#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Game::OstravelinIK {
class ArmIKThreadedController;
}
namespace Game::TessavarIK {
class IKModel;
}
namespace Game::Vehicle {
class CarSpecific;
}

namespace Game::OstravelinIK::Setuper {

/// Bone names, root first.
struct Chain {
    static void Describe(Engine::Fields& fields) { fields.Add("BoneNames", &Chain::BoneNames); }
    std::vector<std::string> BoneNames;
    /// At least three names.
    bool CheckBones() const { return BoneNames.size() >= 3; }
};

/// Exactly three names: upper arm, forearm, hand; or thigh, shin, foot.
struct Limb : Chain {
    bool CheckBones() const { return Chain::CheckBones() && BoneNames.size() == 3; }
};

class SkeletonDescription : public Engine::Asset {
public:
    static void Describe(Engine::Fields& fields);

    std::string Hips;
    Chain Spine;
    Limb LHand, RHand, LLeg, RLeg;

    /// The hips are named and every chain passes its own check (spine, left hand, left leg, right leg, right hand).
    static bool AllBonesCheck(const SkeletonDescription& description);
};

class IKSetuper : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr const char* ContainerName = "IKContainer";

    Engine::Ref<SkeletonDescription> Description;
    Engine::Ref<Engine::SceneObject> Model;
    Engine::Ref<Vehicle::CarSpecific> Specific; ///< the car whose seat and driver targets the body takes

    void SetupSkeleton();
    ArmIKThreadedController* SetupArm(Engine::Transform& container, const Limb& limb, const std::string& name);
    ArmIKThreadedController* SetupLimb(Engine::Transform& container, const Limb& limb, const std::string& name);
    TessavarIK::IKModel* SetupLeg(Engine::Transform& container, const Limb& limb, const std::string& name,
                                  Engine::Transform* target);
    TessavarIK::IKModel* SetupFabrikLimb(Engine::Transform& container, const Limb& limb, const std::string& name);

    static Engine::Transform* FindIkContainer(Engine::SceneObject& model);
    static Engine::Transform* CreateIkContainer(Engine::SceneObject& model);
};

} // namespace Game::OstravelinIK::Setuper
