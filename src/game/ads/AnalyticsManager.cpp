/*
 * Fans analytics events out to the adapters on the front's object and, through
 * RemoteAnalyticsAdapter, writes them as short names to the local service. AnalyticsManager
 * collects the adapters in SetUp; its SendEvent overloads call the base first and then the
 * adapters still alive. The remote adapter waits for the privacy policy and the service's check,
 * holding events in a Gate shared with the service's callback. Interface elements come in another
 * way: AnalyticsEventPerformer names a label, and AnalyticsEventHelper looks up what to send for
 * it. The flags, adapter list and event table they share live in one AnalyticsRun.
 */
#include "game/ads/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ads/LocalAnalyticsService.h"
#include "game/ads/PrivacyPolicyManager.h"

#include <cctype>

namespace Game {

static const bool analyticsManagerRegistered =
    Engine::Register<AnalyticsManager>() && Engine::Register<RemoteAnalyticsAdapter>() &&
    Engine::Register<AnalyticsEventHelper>() && Engine::Register<AnalyticsEventPerformer>();

namespace {
/// Events held before the service is ready; more than this are dropped rather than kept without end.
constexpr size_t MaxHeldEvents = 512;

// Kept outside the components, so that a front or helper created later sees which one-time steps
// are already done.
struct AnalyticsRun {
    std::vector<Engine::Ref<BaseAnalyticsAdapter>> adapters;
    bool adaptersTaken = false;
    bool initEventSent = false;
    bool analyticsEnabled = true;
    std::map<EventsLabels, AnalyticsEvent> eventDictionary;
    bool helperInited = false;
};
AnalyticsRun& Run() {
    static Engine::RunStatic<AnalyticsRun> run;
    return *run;
}
} // namespace

// The front

std::vector<Engine::Ref<BaseAnalyticsAdapter>>& AnalyticsManager::Adapters() { return Run().adapters; }

bool AnalyticsManager::SetUp() {
    if (!BaseAnalyticsManager::SetUp()) return false;
    // The front outlives every scene, so that the adapters it points at do too.
    if (!Owner().GetTransform().Parent()) Engine::World::Current().KeepAcrossLoads(Owner());
    // Only components on the front's own object are searched, and only once; an adapter added
    // afterwards gets no events.
    if (!Run().adaptersTaken) {
        Run().adaptersTaken = true;
        for (auto& component : Owner().Components())
            if (auto* adapter = dynamic_cast<BaseAnalyticsAdapter*>(component.get())) Adapters().emplace_back(*adapter);
    }
    return true;
}

void AnalyticsManager::OnStart() {
    if (Run().initEventSent) return;
    Run().initEventSent = true;
    SendInitEvent();
}

void AnalyticsManager::SendInitEvent() {
    SendEvent(AnalyticEventActionType::T, Engine::EnumName(AnalyticValueName::Session), std::string_view("start"));
    SendEvent(AnalyticEventActionType::T, Engine::EnumName(AnalyticValueName::Session), std::string_view("alive"));
}

void AnalyticsManager::SendEvent(std::string_view eventName, std::string_view valueName, std::string_view value) {
    BaseAnalyticsManager::SendEvent(eventName, valueName, value);
    for (auto& adapter : Adapters())
        if (adapter) adapter->SendEvent(eventName, valueName, value);
}

void AnalyticsManager::SendEvent(std::string_view eventName, std::string_view valueName, int value) {
    BaseAnalyticsManager::SendEvent(eventName, valueName, value);
    for (auto& adapter : Adapters())
        if (adapter) adapter->SendEvent(eventName, valueName, value);
}

void AnalyticsManager::SendEvent(std::string_view eventName) {
    BaseAnalyticsManager::SendEvent(eventName);
    for (auto& adapter : Adapters())
        if (adapter) adapter->SendEvent(eventName);
}

// The adapter

bool RemoteAnalyticsAdapter::AnalyticsEnabled() { return Run().analyticsEnabled; }
void RemoteAnalyticsAdapter::SetAnalyticsEnabled(bool enabled) { Run().analyticsEnabled = enabled; }

// The limit applies to what is left after stripping: with a limit of 10, "Received-Money" becomes
// "ReceivedMoney", 13 characters, and is cut to "ReceivedMo". The casts to unsigned char are
// needed because isspace and isalnum are undefined for negative char values. maxLength must not be
// negative.
std::string RemoteAnalyticsAdapter::FixValue(std::string_view text, int maxLength) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    std::string cleaned;
    for (char c : text.substr(first, last - first))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') cleaned += c;
    if (cleaned.size() > size_t(maxLength)) {
        Engine::Log::Info("Analytic value [{}] length is {}, but max is {}", cleaned, cleaned.size(), maxLength);
        cleaned.resize(size_t(maxLength));
    }
    return cleaned;
}

void RemoteAnalyticsAdapter::OnStart() {
    if (PrivacyPolicyManager::Accepted()) Begin();
}

void RemoteAnalyticsAdapter::OnFrame() {
    // Nothing is collected before the player has accepted the privacy policy.
    if (!started_ && PrivacyPolicyManager::Accepted()) Begin();
}

