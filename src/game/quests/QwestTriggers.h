#pragma once
// The pooled triggers of quests: the start of an available quest, a point to reach on foot, and a point to
// reach in a vehicle. Each reports to the hub when the player comes in.

#include "engine/scene/Component.h"

#include <memory>

namespace Game {

class Qwest;
class BaseTask;

class QwestStart : public Engine::Component {
public:
    /// Metres the lit pool's rim lies inside the reach. From the camera at his back the pool shows round the
    /// hero's hips while his body is still this far short of its rim; there he takes himself to be in the light.
    static constexpr float PoolInsideReach = 1.6f;
    /// Metres the sparks start inside the pool's rim, so that they drift up over the lit ground.
    static constexpr float SparksInsidePool = 0.1f;

    std::weak_ptr<Game::Qwest> Qwest;
    /// Metres from the middle, before the quest's scale, at which the hero's body sets the light off. Its
    /// trigger, its lit pool and its sparks are all sized from this one figure; 0 leaves them as authored.
    float Reach = 0;
    static void Describe(Engine::Fields& fields);

private:
    void OnWake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

class QwestPoint : public Engine::Component {
public:
    std::weak_ptr<BaseTask> Task;
    static void Describe(Engine::Fields&) {}

private:
    void OnTriggerEnter(Engine::Collider& other) override;
};

class QwestVehiclePoint : public Engine::Component {
public:
    std::weak_ptr<BaseTask> Task;
    static void Describe(Engine::Fields&) {}

    /// Metres, before the object's scale; only when the point has a sphere trigger.
    void SetRadius(float radius);

private:
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// The player's own character collider (not a passer-by's, not a bullet).
bool IsPlayerCharacter(const Engine::Collider& collider);
/// The player's body collider while he is out of every vehicle.
bool IsPlayerOnFoot(const Engine::Collider& collider);

} // namespace Game
