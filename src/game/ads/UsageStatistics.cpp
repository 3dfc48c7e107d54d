/*
 * Turns frame times, hours and counts into whole-number figures and short labels. AddFrame updates
 * the running mean first and sorts the frame by bounds taken from it, so the percentage and FPS
 * readings depend on the frames fed in so far. HoursFromTheFirstGame fixes the start date on first
 * use and gives the hours that UniqueEvent matches; the text helpers keep no state.
 */
#include "game/ads/UsageStatistics.h"

#include "game/framework/profile/BaseProfile.h"

#include <cmath>

namespace Game::Analytics {

int FPSCounter::GetFPS() const {
    float average = GetAverageOfSeconds();
    return average > 0 ? int(1.0f / average) : 0;
}

void FPSCountersController::AddFrame(float frameSeconds) {
    // A paused frame takes no time; counting it would drag the mean toward zero.
    if (!(frameSeconds > 0)) return;
    ++frameCount;
    // Mean without a sum: frames of 0.02, 0.04 and 0.09 s give means of 0.02, 0.03 and 0.05. The
    // frame is part of the mean it is judged by, so 0.09 is a spike against 0.07.
    movingAverageSec += (frameSeconds - movingAverageSec) / float(frameCount);
    upperBound = movingAverageSec * UpperScale;
    lowerBound = movingAverageSec * LowerScale;
    if (frameSeconds > upperBound)
        SpikeFPS.Count(frameSeconds);
    else if (frameSeconds >= lowerBound)
        NormalFPS.Count(frameSeconds);
}

int FPSCountersController::GetPercentageFPSAtUpperBound() const {
    if (SpikeFPS.HitsCount == 0 || !(upperBound > 0)) return 0;
    // Spikes averaging 0.09 s against a bound of 0.07 give 128 - 100 = 28.
    return int(SpikeFPS.GetAverageOfSeconds() * 100 / upperBound) - 100;
}

int FPSCountersController::MovingAverageFPS() const { return movingAverageSec > 0 ? int(1.0f / movingAverageSec) : 0; }

const char* RetentionChecker::Name(RetentionUniqueEventType type) {
    switch (type) {
    case RetentionUniqueEventType::day0:
        return "day0";
    case RetentionUniqueEventType::day1:
        return "day1";
    case RetentionUniqueEventType::week1:
        return "week1";
    case RetentionUniqueEventType::none:
        break;
    }
    return "none";
}

int RetentionChecker::HoursFromTheFirstGame(int64_t now) {
    if (!dateTimeOfTheFirstGame) {
        // Zero or less counts as no date.
        auto stored = BaseProfile::ResolveValue<int64_t>(DateOfTheFirstGameKey, 0);
        if (stored <= 0) {
            stored = now;
            BaseProfile::StoreValue(stored, DateOfTheFirstGameKey);
        }
        dateTimeOfTheFirstGame = stored;
    }
    return int((now - *dateTimeOfTheFirstGame) / 3600);
}

RetentionChecker::RetentionUniqueEventType RetentionChecker::UniqueEvent(int hours) const {
    // The gaps between the bounds give none: 30 hours is day1, 10 hours nothing.
    for (const RetentionUniqueEvent& event : uniqueEvents)
        if (hours >= event.LowerBoundOfHours && hours <= event.UpperBoundOfHours) return event.Type;
    return RetentionUniqueEventType::none;
}

std::string ShortNumber(int value) { return value > 999 ? std::to_string(value / 1000) + "k" : std::to_string(value); }

std::string TimeText(int minutes) {
    return minutes <= 60 ? std::to_string(minutes) + "M" : std::to_string(minutes / 60) + "H";
}

std::string RangeText(const std::vector<int>& bounds, int value) {
    if (bounds.empty()) return {};
    // A shared bound belongs to the lower range: with 0, 10, 20 the value 10 reads "0-10".
    for (size_t i = 0; i + 1 < bounds.size(); ++i)
        if (bounds[i] <= value && value <= bounds[i + 1])
            return std::to_string(bounds[i]) + "-" + std::to_string(bounds[i + 1]);
    return std::to_string(bounds.back()) + "+";
}

} // namespace Game::Analytics
