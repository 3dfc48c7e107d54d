#pragma once
// A front that keeps the names of the events it is given, for the whole test: hand it in, send, read.

#include "game/ads/IAnalyticsManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Testing {

struct RecordedEvents : Game::IAnalyticsManager {
    std::vector<std::string>* names;
    explicit RecordedEvents(std::vector<std::string>& into) : names(&into) {}
    /// Puts a recorder in as the front of the run; its names go to `into`.
    static void HandIn(std::vector<std::string>& into) {
        Game::BaseAnalyticsManager::SetInstance(std::make_unique<RecordedEvents>(into));
    }
    using IAnalyticsManager::SendEvent;
    void SendEvent(std::string_view event, std::string_view valueName, std::string_view value) override {
        names->push_back(std::string(event) + "_" + std::string(valueName) + "_" + std::string(value));
    }
    void SendEvent(std::string_view event) override { names->push_back(std::string(event)); }
};

} // namespace Testing
