#pragma once
// Thin wrappers over the device calls that the camera package makes: the desktop pointer, and the renderer,
// collider and activation switches over a tree, which are the developer aids' own.

#include "game/controls/utils/Debug.h"

namespace Game::Character::Utils {

struct Compatibility {
    static void SetCursorVisible(bool visible);
    /// Locks the pointer to the window (hidden, relative motion), or lets it go.
    static void LockCursor(bool lock);
    static bool IsCursorLocked();

    /// Enables or disables every mesh and skinned mesh renderer in the tree.
    static void SetVisible(Engine::SceneObject& obj, bool visible, bool includeInactive) {
        Debug::SetVisible(obj, visible, includeInactive);
    }
    static bool IsActive(const Engine::SceneObject* obj) { return Debug::IsActive(obj); }
    static void SetActive(Engine::SceneObject* obj, bool active) { Debug::SetActive(obj, active); }
    /// Descendants first, depth first, then the object itself.
    static void SetActiveRecursively(Engine::SceneObject& obj, bool active) {
        Debug::SetActiveRecursively(&obj, active);
    }
    static void EnableCollider(Engine::SceneObject& obj, bool enable) { Debug::EnableCollider(obj, enable); }
    /// At the end of the frame while the game runs; at once otherwise.
    static void Destroy(Engine::Object& obj, bool allowDestroyingAssets = false) {
        Debug::Destroy(obj, allowDestroyingAssets);
    }
};

} // namespace Game::Character::Utils
