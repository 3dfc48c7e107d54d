/*
 * Turns the player's running totals and the measured frame rate into analytics events. OnStart
 * launches Run, which waits out the opening delay, sends the first events and sets
 * firstEventIsSent; only then does OnFixedStep start timing further batches. Frame rate takes a
 * side path: Run sends figures already in the profile, or hands over to CountFrames, which
 * measures, stores and sends them. Both routines hold a Ref to the component and test it after a
 * wait, since the component may be gone by then.
 */
#include "game/ads/AnalyticsController.h"

#include "engine/scene/Time.h"
#include "game/ads/IAnalyticsManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/values/PlayerInfoManager.h"

#include <climits>
#include <cstdlib>

namespace Game {

static const bool analyticsControllerRegistered = Engine::Register<AnalyticsController>();

namespace {
using Action = AnalyticEventActionType;
using Character::PlayerInfoManager;
constexpr int NeverMeasured = INT_MIN; ///< what a frame-rate entry reads when it was never stored

void Send(Action action, std::string_view valueName, const std::string& value) {
    BaseAnalyticsManager::Instance().SendEvent(action, valueName, value);
}
int Stored(const char* key) { return BaseProfile::ResolveValue<int>(key, NeverMeasured); }
} // namespace

void AnalyticsController::Describe(Engine::Fields& fields) {
    fields.Add("ReceivedMoneyEventsValues", &AnalyticsController::ReceivedMoneyEventsValues)
        .Add("SpentMoneyEventsValues", &AnalyticsController::SpentMoneyEventsValues)
        .Add("TimeInGameEventsValues", &AnalyticsController::TimeInGameEventsValues)
        .Add("NormalFPSRanges", &AnalyticsController::NormalFPSRanges)
        .Add("SpikeFPSRanges", &AnalyticsController::SpikeFPSRanges)
        .Add("SpikePercentageRanges", &AnalyticsController::SpikePercentageRanges)
        .Add("SkipTrainingRanges", &AnalyticsController::SkipTrainingRanges);
}

void AnalyticsController::OnStart() { StartRoutine(Run(this)); }

Engine::Routine AnalyticsController::Run(Engine::Ref<AnalyticsController> self) {
    co_await Engine::Wait(TimeThresholdToStartSendingEvents);
    if (!self) co_return;
    // Opens the repeat timer in OnFixedStep, which until now returned before counting; the 300 s
    // therefore run from this point and not from the start of the world.
    self->firstEventIsSent = true;
    Send(Action::T, "TInGame", "20sec");
    self->SendRetentionEvents();
    self->SendBatch();
    int normal = Stored(NormalFPSHash), spike = Stored(SpikeFPSHash), percent = Stored(SpikePercentHash);
    // All three figures have to be present. If one is missing the whole set is measured again, so
    // that the figures sent together come from the same count.
    if (normal != NeverMeasured && spike != NeverMeasured && percent != NeverMeasured)
        self->SendFrameRateEvents(normal, spike, percent);
    else
        self->StartRoutine(CountFrames(self));
}

Engine::Routine AnalyticsController::CountFrames(Engine::Ref<AnalyticsController> self) {
    const double start = Engine::Time::LevelTime();
    for (;;) {
        co_await Engine::EndOfFrame();
        if (!self) co_return;
        if (Engine::Time::LevelTime() - start > Analytics::FPSCountersController::TimeThresholdToStopCountFPS) break;
        self->fpsCountersController.AddFrame(Engine::Time::Delta());
    }
    const Analytics::FPSCountersController& counters = self->fpsCountersController;
    int normal = counters.NormalFPS.GetFPS(), spike = counters.SpikeFPS.GetFPS();
    int percent = counters.GetPercentageFPSAtUpperBound();
    BaseProfile::StoreValue(normal, NormalFPSHash);
    BaseProfile::StoreValue(spike, SpikeFPSHash);
    BaseProfile::StoreValue(percent, SpikePercentHash);
    self->SendFrameRateEvents(normal, spike, percent);
}

void AnalyticsController::OnFixedStep() {
    const double now = Engine::Time::LevelTime();
    // One minute is credited per 60 s of level time, also during the opening delay, because this
    // stands before the firstEventIsSent test. The mark moves to now and not by 60: credited at
    // 60.02, the next minute falls due after 120.02.
    if (now > alreadyConsideredTime + 60) {
        alreadyConsideredTime = now;
        if (PlayerInfoManager::Exists())
            PlayerInfoManager::SetTotalTimeInGame(int64_t(PlayerInfoManager::TotalTimeInGame()) + 1);
    }
    if (!firstEventIsSent) return;
    if (timer >= TimePeriodToRepeatSendingEvents) {
        // Subtracting the period instead of zeroing keeps the overshoot: 300.01 leaves 0.01
        // towards the next batch.
        timer -= TimePeriodToRepeatSendingEvents;
        SendBatch();
    } else {
        timer += Engine::Time::FixedDelta();
    }
}

void AnalyticsController::SendBatch() {
    if (PlayerInfoManager::Exists()) {
        const int received = PlayerInfoManager::TotalReceivedMoney();
        const int spent = std::abs(PlayerInfoManager::TotalSpentMoney());
        const int minutes = PlayerInfoManager::TotalTimeInGame();
        // A batch repeats the thresholds reached so far, not just the newest. With 100, 500 and
        // 1000 configured and 600 received, 100 and 500 go out again each time.
        for (int threshold : ReceivedMoneyEventsValues)
            if (threshold <= received) Send(Action::M, "MReceived", Analytics::ShortNumber(threshold));
        for (int threshold : SpentMoneyEventsValues)
            if (threshold <= spent) Send(Action::M, "MSpent", Analytics::ShortNumber(threshold));
        for (int threshold : TimeInGameEventsValues)
            if (threshold <= minutes) Send(Action::T, "TInGame", Analytics::TimeText(threshold));
    }
    Send(Action::T, "Session", "alive");
    SendRetentionEvents();
    Send(Action::T, "TInGame", "20sec");
}

void AnalyticsController::SendRetentionEvents() {
    const int hours = retentionChecker.HoursFromTheFirstGame(Engine::Time::WallClock());
    // From 24 hours on, userReturn goes out with each call; the unique event comes on top of it
    // and is skipped when the checker answers none.
    if (hours >= 24) Send(Action::T, "Retention", "userReturn");
    auto event = retentionChecker.UniqueEvent(hours);
    if (event != Analytics::RetentionChecker::RetentionUniqueEventType::none)
        Send(Action::T, "Retention", Analytics::RetentionChecker::Name(event));
}

// The figures are plain ints matched by position to their range lists, so swapping two arguments
// compiles and reports them under the wrong names.
void AnalyticsController::SendFrameRateEvents(int normal, int spike, int percent) {
    Send(Action::P, "FNormal", Analytics::RangeText(NormalFPSRanges, normal));
    Send(Action::P, "FSpike", Analytics::RangeText(SpikeFPSRanges, spike));
    Send(Action::P, "FPercent", Analytics::RangeText(SpikePercentageRanges, percent));
}

} // namespace Game