void RemoteAnalyticsAdapter::Begin() {
    // Set before the check is requested, so that OnFrame does not request it again while the
    // answer is pending.
    started_ = true;
    // The callback may outlive the adapter, so it holds the gate weakly; once locked, the gate
    // stays alive until the callback ends, even if the adapter is destroyed meanwhile.
    std::weak_ptr<Gate> gate = gate_;
    LocalAnalyticsService& service = LocalAnalyticsService::Shared();
    service.CheckDependencies([gate, &service](bool writable) {
        std::shared_ptr<Gate> open = gate.lock();
        if (!open) return; // the adapter has gone
        std::lock_guard guard(open->lock);
        if (!writable) {
            Engine::Log::Warning("Could not resolve the analytics service's dependencies: {} cannot be written",
                                 service.File().string());
            open->failed = true;
            open->held.clear();
            return;
        }
        // Turning ready and writing out the held events happen under one lock. Otherwise a Send on
        // the main thread could see ready and log a new event ahead of older ones.
        open->ready = true;
        for (const std::string& name : open->held) service.LogEvent(name);
        open->held.clear();
    });
}

// The callback may still get hold of the gate at this moment; emptied under the lock, it leaves
// nothing to write.
void RemoteAnalyticsAdapter::OnDestroy() {
    std::lock_guard guard(gate_->lock);
    gate_->held.clear();
}

// An event is dropped when analytics is off or the service has failed, held while the service is
// not ready, and otherwise logged at once. At 512 held events the newcomer is dropped and the
// older ones stay. LogEvent runs with the lock held to keep the order, so it must not lead back
// into Send: one thread cannot lock a std::mutex twice.
void RemoteAnalyticsAdapter::Send(std::string name) {
    if (!AnalyticsEnabled()) return;
    std::lock_guard guard(gate_->lock);
    if (gate_->failed) return;
    if (!gate_->ready) {
        if (gate_->held.size() < MaxHeldEvents) gate_->held.push_back(std::move(name));
        return;
    }
    LocalAnalyticsService::Shared().LogEvent(name);
}

// Parts are cut one by one, so a long value name cannot push out the value. "T", "Retention" and
// "userReturn" give "T_Retention_userReturn"; the longest result is 2 + 1 + 10 + 1 + 10 = 24
// characters.
void RemoteAnalyticsAdapter::SendEvent(std::string_view eventName, std::string_view valueName, std::string_view value) {
    Send(FixValue(eventName, EventNameMaxLength) + "_" + FixValue(valueName, ValueNameMaxLength) + "_" +
         FixValue(value, ValueMaxLength));
}

void RemoteAnalyticsAdapter::SendEvent(std::string_view eventName, std::string_view valueName, int value) {
    SendEvent(eventName, valueName, std::string_view(std::to_string(value)));
}

void RemoteAnalyticsAdapter::SendEvent(std::string_view eventName) { Send(FixValue(eventName, NameOnlyMaxLength)); }

// Configured events

void AnalyticsEvent::Describe(Engine::Fields& fields) {
    fields.Add("Name", &AnalyticsEvent::Name)
        .Add("ActionType", &AnalyticsEvent::ActionType)
        .Add("EventLabel", &AnalyticsEvent::EventLabel)
        .Add("ValueName", &AnalyticsEvent::ValueName)
        .Add("Value", &AnalyticsEvent::Value);
}

void AnalyticsEventHelper::Describe(Engine::Fields& fields) { fields.Add("Events", &AnalyticsEventHelper::Events); }

// The first helper to wake fills the table for the run. Entries are copied, so they outlast the
// helper.
void AnalyticsEventHelper::OnWake() {
    AnalyticsRun& run = Run();
    if (run.helperInited) return;
    run.helperInited = true;
    for (const AnalyticsEvent& event : Events)
        if (!run.eventDictionary.emplace(event.EventLabel, event).second)
            Engine::Log::Warning("the analytics event {} is configured twice; the first entry stays",
                                 Engine::EnumName(event.EventLabel));
}

// The action type comes from the caller; the table entry supplies just the value name and value,
// and its own ActionType is not read here. A helper must have woken first, or the label is not
// found.
void AnalyticsEventHelper::SendAnalyticsEvent(AnalyticEventActionType actionType, EventsLabels label) {
    // With no front in play there is nobody to tell, and no table to look in either.
    if (label == EventsLabels::Disabled || !BaseAnalyticsManager::HasInstance()) return;
    auto found = Run().eventDictionary.find(label);
    if (found == Run().eventDictionary.end()) {
        Engine::Log::Warning("the analytics event {} has no entry; nothing is sent", Engine::EnumName(label));
        return;
    }
    BaseAnalyticsManager::Instance().SendEvent(actionType, found->second.ValueName,
                                               std::string_view(found->second.Value));
}

void AnalyticsEventPerformer::Describe(Engine::Fields& fields) {
    fields.Add("ActionType", &AnalyticsEventPerformer::ActionType)
        .Add("Label", &AnalyticsEventPerformer::Label)
        .Add("SendEventOnEnable", &AnalyticsEventPerformer::SendEventOnEnable)
        .Add("SendEventOnClick", &AnalyticsEventPerformer::SendEventOnClick);
}

void AnalyticsEventPerformer::SendAnalyticsEvent() { AnalyticsEventHelper::SendAnalyticsEvent(ActionType, Label); }

void AnalyticsEventPerformer::OnEnable() {
    if (SendEventOnEnable) SendAnalyticsEvent();
}

void AnalyticsEventPerformer::OnClick(const Engine::Ui::PointerEvent&) {
    if (SendEventOnClick) SendAnalyticsEvent();
}

} // namespace Game
