#include "game/combat/FactionsManager.h"

#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"

#include <stdexcept>

namespace Game {

static const bool registered =
    Engine::Register<FactionsManager>({.WakeOrder = -70}) && Engine::RegisterAsset<RelationManager>() &&
    Engine::RegisterAsset<PlayerRelationsList>() && Engine::RegisterAsset<NpcRelationsList>();

Relations PlayerRelations::CurrentRelations() const {
    if (RelationValue <= HostileRelationsTreshold) return Relations::Hostile;
    if (RelationValue >= FriendlyRelationsTreshold) return Relations::Friendly;
    return Relations::Neutral;
}

void PlayerRelations::SetCurrentRelations(Relations relations) {
    switch (relations) {
    case Relations::Friendly:
        RelationValue = FriendlyRelationsTreshold;
        break;
    case Relations::Neutral:
        RelationValue = 0;
        break;
    case Relations::Hostile:
        RelationValue = HostileRelationsTreshold;
        break;
    }
}

void RelationManager::LoadDefaults() {
    live_.player.clear();
    live_.npc.clear();
    if (auto* list = m_DefaultPlayerRaltions.Get()) live_.player = list->m_Details;
    if (auto* list = m_DefaultNPCRelations.Get()) live_.npc = list->m_Details;
}

PlayerRelations& RelationManager::GetPlayerRelations(Faction faction) {
    for (PlayerRelations& entry : live_.player)
        if (entry.NpcFaction == faction) return entry;
    live_.player.push_back({faction, 0});
    return live_.player.back();
}

Relations RelationManager::GetNpcRelations(Faction first, Faction second) {
    for (const NpcRelations& entry : live_.npc)
        if ((entry.FirstFaction == first && entry.SecondFaction == second) ||
            (entry.FirstFaction == second && entry.SecondFaction == first))
            return entry.TheirRelations;
    live_.npc.push_back({first, second, Relations::Neutral});
    return Relations::Neutral;
}

FactionsManager& FactionsManager::Instance() {
    FactionsManager* manager = Registered<FactionsManager>().Get();
    if (!manager) throw std::runtime_error("FactionsManager is not initialized");
    return *manager;
}

bool FactionsManager::Exists() { return bool(Registered<FactionsManager>()); }

void FactionsManager::OnWake() {
    if (!Registered<FactionsManager>()) Registered<FactionsManager>() = this;
}

void FactionsManager::OnDestroy() {
    if (Registered<FactionsManager>().Get() == this) Registered<FactionsManager>().Reset();
}

RelationManager& FactionsManager::Tables() {
    if (!m_RelationManager) m_RelationManager = Engine::Assets::Load<RelationManager>("Config/RelationManager");
    if (!m_RelationManager) throw std::runtime_error("FactionsManager has no relation tables");
    return *m_RelationManager;
}

Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
    if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction) return Relations::Neutral;
    if (entityFaction == targetFaction) return Relations::Friendly;
    if (entityFaction == Faction::Player) return GetPlayerRelations(targetFaction);
    if (targetFaction == Faction::Player) return GetPlayerRelations(entityFaction);
    return Tables().GetNpcRelations(entityFaction, targetFaction);
}

Relations FactionsManager::GetPlayerRelations(Faction faction) {
    return Tables().GetPlayerRelations(faction).CurrentRelations();
}

float FactionsManager::GetPlayerRelationsValue(Faction faction) {
    return Tables().GetPlayerRelations(faction).RelationValue;
}

void FactionsManager::ChangePlayerRelations(Faction faction, float value) {
    Tables().GetPlayerRelations(faction).RelationValue += value;
    RaiseChanged();
}

void FactionsManager::ChangePlayerRelations(Faction faction, Relations newRelations) {
    Tables().GetPlayerRelations(faction).SetCurrentRelations(newRelations);
    RaiseChanged();
}

template <class Change>
void FactionsManager::ForEachFriendOf(Faction rootFaction, Change change) {
    // The count is taken first: a change never adds pairs, but a look-up made by a listener may.
    const std::vector<NpcRelations>& table = Tables().NpcTable();
    size_t count = table.size();
    for (size_t i = 0; i < count; ++i) {
        NpcRelations entry = table[i];
        if (entry.TheirRelations != Relations::Friendly || entry.FirstFaction == entry.SecondFaction) continue;
        Faction other = entry.FirstFaction == rootFaction    ? entry.SecondFaction
                        : entry.SecondFaction == rootFaction ? entry.FirstFaction
                                                             : Faction::NoneFaction;
        if (other != Faction::NoneFaction) change(other);
    }
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) {
    ForEachFriendOf(rootFaction, [&](Faction friendFaction) { ChangePlayerRelations(friendFaction, newRelations); });
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, float amount) {
    ForEachFriendOf(rootFaction, [&](Faction friendFaction) { ChangePlayerRelations(friendFaction, amount); });
}

void FactionsManager::ClearPlayerRelations() {
    BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}

void FactionsManager::RaiseChanged() {
    if (auto* event = m_RelationChangeEvent.Get()) event->Raise();
}

} // namespace Game
