#pragma once
// `meridian-dev bench SCENARIO`: runs a scenario for a fixed number of frames and prints one JSON object.

#include <string>

namespace DevTool {

struct BenchOptions {
    std::string Scenario;
    int Quality = 9;
    bool Draw = true;
    int Count = 10000;
    int Frames = 600;
};

/// Returns the process exit status.
int RunBench(const BenchOptions& options);

} // namespace DevTool
