#include "game/combat/EntityManager.h"

#include "engine/scene/Time.h"

#include "engine/core/RunState.h"
#include "game/combat/FactionsManager.h"
#include "game/damage/HitEntity.h"
#include "game/player/values/LevelManager.h"

#include <algorithm>

namespace Game {

namespace {
using Entities = std::vector<Engine::Ref<HitEntity>>;

bool Contains(const Entities& set, const HitEntity& entity) {
    return std::any_of(set.begin(), set.end(), [&](const Engine::Ref<HitEntity>& e) { return e.Get() == &entity; });
}
void Insert(Entities& set, HitEntity& entity) {
    std::erase_if(set, [](const Engine::Ref<HitEntity>& e) { return !e; });
    if (!Contains(set, entity)) set.emplace_back(entity);
}
void Erase(Entities& set, const HitEntity& entity) {
    std::erase_if(set, [&](const Engine::Ref<HitEntity>& e) { return !e || e.Get() == &entity; });
}
} // namespace

EntityManager& EntityManager::Instance() {
    static Engine::RunStatic<EntityManager> instance;
    return *instance;
}

void EntityManager::Register(HitEntity& entity) {
    Insert(enemies, entity);
    Erase(killedEntities, entity);
}

void EntityManager::RegisterPlayer(HitEntity& entity) { Insert(players, entity); }

void EntityManager::OnDeath(HitEntity& entity) {
    HitEntity* killer = entity.LastHitOwner.Get();
    if (IsPlayer(killer)) {
        if (FactionsManager::Instance().GetRelations(killer->Faction, entity.Faction) != Relations::Friendly)
            if (auto* levels = Character::Stats::LevelManager::Instance())
                levels->AddExperience(Engine::Math::ToInt(entity.ExperienceForAKill), true);
        PlayerKill(&entity);
    }
    Erase(enemies, entity);
    Insert(killedEntities, entity);
}

HitEntity* EntityManager::Find(Engine::Vec3 position, float radius, std::string_view ignoreTag) const {
    HitEntity* nearest = nullptr;
    float nearestDistance = radius * radius;
    for (const Engine::Ref<HitEntity>& ref : enemies) {
        HitEntity* entity = ref.Get();
        if (!entity || entity->Owner().Tag() == ignoreTag) continue;
        float distance = Engine::Math::LengthSquared(entity->GetTransform().Position() - position);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = entity;
        }
    }
    return nearest;
}

bool EntityManager::EntityWasKilled(const HitEntity& entity) const { return Contains(killedEntities, entity); }

bool EntityManager::IsPlayer(const HitEntity* entity) const { return entity && Contains(players, *entity); }

HitEntity* EntityManager::CurrentPlayer() const {
    for (auto player = players.rbegin(); player != players.rend(); ++player)
        if (HitEntity* entity = player->Get()) return entity;
    return nullptr;
}

bool EntityManager::OverallAlarm(HitEntity* disturber, HitEntity*, Engine::Vec3, float) {
    if (!disturber) return false;
    double now = Engine::Time::Now();
    std::erase_if(overallCallers, [](const auto& entry) { return !entry.first; });
    auto it = std::find_if(overallCallers.begin(), overallCallers.end(),
                           [disturber](const auto& entry) { return entry.first.Get() == disturber; });
    if (it == overallCallers.end())
        it = overallCallers.insert(overallCallers.end(), {disturber, now - CallOverallReloadTime});
    if (now < it->second + CallOverallReloadTime) return false;
    it->second = now;
    return true;
}

} // namespace Game
