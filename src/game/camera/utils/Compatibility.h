#pragma once
// Thin wrappers over the device calls that the camera package makes: the desktop pointer, renderer and
// collider switches over a tree, and activation helpers that accept a missing object.

#include "engine/scene/SceneObject.h"

namespace Game::Character::Utils {

struct Compatibility {
    static void SetCursorVisible(bool visible);
    /// Locks the pointer to the window (hidden, relative motion), or lets it go.
    static void LockCursor(bool lock);
    static bool IsCursorLocked();

    /// Enables or disables every mesh and skinned mesh renderer in the tree.
    static void SetVisible(Engine::SceneObject& obj, bool visible, bool includeInactive);
    static bool IsActive(const Engine::SceneObject* obj) { return obj && obj->ActiveSelf(); }
    static void SetActive(Engine::SceneObject* obj, bool active) {
        if (obj) obj->SetActive(active);
    }
    /// Descendants first, depth first, then the object itself.
    static void SetActiveRecursively(Engine::SceneObject& obj, bool active);
    static void EnableCollider(Engine::SceneObject& obj, bool enable);
    /// At the end of the frame while the game runs; at once otherwise.
    static void Destroy(Engine::Object& obj, bool allowDestroyingAssets = false);
};

} // namespace Game::Character::Utils
