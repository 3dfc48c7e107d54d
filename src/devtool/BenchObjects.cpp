// The "objects" bench: N objects that move every frame among N that do nothing, to show what the frame
// loop itself costs per object and that an object without a per-frame hook costs nothing.

#include "devtool/Allocations.h"
#include "devtool/Bench.h"
#include "devtool/BenchReport.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <chrono>
#include <cstdio>

namespace DevTool {

namespace {

/// Circles around where it started.
class Circler : public Engine::Component {
public:
    // Angle in radians. It grows by the frame's delta, so an object turns one radian a second, a
    // full circle in about 6.3 s.
    float Phase = 0;

private:
    void OnFrame() override {
        Phase += Engine::Time::Delta();
        GetTransform().SetLocalPosition({std::cos(Phase) * 3.0f, 0.0f, std::sin(Phase) * 3.0f});
    }
};

class Still : public Engine::Component {};

} // namespace

int RunObjectsBench(const BenchOptions& options, BenchReport& report) {
    // A bare World with no Runtime around it: nothing is drawn, and options.Draw and
    // options.Quality have no effect here.
    Engine::World world;
    for (int i = 0; i < options.Count; ++i) {
        Engine::SceneObject& moving = Engine::SceneObject::Create("Moving");
        // Neighbours start 0.01 radian apart, so object 100 begins at 1 radian.
        moving.Add<Circler>().Phase = float(i) * 0.01f;
        Engine::SceneObject::Create("Still").Add<Still>();
    }
    using Clock = std::chrono::steady_clock;
    // These frames run but are not recorded, which keeps the one-off costs of starting out of the
    // figures. With 600 frames asked for, the loop runs 630.
    const int warmup = 30;
    for (int frame = 0; frame < warmup + options.Frames; ++frame) {
        size_t allocationsBefore = AllocationCount();
        auto start = Clock::now();
        world.Frame(Engine::Time::FixedStep);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Taken before the push_back calls below, so that growth of the report's own lists is not
        // charged to the frame.
        size_t allocations = AllocationCount() - allocationsBefore;
        if (frame < warmup) continue;
        // With no drawing, simulation and frame take the same time.
        report.SimMs.push_back(ms);
        report.FrameMs.push_back(ms);
        report.Allocations.push_back(double(allocations));
    }
    return 0;
}

// Each is defined in another source file, so a changed signature must be changed here too or the
// program won't link.
int RunFlyoverBench(const BenchOptions& options, BenchReport& report);
int RunCrowdBench(const BenchOptions& options, BenchReport& report);
int RunStreetBench(const BenchOptions& options, BenchReport& report);
int RunChaseBench(const BenchOptions& options, BenchReport& report);
int RunLaunchBench(const BenchOptions& options, BenchReport& report);
int RunTourBench(const BenchOptions& options, BenchReport& report);
int RunSightsBench(const BenchOptions& options, BenchReport& report);

// The scenario must match a name exactly. An unknown one returns 2 and prints no JSON. A scenario
// that fails still has its report printed, with whatever it had filled in by then, so the caller
// must check the exit status before using the figures.
int RunBench(const BenchOptions& options) {
    BenchReport report;
    int status;
    if (options.Scenario == "objects") {
        status = RunObjectsBench(options, report);
    } else if (options.Scenario == "flyover") {
        status = RunFlyoverBench(options, report);
    } else if (options.Scenario == "crowd") {
        status = RunCrowdBench(options, report);
    } else if (options.Scenario == "street") {
        status = RunStreetBench(options, report);
    } else if (options.Scenario == "chase") {
        status = RunChaseBench(options, report);
    } else if (options.Scenario == "launch") {
        status = RunLaunchBench(options, report);
    } else if (options.Scenario == "tour") {
        status = RunTourBench(options, report);
    } else if (options.Scenario == "sights") {
        status = RunSightsBench(options, report);
    } else {
        std::fprintf(stderr,
                     "unknown bench scenario \"%s\"; known: objects, flyover, crowd, street, chase, launch, tour, "
                     "sights\n",
                     options.Scenario.c_str());
        return 2;
    }
    std::printf("%s\n", report.ToJson(options.Scenario).c_str());
    return status;
}

} // namespace DevTool
