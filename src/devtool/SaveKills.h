#pragma once
// `meridian-dev save-kills`: runs the real game in a child process that earns, buys and saves without pause,
// kills it at a random instant, and starts it again on the same data folder, round after round. Each start
// must bring back every save that had completed, and never a wallet charged for an item not given (nor an
// item given without its price). A seed repeats its run.

#include <cstdint>

namespace DevTool {

struct SaveKillOptions {
    uint64_t Seed = 1;
    int Rounds = 200;
    int MaxDelayMs = 1500; ///< a kill comes at most this long after the game reports that it is up
};

/// Returns the process exit status: 0 when every start was whole, 1 on a fault (printed with its seed).
int RunSaveKills(const SaveKillOptions& options);

} // namespace DevTool
