/*
 * Keeps the listeners of a shared event and calls them when it is raised; listeners add themselves
 * on enabling and leave on disabling.
 */
#include "game/framework/GameEvent.h"

#include <algorithm>

namespace Game {

static const bool gameEventRegistered = Engine::RegisterAsset<GameEvent>() && Engine::Register<GameEventListener>();

void GameEvent::Raise() {
    // Over a copy: a response may unregister its own listener or disable others while the event is raised.
    std::vector<Engine::Ref<GameEventListener>> listeners = eventListeners_;
    // The test lowers i before the body uses it, so the loop covers size - 1 down to 0 and skips
    // an empty list.
    for (size_t i = listeners.size(); i-- > 0;)
        if (GameEventListener* listener = listeners[i].Get()) listener->OnEventRaised();
}

void GameEvent::RegisterListener(GameEventListener& listener) {
    for (auto& l : eventListeners_)
        if (l.Get() == &listener) return;
    eventListeners_.emplace_back(&listener);
}

void GameEvent::UnregisterListener(GameEventListener& listener) {
    // Empty references are swept out along the way.
    std::erase_if(eventListeners_, [&](const Engine::Ref<GameEventListener>& l) { return l.Get() == &listener || !l; });
}

void GameEventListener::OnEnable() {
    if (GameEvent* event = Event.Get()) event->RegisterListener(*this);
}

void GameEventListener::OnDisable() {
    if (GameEvent* event = Event.Get()) event->UnregisterListener(*this);
}

} // namespace Game
