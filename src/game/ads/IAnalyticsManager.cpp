#include "game/ads/IAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/TypeName.h"

namespace Game {

namespace {
std::unique_ptr<IAnalyticsManager>& Current() {
    static Engine::RunStatic<std::unique_ptr<IAnalyticsManager>> manager;
    return *manager;
}
} // namespace

std::string IAnalyticsManager::EventName(AnalyticEventActionType actionType, std::string_view valueName, int value) {
    return std::string(Engine::EnumName(actionType)) + "_" + std::string(valueName) + "_" + std::to_string(value);
}

IAnalyticsManager& BaseAnalyticsManager::Instance() {
    if (!Current()) Current() = std::make_unique<BaseAnalyticsManager>();
    return *Current();
}

void BaseAnalyticsManager::SetInstance(std::unique_ptr<IAnalyticsManager> manager) { Current() = std::move(manager); }

void BaseAnalyticsManager::SendEvent(AnalyticEventActionType actionType, std::string_view valueName, int value) {
    Engine::Log::Info("analytics event {}", EventName(actionType, valueName, value));
}

} // namespace Game
