#pragma once
// The game's analytics front with an adapter that keeps the name of every event as the service would receive
// it, for the whole test: hand it in, send, read.

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ads/AnalyticsManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace Testing {

class RecordedEvents : public Game::BaseAnalyticsAdapter {
public:
    /// Makes the front of the run on an object of its own and lets it start; its start-up events are not kept,
    /// every later one goes to `into`.
    static void HandIn(std::vector<std::string>& into) {
        Engine::SceneObject& object = Engine::SceneObject::Create("Analytics");
        object.SetActive(false); // the front takes the adapters it finds when it wakes
        object.Add<RecordedEvents>().names = &into;
        object.Add<Game::AnalyticsManager>();
        object.SetActive(true);
        Engine::World::Current().Frame(1.0f / 60.0f);
        into.clear();
    }

    using BaseAnalyticsAdapter::SendEvent;
    void SendEvent(std::string_view event, std::string_view valueName, std::string_view value) override {
        names->push_back(std::string(event) + "_" + std::string(valueName) + "_" + std::string(value));
    }
    void SendEvent(std::string_view event, std::string_view valueName, int value) override {
        SendEvent(event, valueName, std::string_view(std::to_string(value)));
    }
    void SendEvent(std::string_view event) override { names->push_back(std::string(event)); }

    std::vector<std::string>* names = nullptr;
};

} // namespace Testing
