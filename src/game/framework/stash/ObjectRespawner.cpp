/*
 * Takes a copy of the template from the pools when the respawner is enabled and refers to it until
 * the pools announce its return. BeforeReturn then decides what comes next: a copy that was killed
 * or taken sets a deadline, while any other return adds no wait. Nothing here watches the clock,
 * so a wait that has run out takes effect only when Respawn is next called, by OnEnable,
 * PlaceManAgain or SetNewObject.
 */
#include "game/framework/stash/ObjectRespawner.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "game/combat/EntityManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/pickups/PickUp.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/stash/StashManager.h"
#include "game/quests/CollectionPickUpsManager.h"

namespace Game {

static const bool objectRespawnerRegistered =
    Engine::Register<ObjectRespawner>() && Engine::Register<ControlableObjectRespawner>();

void ObjectRespawner::Describe(Engine::Fields& fields) {
    fields.Add("ObjectPrefab", &ObjectRespawner::ObjectPrefab)
        .Add("ObjectType", &ObjectRespawner::ObjectType)
        .Add("RespawnTime", &ObjectRespawner::RespawnTime)
        .Add("SpawnGuardNpc", &ObjectRespawner::SpawnGuardNpc)
        .Add("SpawnManiacNpc", &ObjectRespawner::SpawnManiacNpc)
        .Add("DebugVal", &ObjectRespawner::DebugVal);
}

void ObjectRespawner::OnEnable() {
    // Comes before the sector check, so the preview copy goes and the type is settled even when no
    // copy is placed yet.
    if (!awaked_) FirstEnable();
    if (WaitsForItsSector()) return;
    Respawn();
}

// The city wakes all at once, before the stash has put the sectors out of reach away. A respawner there would
// place its copy only for it to go back a second later, and the pools keep every copy they ever made: with the
// people of every mark in the city placed at load, they held far more than the streets round the player ever
// need. It places its copy when the stash switches its sector on.
bool ObjectRespawner::WaitsForItsSector() const {
    const StashManager* stash = StashManager::Instance();
    if (!stash || stash->Started() || !SectorManager::Exists()) return false;
    return !SectorManager::Instance().IsInActiveSector(GetTransform().Position());
}

void ObjectRespawner::FirstEnable() {
    awaked_ = true;
    if (!ObjectPrefab) return;
    // The editor's preview copy under the respawner goes.
    if (GetTransform().ChildCount() > 0) Engine::Destroy(GetTransform().Child(0).Owner());
    // The template outranks the type set in the asset.
    if (ObjectPrefab->Get<CollectionPickup>()) ObjectType = RespawnedObjectType::CollectionItem;
    if (DebugVal) Engine::Log::Info("isTaken = {}", isTaken_ ? "True" : "False");
}

void ObjectRespawner::Respawn() {
    if (!ObjectPrefab) return;
    // Despite its name, lostControllTime_ is the moment the wait ends: a copy killed at 100 with a
    // RespawnTime of 60 gives 160, so enabling at 130 places nothing and at 160 does. It starts at
    // 0, so the first copy needs no wait.
    if (!controlledObject_ && Engine::Time::Now() >= lostControllTime_) {
        if (ObjectType == RespawnedObjectType::CollectionItem && isTaken_) return;
        if (!PoolManager::Exists()) {
            Engine::Log::Error("{}: there are no pools to take a copy from", DebugName());
            return;
        }
        PoolManager& pools = PoolManager::Instance();
        Engine::SceneObject& copy =
            pools.GetFromPool(*ObjectPrefab, GetTransform().Position(), GetTransform().Rotation());
        controlledObject_ = &copy;
        if (ObjectType == RespawnedObjectType::Entity)
            SetUpCharacter(copy);
        else
            pickup_ = copy.Get<PickUp>() ? copy.Get<PickUp>() : copy.GetInChildren<PickUp>(true);
        pools.AddBeforeReturnEvent(&copy, this, &ObjectRespawner::BeforeReturn);
    }
    // Also reached with a copy still held from an earlier enabling. As a sibling, it is not
    // switched off along with the respawner.
    if (Engine::SceneObject* copy = controlledObject_.Get()) {
        copy->GetTransform().SetParent(GetTransform().Parent());
        copy->SetActive(true);
    }
    if (ObjectType == RespawnedObjectType::CollectionItem)
        if (CollectionPickUpsManager* collection = CollectionPickUpsManager::Instance())
            collection->OnPickupCreate(*this, controlledObject_.Get());
    if (DebugVal) {
        Engine::Log::Info("controlledObject = {}", controlledObject_ ? controlledObject_->DebugName() : "null");
        Engine::Log::Info("respawner = {}", DebugName());
    }
}

void ObjectRespawner::PlaceManAgain() {
    // Respawn still checks the deadline, so a man who was killed does not come back early through
    // here.
    if (ObjectType == RespawnedObjectType::Entity && !controlledObject_ && IsActiveAndEnabled()) Respawn();
}

void ObjectRespawner::SetUpCharacter(Engine::SceneObject& copy) {
    entity_ = copy.Get<HitEntity>() ? copy.Get<HitEntity>() : copy.GetInChildren<HitEntity>(true);
    BaseNPC* npc = copy.Get<BaseNPC>();
    if (!npc) return;
    npc->QuietControllerType = BaseNPC::NPCControllerType::Simple;
    BaseControllerNPC* controller =
        npc->ChangeController(SpawnGuardNpc ? BaseNPC::NPCControllerType::Smart : BaseNPC::NPCControllerType::Simple);
    // Null or a controller of another kind fails the cast, and the flags are then not applied. A
    // guard is marked as a maniac too; false is written as well, since a pooled copy may carry the
    // mark from an earlier use.
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(controller)) {
        if (!SpawnGuardNpc) smart->InitBackToDummyLogic();
        smart->IsFCKingManiac = SpawnManiacNpc || SpawnGuardNpc;
    }
}

void ObjectRespawner::BeforeReturn(Engine::SceneObject&) {
    bool lost = false;
    if (ObjectType == RespawnedObjectType::Entity)
        lost = entity_ && EntityManager::Instance().EntityWasKilled(*entity_);
    else if (PickUpManager* pickups = PickUpManager::Instance())
        lost = pickup_ && pickups->PickupWasTaked(*pickup_);
    if (lost) lostControllTime_ = Engine::Time::Now() + RespawnTime;
    controlledObject_.Reset();
}

void ControlableObjectRespawner::SetNewObject(Engine::SceneObject* prefab, RespawnedObjectType type,
                                              bool instantReturn) {
    if (!prefab) return;
    // The old copy goes back before the type changes, because BeforeReturn judges it by
    // ObjectType. Without instantReturn it stays out, and the new template is used only once it
    // has gone back.
    if (controlledObject_ && instantReturn && PoolManager::Exists())
        PoolManager::Instance().ReturnToPool(controlledObject_.Get());
    ObjectPrefab = prefab;
    if (type != RespawnedObjectType::None) ObjectType = type;
    // Puts the deadline in the past, overriding any wait still running: at 100 with a RespawnTime
    // of 60 it becomes -20.
    lostControllTime_ = Engine::Time::Now() - 2 * RespawnTime;
    if (IsActiveAndEnabled()) Respawn();
}

} // namespace Game
