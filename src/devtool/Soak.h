#pragma once
// `meridian-dev soak`: plays the game at random through the device's own input for a stretch of game time,
// relaunching now and then, and fails on the first sign of a broken game. A seed repeats its run.

#include <cstdint>

namespace DevTool {

struct SoakOptions {
    uint64_t Seed = 1;
    double Minutes = 30;  ///< of game time, all launches together
    int Launches = 3;     ///< the run is split into this many launches on one data folder
    bool Verbose = false; ///< prints each action
    /// Game seconds of random play in the screens outside the world (the policy, the menu, their panels) before
    /// the run makes for the world by their buttons, as a player who wants to play would; 0 leaves it to chance.
    double MenuSeconds = 0;
    double TurnEvery = 45; ///< seconds of play in the world between turns taken with a purpose
};

/// Returns the process exit status: 0 when the run ended well, 1 on a failure (printed with its seed).
int RunSoak(const SoakOptions& options);

} // namespace DevTool
