#include "game/quests/QwestTriggers.h"

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/quests/BaseTask.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/vehicles/DrivableVehicle.h"

#include <algorithm>

namespace Game {

static const bool qwestTriggersRegistered =
    Engine::Register<QwestStart>() && Engine::Register<QwestPoint>() && Engine::Register<QwestVehiclePoint>();

namespace {
void ReturnToPool(Engine::Component& trigger) {
    if (PoolManager::Exists() && PoolManager::Instance().IsInUse(trigger.Owner()))
        PoolManager::Instance().ReturnToPool(&trigger);
}
} // namespace

bool IsPlayerOnFoot(const Engine::Collider& collider) {
    // Seated, the player's own colliders still ride along in the vehicle; starts and points are walked into.
    // Only his body counts: the kick's reach and his fists stick out ahead of him, and a light would count
    // a metre and a half early when he faces it and not when he backs into it.
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* player = players ? players->Player.Get() : nullptr;
    auto* hub = Character::PlayerInteractionsManager::Instance();
    return player && &collider.Owner() == &player->Owner() && !collider.IsTrigger() && !(hub && hub->IsInVehicle());
}

bool IsPlayerCharacter(const Engine::Collider& collider) {
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    Character::Player* player = players ? players->Player.Get() : nullptr;
    return player &&
           (&collider.Owner() == &player->Owner() || collider.GetTransform().IsChildOf(player->GetTransform()));
}

void QwestStart::Describe(Engine::Fields& fields) { fields.Add("Reach", &QwestStart::Reach); }

void QwestStart::OnWake() {
    if (Reach <= 0) return;
    if (auto* sphere = Owner().Get<Engine::SphereCollider>()) sphere->SetRadius(Reach);
    const float lit = std::max(0.0f, Reach - PoolInsideReach);
    if (Engine::SceneObject* pool = Owner().Find("Pool"))
        pool->GetTransform().SetLocalScale(Engine::Vec3(2 * lit, 2 * lit, 1));
    for (Engine::ParticleSystem* sparks : Owner().GetAllInChildren<Engine::ParticleSystem>(true))
        sparks->Radius = std::max(0.0f, lit - SparksInsidePool);
}

void QwestStart::OnTriggerEnter(Engine::Collider& other) {
    GameEventManager* hub = GameEventManager::Instance();
    if (!hub || hub->TimeQwestActive() || !IsPlayerOnFoot(other)) return;
    if (std::shared_ptr<Game::Qwest> qwest = Qwest.lock()) hub->StartQwest(*qwest);
    ReturnToPool(*this);
}

void QwestPoint::OnTriggerEnter(Engine::Collider& other) {
    GameEventManager* hub = GameEventManager::Instance();
    std::shared_ptr<BaseTask> task = Task.lock();
    if (!hub || !task || !IsPlayerOnFoot(other)) return;
    // While a timed quest runs the point of another quest stays, for its event would not be heard.
    if (hub->CurrentTimeQwest && hub->CurrentTimeQwest != task->CurrentQwest) return;
    hub->Event.PointReachedEvent(GetTransform().Position(), task.get());
    Task.reset();
    ReturnToPool(*this);
}

void QwestVehiclePoint::SetRadius(float radius) {
    if (auto* sphere = Owner().Get<Engine::SphereCollider>()) sphere->SetRadius(radius);
}

void QwestVehiclePoint::OnTriggerEnter(Engine::Collider& other) {
    GameEventManager* hub = GameEventManager::Instance();
    auto* players = Character::PlayerInteractionsManager::Instance();
    std::shared_ptr<BaseTask> task = Task.lock();
    if (!hub || !players || !task || !players->IsDrivingAVehicle()) return;
    // The seated player's own colliders are off; the driven vehicle carries him in.
    Vehicle::DrivableVehicle* driven = players->LastDrivableVehicle.Get();
    bool carried = IsPlayerCharacter(other) || other.GetTransform().IsChildOf(driven->GetTransform()) ||
                   &other.Owner() == &driven->Owner();
    if (carried) hub->Event.PointReachedByVehicleEvent(GetTransform().Position(), task.get(), driven);
}

} // namespace Game
