/*
 * Passes pointer requests to the running game's window. Without a runtime or a window the setters
 * do nothing and the lock reads as false.
 */
#include "game/camera/utils/Compatibility.h"

#include "engine/platform/Window.h"
#include "engine/runtime/Runtime.h"

namespace Game::Character::Utils {

namespace {

Engine::Window* GameWindow() {
    Engine::Runtime* run = Engine::Runtime::Running();
    return run ? run->GetWindow() : nullptr;
}

} // namespace

void Compatibility::SetCursorVisible(bool visible) {
    // The window is told only of a change, so repeating the same request is harmless.
    if (Engine::Window* window = GameWindow(); window && window->PointerVisible() != visible)
        window->SetPointerVisible(visible);
}

void Compatibility::LockCursor(bool lock) {
    if (Engine::Window* window = GameWindow()) window->SetPointerLocked(lock);
}

bool Compatibility::IsCursorLocked() {
    Engine::Window* window = GameWindow();
    return window && window->PointerLocked();
}

} // namespace Game::Character::Utils
