#pragma once
// The camera root object "GameCamera", under which the camera-side single instances (the input table, the
// touch controls, the occluder fader, debug drawing) create themselves on first use.

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <string_view>

namespace Game::Character::Utils {

struct CameraInstance {
    static constexpr std::string_view RootName = "GameCamera";

    /// The cached root while it exists; else the object of that name; else a new empty one.
    static Engine::SceneObject& GetCameraRoot();

    /// The first active T in the root's tree (the root included); else a new child `name` holding a new T.
    template <class T>
    static T& CreateInstance(std::string_view name) {
        Engine::SceneObject& root = GetCameraRoot();
        if (T* found = root.GetInChildren<T>()) return *found;
        Engine::SceneObject& child = Engine::SceneObject::Create(name, &root.GetTransform());
        return child.Add<T>();
    }
};

} // namespace Game::Character::Utils
