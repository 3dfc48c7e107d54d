#pragma once
// How two factions stand toward each other, and the player's standing with each faction as a number:
// at or below -10 hostile, at or above 10 friendly, neutral between. The tables are a shared asset; the
// manager is the world's one instance that everything asks.

#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"
#include "game/combat/Faction.h"
#include "game/framework/BaseListScriptable.h"
#include "game/framework/GameEvent.h"

#include <vector>

namespace Game {

struct PlayerRelations {
    static constexpr float HostileRelationsTreshold = -10, FriendlyRelationsTreshold = 10;

    Faction NpcFaction = Faction::NoneFaction;
    float RelationValue = 0; ///< no bounds

    static void Describe(Engine::Fields& fields) {
        fields.Add("NpcFaction", &PlayerRelations::NpcFaction).Add("RelationValue", &PlayerRelations::RelationValue);
    }
    Relations CurrentRelations() const;
    void SetCurrentRelations(Relations relations);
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

    static void Describe(Engine::Fields& fields) {
        fields.Add("m_DefaultPlayerRaltions", &RelationManager::m_DefaultPlayerRaltions)
            .Add("m_DefaultNPCRelations", &RelationManager::m_DefaultNPCRelations);
    }

    /// The live standing with a faction, made at 0 on first use.
    PlayerRelations& GetPlayerRelations(Faction faction);
    /// The live relation of a pair, made neutral on first use.
    Relations GetNpcRelations(Faction first, Faction second);
    const std::vector<NpcRelations>& NpcTable() const { return live_.npc; }
    void LoadDefaults();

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
    Relations GetPlayerRelations(Faction faction);
    float GetPlayerRelationsValue(Faction faction);
    void ChangePlayerRelations(Faction faction, float value);
    void ChangePlayerRelations(Faction faction, Relations newRelations);
    /// Applies the change to every other faction that the table makes friendly with the root.
    void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations);
    void ChangeFriendlyFactionsRelation(Faction rootFaction, float amount);
    static void ClearPlayerRelations();

private:
    void OnWake() override;
    void OnDestroy() override;
    RelationManager& Tables();
    template <class Change>
    void ForEachFriendOf(Faction rootFaction, Change change);
    void RaiseChanged();
};

} // namespace Game
