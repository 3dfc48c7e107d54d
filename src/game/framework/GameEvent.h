#pragma once
// A shared event asset that scene listeners subscribe to, raised by faction standings and the mission flow.
// Listeners are called last registered first, so one may unregister itself while the event is raised.

#include "engine/assets/Assets.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Game {

class GameEventListener;

class GameEvent : public Engine::Asset {
public:
    void Raise();
    void RegisterListener(GameEventListener& listener);
    void UnregisterListener(GameEventListener& listener);

private:
    std::vector<Engine::Ref<GameEventListener>> eventListeners_;
};

class GameEventListener : public Engine::Component {
public:
    Engine::Ref<GameEvent> Event;
    Engine::CallList Response;

    static void Describe(Engine::Fields& fields) {
        fields.Add("Event", &GameEventListener::Event).Add("Response", &GameEventListener::Response);
    }

    void OnEventRaised() { Response.Invoke(); }

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Game
