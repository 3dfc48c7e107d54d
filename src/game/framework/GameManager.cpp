/*
 * Keeps the logging flag and the registered game manager together in state that lasts for one run.
 */
#include "game/framework/GameManager.h"

#include "engine/core/RunState.h"
#include "engine/scene/World.h"

namespace Game {

namespace {
struct GameFlags {
    bool ShowDebugs = false;
    Engine::Ref<GameManager> Instance;
};
GameFlags& SharedFlags() {
    static Engine::RunStatic<GameFlags> state;
    return *state;
}
} // namespace

static const bool gameManagerRegistered = Engine::Register<GameManager>();

bool& GameManager::ShowDebugs() { return SharedFlags().ShowDebugs; }

GameManager* GameManager::Instance() {
    // Lets callers ask before the manager has woken; while none is found, each call searches
    // again.
    if (!SharedFlags().Instance) SharedFlags().Instance = Engine::World::Current().Find<GameManager>();
    return SharedFlags().Instance.Get();
}

void GameManager::OnWake() {
    // A manager that wakes later does not replace the one already registered.
    if (!SharedFlags().Instance) SharedFlags().Instance = this;
}

} // namespace Game
