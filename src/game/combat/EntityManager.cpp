/*
 * Moves entities between the living and killed sets as they register and die, and runs searches,
 * alarms and area clean-up over those sets. An overall alarm takes its listeners from
 * FindAllClosestNPCs and narrows them by temperament and faction. Loops that call out to other
 * objects walk a copy, because an alarm or a return to the pool may change the set under them. The
 * pool and player managers may be absent, and the work that depends on them is then skipped.
 */
#include "game/combat/EntityManager.h"

#include "engine/core/RunState.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/npc/SpecificNPCLinks.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/ragdoll/RagdollStatus.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Human.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/values/LevelManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/Tank.h"
#include "game/vehicles/VehicleStatus.h"

#include <limits>

namespace Game {

namespace {
constexpr float RagdollEndDelay = 0.2f; ///< seconds between the clearing and a ragdoll's end

// Takes a Ref because the ragdoll may be destroyed during the wait; it is tested again before use.
Engine::Routine EndRagdollSoon(Engine::Ref<Combat::RagdollStatus> ragdoll) {
    co_await Engine::Wait(RagdollEndDelay);
    if (ragdoll && ragdoll->WakeUper()) ragdoll->WakeUper()->DeInitRagdoll(true, true, false);
}

bool Within(const Engine::Component& component, Engine::Vec3 point, float radius) {
    return Engine::Math::Distance(component.GetTransform().Position(), point) <= radius;
}

bool HoldsHero(const Engine::Transform& vehicle) {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    const Character::Player* hero = players ? players->Player.Get() : nullptr;
    return hero && hero->GetTransform().IsChildOf(vehicle);
}

// Someone without an NPC or its links counts as a coward, so OverallAlarm alerts him whatever his
// faction.
ActionType TemperamentOf(const BaseStatusNPC& status) {
    BaseNPC* npc = status.NPC();
    SpecificNPCLinks* links = npc ? npc->SpecificNpcLinks.Get() : nullptr;
    return links ? links->SmartActionType : ActionType::Coward;
}
} // namespace

EntityManager& EntityManager::Instance() {
    static Engine::RunStatic<EntityManager> instance;
    return *instance;
}

// A reused entity must leave the killed set, or EntityWasKilled would go on reporting its earlier
// death. Registering twice keeps the one entry and its place in the order.
void EntityManager::Register(HitEntity& entity) {
    enemies.Insert(entity);
    killedEntities.Erase(entity);
}

void EntityManager::RegisterPlayer(HitEntity& entity) { players.Insert(entity); }

void EntityManager::RegisterLivingRagdoll(Combat::RagdollStatus& ragdoll) { livingRagdolls.Insert(ragdoll); }

void EntityManager::UnregisterRagdoll(Combat::RagdollStatus& ragdoll) { livingRagdolls.Erase(ragdoll); }

bool EntityManager::IsLivingRagdoll(const Combat::RagdollStatus& ragdoll) const {
    return livingRagdolls.Contains(ragdoll);
}

void EntityManager::OnDeath(HitEntity& entity) {
    HitEntity* killer = entity.LastHitOwner.Get();
    if (IsPlayer(killer)) {
        // Friendly victims bring no experience, but PlayerKill below is raised for them as well.
        if (FactionsManager::Instance().GetRelations(killer->Faction, entity.Faction) != Relations::Friendly)
            if (auto* levels = Character::Stats::LevelManager::Instance())
                levels->AddExperience(Engine::Math::ToInt(entity.ExperienceForAKill), true);
        PlayerKill(&entity);
    }
    // The sets change after PlayerKill, so its listeners still find the victim among the living.
    killedEntities.Insert(entity);
    enemies.Erase(entity);
}

HitEntity* EntityManager::Player() const {
    return players.First([](HitEntity& entity) {
        auto* human = dynamic_cast<Character::Human*>(&entity);
        return human && !human->Remote;
    });
}

// Compares squared distances, which spares a square root for each entity. The limit is strict:
// with a radius of 5, an entity exactly 5 away gives 25 < 25 and is passed over. Of two equally
// near, the one registered first wins.
HitEntity* EntityManager::Find(Engine::Vec3 position, float radius, std::string_view ignoreTag) const {
    HitEntity* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (HitEntity* entity : enemies.Snapshot()) {
        if (entity->Owner().Tag() == ignoreTag) continue;
        float distance = Engine::Math::LengthSquared(entity->GetTransform().Position() - position);
        if (distance < nearestDistance && distance < radius * radius) {
            nearestDistance = distance;
            nearest = entity;
        }
    }
    return nearest;
}

std::vector<BaseStatusNPC*> EntityManager::FindAllClosestNPCs(Engine::Vec3 aroundPosition, float radius,
                                                              bool onPlayerSignlineOnly) const {
    std::vector<BaseStatusNPC*> found;
    Character::PlayerManager* playerManager = onPlayerSignlineOnly ? Character::PlayerManager::Instance() : nullptr;
    for (HitEntity* entity : enemies.Snapshot()) {
        auto* status = dynamic_cast<BaseStatusNPC*>(entity);
        if (!status || !status->Owner().ActiveSelf() || status->Faction == Faction::Player) continue;
        if (!Within(*status, aroundPosition, radius)) continue;
        if (onPlayerSignlineOnly && !(playerManager && playerManager->OnPlayerSignline(*status, radius))) continue;
        found.push_back(status);
    }
    return found;
}

bool EntityManager::EntityWasKilled(const HitEntity& entity) const { return killedEntities.Contains(entity); }

// The seated hero's hit box deals his blows (a car he drives into someone) and takes his hits.
bool EntityManager::IsPlayer(const HitEntity* entity) const {
    entity = DriverStatus::Behind(entity);
    return entity && players.Contains(*entity);
}

// Insert leaves an entry that is already there in its place, so registering a player again does
// not make him the current one.
HitEntity* EntityManager::CurrentPlayer() const {
    std::vector<HitEntity*> living = players.Snapshot();
    return living.empty() ? nullptr : living.back();
}

void EntityManager::SingleAlarm(HitEntity* disturber, HitEntity* victim) {
    if (!disturber || !victim) return;
    if (auto* status = dynamic_cast<BaseStatusNPC*>(victim)) status->OnStatusAlarm(disturber);
}

void EntityManager::OverallAlarm(HitEntity* disturber, HitEntity* victim, Engine::Vec3 position, float range) {
    if (!disturber) return;
    const uint64_t key = Key(disturber->GetHandle());
    const double now = Engine::Time::LevelTime();
    auto entry = overallCallers.find(key);
    if (entry == overallCallers.end()) {
        // A new disturber starts with a time one reload back, so his first alarm passes: at 10 s
        // the entry is 8, and 10 < 8 + 2 is false. At 11 s, with 10 stored, 11 < 12 drops the
        // alarm.
        entry = overallCallers.emplace(key, now - CallOverallReloadTime).first;
        // Going back to the pool forgets the disturber, so his next use starts without the old
        // reload time. The lambda holds the key by value since it runs after this call has ended.
        if (PoolManager::Exists())
            PoolManager::Instance().AddBeforeReturnEvent(
                &disturber->Owner(), *disturber, [this, key](Engine::SceneObject&) { overallCallers.erase(key); });
    }
    if (now < entry->second + CallOverallReloadTime) return;
    // Alarms run other objects' code, which may destroy either party, so both are held by Ref and
    // asked again for each listener.
    Engine::Ref<HitEntity> victimRef = victim;
    Engine::Ref<HitEntity> disturberRef = disturber;
    for (BaseStatusNPC* status : FindAllClosestNPCs(position, range, true)) {
        if (!disturberRef) break;
        if (status == disturber) continue;
        Engine::Ref<BaseStatusNPC> alive = status;
        if (TemperamentOf(*status) == ActionType::Coward || status->Faction == Faction::Police)
            status->OnStatusAlarm(disturberRef.Get());
        // A coward or an officer who is also the victim's friend hears it twice.
        HitEntity* hurt = victimRef.Get();
        if (alive && hurt && status != hurt &&
            FactionsManager::Instance().GetRelations(status->Faction, hurt->Faction) == Relations::Friendly)
            status->OnStatusAlarm(disturberRef.Get());
    }
    // Written through the key, not the iterator: an alarm may have sent the disturber back to the
    // pool, which erases the entry. The time is stored even if nobody was near enough to hear.
    overallCallers[key] = now;
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(Engine::Vec3 point, float radius) {
    // Without a pool manager people and vehicles stay where they are, while the ragdolls below are
    // still ended.
    if (PoolManager::Exists())
        for (HitEntity* entity : enemies.Snapshot()) {
            if (!entity->Owner().ActiveSelf() || !Within(*entity, point, radius)) continue;
            if (auto* status = dynamic_cast<BaseStatusNPC*>(entity))
                PoolManager::Instance().ReturnToPool(status);
            else if (dynamic_cast<Vehicle::VehicleStatus*>(entity))
                // A vehicle's hull sits on a child of the vehicle, which goes home whole, unless the hero's body
                // is still getting out of it.
                if (Engine::Transform* root = entity->GetTransform().Parent(); root && !HoldsHero(*root))
                    PoolManager::Instance().ReturnToPool(&root->Owner());
        }
    ReturnAllLivingRagdollsAroundPoint(point, radius);
    ReturnAllTanksToPool();
}

void EntityManager::ReturnAllTanksToPool() {
    TrafficManager* traffic = TrafficManager::Instance();
    if (!traffic || !PoolManager::Exists()) return;
    for (Vehicle::DrivableTank* tank : traffic->Owner().GetAllInChildren<Vehicle::DrivableTank>(true))
        PoolManager::Instance().ReturnToPool(&tank->Owner());
}

void EntityManager::ReturnAllLivingRagdollsAroundPoint(Engine::Vec3 point, float radius) {
    for (Combat::RagdollStatus* ragdoll : livingRagdolls.Snapshot()) {
        if (!ragdoll->Owner().ActiveSelf() || !ragdoll->Owner().ActiveInHierarchy()) continue;
        if (!Within(*ragdoll, point, radius)) continue;
        // The end comes after RagdollEndDelay, so the bodies are still there when this returns.
        ragdoll->StartRoutine(EndRagdollSoon(ragdoll));
    }
}

} // namespace Game
