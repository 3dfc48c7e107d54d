#include "game/framework/GameManager.h"

#include "engine/core/RunState.h"
#include "engine/scene/World.h"

namespace Game {

namespace {
struct State {
    bool ShowDebugs = false;
    Engine::Ref<GameManager> Instance;
};
State& Shared() {
    static Engine::RunStatic<State> state;
    return *state;
}
} // namespace

static const bool gameManagerRegistered = Engine::Register<GameManager>();

bool& GameManager::ShowDebugs() { return Shared().ShowDebugs; }

GameManager* GameManager::Instance() {
    if (!Shared().Instance) Shared().Instance = Engine::World::Current().Find<GameManager>();
    return Shared().Instance.Get();
}

void GameManager::OnWake() {
    if (!Shared().Instance) Shared().Instance = this;
}

} // namespace Game
