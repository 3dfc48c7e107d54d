#pragma once
// The wall clock as the game's timers read it: local time as a file time (100-nanosecond ticks since 1601),
// taken from the engine's clock so that a driven run can supply the date. Cooldowns of power-ups, the daily
// bonus and the daily sales all count on it.

#include <cstdint>

namespace Game {

class TimeManager {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;

    /// Local time now, in ticks.
    static int64_t Now();
    /// Local midnight that began today, in ticks.
    static int64_t TodayMidnight();
    /// True while `cooldown` seconds have not yet passed since `cdStartTime`.
    static bool OnCoolDown(int64_t cdStartTime, int64_t cooldown);
    /// Whole seconds left of the cooldown; negative once it is over.
    static int RemainingCooldawn(int64_t cdStartTime, int64_t cooldown);
    /// True when today's local date is later than the date of `cdStartTime`.
    static bool AnotherDay(int64_t cdStartTime);
};

} // namespace Game
