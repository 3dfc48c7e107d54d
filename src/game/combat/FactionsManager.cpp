/*
 * Answers how one faction stands toward another, and moves the player's standing after attacks and
 * as time passes. Questions and changes go through FactionsManager to the live tables in
 * RelationManager, where a look-up that finds nothing adds an entry, so even a question can grow
 * them. A crime lowers the police standing and that of their friends; a slow update raises them
 * again later. OnWake has to run before Instance is used, since it registers the manager, and it
 * also reloads the tables, which keep their values between worlds.
 */
#include "game/combat/FactionsManager.h"

#include "engine/core/Log.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/damage/HitEntity.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/profile/BaseProfile.h"

#include <algorithm>
#include <stdexcept>

namespace Game {

static const bool factionsManagerRegistered =
    Engine::Register<FactionsManager>({.WakeOrder = -70}) && Engine::RegisterAsset<RelationManager>() &&
    Engine::RegisterAsset<PlayerRelationsList>() && Engine::RegisterAsset<NpcRelationsList>() && [] {
        BaseProfile::AddNewGameReset(BaseProfile::NewGameReset::Standings, &FactionsManager::ClearPlayerRelations);
        return true;
    }();

Relations PlayerRelations::CurrentRelations() const {
    if (RelationValue <= HostileRelationsTreshold) return Relations::Hostile;
    if (RelationValue >= FriendlyRelationsTreshold) return Relations::Friendly;
    return Relations::Neutral;
}

// Friendly and hostile are set to the threshold itself, not beyond it, so a small change undoes
// them: a standing set to 10 turns neutral after a single -0.5.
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

void RelationManager::LoadDefaultPlayerRelationValues() {
    // Clearing first means that a missing list leaves an empty table, not the old one; look-ups
    // then make their entries at 0.
    live_.player.clear();
    if (auto* list = m_DefaultPlayerRaltions.Get()) live_.player = list->m_Details;
}

void RelationManager::LoadDefaultNPCRelationValues() {
    live_.npc.clear();
    if (auto* list = m_DefaultNPCRelations.Get()) live_.npc = list->m_Details;
}

bool RelationManager::IsIgnoredToSave(Faction faction) const {
    return std::find(ignoredFactionsToSave.begin(), ignoredFactionsToSave.end(), faction) !=
           ignoredFactionsToSave.end();
}

// An empty save returns before the reset and leaves the live values alone, so the caller loads the
// defaults itself. Otherwise a faction that is ignored or absent from the save keeps its default.
// With factions {3, 7} and values {4}, Gang gets 4 and Mafia stays at its default.
void RelationManager::LoadPlayerRalationVariables(std::span<const int> factions, std::span<const float> values) {
    if (factions.empty()) return;
    LoadDefaultPlayerRelationValues();
    const size_t pairs = std::min(factions.size(), values.size());
    for (size_t i = 0; i < pairs; ++i) {
        Faction faction = static_cast<Faction>(factions[i]);
        if (!IsIgnoredToSave(faction)) GetPlayerRelations(faction).RelationValue = values[i];
    }
}

void RelationManager::SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const {
    for (const PlayerRelations& entry : live_.player) {
        if (IsIgnoredToSave(entry.NpcFaction)) continue;
        factions.push_back(static_cast<int>(entry.NpcFaction));
        values.push_back(entry.RelationValue);
    }
}

// The reference points into the live vector and may dangle once a look-up of another faction adds
// an entry. Use it at once and don't keep it.
PlayerRelations& RelationManager::GetPlayerRelations(Faction faction) {
    for (PlayerRelations& entry : live_.player)
        if (entry.NpcFaction == faction) return entry;
    live_.player.push_back({faction, 0});
    return live_.player.back();
}

// The first matching entry wins. A faction paired with itself has no shortcut here: unless the
// table lists (Police, Police), asking for it stores and returns neutral.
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

// The first manager to wake takes the registration and a later one leaves it alone, but each loads
// the saved standings into its tables.
void FactionsManager::OnWake() {
    if (!Registered<FactionsManager>()) Registered<FactionsManager>() = this;
    slowUpdateProc = SlowUpdateProc([this] { Recover(); }, 1);
    LoadPlayerRelations();
}

void FactionsManager::OnDestroy() {
    if (Registered<FactionsManager>().Get() == this) Registered<FactionsManager>().Reset();
}

RelationManager& FactionsManager::Tables() {
    if (!m_RelationManager) m_RelationManager = Engine::Assets::Load<RelationManager>("Config/RelationManager");
    if (!m_RelationManager) throw std::runtime_error("FactionsManager has no relation tables");
    return *m_RelationManager;
}

// The order of the tests matters. NoneFaction comes first, so two entities without a side are
// neutral, not friendly. Player is handled before the NPC table, because the player's relations
// are kept as numbers in a table of their own.
Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
    if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction) return Relations::Neutral;
    if (entityFaction == targetFaction) return Relations::Friendly;
    if (entityFaction == Faction::Player) return GetPlayerRelations(targetFaction);
    if (targetFaction == Faction::Player) return GetPlayerRelations(entityFaction);
    return Tables().GetNpcRelations(entityFaction, targetFaction);
}

