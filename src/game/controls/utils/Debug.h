#pragma once
// Null-safe scene-object operations and logging for the camera and controls.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Game::Character::Utils {

class Debug {
public:
    /// A false condition logs "Assert! " and the message as an error.
    static void Assert(bool condition, std::string_view message);
    template <class... A>
    static void Log(fmt::format_string<A...> format, A&&... args) {
        Engine::Log::Info(format, std::forward<A>(args)...);
    }
    static void Log(const Engine::Object& object) { Engine::Log::Info("{}", object.DebugName()); }
    static void ClearLog() {}
    /// The mean centre of the meshes below the object, else of its first skinned mesh, else its position.
    static Engine::Vec3 GetCentroid(const Engine::SceneObject& object);
    static void SetVisible(const Engine::SceneObject& object, bool visible, bool includeInactive);
    static void EnableCollider(const Engine::SceneObject& object, bool enable);
    static bool IsActive(const Engine::SceneObject* object) { return object && object->ActiveSelf(); }
    static void SetActive(Engine::SceneObject* object, bool active) {
        if (object) object->SetActive(active);
    }
    /// The children first, depth first, then the object.
    static void SetActiveRecursively(Engine::SceneObject* object, bool active);
    /// Destroyed at the end of the frame; there are no assets to spare outside a run.
    static void Destroy(Engine::Object& object, bool allowDestroyingAssets = false);
};

} // namespace Game::Character::Utils
