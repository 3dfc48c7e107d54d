#pragma once
// The game's analytics front, on an object that lasts the whole run: every event goes to each adapter on that
// object. The one adapter writes short event names to the local analytics service, which keeps them in a
// file of bounded size in the data folder; nothing leaves the machine.

#include "engine/ui/PointerHandler.h"
#include "game/ads/IAnalyticsManager.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Game {

enum class EventsLabels {
    Disabled = 0,
    GamePlayed20sec = 1,
    MoneyEarned = 2,
    MoneySpent = 3,
    TotalTimeInGame = 4,
    ExitToMenu = 5,
    Settings = 6,
    Quests = 7,
    Upgrades = 8,
    Achievments = 9,
    Shop = 10,
    BackToGame = 11,
    InAppGems = 12,
    Weapon = 13,
    Skins = 14,
    Bonuses = 15,
    Money = 16,
    Patrons = 17,
    Superpowers = 18,
    Vehicles = 19
};

class BaseAnalyticsAdapter : public Engine::Component, public IAnalyticsManager {};

class AnalyticsManager : public BaseAnalyticsManager {
public:
    using BaseAnalyticsManager::SendEvent;
    void SendEvent(std::string_view eventName, std::string_view valueName, std::string_view value) override;
    void SendEvent(std::string_view eventName, std::string_view valueName, int value) override;
    void SendEvent(std::string_view eventName) override;
    void SendInitEvent();

protected:
    bool SetUp() override;

private:
    void OnStart() override;
    std::vector<Engine::Ref<BaseAnalyticsAdapter>>& Adapters();
};

/// Writes event names to the analytics service once it is ready; until then they are held, in order.
class RemoteAnalyticsAdapter : public BaseAnalyticsAdapter {
public:
    static constexpr int EventNameMaxLength = 2;
    static constexpr int ValueNameMaxLength = 10;
    static constexpr int ValueMaxLength = 10;
    static constexpr int NameOnlyMaxLength = 22;

    static void Describe(Engine::Fields&) {}

    /// Events are sent at all.
    static bool AnalyticsEnabled();
    static void SetAnalyticsEnabled(bool enabled);
    /// Trimmed, stripped of all but letters, digits and underscores, and cut to `maxLength`.
    static std::string FixValue(std::string_view text, int maxLength);

    using BaseAnalyticsAdapter::SendEvent;
    void SendEvent(std::string_view eventName, std::string_view valueName, std::string_view value) override;
    void SendEvent(std::string_view eventName, std::string_view valueName, int value) override;
    void SendEvent(std::string_view eventName) override;

private:
    // What the service's worker shares with the main thread, guarded by `lock`: the ready state, the events
    // held until then and the hand-over, so that every event is written once and in order.
    struct Gate {
        std::mutex lock;
        bool ready = false;
        bool failed = false;
        std::vector<std::string> held;
    };

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void Begin();
    void Send(std::string name);

    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    bool started_ = false;
};

/// One configured event.
struct AnalyticsEvent {
    std::string Name;
    AnalyticEventActionType ActionType = AnalyticEventActionType::UN;
    EventsLabels EventLabel = EventsLabels::Disabled;
    std::string ValueName;
    std::string Value;
    static void Describe(Engine::Fields& fields);
};

/// The table of configured events, by label, that interface elements send.
class AnalyticsEventHelper : public Engine::Component {
public:
    std::vector<AnalyticsEvent> Events;

    static void Describe(Engine::Fields& fields);
    static void SendAnalyticsEvent(AnalyticEventActionType actionType, EventsLabels label);

private:
    void OnWake() override;
};

/// Sends a configured event when its object is enabled or clicked.
class AnalyticsEventPerformer : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    AnalyticEventActionType ActionType = AnalyticEventActionType::UN;
    EventsLabels Label = EventsLabels::Disabled;
    bool SendEventOnEnable = false;
    bool SendEventOnClick = false;

    static void Describe(Engine::Fields& fields);
    void SendAnalyticsEvent();
    void OnClick(const Engine::Ui::PointerEvent&) override;

private:
    void OnEnable() override;
};

} // namespace Game
