/*
 * Passes usage events to the component holding the front slot, or to a do-nothing object while the
 * slot is empty, so callers can send without checking first. The overloads that take an action
 * type turn it into text and call the virtual text overloads, which is where a front's overrides
 * take effect. A front claims the slot in SetUp when it wakes.
 */
#include "game/ads/IAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"

namespace Game {

static const bool iAnalyticsManagerRegistered =
    Engine::Register<BaseAnalyticsManager>({.PlacedBy = Engine::Placement::Base});

namespace {
Engine::Ref<BaseAnalyticsManager>& CurrentFront() {
    static Engine::RunStatic<Engine::Ref<BaseAnalyticsManager>> front;
    return *front;
}
} // namespace

void IAnalyticsManager::SendEvent(AnalyticEventActionType actionType, std::string_view valueName,
                                  std::string_view value) {
    // The text argument selects the string overload, and the call is virtual: AM with "PPolicy"
    // and "Showed" arrives at the front as three texts.
    SendEvent(Engine::EnumName(actionType), valueName, value);
}
void IAnalyticsManager::SendEvent(AnalyticEventActionType actionType, std::string_view valueName, int value) {
    SendEvent(Engine::EnumName(actionType), valueName, value);
}
void IAnalyticsManager::SendEvent(std::string_view, std::string_view, std::string_view) {}
void IAnalyticsManager::SendEvent(std::string_view, std::string_view, int) {}
void IAnalyticsManager::SendEvent(std::string_view) {}

void BaseAnalyticsManager::Describe(Engine::Fields& fields) {
    fields.Add("EnableDebug", &BaseAnalyticsManager::EnableDebug);
}

IAnalyticsManager& BaseAnalyticsManager::Instance() {
    static IAnalyticsManager nothing;
    if (BaseAnalyticsManager* front = CurrentFront().Get()) return *front;
    return nothing;
}

bool BaseAnalyticsManager::HasInstance() { return bool(CurrentFront()); }

bool BaseAnalyticsManager::SetUp() {
    Engine::Ref<BaseAnalyticsManager>& front = CurrentFront();
    // A repeated call by the holder passes this test, so calling SetUp twice is harmless. An
    // override has to check the result before doing work of its own.
    if (front && front.Get() != this) {
        Engine::Destroy(Owner());
        return false;
    }
    front = Engine::Ref<BaseAnalyticsManager>(*this);
    return true;
}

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
    // The qualified name bypasses virtual dispatch, so this logs here even when a derived front
    // overrides SendEvent.
    BaseAnalyticsManager::SendEvent(eventName, valueName, value);
}

} // namespace Game
