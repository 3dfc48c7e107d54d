// The "flyover" bench: the camera flies a fixed loop over all six districts at roof height, looking ahead
// and down a little, at the chosen quality level, and every frame is drawn and waited for. It shows what the
// city costs to draw (draw calls, triangles, frame time) and how long the world takes to load.

#include "devtool/Allocations.h"
#include "devtool/Bench.h"
#include "devtool/BenchReport.h"

#include "art/city/CityModel.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sun.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/framework/quality/QualityManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace DevTool {

namespace {

/// The loop, on the ground plane: Downtown, the harbour, the depot, the old town, the hillside, the seafront
/// and back. Each leg runs along or across streets so that the view sweeps down them.
constexpr Engine::Vec2 Path[] = {{20, -10},   {60, -230}, {-120, -250}, {-300, -200}, {-290, 0}, {-250, 160},
                                 {-100, 260}, {110, 280}, {300, 150},   {300, -100},  {150, -60}};
constexpr float FlightHeight = 32; ///< metres above the streets
constexpr float LookDown = 14;     ///< degrees below the horizon

Engine::Vec2 Lerp(Engine::Vec2 a, Engine::Vec2 b, float t) { return a + (b - a) * t; }

/// Where along the closed loop a fraction t of its length lies, and which way the loop runs there.
std::pair<Engine::Vec2, Engine::Vec2> AlongPath(float t) {
    constexpr size_t count = std::size(Path);
    float lengths[count], total = 0;
    for (size_t i = 0; i < count; ++i) total += lengths[i] = glm::length(Path[(i + 1) % count] - Path[i]);
    float at = std::fmod(std::max(t, 0.0f), 1.0f) * total;
    for (size_t i = 0; i < count; ++i) {
        if (at <= lengths[i] || i + 1 == count) {
            Engine::Vec2 a = Path[i], b = Path[(i + 1) % count];
            return {Lerp(a, b, std::min(1.0f, at / lengths[i])), glm::normalize(b - a)};
        }
        at -= lengths[i];
    }
    return {Path[0], {0, 1}};
}

} // namespace

int RunFlyoverBench(const BenchOptions& options, BenchReport& report) {
    Engine::RuntimeOptions runtimeOptions = BenchRuntimeOptions(true);
    auto runtime = Engine::Runtime::Start(runtimeOptions);
    if (!runtime) {
        std::fprintf(stderr, "%s\n", runtime.Error.c_str());
        return 1;
    }
    Engine::Graphics* graphics = runtime->GetGraphics();
    if (!graphics) {
        std::fprintf(stderr, "the flyover needs drawing; it cannot run with --no-draw\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;

    Engine::SceneObject& cameraObject = Engine::SceneObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.Add<Engine::Camera>();
    Engine::SceneObject& sun = Engine::SceneObject::Create("Sun");
    sun.GetTransform().SetRotation(Engine::Math::Euler(38, 35, 0));
    sun.Add<Engine::Sun>();
    Engine::SceneObject::Create("QualityManager").Add<Game::QualityManager>();
    runtime->Frame(Engine::Time::FixedStep);
    Game::QualityManager::ChangeQuality(options.Quality, true);

    auto loadStart = Clock::now();
    Engine::SceneObject::Create("RootCity").Add<Art::City::CityModel>();
    runtime->Frame(Engine::Time::FixedStep);
    report.WorldSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();

    const int warmup = 10;
    for (int frame = -warmup; frame < options.Frames; ++frame) {
        auto [ground, heading] = AlongPath(float(std::max(frame, 0)) / float(options.Frames));
        float yaw = std::atan2(heading.x, heading.y) * Engine::Math::Rad2Deg;
        cameraObject.GetTransform().SetPose({ground.x, FlightHeight, ground.y}, Engine::Math::Euler(LookDown, yaw, 0));
        size_t allocationsBefore = AllocationCount();
        auto start = Clock::now();
        runtime->Frame(Engine::Time::FixedStep);
        graphics->Finish();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (frame < 0) continue;
        report.FrameMs.push_back(ms);
        report.Allocations.push_back(double(AllocationCount() - allocationsBefore));
        report.CountDrawing(graphics->Stats(), options.Frames);
    }
    runtime.Value.reset();
    std::filesystem::remove_all(*runtimeOptions.DataDir);
    return 0;
}

} // namespace DevTool
