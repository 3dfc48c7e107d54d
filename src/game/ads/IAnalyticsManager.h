#pragma once
// The analytics facade: usage events named "{action}_{value name}_{value}". Until the game is given an
// analytics service, the events go to the log.

#include <memory>
#include <string>
#include <string_view>

namespace Game {

enum class AnalyticEventActionType { UN = 0, T = 1, M = 2, P = 3, AM = 4, AS = 5, U = 6 };

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    virtual void SendEvent(AnalyticEventActionType actionType, std::string_view valueName, int value) = 0;

    /// The event's name as the service receives it, e.g. "P_QHigh_3".
    static std::string EventName(AnalyticEventActionType actionType, std::string_view valueName, int value);
};

class BaseAnalyticsManager : public IAnalyticsManager {
public:
    /// The manager of the run; made on first use.
    static IAnalyticsManager& Instance();
    /// Puts another manager in its place for the rest of the run (the analytics service, when there is one).
    static void SetInstance(std::unique_ptr<IAnalyticsManager> manager);

    void SendEvent(AnalyticEventActionType actionType, std::string_view valueName, int value) override;
};

} // namespace Game
