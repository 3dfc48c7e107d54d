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
    std::weak_ptr<Game::Qwest> Qwest;
    static void Describe(Engine::Fields&) {}

private:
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
