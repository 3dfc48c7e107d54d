/*
 * Keeps one chosen vehicle standing in a trigger volume. Trigger callbacks maintain a list of the
 * vehicles inside and a flag for other moving bodies. A placement first empties the volume through
 * the pool, then either hands the template to the respawner or leaves it waiting for the slow
 * update to try again. The manager turns the item ID stored in the profile into a template: a new
 * choice goes through the sensor, while a reset goes straight to the respawner. Vehicles can reach
 * the pool by other ways too, so the list is also corrected from the pool's return event.
 */
#include "game/vehicles/Garage.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/player/Player.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleParts.h"

#include <algorithm>

namespace Game::Vehicle {

namespace {

// The new-game reset is hooked up only when both registrations return true, because && stops at
// the first false.
const bool garageRegistered = Engine::Register<GarageSensor>() && Engine::Register<GarageManager>() && [] {
    BaseProfile::AddNewGameReset(BaseProfile::NewGameReset::Garage, &GarageManager::ClearGarageInfo);
    return true;
}();

// Looks on the collider's own object before its parents, so a collider on a child part leads to
// the same source as one on the body.
VehicleSource* SourceOf(Engine::Collider& collider) {
    VehicleSource* source = collider.Owner().Get<VehicleSource>();
    return source ? source : collider.Owner().GetInParent<VehicleSource>(true);
}

/// The player sits in this vehicle: while seated he hangs below it.
bool PlayerSitsIn(const Engine::SceneObject& vehicle) { return vehicle.GetInChildren<Character::Player>(true); }

} // namespace

// ---- the volume ----

void GarageSensor::Describe(Engine::Fields& fields) { fields.Add("GarageRespawner", &GarageSensor::GarageRespawner); }

GarageSensor* GarageSensor::Instance() { return Registered<GarageSensor>().Get(); }

void GarageSensor::OnWake() {
    Registered<GarageSensor>() = this;
    slowUpdateProc = SlowUpdateProc([this] { SlowUpdate(); }, SlowUpdateTime);
}

void GarageSensor::OnDestroy() {
    // Cleared only while this sensor is still the registered one; otherwise destroying an older
    // sensor would unregister one that woke after it.
    if (Registered<GarageSensor>().Get() == this) Registered<GarageSensor>().Reset();
}

void GarageSensor::OnEnable() {
    // Takes up a choice that was still waiting when the sensor was disabled: OnDisable drops the
    // retry flag but leaves newVehicle set.
    if (newVehicle) SpawnNewVehicle(newVehicle.Get(), true);
}

void GarageSensor::OnDisable() { spawnRequest = false; }

void GarageSensor::OnTriggerEnter(Engine::Collider& other) {
    VehicleSource* source = SourceOf(other);
    if (!source) return;
    // Several colliders of one vehicle can enter, so a source already listed is skipped; this also
    // keeps it from subscribing to the pool event again for the same stay.
    bool known = std::any_of(enteredVehicles.begin(), enteredVehicles.end(),
                             [&](const Engine::Ref<VehicleSource>& entry) { return entry.Get() == source; });
    if (known) return;
    enteredVehicles.emplace_back(source);
    // A vehicle that goes back to its pool while it stands here must not be cleared away later from
    // wherever the pool has put it since.
    DrivableVehicle* vehicle = source->RootVehicle();
    // The event belongs to the object the pool handles: the root vehicle's, or the source's own
    // when there is no root. CheckSpawnAvaible picks the object to return in the same way.
    Engine::SceneObject& pooled = vehicle ? vehicle->Owner() : source->Owner();
    if (PoolManager::Exists())
        PoolManager::Instance().AddBeforeReturnEvent(&pooled, this, &GarageSensor::VehicleReturned);
}

void GarageSensor::OnTriggerStay(Engine::Collider& other) {
    // The floor and walls stand still, sensors are no one, and a parked vehicle's other parts are that vehicle.
    if (!other.AttachedBody() || other.IsTrigger()) return;
    if (SourceOf(other) || other.Owner().GetInParent<DrivableVehicle>(true)) return;
    // Stays set until the next slow update, so a body seen at any step since the last one holds a
    // placement back.
    garageOccupied = true;
}

void GarageSensor::OnTriggerExit(Engine::Collider& other) { Forget(SourceOf(other)); }

void GarageSensor::VehicleReturned(Engine::SceneObject& vehicle) {
    // Drops empty references along with sources on the returned object or anywhere below it.
    std::erase_if(enteredVehicles, [&](const Engine::Ref<VehicleSource>& entry) {
        return !entry || entry->Owner().GetTransform().IsChildOf(vehicle.GetTransform()) || &entry->Owner() == &vehicle;
    });
}

void GarageSensor::Forget(const VehicleSource* source) {
    if (!source) return;
    std::erase_if(enteredVehicles, [&](const Engine::Ref<VehicleSource>& entry) { return entry.Get() == source; });
}

void GarageSensor::SlowUpdate() {
    // The retry comes before the flag is cleared: it has to see the contacts gathered since the
    // last slow update. Cleared first, the garage would look unoccupied at this point.
    if (spawnRequest) SpawnNewVehicle(newVehicle.Get(), false);
    garageOccupied = false;
}

// Has a side effect: once the early refusals are passed, it sends the standing vehicles back to
// the pool, even if the answer turns out false. With two cars inside and the player in one, the
// other is returned, one entry is left and the result is false.
bool GarageSensor::CheckSpawnAvaible() {
    Engine::SceneObject* current = GarageRespawner ? GarageRespawner->GetControlledObject() : nullptr;
    std::erase_if(enteredVehicles, [](const Engine::Ref<VehicleSource>& entry) { return !entry; });
    if (current) {
        if (PlayerSitsIn(*current)) return false;
        VehicleSource* source = current->GetInChildren<VehicleSource>(true);
        // A garage vehicle without a source counts as away: its null source matches no entry,
        // since the empty ones were erased above.
        bool home = std::any_of(enteredVehicles.begin(), enteredVehicles.end(),
                                [&](const Engine::Ref<VehicleSource>& entry) { return entry.Get() == source; });
        if (!home) return false; // the garage vehicle is out in the world
    }
    if (garageOccupied) return false;
    // Returning a vehicle runs its pool callbacks, which edit the list: walk a copy.
    toRemove.clear();
    std::vector<Engine::Ref<VehicleSource>> standing = enteredVehicles;
    for (const Engine::Ref<VehicleSource>& entry : standing) {
        if (!entry) continue;
        DrivableVehicle* vehicle = entry->RootVehicle();
        Engine::SceneObject& object = vehicle ? vehicle->Owner() : entry->Owner();
        // A vehicle that is skipped here, or that the pool does not take back, stays listed and
        // makes the final emptiness test fail.
        if (PlayerSitsIn(object)) continue;
        if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(&object)) toRemove.push_back(entry);
    }
    std::erase_if(enteredVehicles, [&](const Engine::Ref<VehicleSource>& entry) {
        return !entry || std::find(toRemove.begin(), toRemove.end(), entry) != toRemove.end();
    });
    return enteredVehicles.empty();
}

