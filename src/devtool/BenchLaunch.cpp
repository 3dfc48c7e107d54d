// The "launch" bench: how long a returning player waits. A first launch accepts the policy and passes the
// device check; the second, timed, runs from starting the game to the menu standing on screen (menu_s), and
// from pressing the menu's play key to the hero standing in the open world under the player's control, its
// loading panel and temporary camera gone (world_s).

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"

#include "engine/platform/EventQueue.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/scenes/SceneController.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace DevTool {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds Patience{30}; ///< given to each stage

/// Runs frames as the game's own loop does, each given the real time since the one before, until `done` holds.
/// (Frames of a fixed 1/60 s would stretch every wait the game times, by as much as drawing a frame takes.)
bool RunUntil(Engine::Runtime& runtime, const std::function<bool()>& done) {
    const auto giveUp = Clock::now() + Patience;
    auto last = Clock::now();
    while (!done()) {
        auto now = Clock::now();
        if (now > giveUp) return false;
        runtime.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return true;
}

/// The menu stands on screen: its play button is shown, uncovered, for a tap or its key.
bool MenuShown(Engine::Runtime& runtime) {
    Engine::Scene* menu = runtime.GetWorld().FindScene("Menu");
    return menu && menu->IsLoaded() && &runtime.GetWorld().ActiveScene() == menu &&
           Engine::Ui::FindControl("PlayButton").has_value();
}

/// The world is the player's: the hero stands in it, its loading panel and temporary camera gone.
bool Playing() {
    auto* players = Game::Character::PlayerManager::Instance();
    Game::Character::Player* hero = players ? players->Player.Get() : nullptr;
    return Game::SceneController::WorldOpen() && hero && hero->AnimController() &&
           hero->AnimController()->AnimOnGround();
}

} // namespace

int RunLaunchBench(const BenchOptions& options, BenchReport& report) {
    Engine::RuntimeOptions runtimeOptions = BenchRuntimeOptions(options.Draw);
    runtimeOptions.FirstScene = "Boot";
    runtimeOptions.Driven = false; // the game's own clock, as a player waits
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
    auto launched = Clock::now();
    auto runtime = Engine::Runtime::Start(runtimeOptions);
    if (!runtime) return fail(runtime.Error.c_str());
    if (!RunUntil(*runtime, [&] { return MenuShown(*runtime); })) return fail("the menu never came");
    auto menu = Clock::now();
    report.MenuSeconds = std::chrono::duration<double>(menu - launched).count();
    // The key of the menu's play button, pressed for a frame as a player taps it.
    runtime->Events().Push(Engine::PlatformEvent::KeyEvent("Return", true));
    runtime->Frame(std::chrono::duration<float>(Clock::now() - menu).count());
    runtime->Events().Push(Engine::PlatformEvent::KeyEvent("Return", false));
    if (!RunUntil(*runtime, [&] { return Playing(); })) return fail("the hero never stood in the open world");
    report.WorldSeconds = std::chrono::duration<double>(Clock::now() - menu).count();
    runtime.Value.reset();
    std::filesystem::remove_all(*runtimeOptions.DataDir);
    return 0;
}

} // namespace DevTool
