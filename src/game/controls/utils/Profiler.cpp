/*
 * Keeps a start time and a measured duration under each name in one shared map. Start creates or
 * resets an entry, Stop fills in its duration, and GetResults prints them all in name order, as
 * the map is sorted.
 */
#include "game/controls/utils/Profiler.h"

#include "engine/core/RunState.h"

#include <chrono>
#include <fmt/format.h>
#include <map>

namespace Game::Character::Utils {

namespace {
struct Stopwatch {
    std::chrono::steady_clock::time_point Started;
    std::chrono::steady_clock::duration Elapsed{0};
};
std::map<std::string, Stopwatch>& Segments() {
    static Engine::RunStatic<std::map<std::string, Stopwatch>> segments;
    return *segments;
}
} // namespace

void Profiler::Start(const std::string& name) {
    Stopwatch& watch = Segments()[name];
    // Until Stop is called, the results show 0 for this name.
    watch.Elapsed = {};
    watch.Started = std::chrono::steady_clock::now();
}

void Profiler::Stop(const std::string& name) {
    Stopwatch& watch = Segments().at(name);
    watch.Elapsed = std::chrono::steady_clock::now() - watch.Started;
}

std::string Profiler::GetResults() {
    std::string lines;
    for (const auto& [name, watch] : Segments()) {
        // Both casts cut off the fraction, so 999 microseconds print as 0 [ms] and 999 [us].
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(watch.Elapsed).count();
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(watch.Elapsed).count();
        lines += fmt::format("{} {} [ms] | {} [us]\n", name, ms, us);
    }
    return lines;
}

} // namespace Game::Character::Utils