void GarageSensor::SpawnNewVehicle(Engine::SceneObject* vehiclePrefab, bool instantReturn) {
    if (!vehiclePrefab || !GarageRespawner) return;
    // Remembered before the check, so a refused request can be repeated; a later choice overwrites
    // one still waiting.
    newVehicle = vehiclePrefab;
    if (CheckSpawnAvaible()) {
        GarageRespawner->SetNewObject(vehiclePrefab, RespawnedObjectType::None, instantReturn);
        newVehicle.Reset();
        spawnRequest = false;
        return;
    }
    GarageRespawner->ObjectPrefab = vehiclePrefab;
    // An inactive sensor raises no request, as OnEnable picks the template up from newVehicle.
    if (IsActiveAndEnabled()) spawnRequest = true;
}

// ---- the choice ----

void GarageManager::Describe(Engine::Fields& fields) {
    fields.Add("MainRespawner", &GarageManager::MainRespawner).Add("GarageSensor", &GarageManager::GarageSensor);
    fields.Operation("ResetVehicle", &GarageManager::ResetVehicleWhenFree);
}

GarageManager* GarageManager::Instance() { return RegisteredOrFound<GarageManager>(); }

void GarageManager::OnWake() { Registered<GarageManager>() = this; }

void GarageManager::OnDestroy() {
    if (Registered<GarageManager>().Get() == this) Registered<GarageManager>().Reset();
}

void GarageManager::ResetVehicle(bool checkSpawnAvaible) {
    // Without the check neither a sensor nor a free garage is needed, which is how OnStart places
    // the first vehicle.
    if (checkSpawnAvaible && (!GarageSensor || !GarageSensor->CheckSpawnAvaible())) return;
    ItemsManager* items = ItemsManager::Instance();
    if (!items || !MainRespawner) return;
    items->Init(); // the garage may start before the shop has assembled the catalogue
    // The cast gives null for an ID that belongs to another kind of item, and then nothing is
    // placed.
    auto* item = dynamic_cast<GameItemVehicle*>(items->GetItem(BaseProfile::ResolveValue(VehicleKey, 0)));
    if (!item || !item->VehiclePrefab) return;
    MainRespawner->SetNewObject(item->VehiclePrefab.Get(), RespawnedObjectType::None, true);
}

void GarageManager::SetVehicle(GameItemVehicle& item) {
    // Choosing the template the main respawner already holds neither stores the ID again nor
    // clears the garage.
    if (!item.VehiclePrefab || (MainRespawner && MainRespawner->ObjectPrefab == item.VehiclePrefab)) return;
    BaseProfile::StoreValue(item.ID, VehicleKey);
    if (GarageSensor) GarageSensor->SpawnNewVehicle(item.VehiclePrefab.Get());
}

void GarageManager::ClearGarageInfo() { BaseProfile::ClearValue(VehicleKey); }

} // namespace Game::Vehicle
