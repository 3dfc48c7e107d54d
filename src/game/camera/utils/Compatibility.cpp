#include "game/camera/utils/Compatibility.h"

#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"

namespace Game::Character::Utils {

namespace {

Engine::Window* GameWindow() {
    Engine::Runtime* run = Engine::Runtime::Running();
    return run ? run->GetWindow() : nullptr;
}

} // namespace

void Compatibility::SetCursorVisible(bool visible) {
    if (Engine::Window* window = GameWindow(); window && window->PointerVisible() != visible)
        window->SetPointerVisible(visible);
}

void Compatibility::LockCursor(bool lock) {
    Engine::Window* window = GameWindow();
    if (!window) return;
    // Asked every frame: only a change reaches the device, so a display without pointer lock warns once.
    static Engine::RunStatic<int> lastRequest(-1);
    if (*lastRequest == int(lock)) return;
    *lastRequest = int(lock);
    window->SetPointerLocked(lock);
}

bool Compatibility::IsCursorLocked() {
    Engine::Window* window = GameWindow();
    return window && window->PointerLocked();
}

void Compatibility::SetVisible(Engine::SceneObject& obj, bool visible, bool includeInactive) {
    for (auto* renderer : obj.GetAllInChildren<Engine::MeshRenderer>(includeInactive)) renderer->SetEnabled(visible);
    for (auto* renderer : obj.GetAllInChildren<Engine::SkinnedMeshRenderer>(includeInactive))
        renderer->SetEnabled(visible);
}

void Compatibility::SetActiveRecursively(Engine::SceneObject& obj, bool active) {
    for (size_t i = 0; i < obj.ChildCount(); ++i) SetActiveRecursively(obj.ChildObject(i), active);
    obj.SetActive(active);
}

void Compatibility::EnableCollider(Engine::SceneObject& obj, bool enable) {
    for (auto* collider : obj.GetAllInChildren<Engine::Collider>(true)) collider->SetEnabled(enable);
}

void Compatibility::Destroy(Engine::Object& obj, bool) { Engine::Destroy(obj); }

} // namespace Game::Character::Utils
