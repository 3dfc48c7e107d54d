#pragma once
// The hub of game events that quest tasks and achievements hear: kills, the player's deaths and level-ups.
// Tasks subscribe to the hub's Event; the hub is the world's one instance.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/combat/Faction.h"

namespace Game {

class HitEntity;

/// How the player died, for the achievements that count deaths.
enum class DethType { None = 0, Drowing = 1, Falling = 2, Explosion = 3, CarAccident = 4, Shooting = 5 };

/// The game events, each raised to the current task of every active quest and to every active achievement.
struct GameEvents {
    /// (where, the victim's faction, the victim, the killer or null)
    Engine::Event<Engine::Vec3, Faction, HitEntity*, HitEntity*> NpcKilled;
    Engine::Event<DethType> PlayerDead;
    Engine::Event<int> GetLevel;

    void NpcKilledEvent(Engine::Vec3 position, Faction npcFaction, HitEntity* victim, HitEntity* killer) {
        NpcKilled(position, npcFaction, victim, killer);
    }
    void PlayerDeadEvent(DethType type) { PlayerDead(type); }
    void GetLevelEvent(int level) { GetLevel(level); }
};

class GameEventManager : public Engine::Component {
public:
    /// The registered hub, else the one found in the loaded scenes; null when there is none.
    static GameEventManager* Instance();

    GameEvents Event;
    bool MassacreTaskActive = false; ///< vehicle interaction is refused while set

private:
    void OnWake() override;
    void OnDestroy() override;
};

} // namespace Game
