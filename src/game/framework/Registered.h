#pragma once
// The one registered copy of a manager for the run: it registers itself when it wakes, its users look it
// up, and a new run starts without one.

#include "engine/core/Object.h"
#include "engine/core/RunState.h"
#include "engine/scene/World.h"

namespace Game {

template <class T>
Engine::Ref<T>& Registered() {
    static Engine::RunStatic<Engine::Ref<T>> instance;
    return *instance;
}

/// The registered one, else the first found in the loaded scenes, which then stays registered.
template <class T>
T* RegisteredOrFound() {
    Engine::Ref<T>& instance = Registered<T>();
    if (!instance) instance = Engine::World::Current().Find<T>();
    return instance.Get();
}

} // namespace Game
