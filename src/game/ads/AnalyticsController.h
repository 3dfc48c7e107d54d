#pragma once
// Reports how the world is played through the analytics front: money received and spent, minutes in the game,
// that the game is still played, whether the player came back, and how smoothly the device draws. A first batch
// goes 20 s after the world starts, then one every 300 s; the frame rate is measured once per installation
// over the first 40 s of counting and kept in the profile, so that later starts report it at once.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/ads/UsageStatistics.h"

#include <vector>

namespace Game {

class AnalyticsController : public Engine::Component {
public:
    static constexpr float TimeThresholdToStartSendingEvents = 20; ///< seconds of game time
    static constexpr float TimePeriodToRepeatSendingEvents = 300;  ///< seconds of game time
    static constexpr const char* NormalFPSHash = "normalFPS";      ///< profile keys of the measured rates
    static constexpr const char* SpikeFPSHash = "spikeFPS";
    static constexpr const char* SpikePercentHash = "spikePercent";

    // Ascending thresholds: money, minutes, frames per second, percent.
    std::vector<int> ReceivedMoneyEventsValues, SpentMoneyEventsValues, TimeInGameEventsValues;
    std::vector<int> NormalFPSRanges, SpikeFPSRanges, SpikePercentageRanges;
    std::vector<int> SkipTrainingRanges; ///< authored, read by nothing

    static void Describe(Engine::Fields& fields);

    /// The milestones, the alive and retention events and the closing "20sec", in that order.
    void SendBatch();

private:
    void OnStart() override;
    void OnFixedStep() override;
    static Engine::Routine Run(Engine::Ref<AnalyticsController> self);
    static Engine::Routine CountFrames(Engine::Ref<AnalyticsController> self);
    void SendRetentionEvents();
    void SendFrameRateEvents(int normal, int spike, int percent);

    float timer = 0;
    double alreadyConsideredTime = 0;
    bool firstEventIsSent = false;
    Analytics::FPSCountersController fpsCountersController;
    Analytics::RetentionChecker retentionChecker;
};

} // namespace Game
