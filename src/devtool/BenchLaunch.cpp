// The "launch" bench: how long a returning player waits. A first launch accepts the policy and passes the
// device check; the second, timed, runs from starting the game to the menu standing on screen (menu_s), and
// from choosing to play to the hero standing in the world under the player's control (world_s).

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"

#include "engine/assets/SceneLoading.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace DevTool {

namespace {

constexpr int Patience = 60 * 30; ///< frames given to each stage

bool RunUntil(Engine::Runtime& runtime, const std::function<bool()>& done) {
    for (int frame = 0; frame < Patience; ++frame) {
        if (done()) return true;
        runtime.Frame(Engine::Time::FixedStep);
    }
    return done();
}

bool MenuShown(Engine::Runtime& runtime) {
    Engine::Scene* menu = runtime.GetWorld().FindScene("Menu");
    return menu && menu->IsLoaded() && &runtime.GetWorld().ActiveScene() == menu;
}

} // namespace

int RunLaunchBench(const BenchOptions& options, BenchReport& report) {
    Engine::RuntimeOptions runtimeOptions = BenchRuntimeOptions(options.Draw);
    runtimeOptions.FirstScene = "Boot";
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "launch: %s\n", why);
        std::filesystem::remove_all(*runtimeOptions.DataDir);
        return 1;
    };
    {
        auto first = Engine::Runtime::Start(runtimeOptions);
        if (!first) return fail(first.Error.c_str());
        Engine::Prefs::Store().SetInt("PrivacyPolicyAcceptedKey", 1);
        Game::BaseProfile::SetPerformanceDetected(true);
        first->Frame(Engine::Time::FixedStep);
    }
    using Clock = std::chrono::steady_clock;
    auto launched = Clock::now();
    auto runtime = Engine::Runtime::Start(runtimeOptions);
    if (!runtime) return fail(runtime.Error.c_str());
    if (!RunUntil(*runtime, [&] { return MenuShown(*runtime); })) return fail("the menu never came");
    auto menu = Clock::now();
    report.MenuSeconds = std::chrono::duration<double>(menu - launched).count();
    // What the menu's play button does: the world replaces the menu.
    Engine::SceneLoading::Load("Game", Engine::LoadMode::Single);
    bool playing = RunUntil(*runtime, [] {
        auto* players = Game::Character::PlayerManager::Instance();
        Game::Character::Player* hero = players ? players->Player.Get() : nullptr;
        return hero && hero->AnimController() && hero->AnimController()->AnimOnGround();
    });
    if (!playing) return fail("the hero never stood in the world");
    report.WorldSeconds = std::chrono::duration<double>(Clock::now() - menu).count();
    runtime.Value.reset();
    std::filesystem::remove_all(*runtimeOptions.DataDir);
    return 0;
}

} // namespace DevTool
