#pragma once
// Frame timings and counters of one bench run, written as the JSON object other tooling reads.

#include <functional>
#include <string>
#include <vector>

namespace Engine {
struct FrameStats;
class Runtime;
} // namespace Engine

namespace DevTool {

struct BenchReport {
    std::vector<double> SimMs; ///< per frame, without drawing
    std::vector<double> FrameMs;
    std::vector<double> Allocations;
    double DrawCalls = 0, Triangles = 0;
    double DrawCallsMax = 0, TrianglesMax = 0; ///< of the worst frame
    double MenuSeconds = 0, WorldSeconds = 0;
    double Vehicles = 0, Characters = 0;

    /// The JSON text: sim_ms_mean, sim_ms_p99, sim_ms_max, fps, frame_ms_p99, draw_calls, triangles (means) and
    /// draw_calls_max, triangles_max, allocations_per_frame, peak_rss_mb, menu_s, world_s, vehicles, characters (means
    /// over the measured frames).
    std::string ToJson(const std::string& scenario) const;
    /// Adds one drawn frame's calls and triangles to the means over `measuredFrames` and to the worst frame.
    void CountDrawing(const Engine::FrameStats& stats, int measuredFrames);
};

double PeakRssMegabytes();

/// Plays `warmup` frames and then `frames` measured ones at the fixed step, drawn or not. Before each, `before(frame)`
/// may press keys or stage events (negative frames warm up); after each measured one, `after()` may add counts. A frame
/// is timed whole and up to its drawing, and its heap allocations are counted; the harness's own work between frames is
/// none of it.
void MeasureFrames(Engine::Runtime& runtime, BenchReport& report, bool draw, int warmup, int frames,
                   const std::function<void(int frame)>& before, const std::function<void()>& after);

} // namespace DevTool
