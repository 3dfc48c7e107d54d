#include "game/interface/shop/economy/TimeManager.h"

#include "engine/scene/Time.h"

#include <algorithm>
#include <ctime>

namespace Game {

namespace {

constexpr int64_t UnixEpochInFileTime = 11644473600; // seconds from 1601 to 1970
constexpr int64_t TicksPerDay = 86400 * TimeManager::TicksPerSecond;

/// The day a time falls in, rounded down before 1601 as after.
int64_t Day(int64_t ticks) { return ticks / TicksPerDay - (ticks % TicksPerDay < 0 ? 1 : 0); }

/// When a cooldown begun at `start` ends, held at the ends of the range: the start comes from the profile, where
/// a damaged value may be anything.
int64_t CooldownEnd(int64_t start, int64_t cooldown) {
    int64_t length = 0, end = 0;
    if (__builtin_mul_overflow(cooldown, TimeManager::TicksPerSecond, &length))
        length = cooldown < 0 ? INT64_MIN : INT64_MAX;
    if (__builtin_add_overflow(start, length, &end)) end = length < 0 ? INT64_MIN : INT64_MAX;
    return end;
}

} // namespace

int64_t TimeManager::Now() {
    std::time_t now = std::time_t(Engine::Time::WallClock());
    std::tm local{};
    localtime_r(&now, &local);
    return (int64_t(now) + local.tm_gmtoff + UnixEpochInFileTime) * TicksPerSecond;
}

int64_t TimeManager::TodayMidnight() { return Day(Now()) * TicksPerDay; }

bool TimeManager::OnCoolDown(int64_t cdStartTime, int64_t cooldown) {
    return Now() < CooldownEnd(cdStartTime, cooldown);
}

int TimeManager::RemainingCooldawn(int64_t cdStartTime, int64_t cooldown) {
    int64_t left = 0;
    if (__builtin_sub_overflow(CooldownEnd(cdStartTime, cooldown), Now(), &left)) left = INT64_MIN;
    left /= TicksPerSecond;
    return int(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

bool TimeManager::AnotherDay(int64_t cdStartTime) { return Day(Now()) > Day(cdStartTime); }

} // namespace Game
