#pragma once
// The registry of living entities, of those killed and of the players. A death by the player's hand grants
// the kill's experience and is announced to listeners (kill combos, massacre tasks). Made on first use and
// gone with the run; entries of destroyed entities read as absent.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace Game {

class HitEntity;

class EntityManager {
public:
    static EntityManager& Instance();

    /// Raised for every entity that a player killed.
    Engine::Event<HitEntity*> PlayerKill;

    /// Living again: joins the living set and leaves the killed set.
    void Register(HitEntity& entity);
    void RegisterPlayer(HitEntity& entity);
    void OnDeath(HitEntity& entity);

    static constexpr double CallOverallReloadTime = 2; ///< seconds between two alarms of one disturber

    /// A disturbance heard within `range` of `position`: at most one per disturber every two seconds. The
    /// people who hear it answer once they can (the victim may be null). Answers whether it was raised.
    bool OverallAlarm(HitEntity* disturber, HitEntity* victim, Engine::Vec3 position, float range);

    /// The nearest living entity within `radius` whose object is not tagged `ignoreTag`; null when none.
    HitEntity* Find(Engine::Vec3 position, float radius, std::string_view ignoreTag) const;
    bool EntityWasKilled(const HitEntity& entity) const;
    bool IsPlayer(const HitEntity* entity) const;
    /// The player registered last that still exists; null before one has registered.
    HitEntity* CurrentPlayer() const;

private:
    std::vector<Engine::Ref<HitEntity>> enemies;
    std::vector<Engine::Ref<HitEntity>> killedEntities;
    std::vector<Engine::Ref<HitEntity>> players;
    std::vector<std::pair<Engine::Ref<HitEntity>, double>> overallCallers;
};

} // namespace Game
