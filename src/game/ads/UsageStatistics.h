#pragma once
// The pieces of the usage statistics that need no scene: the frame-time counters that sort frames into normal
// ones and spikes, the first-game date behind the retention events, and the texts that milestones and ranges
// are sent as.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game::Analytics {

/// Frames counted and the seconds they took.
struct FPSCounter {
    int HitsCount = 0;
    float SecodsCount = 0;

    void Count(float frameSeconds) {
        ++HitsCount;
        SecodsCount += frameSeconds;
    }
    float GetAverageOfSeconds() const { return HitsCount > 0 ? SecodsCount / float(HitsCount) : 0; }
    /// Whole frames per second of the counted frames; 0 when none was counted.
    int GetFPS() const;
};

/// Sorts frames by their time against a running mean: within 0.6 .. 1.4 times the mean a frame is normal,
/// above it a spike, below it not counted. Frames of a paused game (time 0) are left out.
class FPSCountersController {
public:
    static constexpr float TimeThresholdToStopCountFPS = 40; ///< seconds of level time
    static constexpr float BoundScale = 0.4f, UpperScale = 1.4f, LowerScale = 0.6f;

    FPSCounter NormalFPS, SpikeFPS;

    void AddFrame(float frameSeconds);
    /// How far the spikes' mean time lies above the upper bound, in whole percent; 0 without spikes.
    int GetPercentageFPSAtUpperBound() const;
    /// Whole frames per second of the running mean.
    int MovingAverageFPS() const;

private:
    int frameCount = 0;
    float movingAverageSec = 0;
    float upperBound = 0, lowerBound = 0;
};

/// The date of the first game, stored once in the profile, and the unique events that the hours since then
/// fall into.
class RetentionChecker {
public:
    static constexpr const char* PrefexKey = "Retention";
    static constexpr const char* DateOfTheFirstGameKey = "RetentionDateOfTheFirstGame";

    enum class RetentionUniqueEventType { none = -1, day0 = 0, day1 = 1, week1 = 2 };
    struct RetentionUniqueEvent {
        RetentionUniqueEventType Type;
        int LowerBoundOfHours, UpperBoundOfHours;
    };
    static const char* Name(RetentionUniqueEventType type);

    /// Whole hours between the first game and `now` (seconds since the epoch); the first call with no stored
    /// date stores `now`.
    int HoursFromTheFirstGame(int64_t now);
    /// The first event whose bounds (both included) hold `hours`; none when no bound does.
    RetentionUniqueEventType UniqueEvent(int hours) const;

private:
    std::optional<int64_t> dateTimeOfTheFirstGame;
    std::vector<RetentionUniqueEvent> uniqueEvents{{RetentionUniqueEventType::day0, 0, 1},
                                                   {RetentionUniqueEventType::day1, 24, 48},
                                                   {RetentionUniqueEventType::week1, 168, 336}};
};

/// 1500 reads "1k"; up to 999 the number itself.
std::string ShortNumber(int value);
/// Up to 60 minutes "NM", above that whole hours "NH".
std::string TimeText(int minutes);
/// "lower-upper" of the first neighbouring bounds that hold `value`, else the last bound and "+"; empty
/// without bounds.
std::string RangeText(const std::vector<int>& bounds, int value);

} // namespace Game::Analytics
