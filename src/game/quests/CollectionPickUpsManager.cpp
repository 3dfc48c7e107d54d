#include "game/quests/CollectionPickUpsManager.h"

#include "game/framework/Registered.h"
#include "game/framework/stash/ObjectRespawner.h"

namespace Game {

static const bool registered = Engine::Register<CollectionPickUpsManager>({.WakeOrder = -60});

void CollectionPickUpsManager::Describe(Engine::Fields& fields) {
    fields.Add("Respawners", &CollectionPickUpsManager::Respawners);
}

CollectionPickUpsManager* CollectionPickUpsManager::Instance() { return Registered<CollectionPickUpsManager>().Get(); }

void CollectionPickUpsManager::OnWake() {
    if (!Registered<CollectionPickUpsManager>()) Registered<CollectionPickUpsManager>() = this;
    for (auto& respawner : Respawners)
        if (respawner) respawner->SetCollectionRespawner();
}

void CollectionPickUpsManager::OnDestroy() {
    if (Registered<CollectionPickUpsManager>().Get() == this) Registered<CollectionPickUpsManager>().Reset();
}

uint64_t CollectionPickUpsManager::Key(const Engine::Object& object) {
    Engine::Handle handle = object.GetHandle();
    return (uint64_t(handle.Index) << 32) | handle.Generation;
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner& respawner, Engine::SceneObject* pickupObject) {
    if (!pickupObject) return;
    respawnerByPickup_[Key(*pickupObject)] = &respawner;
    pickupByRespawner_[Key(respawner)] = pickupObject;
}

ObjectRespawner* CollectionPickUpsManager::RespawnerOf(const Engine::SceneObject& pickupObject) const {
    auto found = respawnerByPickup_.find(Key(pickupObject));
    return found == respawnerByPickup_.end() ? nullptr : found->second.Get();
}

Engine::SceneObject* CollectionPickUpsManager::PickupOf(const ObjectRespawner& respawner) const {
    auto found = pickupByRespawner_.find(Key(respawner));
    return found == pickupByRespawner_.end() ? nullptr : found->second.Get();
}

} // namespace Game
