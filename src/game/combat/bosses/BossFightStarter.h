#pragma once
// Starts a boss's fight when the hero steps into its arena: the boss gets the arena's way points, its full
// health and its wits. One fight per boss and run; a boss mission can start the same fight through `Begin`.

#include "engine/scene/Component.h"
#include "game/quests/MissionPoint.h"

#include <vector>

namespace Game {

class BossManager;

class BossFightStarter : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<BossManager> Boss;
    std::vector<MissionPoint> WayPoints;

    /// Wakes the boss; a second call does nothing.
    void Begin();
    bool Started() const { return started; }

private:
    void OnTriggerEnter(Engine::Collider& other) override;

    bool started = false;
};

} // namespace Game
