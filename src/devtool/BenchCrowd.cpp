// The "crowd" bench: N people of the catalogue standing and walking on the spot in a grid before the camera,
// each with its own animator. It shows what animating people costs a frame (sim_ms: the frame up to its
// drawing) and that each body is one draw call.

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"

#include "art/characters/BodyCatalogue.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Sun.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace DevTool {

namespace {

constexpr float Spacing = 1.6f; ///< metres between people in the grid

/// Every person of the line-up who walks the streets, in turn, so that the crowd mixes bodies and clips. The
/// hero, drawn slot by slot for the wardrobe, and the shop's mannequin are no part of a crowd.
std::vector<std::string> Walkers() {
    std::vector<std::string> names;
    for (const std::string& name : Art::Characters::LineUpNames())
        if (name != "Mannequin" && name != "Hero") names.push_back("people/" + name);
    return names;
}

} // namespace

int RunCrowdBench(const BenchOptions& options, BenchReport& report) {
    Engine::RuntimeOptions runtimeOptions = BenchRuntimeOptions(options.Draw);
    auto runtime = Engine::Runtime::Start(runtimeOptions);
    if (!runtime) {
        std::fprintf(stderr, "%s\n", runtime.Error.c_str());
        return 1;
    }
    Engine::SceneObject& sun = Engine::SceneObject::Create("Sun");
    sun.GetTransform().SetRotation(Engine::Math::Euler(38, 35, 0));
    sun.Add<Engine::Sun>();

    std::vector<std::string> kinds = Walkers();
    int columns = std::max(1, int(std::ceil(std::sqrt(float(options.Count)))));
    for (int i = 0; i < options.Count; ++i) {
        Engine::SceneObject* person = Engine::Templates::Spawn(kinds[size_t(i) % kinds.size()]);
        if (!person) return 1;
        person->GetTransform().SetPose({float(i % columns) * Spacing, 0, float(i / columns) * Spacing},
                                       Engine::Math::Euler(0, float(i * 37 % 360), 0));
        Engine::Animator* animator = person->Get<Engine::Animator>();
        // On the spot, so the crowd stays in view: half walk, half stand, all at different moments.
        animator->ApplyRootMotion = false;
        // Walkers walk on a bool, the others on their forward speed.
        if (animator->HasParameter(Engine::NameHash("Walk"))) animator->SetBool("Walk", i % 2 == 0);
        if (animator->HasParameter(Engine::NameHash("Forward"))) animator->SetFloat("Forward", i % 2 == 0 ? 0.4f : 0);
        animator->Evaluate(float(i % 7) * 0.3f);
    }
    float width = float(columns) * Spacing;
    Engine::SceneObject& cameraObject = Engine::SceneObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.Add<Engine::Camera>();
    cameraObject.GetTransform().SetPose({width * 0.5f, width * 0.55f, -width * 0.45f}, Engine::Math::Euler(38, 0, 0));

    MeasureFrames(*runtime, report, options.Draw, 30, options.Frames, nullptr,
                  [&] { report.Characters += double(options.Count) / options.Frames; });
    runtime.Value.reset();
    std::filesystem::remove_all(*runtimeOptions.DataDir);
    return 0;
}

} // namespace DevTool
