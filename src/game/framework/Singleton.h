#pragma once
// A component that must exist exactly once and survive scene loads. Its instance is found in the loaded
// scenes, else made from the template named after the class, else made empty; once any instance has been
// destroyed, Instance gives nothing for the rest of the run. No manager of the game uses it: they register
// themselves when they wake.

#include "engine/assets/Templates.h"
#include "engine/core/RunState.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

#include <mutex>

namespace Game {

template <class T>
class Singleton : public Engine::Component {
public:
    static T* Instance() {
        State& state = Shared();
        if (state.Quitting) return nullptr;
        std::lock_guard guard(state.Lock);
        if (!state.Instance) state.Instance = Engine::World::Current().Find<T>();
        if (!state.Instance) {
            std::string name(Engine::TypeName<T>());
            Engine::SceneObject* object = nullptr;
            if (Engine::Assets::ReadText("templates/" + name + ".json")) object = Engine::Templates::Spawn(name);
            if (!object) object = &Engine::SceneObject::Create(name);
            T* component = object->Get<T>();
            if (!component) component = &object->Add<T>();
            object->SetName("(singleton) " + name);
            state.Instance = component;
        }
        return state.Instance.Get();
    }
    /// Reading it makes the instance when there is none.
    static bool InstanceExists() { return Instance() != nullptr; }

protected:
    void OnWake() override {
        State& state = Shared();
        if (state.Instance && state.Instance.Get() != this) {
            Engine::Destroy(Owner());
            return;
        }
        state.Instance = static_cast<T*>(this);
        Engine::World::Current().KeepAcrossLoads(Owner());
    }
    void OnDestroy() override {
        StopAllRoutines();
        Shared().Quitting = true;
    }

private:
    struct State {
        Engine::Ref<T> Instance;
        std::mutex Lock;
        bool Quitting = false;
    };
    static State& Shared() {
        static Engine::RunStatic<State> state;
        return *state;
    }
};

} // namespace Game
