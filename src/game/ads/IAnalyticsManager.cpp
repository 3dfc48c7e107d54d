#include "game/ads/IAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"

namespace Game {

static const bool iAnalyticsManagerRegistered =
    Engine::Register<BaseAnalyticsManager>({.PlacedBy = Engine::Placement::Base});

namespace {
struct Fronts {
    std::unique_ptr<IAnalyticsManager> handedIn;
    Engine::Ref<BaseAnalyticsManager> component;
};
Fronts& CurrentFronts() {
    static Engine::RunStatic<Fronts> fronts;
    return *fronts;
}
} // namespace

void IAnalyticsManager::SendEvent(AnalyticEventActionType actionType, std::string_view valueName,
                                  std::string_view value) {
    SendEvent(Engine::EnumName(actionType), valueName, value);
}
void IAnalyticsManager::SendEvent(AnalyticEventActionType actionType, std::string_view valueName, int value) {
    SendEvent(Engine::EnumName(actionType), valueName, value);
}
void IAnalyticsManager::SendEvent(std::string_view, std::string_view, std::string_view) {}
void IAnalyticsManager::SendEvent(std::string_view, std::string_view, int) {}
void IAnalyticsManager::SendEvent(std::string_view) {}

std::string IAnalyticsManager::EventName(AnalyticEventActionType actionType, std::string_view valueName, int value) {
    return std::string(Engine::EnumName(actionType)) + "_" + std::string(valueName) + "_" + std::to_string(value);
}

void BaseAnalyticsManager::Describe(Engine::Fields& fields) {
    fields.Add("EnableDebug", &BaseAnalyticsManager::EnableDebug);
}

IAnalyticsManager& BaseAnalyticsManager::Instance() {
    static IAnalyticsManager nothing;
    Fronts& fronts = CurrentFronts();
    if (fronts.handedIn) return *fronts.handedIn;
    if (BaseAnalyticsManager* front = fronts.component.Get()) return *front;
    return nothing;
}

bool BaseAnalyticsManager::HasInstance() { return CurrentFronts().handedIn || CurrentFronts().component; }

void BaseAnalyticsManager::SetInstance(std::unique_ptr<IAnalyticsManager> manager) {
    CurrentFronts().handedIn = std::move(manager);
}

bool BaseAnalyticsManager::SetUp() {
    Fronts& fronts = CurrentFronts();
    if (fronts.component && fronts.component.Get() != this) {
        Engine::Destroy(Owner());
        return false;
    }
    fronts.component = Engine::Ref<BaseAnalyticsManager>(*this);
    return true;
}

void BaseAnalyticsManager::OnDestroy() {}

void BaseAnalyticsManager::SendEvent(std::string_view eventName, std::string_view valueName, std::string_view value) {
    if (EnableDebug) Engine::Log::Info("Analytics: Dummy event hit. '{}.{} = {}'", eventName, valueName, value);
}
void BaseAnalyticsManager::SendEvent(std::string_view eventName, std::string_view valueName, int value) {
    if (EnableDebug) Engine::Log::Info("Analytics: Dummy event hit. '{}.{} = {}'", eventName, valueName, value);
}
void BaseAnalyticsManager::SendEvent(std::string_view eventName) {
    if (EnableDebug) Engine::Log::Info("Analytics: Dummy event hit. '{}'", eventName);
}
void BaseAnalyticsManager::SendIntEvent(std::string_view eventName, std::string_view valueName, int value) {
    BaseAnalyticsManager::SendEvent(eventName, valueName, value);
}

} // namespace Game
