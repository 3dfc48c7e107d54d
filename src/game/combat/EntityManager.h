#pragma once
// The registry of everything that can be hurt and is alive in the world, of those killed and of the players.
// It finds entities near a point, spreads alarms from a disturbance to the people who should react, grants
// the experience of the player's kills and announces them (kill combos, massacre tasks), and clears the area
// around a dead player. Made on first use and gone with the run; entries of destroyed entities count as
// absent, so a scene that was unloaded leaves nothing behind that could be called.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/combat/EntitySet.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace Game {

class HitEntity;
class BaseStatusNPC;
namespace Combat {
class RagdollStatus;
}

class EntityManager {
public:
    static constexpr float CallOverallReloadTime = 2; ///< seconds between two overall alarms of one disturber

    static EntityManager& Instance();

    /// Raised for every entity that a player killed.
    Engine::Event<HitEntity*> PlayerKill;

    /// Living again: joins the living set and leaves the killed set.
    void Register(HitEntity& entity);
    void RegisterPlayer(HitEntity& entity);
    void RegisterLivingRagdoll(Combat::RagdollStatus& ragdoll);
    void UnregisterRagdoll(Combat::RagdollStatus& ragdoll);
    void OnDeath(HitEntity& entity);

    /// The first registered player that is a local human body.
    HitEntity* Player() const;
    /// The nearest living entity closer than `radius` whose object is not tagged `ignoreTag`; null when none.
    HitEntity* Find(Engine::Vec3 position, float radius, std::string_view ignoreTag) const;
    /// The active people within `radius` (inclusive), of any faction but the player's; with
    /// `onPlayerSignlineOnly` only those the player can see.
    std::vector<BaseStatusNPC*> FindAllClosestNPCs(Engine::Vec3 aroundPosition, float radius,
                                                   bool onPlayerSignlineOnly) const;
    bool EntityWasKilled(const HitEntity& entity) const;
    bool IsPlayer(const HitEntity* entity) const;
    /// The player registered last that still exists; null before one has registered.
    HitEntity* CurrentPlayer() const;
    bool IsLivingRagdoll(const Combat::RagdollStatus& ragdoll) const;

    void SingleAlarm(HitEntity* disturber, HitEntity* victim);
    /// Alarms the people around a disturbance that the player can see; at most one alarm of a disturber
    /// every CallOverallReloadTime seconds, later ones are dropped. The victim may be null.
    void OverallAlarm(HitEntity* disturber, HitEntity* victim, Engine::Vec3 position, float range);

    /// After the player's death: people and vehicles around the point go back to their pools, living ragdolls
    /// end, and so does every tank of the traffic.
    void ReturnToPoolAllEnemiesAroundPoint(Engine::Vec3 point, float radius);
    void ReturnAllLivingRagdollsAroundPoint(Engine::Vec3 point, float radius);
    /// Every tank of the traffic, wherever it is.
    static void ReturnAllTanksToPool();

private:
    static uint64_t Key(Engine::Handle h) { return (uint64_t(h.Index) << 32) | h.Generation; }

    EntitySet<HitEntity> enemies;
    EntitySet<HitEntity> players;
    EntitySet<HitEntity> killedEntities;
    EntitySet<Combat::RagdollStatus> livingRagdolls;
    std::unordered_map<uint64_t, double> overallCallers; ///< disturber -> level time of its last overall alarm
};

} // namespace Game
