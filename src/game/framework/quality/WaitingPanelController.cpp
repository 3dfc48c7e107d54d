/*
 * Runs a callback in the middle of a timed panel display, so that the work happens while the panel
 * covers the screen.
 */
#include "game/framework/quality/WaitingPanelController.h"

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/framework/Registered.h"

namespace Game {

static const bool waitingPanelControllerRegistered = Engine::Register<WaitingPanelController>();

WaitingPanelController* WaitingPanelController::Instance() { return RegisteredOrFound<WaitingPanelController>(); }

void WaitingPanelController::OnWake() { Registered<WaitingPanelController>() = this; }

void WaitingPanelController::StartWaiting(std::function<void()> callback) {
    // Stopping a run during its first two seconds drops its callback for good. The new run shows
    // the panel again and restarts the full wait.
    StopRoutine(showing_);
    showing_ = StartRoutine(Show(std::move(callback)));
}

// The callback is taken by value so that the coroutine owns it across the waits, after
// StartWaiting has returned.
Engine::Routine WaitingPanelController::Show(std::function<void()> callback) {
    if (PanelWaiting) PanelWaiting->SetActive(true);
    co_await Engine::WaitReal(2);
    if (callback) callback();
    co_await Engine::WaitReal(1);
    if (PanelWaiting) PanelWaiting->SetActive(false);
}

} // namespace Game
