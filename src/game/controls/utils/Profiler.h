#pragma once
// Named stopwatches for timing a piece of work by hand.

#include <string>

namespace Game::Character::Utils {

/// Named stopwatches.
class Profiler {
public:
    static void Start(const std::string& name);
    /// Stopping a name never started throws std::out_of_range.
    static void Stop(const std::string& name);
    /// One line per name: "NAME 12 [ms] | 12345 [us]".
    static std::string GetResults();
};

} // namespace Game::Character::Utils
