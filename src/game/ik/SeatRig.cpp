/*
 * Builds the rig in one pass through SetupSkeleton, which moves the model to the seat, swaps the
 * old container for a new one, poses the hips and then adds the left arm, right arm, left leg and
 * right leg. Arms and legs both look up three bone names under the model's root, but an arm
 * becomes a threaded solver that is initiated at once, while a leg becomes a list of bones with
 * their local directions. The limb builders read Model directly and rely on SetupSkeleton having
 * checked it. A builder that returns null ends the run there.
 */
#include "game/ik/SeatRig.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/framework/tools/Extensions.h"
#include "game/ik/ArmIK.h"
#include "game/ik/IKAim.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game::OstravelinIK::Setuper {

using Engine::Transform;
using Tools::Extensions::FindRecurse;

// Evaluated during static initialization; the && registers the asset type only if registering the
// component returned true.
static const bool seatRigRegistered = Engine::Register<IKSetuper>() && Engine::RegisterAsset<SkeletonDescription>();

void SkeletonDescription::Describe(Engine::Fields& fields) {
    using D = SkeletonDescription;
    fields.Add("Hips", &D::Hips)
        .Add("Spine", &D::Spine)
        .Add("LHand", &D::LHand)
        .Add("RHand", &D::RHand)
        .Add("LLeg", &D::LLeg)
        .Add("RLeg", &D::RLeg);
}

bool SkeletonDescription::AllBonesCheck(const SkeletonDescription& d) {
    // CheckBones is not virtual, so the declared type picks the rule: a Spine with four names
    // passes, a limb with four names fails.
    return !d.Hips.empty() && d.Spine.CheckBones() && d.LHand.CheckBones() && d.LLeg.CheckBones() &&
           d.RLeg.CheckBones() && d.RHand.CheckBones();
}

void IKSetuper::Describe(Engine::Fields& fields) {
    fields.Add("Description", &IKSetuper::Description)
        .Add("Model", &IKSetuper::Model)
        .Add("Specific", &IKSetuper::Specific);
}

// Looks at direct children only, and passes over one that is already being destroyed so that it is
// not taken for the current container.
Transform* IKSetuper::FindIkContainer(Engine::SceneObject& model) {
    Transform& root = model.GetTransform();
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (root.Child(i).Owner().Name() == ContainerName && !root.Child(i).Owner().IsDestroying())
            return &root.Child(i);
    return nullptr;
}

Transform* IKSetuper::CreateIkContainer(Engine::SceneObject& model) {
    return &Engine::SceneObject::Create(ContainerName, &model.GetTransform()).GetTransform();
}

void IKSetuper::SetupSkeleton() {
    Engine::SceneObject* model = Model.Get();
    const SkeletonDescription* description = Description.Get();
    const Vehicle::CarSpecific* car = Specific.Get();
    if (!model || !description || !car) {
        Engine::Log::Error("{}: the seat rig needs a Model, a Description and a Specific", DebugName());
        return;
    }
    const Vehicle::PlayerIKTargets& targets = car->ikTargets;
    // The model moves before the hips are posed, because moving the root afterwards would carry
    // the hips off their target.
    if (Transform* seat = car->Skeleton.Get()) model->GetTransform().SetPosition(seat->Position());
    if (Transform* old = FindIkContainer(*model)) {
        old->SetParent(nullptr); // gone at once, so that only the new container is found from here on
        Engine::Destroy(old->Owner());
    }
    Transform& container = *CreateIkContainer(*model);
    // Done before the limbs are built, so that the arms are initiated with the body already in its
    // seated place. If the bone or the target is not found, the hips stay as they are and the run
    // goes on.
    if (Transform* hips = FindRecurse(model->GetTransform(), description->Hips))
        if (Transform* target = targets.SkeletonHipsTarget.Get()) hips->SetPose(target->Position(), target->Rotation());
    if (ArmIKThreadedController* left = SetupArm(container, description->LHand, "LHand")) {
        left->solver->goal = Engine::IKGoal::LeftHand;
        left->solver->target = targets.LeftHand;
    } else {
        return;
    }
    if (ArmIKThreadedController* right = SetupArm(container, description->RHand, "RHand")) {
        right->solver->goal = Engine::IKGoal::RightHand;
        right->solver->target = targets.RightHand;
    } else {
        return;
    }
    if (!SetupLeg(container, description->LLeg, "LLeg", targets.LeftLeg.Get())) return;
    SetupLeg(container, description->RLeg, "RLeg", targets.RightLeg.Get());
}

ArmIKThreadedController* IKSetuper::SetupArm(Transform& container, const Limb& limb, const std::string& name) {
    ArmIKThreadedController* arm = SetupLimb(container, limb, name);
    if (arm) arm->solver->bendModifier = BendModifier::Arm;
    return arm;
}

ArmIKThreadedController* IKSetuper::SetupLimb(Transform& container, const Limb& limb, const std::string& name) {
    // Names past the third are ignored here: a list of five would use its first three.
    if (limb.BoneNames.size() < 3) {
        Engine::Log::Error("{}: the limb {} names {} bones, not three", DebugName(), name, limb.BoneNames.size());
        return nullptr;
    }
    Engine::SceneObject& object = Engine::SceneObject::Create(name, &container);
    object.GetTransform().SetLocalPose(Engine::Math::Zero, Engine::Math::Identity);
    auto& limbIK = object.Add<ArmIKThreadedController>();
    ArmSolverThreaded& solver = *limbIK.solver;
    Transform& modelRoot = Model->GetTransform();
    solver.bone1.transform = FindRecurse(modelRoot, limb.BoneNames[0]);
    solver.bone2.transform = FindRecurse(modelRoot, limb.BoneNames[1]);
    solver.bone3.transform = FindRecurse(modelRoot, limb.BoneNames[2]);
    // The three bones must be assigned before this call. The solver's root is the model's root,
    // not the container that holds the limb object.
    solver.Initiate(&modelRoot);
    return &limbIK;
}

TessavarIK::IKModel* IKSetuper::SetupLeg(Transform& container, const Limb& limb, const std::string& name,
                                         Transform* target) {
    TessavarIK::IKModel* leg = SetupFabrikLimb(container, limb, name);
    if (leg) leg->SetTarget(target);
    return leg;
}

TessavarIK::IKModel* IKSetuper::SetupFabrikLimb(Transform& container, const Limb& limb, const std::string& name) {
    if (limb.BoneNames.size() < 3) {
        Engine::Log::Error("{}: the limb {} names {} bones, not three", DebugName(), name, limb.BoneNames.size());
        return nullptr;
    }
    Engine::SceneObject& object = Engine::SceneObject::Create(name, &container);
    object.GetTransform().SetLocalPose(Engine::Math::Zero, Engine::Math::Identity);
    auto& chain = object.Add<TessavarIK::IKModel>();
    for (size_t i = 0; i < 3; ++i) {
        Transform* bone = FindRecurse(Model->GetTransform(), limb.BoneNames[i]);
        // Each bone needs a child because the chain stores the unit direction toward its first
        // one: a child at local (0, 2, 0) gives (0, 1, 0). That includes the third bone, so a foot
        // with nothing below it ends the limb.
        if (!bone || bone->ChildCount() == 0) {
            Engine::Log::Error("{}: the bone \"{}\" of {} {}", DebugName(), limb.BoneNames[i], name,
                               bone ? "has no child" : "is not in the model");
            return nullptr;
        }
        chain.BoneTransforms.push_back({bone, 1, Engine::Math::Normalize(bone->Child(0).LocalPosition())});
    }
    return &chain;
}

} // namespace Game::OstravelinIK::Setuper
