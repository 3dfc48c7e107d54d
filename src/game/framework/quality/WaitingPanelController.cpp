#include "game/framework/quality/WaitingPanelController.h"

#include "engine/core/RunState.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Game {

namespace {
Engine::Ref<WaitingPanelController>& Registered() {
    static Engine::RunStatic<Engine::Ref<WaitingPanelController>> instance;
    return *instance;
}
} // namespace

static const bool registered = Engine::Register<WaitingPanelController>();

WaitingPanelController* WaitingPanelController::Instance() {
    if (!Registered()) Registered() = Engine::World::Current().Find<WaitingPanelController>();
    return Registered().Get();
}

void WaitingPanelController::OnWake() { Registered() = this; }

void WaitingPanelController::StartWaiting(std::function<void()> callback) {
    StopRoutine(showing_);
    showing_ = StartRoutine(Show(std::move(callback)));
}

Engine::Routine WaitingPanelController::Show(std::function<void()> callback) {
    if (PanelWaiting) PanelWaiting->SetActive(true);
    co_await Engine::WaitReal(2);
    if (callback) callback();
    co_await Engine::WaitReal(1);
    if (PanelWaiting) PanelWaiting->SetActive(false);
}

} // namespace Game