Relations FactionsManager::GetNPCRelations(Faction first, Faction second) {
    return Tables().GetNpcRelations(first, second);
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
    RelationManager& tables = Tables();
    const size_t count = tables.CountNPCRelations();
    for (size_t i = 0; i < count && i < tables.CountNPCRelations(); ++i) {
        // Copied, not referenced: the change raises an event, and a listener whose look-up adds a
        // pair can move the vector's storage.
        NpcRelations entry = tables.GetNPCRelation(i);
        // A pair of the root with itself is skipped, or CommitedACrime would lower the police
        // standing twice for one crime.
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

// Protection means a friendly entry with the police in the NPC table, so an officer counts only if
// the table lists the police as friendly with themselves.
void FactionsManager::PlayerAttackHuman(HitEntity& victim) {
    if (Tables().GetNpcRelations(victim.Faction, Faction::Police) != Relations::Friendly) return;
    // The blows on one person are one crime, but the police go on watching while they go on: a hero who fought
    // an officer lost his stars half a minute into the fight with the officer still shooting at him.
    if (victimsList.Contains(victim)) {
        lastCrimeTime = Engine::Time::LevelTime();
        return;
    }
    victimsList.Insert(victim);
    CommitedACrime();
    if (PoolManager::Exists())
        PoolManager::Instance().AddBeforeReturnEvent(&victim.Owner(), this, &FactionsManager::ForgetVictim);
}

// Drops every HitEntity of the returning object, so when the pool hands the same body out again,
// hurting it is a new crime.
void FactionsManager::ForgetVictim(Engine::SceneObject& victim) {
    for (HitEntity* entity : victim.GetAll<HitEntity>()) victimsList.Erase(*entity);
}

// Each crime costs one point until the police are hostile: from 0, the tenth reaches -10, and
// later ones only restart the wait before recovery.
void FactionsManager::CommitedACrime() {
    if (GetPlayerRelations(Faction::Police) != Relations::Hostile) {
        ChangePlayerRelations(Faction::Police, -1.0f);
        ChangeFriendlyFactionsRelation(Faction::Police, -1.0f);
    }
    lastCrimeTime = Engine::Time::LevelTime();
}

// After a crime at 100 seconds, recovery starts once the time is past 120. From -1 the police
// standing needs two passes to reach 0, and the next pass stops at the second test. Only the
// police standing is tested; their friends get the same step along with it.
void FactionsManager::Recover() {
    if (Engine::Time::LevelTime() <= lastCrimeTime + PolliceAttentionTime) return;
    if (GetPlayerRelationsValue(Faction::Police) >= 0) return;
    ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
    ChangeFriendlyFactionsRelation(Faction::Police, PoliceRelationWarmingValue);
}

void FactionsManager::SavePlayerRelations() {
    std::vector<int> factions;
    std::vector<float> values;
    Tables().SavePlayerRelations(factions, values);
    // Factions and their values are read as pairs: they are saved together or not at all.
    BaseProfile::SaveTogether together;
    BaseProfile::StoreArray(factions, PlayerRelationsFactionsArrayName);
    BaseProfile::StoreArray(values, PlayerRelationsValuesArrayName);
}

// A new game finds no saved arrays, so the tables, which outlive the world, go back to the defaults first.
void FactionsManager::LoadPlayerRelations() {
    RelationManager& tables = Tables();
    tables.LoadDefaults();
    std::vector<int> factions;
    std::vector<float> values;
    try {
        factions = BaseProfile::ResolveArray<int>(PlayerRelationsFactionsArrayName).value_or(std::vector<int>{});
        values = BaseProfile::ResolveArray<float>(PlayerRelationsValuesArrayName).value_or(std::vector<float>{});
    } catch (const ProfileReadError& error) {
        // Damaged relations read as none kept: everyone stands towards the player as at the start.
        Engine::Log::Warning("The player's relations are unreadable ({}); they start afresh.", error.what());
        // Both are emptied, since the factions may have been read before the values failed.
        factions.clear();
        values.clear();
    }
    tables.LoadPlayerRalationVariables(factions, values);
}

// Erases just the saved arrays; the live tables keep their values until LoadPlayerRelations next
// runs.
void FactionsManager::ClearPlayerRelations() {
    BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}

void FactionsManager::RaiseChanged() {
    if (auto* event = m_RelationChangeEvent.Get()) event->Raise();
}

} // namespace Game
