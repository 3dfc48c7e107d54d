#include "game/quests/GameEventManager.h"

#include "game/framework/Registered.h"

namespace Game {

static const bool registered = Engine::Register<GameEventManager>({.WakeOrder = -60});

GameEventManager* GameEventManager::Instance() { return RegisteredOrFound<GameEventManager>(); }

void GameEventManager::OnWake() {
    if (!Registered<GameEventManager>()) Registered<GameEventManager>() = this;
}

void GameEventManager::OnDestroy() {
    if (Registered<GameEventManager>().Get() == this) Registered<GameEventManager>().Reset();
}

} // namespace Game
