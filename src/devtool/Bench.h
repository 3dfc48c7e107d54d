#pragma once
// `meridian-dev bench SCENARIO`: runs a scenario for a fixed number of frames and prints one JSON object.

#include "engine/runtime/Runtime.h"

#include <cstdint>
#include <string>

namespace DevTool {

struct BenchOptions {
    std::string Scenario;
    int Quality = 9;
    bool Draw = true;
    int Count = 10000;
    int Frames = 600;
    uint64_t Seed = 1; ///< of the run's random streams
};

/// How a bench starts its run: offscreen, driven, 1280 x 720, drawing unless `draw` is false, in a data folder
/// of its own that the bench removes when it ends.
Engine::RuntimeOptions BenchRuntimeOptions(bool draw);

/// Returns the process exit status.
int RunBench(const BenchOptions& options);

} // namespace DevTool
