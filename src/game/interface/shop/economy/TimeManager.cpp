#include "game/interface/shop/economy/TimeManager.h"

#include "engine/scene/Time.h"

#include <algorithm>
#include <ctime>

namespace Game {

namespace {

constexpr int64_t UnixEpochInFileTime = 11644473600; // seconds from 1601 to 1970
constexpr int64_t TicksPerDay = 86400 * TimeManager::TicksPerSecond;

int64_t Day(int64_t ticks) { return ticks >= 0 ? ticks / TicksPerDay : (ticks - TicksPerDay + 1) / TicksPerDay; }

} // namespace

int64_t TimeManager::Now() {
    std::time_t now = std::time_t(Engine::Time::WallClock());
    std::tm local{};
    localtime_r(&now, &local);
    return (int64_t(now) + local.tm_gmtoff + UnixEpochInFileTime) * TicksPerSecond;
}

int64_t TimeManager::TodayMidnight() { return Day(Now()) * TicksPerDay; }

bool TimeManager::OnCoolDown(int64_t cdStartTime, int64_t cooldown) {
    return Now() < cdStartTime + cooldown * TicksPerSecond;
}

int TimeManager::RemainingCooldawn(int64_t cdStartTime, int64_t cooldown) {
    int64_t left = (cdStartTime + cooldown * TicksPerSecond - Now()) / TicksPerSecond;
    return int(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

bool TimeManager::AnotherDay(int64_t cdStartTime) { return Day(Now()) > Day(cdStartTime); }

} // namespace Game
