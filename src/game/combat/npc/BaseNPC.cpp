#include "game/combat/npc/BaseNPC.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/SpecificNPCLinks.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/npc/TalkingObject.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/sensors/WaterSensor.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroManager.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

namespace Game {

static const bool baseNPCRegistered = Engine::Register<BaseNPC>({.PlacedBy = Engine::Placement::Base}) &&
                                      Engine::Register<HumanoidNPC>() && Engine::Register<SpecificNPCLinks>();

namespace {
const char* TypeName(BaseNPC::NPCControllerType type) {
    switch (type) {
    case BaseNPC::NPCControllerType::Simple:
        return "Simple";
    case BaseNPC::NPCControllerType::Smart:
        return "Smart";
    case BaseNPC::NPCControllerType::Pedestrian:
        return "Pedestrian";
    default:
        return "None";
    }
}
} // namespace

void BaseNPC::NPCControllerLink::Describe(Engine::Fields& fields) {
    fields.Add("ControllerType", &NPCControllerLink::ControllerType).Add("Controller", &NPCControllerLink::Controller);
}

void BaseNPC::Describe(Engine::Fields& fields) {
    fields.Add("Controllers", &BaseNPC::Controllers)
        .Add("QuietControllerType", &BaseNPC::QuietControllerType)
        .Add("NPCRigidbody", &BaseNPC::NPCRigidbody)
        .Add("NPCAnimator", &BaseNPC::NPCAnimator)
        .Add("RootModel", &BaseNPC::RootModel)
        .Add("SpecificNpcLinks", &BaseNPC::SpecificNpcLinks)
        .Add("StatusNpc", &BaseNPC::StatusNpc)
        .Add("NPCPhrases", &BaseNPC::NPCPhrases)
        .Add("WaterSensor", &BaseNPC::WaterSensor);
}

void HumanoidNPC::Describe(Engine::Fields& fields) {
    BaseNPC::Describe(fields);
    fields.Operation("Smash", &HumanoidNPC::Smash);
}

void SpecificNPCLinks::Describe(Engine::Fields& fields) {
    fields.Add("Hips", &SpecificNPCLinks::Hips)
        .Add("Head", &SpecificNPCLinks::Head)
        .Add("LeftHand", &SpecificNPCLinks::LeftHand)
        .Add("RightHand", &SpecificNPCLinks::RightHand)
        .Add("ModelColliders", &SpecificNPCLinks::ModelColliders)
        .Add("UsingWeapons", &SpecificNPCLinks::UsingWeapons)
        .Add("SmartActionType", &SpecificNPCLinks::SmartActionType)
        .Add("SmartSprintTime", &SpecificNPCLinks::SmartSprintTime);
}

// The model makes its bones when it wakes, so links that the template leaves out are found on the skeleton.
void SpecificNPCLinks::FindMissingBones(const Engine::Animator& animator) {
    auto take = [&](Engine::Ref<Engine::SceneObject>& link, Engine::BoneRole role) {
        if (!link)
            if (Engine::Transform* bone = animator.Bone(role)) link = &bone->Owner();
    };
    take(Hips, Engine::BoneRole::Hips);
    take(Head, Engine::BoneRole::Head);
    take(LeftHand, Engine::BoneRole::LeftHand);
    take(RightHand, Engine::BoneRole::RightHand);
}

void BaseNPC::OnWake() {
    authoredQuietControllerType = QuietControllerType;
    slowUpdateProc = SlowUpdateProc([this] { SectorCheck(); }, 1);
    if (!WaterSensor) WaterSensor = GetInChildren<Character::WaterSensor>(true);
    if (!StatusNpc) StatusNpc = Get<BaseStatusNPC>();
    if (!NPCAnimator) NPCAnimator = Get<Engine::Animator>();
    if (!NPCRigidbody) NPCRigidbody = Get<Engine::RigidBody>();
    if (!SpecificNpcLinks) SpecificNpcLinks = GetInChildren<SpecificNPCLinks>(true);
    if (!NPCPhrases) NPCPhrases = Get<TalkingObject>();
    if (PoolManager::Exists())
        for (const NPCControllerLink& link : Controllers)
            if (link.Controller) PoolManager::Instance().InitPoolingPrefab(*link.Controller, 1);
}

void BaseNPC::Init() {
    if (SpecificNPCLinks* links = SpecificNpcLinks.Get(); links && NPCAnimator) links->FindMissingBones(*NPCAnimator);
    // A copy out of the pool starts as his template made him, not as his last taker (a respawner's man, a
    // pedestrian of the traffic) left him; the new taker sets his own after this.
    QuietControllerType = authoredQuietControllerType;
    ChangeController(QuietControllerType);
    toCheckSectorTimer = ToCheckSectorTime;
}

void BaseNPC::DeInit() { DeInitCurrentController(); }

BaseControllerNPC* BaseNPC::ChangeController(NPCControllerType type) {
    if (currentControllerType == type && currentNpcController) return currentNpcController.Get();
    DeInitCurrentController();
    for (const NPCControllerLink& link : Controllers) {
        if (link.ControllerType != type || !link.Controller) continue;
        Engine::Transform& self = GetTransform();
        Engine::SceneObject& copy =
            PoolManager::Instance().GetFromPool(*link.Controller, self.Position(), self.Rotation());
        copy.GetTransform().SetParent(&self);
        auto* controller = copy.Get<BaseControllerNPC>();
        if (!controller) break;
        currentNpcController = controller;
        currentControllerType = type;
        PoolManager::Instance().AddBeforeReturnEvent(&copy, this, &BaseNPC::LetControllerGo);
        controller->Init(*this);
        return controller;
    }
    throw std::runtime_error(std::string("Controller type '") + TypeName(type) + "' for NPC '" + Owner().Name() +
                             "' not assigned!");
}

void BaseNPC::DeInitCurrentController() {
    BaseControllerNPC* controller = currentNpcController.Get();
    if (controller) controller->DeInit();
    // Let go before the return, so that the controller's before-return callback finds it already given up.
    currentNpcController.Reset();
    currentControllerType = NPCControllerType::None;
    if (controller && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(controller);
}

// A pool with every copy in use takes back the one held longest to hand it to someone else. Its holder lets it
// go here, rather than keep steering through a controller that now steers another man, and stands without one
// until the sector check finds a controller free.
void BaseNPC::LetControllerGo(Engine::SceneObject& controllerCopy) {
    BaseControllerNPC* controller = currentNpcController.Get();
    if (!controller || &controller->Owner() != &controllerCopy) return;
    controller->DeInit();
    currentNpcController.Reset();
    currentControllerType = NPCControllerType::None;
}

void BaseNPC::RetakeQuietControllerWhenFree() {
    if (currentNpcController || !PoolManager::Exists()) return;
    for (const NPCControllerLink& link : Controllers) {
        if (link.ControllerType != QuietControllerType || !link.Controller) continue;
        // Only a copy the pool can hand out without taking one back from someone else.
        const PoolManager::PoolConfig* pool = PoolManager::Instance().GetConfig(*link.Controller);
        if (!pool || pool->ItemsInUse >= pool->MaximumCount) return;
        ChangeController(QuietControllerType);
        return;
    }
}

void BaseNPC::OnAlarm(HitEntity* disturber) {
    if (!disturber || !StatusNpc) return;
    if (FactionsManager::Instance().GetRelations(disturber->Faction, StatusNpc->Faction) == Relations::Friendly) return;
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(ChangeController(NPCControllerType::Smart))) {
        smart->AddPersonalTarget(disturber);
        smart->InitBackToDummyLogic();
    }
}

void BaseNPC::TryTalk(PhraseType type) {
    if (TalkingObject* voice = NPCPhrases.Get()) voice->TalkPhraseOfType(type);
}

void BaseNPC::OnFixedStep() { slowUpdateProc.ProceedOnFixedUpdate(); }

void BaseNPC::OnAnimatorMove() {
    if (BaseControllerNPC* controller = currentNpcController.Get()) controller->OnNpcAnimatorMove();
}

void BaseNPC::OnAnimatorIK(int) {
    if (BaseControllerNPC* controller = currentNpcController.Get()) controller->OnNpcAnimatorIK();
}

void BaseNPC::SectorCheck() {
    if (toCheckSectorTimer > 0) {
        toCheckSectorTimer -= slowUpdateProc.DeltaTime();
    } else {
        // Nobody is left standing about while the hero rides the metro. Once he is out at his station the
        // street he walks up into is his again: the men placed there as its sectors woke stay.
        auto* hub = Character::PlayerInteractionsManager::Instance();
        const bool away = hub && hub->IsPlayerInMetro() && !Metro::MetroManager::Instance().ComingUp;
        const bool outside =
            SectorManager::Exists() && !SectorManager::Instance().IsInActiveSector(GetTransform().Position());
        if ((away || outside) && PoolManager::Exists() && PoolManager::Instance().ReturnToPool(&Owner())) return;
    }
    RetakeQuietControllerWhenFree();
}

// When the viewer jumps, the block he arrives in places its men before the people of the block he left have
// reached their own sector checks; those hold the quiet controllers the newcomers need, and the pool would take
// them back from whoever has held one longest. They go as the old sectors are left, before the new ones fill: the
// men placed there less than a second ago too, since a jump measured as speed wakes the block beyond the one he
// lands in, and his next step leaves it again at once.
void BaseNPC::SendBackFromSectors(const std::vector<int>& sectors) {
    if (sectors.empty() || !PoolManager::Exists() || !SectorManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    const SectorManager& grid = SectorManager::Instance();
    static std::vector<BaseNPC*> people;
    people.resize(size_t(std::max(pools.ItemInUseCount, 0)));
    people.resize(size_t(pools.GetItemInUse<BaseNPC>(std::span<BaseNPC*>(people))));
    for (BaseNPC* npc : people) {
        if (!npc->IsActiveAndEnabled()) continue;
        const int sector = grid.GetSector(npc->GetTransform().Position());
        if (std::find(sectors.begin(), sectors.end(), sector) != sectors.end()) pools.ReturnToPool(&npc->Owner());
    }
}

void HumanoidNPC::Smash() {
    auto* smart = dynamic_cast<SmartHumanoidController*>(CurrentController());
    if (!smart || !smart->AnimationController) return;
    smart->AnimationController->Smash(StatusNpc.Get(), {Engine::Ref<Engine::SceneObject>(&Owner())});
}

void BaseControllerNPC::Describe(Engine::Fields& fields) {
    fields.Add("AnimatorWithController", &BaseControllerNPC::AnimatorWithController);
}

void BaseControllerNPC::Init(BaseNPC& npc) {
    CurrentControlledNpc = &npc;
    IsInited = true;
    if (AnimatorWithController && npc.NPCAnimator && AnimatorWithController->Controller &&
        npc.NPCAnimator->Controller.Get() != AnimatorWithController->Controller.Get())
        npc.NPCAnimator->SetController(AnimatorWithController->Controller.Get());
    // The body is posed out of view as often as this controller's animator says (quiet people seldom), and in
    // every evaluation under a controller that says nothing.
    if (npc.NPCAnimator)
        npc.NPCAnimator->UnseenPoseEvery = AnimatorWithController ? AnimatorWithController->UnseenPoseEvery : 1;
}

void BaseControllerNPC::DeInit() {
    CurrentControlledNpc.Reset();
    IsInited = false;
}

} // namespace Game
