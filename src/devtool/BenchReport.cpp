/*
 * Measures a bench's frames and turns the figures into one line of JSON. A bench starts its
 * runtime with the options made here, builds its scene and can hand both to MeasureFrames, which
 * runs the warm-up and then records times, allocations and drawing in the report. Times and
 * allocations are kept frame by frame and reduced to means and percentiles in ToJson, whereas draw
 * calls and triangles are averaged as they come.
 */
#include "devtool/BenchReport.h"

#include "devtool/Allocations.h"
#include "devtool/Bench.h"

#include "engine/render/FrameStats.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <unistd.h>

namespace DevTool {

namespace {
// A bench that records no frames, as launch does, gets 0 here instead of a division by zero.
double Mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}
// Takes the nearest rank, with no interpolation, from a copy it is free to sort. For 600 values
// and p = 0.99 the index is int(593.01 + 0.5) = 593, which leaves six values above it.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t index = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[index];
}

// Kept out of line so a profiler can collect, or dump its counts after, the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*RunMeasuredFrame*').
[[gnu::noinline]] void RunMeasuredFrame(Engine::Runtime& runtime) { runtime.Frame(Engine::Time::FixedStep); }
} // namespace

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. The peak is that of the whole process so far, loading
    // and warm-up included.
    return double(usage.ru_maxrss) / 1024.0;
}

std::string BenchReport::ToJson(const std::string& scenario) const {
    double frameMean = Mean(FrameMs);
    double simMax = SimMs.empty() ? 0 : *std::max_element(SimMs.begin(), SimMs.end());
    return fmt::format(
        "{{\"scenario\":\"{}\",\"frames\":{},\"sim_ms_mean\":{:.3f},\"sim_ms_p99\":{:.3f},"
        "\"sim_ms_max\":{:.3f},\"fps\":{:.1f},\"frame_ms_p99\":{:.3f},\"draw_calls\":{:.1f},\"triangles\":{:.0f},"
        "\"draw_calls_max\":{:.0f},\"triangles_max\":{:.0f},"
        "\"allocations_per_frame\":{:.2f},\"peak_rss_mb\":{:.1f},\"menu_s\":{:.3f},"
        "\"world_s\":{:.3f},\"vehicles\":{:.1f},\"characters\":{:.1f}}}",
        scenario, std::max(SimMs.size(), FrameMs.size()), Mean(SimMs), Percentile(SimMs, 0.99), simMax,
        frameMean > 0 ? 1000.0 / frameMean : 0.0, Percentile(FrameMs, 0.99), DrawCalls, Triangles, DrawCallsMax,
        TrianglesMax, Mean(Allocations), PeakRssMegabytes(), MenuSeconds, WorldSeconds, Vehicles, Characters);
}

Engine::RuntimeOptions BenchRuntimeOptions(bool draw) {
    // A driver already named in the environment is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::RuntimeOptions options;
    // The process id keeps benches that run at the same time out of each other's folders.
    options.DataDir = std::filesystem::temp_directory_path() / ("meridian-bench-" + std::to_string(::getpid()));
    options.Size = {1280, 720};
    options.Driven = true;
    options.OpenWindow = draw;
    return options;
}

void BenchReport::CountDrawing(const Engine::FrameStats& stats, int measuredFrames) {
    // Adds this frame's share of the mean, so measuredFrames must equal the number of calls: 600
    // frames of 300 draw calls add 0.5 each and end at 300.
    DrawCalls += double(stats.DrawCalls) / measuredFrames;
    Triangles += double(stats.Triangles) / measuredFrames;
    DrawCallsMax = std::max(DrawCallsMax, double(stats.DrawCalls));
    TrianglesMax = std::max(TrianglesMax, double(stats.Triangles));
}

void MeasureFrames(Engine::Runtime& runtime, BenchReport& report, bool draw, int warmup, int frames,
                   const std::function<void(int frame)>& before, const std::function<void()>& after) {
    using Clock = std::chrono::steady_clock;
    // The simulated part of a frame runs from its start to its drawing.
    Clock::time_point simStart;
    double simMs = 0;
    Engine::World& world = runtime.GetWorld();
    world.AddPhaseHook(Engine::Phase::BeginFrame, -1000, [&] { simStart = Clock::now(); });
    world.AddPhaseHook(Engine::Phase::Draw, -1000,
                       [&] { simMs = std::chrono::duration<double, std::milli>(Clock::now() - simStart).count(); });
    Engine::Graphics* graphics = runtime.GetGraphics();
    bool drawn = graphics && draw;
    // Warm-up frames have negative numbers and measured ones start at 0. `before` sees both: with
    // a warm-up of 1200 its first call gets -1200.
    for (int frame = -warmup; frame < frames; ++frame) {
        if (before) before(frame);
        // Read after `before` has run, so that staging a scenario adds nothing to the frame's
        // allocations or time.
        size_t allocationsBefore = AllocationCount();
        auto frameStart = Clock::now();
        if (frame < 0)
            runtime.Frame(Engine::Time::FixedStep);
        else
            RunMeasuredFrame(runtime);
        // Inside the timed span, so the frame's time includes the wait for its drawing.
        if (drawn) graphics->Finish();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        size_t allocations = AllocationCount() - allocationsBefore;
        if (frame < 0) continue;
        // Without drawing, the whole frame counts as simulation.
        report.SimMs.push_back(drawn ? simMs : ms);
        report.FrameMs.push_back(ms);
        report.Allocations.push_back(double(allocations));
        if (drawn) report.CountDrawing(graphics->Stats(), frames);
        if (after) after();
    }
}

} // namespace DevTool
