#pragma once
// The analytics front: usage events named "{action}_{value name}_{value}". Every event of the game goes
// through BaseAnalyticsManager::Instance(); with no front in play a send does nothing.

#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace Game {

enum class AnalyticEventActionType { UN = 0, T = 1, M = 2, P = 3, AM = 4, AS = 5, U = 6 };
enum class AnalyticValueName { TInGame = 0, FNormal = 1, FSpike = 2, FPercent = 3, Session = 4, Retention = 5 };

/// Every overload ends in one of the three named by text; each does nothing unless a front overrides it.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    virtual void SendEvent(AnalyticEventActionType actionType, std::string_view valueName, std::string_view value);
    virtual void SendEvent(AnalyticEventActionType actionType, std::string_view valueName, int value);
    virtual void SendEvent(std::string_view eventName, std::string_view valueName, std::string_view value);
    virtual void SendEvent(std::string_view eventName, std::string_view valueName, int value);
    virtual void SendEvent(std::string_view eventName);
};

class BaseAnalyticsManager : public Engine::Component, public IAnalyticsManager {
public:
    bool EnableDebug = false; ///< log every event

    static void Describe(Engine::Fields& fields);

    /// The front of the run, the first to wake; one that does nothing when there is none.
    static IAnalyticsManager& Instance();
    static bool HasInstance();

    using IAnalyticsManager::SendEvent;
    void SendEvent(std::string_view eventName, std::string_view valueName, std::string_view value) override;
    void SendEvent(std::string_view eventName, std::string_view valueName, int value) override;
    void SendEvent(std::string_view eventName) override;
    virtual void SendIntEvent(std::string_view eventName, std::string_view valueName, int value);

protected:
    /// False when another front was first: this one's object is then on its way out and sets nothing up.
    virtual bool SetUp();

private:
    void OnWake() override { SetUp(); }
};

} // namespace Game
