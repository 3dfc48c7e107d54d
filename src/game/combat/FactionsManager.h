#pragma once
// How two factions stand toward each other, and the player's standing with each faction as a number:
// at or below -10 hostile, at or above 10 friendly, neutral between. Hurting someone under police protection
// is a crime that lowers the standing with the police and their friends; the standing recovers by itself
// once the police have forgotten. The tables are a shared asset; the manager is the world's one instance
// that everything asks.

#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"
#include "game/combat/EntitySet.h"
#include "game/combat/Faction.h"
#include "game/framework/BaseListScriptable.h"
#include "game/framework/GameEvent.h"
#include "game/framework/SlowUpdateProc.h"

#include <span>
#include <vector>

namespace Game {

class HitEntity;

struct PlayerRelations {
    static constexpr float HostileRelationsTreshold = -10, FriendlyRelationsTreshold = 10;
    static constexpr float OneStarWeight = 2; ///< points of negative police standing per wanted star

    Faction NpcFaction = Faction::NoneFaction;
    float RelationValue = 0; ///< no bounds

    static void Describe(Engine::Fields& fields) {
        fields.Add("NpcFaction", &PlayerRelations::NpcFaction).Add("RelationValue", &PlayerRelations::RelationValue);
    }
    Relations CurrentRelations() const;
    void SetCurrentRelations(Relations relations);
    void ChangeRelationValue(float value) { RelationValue += value; }
};

/// An unordered pair: (A, B) also answers (B, A).
struct NpcRelations {
    Faction FirstFaction = Faction::NoneFaction;
    Faction SecondFaction = Faction::NoneFaction;
    Relations TheirRelations = Relations::Neutral;

    static void Describe(Engine::Fields& fields) {
        fields.Add("FirstFaction", &NpcRelations::FirstFaction)
            .Add("SecondFaction", &NpcRelations::SecondFaction)
            .Add("TheirRelations", &NpcRelations::TheirRelations);
    }
};

class PlayerRelationsList : public BaseListScriptable<PlayerRelations> {};
class NpcRelationsList : public BaseListScriptable<NpcRelations> {};

/// The authored starting tables and the live ones, which start as copies of them in every run.
class RelationManager : public Engine::Asset {
public:
    Engine::Ref<PlayerRelationsList> m_DefaultPlayerRaltions;
    Engine::Ref<NpcRelationsList> m_DefaultNPCRelations;
    std::vector<Faction> ignoredFactionsToSave{Faction::Police, Faction::Civilian}; ///< never saved nor loaded

    static void Describe(Engine::Fields& fields) {
        fields.Add("m_DefaultPlayerRaltions", &RelationManager::m_DefaultPlayerRaltions)
            .Add("m_DefaultNPCRelations", &RelationManager::m_DefaultNPCRelations)
            .Add("ignoredFactionsToSave", &RelationManager::ignoredFactionsToSave);
    }

    /// The live standing with a faction, made at 0 on first use.
    PlayerRelations& GetPlayerRelations(Faction faction);
    /// The live relation of a pair, made neutral on first use.
    Relations GetNpcRelations(Faction first, Faction second);
    size_t CountPlayerRelations() const { return live_.player.size(); }
    size_t CountNPCRelations() const { return live_.npc.size(); }
    const PlayerRelations& GetPlayerRelation(size_t index) const { return live_.player.at(index); }
    const NpcRelations& GetNPCRelation(size_t index) const { return live_.npc.at(index); }
    std::span<const Faction> IgnoredFactionToSave() const { return ignoredFactionsToSave; }
    bool IsIgnoredToSave(Faction faction) const;

    void LoadDefaultPlayerRelationValues();
    void LoadDefaultNPCRelationValues();
    void LoadDefaults() {
        LoadDefaultPlayerRelationValues();
        LoadDefaultNPCRelationValues();
    }
    /// Saved standings over the defaults; pairs beyond the shorter array, and ignored factions, are skipped.
    void LoadPlayerRalationVariables(std::span<const int> factions, std::span<const float> values);
    void SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const;

private:
    void OnLoaded(Engine::LoadContext&) override { LoadDefaults(); }

    struct Live {
        std::vector<PlayerRelations> player;
        std::vector<NpcRelations> npc;
    } live_;
};

class FactionsManager : public Engine::Component {
public:
    static constexpr const char* PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr const char* PlayerRelationsValuesArrayName = "PlayerRelationsValues";
    static constexpr float PolliceAttentionTime = 20;         ///< seconds after a crime before the standing recovers
    static constexpr float PoliceRelationWarmingValue = 0.5f; ///< per second of recovery

    Engine::Ref<RelationManager> m_RelationManager;
    Engine::Ref<GameEvent> m_RelationChangeEvent; ///< raised after every change of a standing

    static void Describe(Engine::Fields& fields) {
        fields.Add("m_RelationManager", &FactionsManager::m_RelationManager)
            .Add("m_RelationChangeEvent", &FactionsManager::m_RelationChangeEvent);
    }

    /// Throws "FactionsManager is not initialized" when none has woken.
    static FactionsManager& Instance();
    static bool Exists();

    /// The relation of the first faction toward the second.
    Relations GetRelations(Faction entityFaction, Faction targetFaction);
    Relations GetNPCRelations(Faction first, Faction second);
    Relations GetPlayerRelations(Faction faction);
    float GetPlayerRelationsValue(Faction faction);
    float GetPlayerRelationNormalized(Faction faction) { return GetPlayerRelationsValue(faction) / 10; }
    void ChangePlayerRelations(Faction faction, float value);
    void ChangePlayerRelations(Faction faction, Relations newRelations);
    /// Applies the change to every other faction that the table makes friendly with the root.
    void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations);
    void ChangeFriendlyFactionsRelation(Faction rootFaction, float amount);
    /// The player hurt someone: once per victim and life in the pool, a crime when the police protect it.
    void PlayerAttackHuman(HitEntity& victim);
    void CommitedACrime();
    void SavePlayerRelations();
    void LoadPlayerRelations();
    static void ClearPlayerRelations();

private:
    void OnWake() override;
    void OnFixedStep() override { slowUpdateProc.ProceedOnFixedUpdate(); }
    void Recover();
    void OnDestroy() override;
    RelationManager& Tables();
    template <class Change>
    void ForEachFriendOf(Faction rootFaction, Change change);
    void RaiseChanged();
    void ForgetVictim(Engine::SceneObject& victim);

    EntitySet<HitEntity> victimsList;
    SlowUpdateProc slowUpdateProc;
    double lastCrimeTime = 0;
};

} // namespace Game
