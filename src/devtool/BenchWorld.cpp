#include "devtool/BenchWorld.h"

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"

#include "engine/platform/EventQueue.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Time.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/quality/QualityManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableCar.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace DevTool {

std::unique_ptr<WorldRun> WorldRun::Start(const char* bench, const BenchOptions& options, BenchReport& report) {
    std::unique_ptr<WorldRun> run(new WorldRun);
    run->bench_ = bench;
    run->options_ = BenchRuntimeOptions(true);
    run->options_.DrawFrames = options.Draw;
    run->options_.Seed = options.Seed;
    run->options_.FirstScene = "Game";
    using Clock = std::chrono::steady_clock;
    auto loadStart = Clock::now();
    auto runtime = Engine::Runtime::Start(run->options_);
    if (!runtime) {
        std::fprintf(stderr, "%s: %s\n", bench, runtime.Error.c_str());
        return nullptr;
    }
    run->runtime_ = std::move(runtime.Value);
    // A returning player, who accepted the policy and passed the device check at an earlier launch (else the
    // check's scene replaces the world, and the hero found first with it) and has taken today's daily bonus, so
    // that its panel covers nothing the bench looks at or presses; the profile holds when, in local 100 ns ticks
    // since 1601.
    Engine::Prefs::Store().SetInt("PrivacyPolicyAcceptedKey", 1);
    Game::BaseProfile::SetPerformanceDetected(true);
    std::time_t now = std::time_t(Engine::Time::WallClock());
    std::tm local{};
    localtime_r(&now, &local);
    constexpr int64_t UnixEpochInFileTime = 11644473600;
    const int64_t ticks = (int64_t(now) + local.tm_gmtoff + UnixEpochInFileTime) * 10'000'000;
    Engine::Prefs::Store().SetText("v1_3_BonusReceiving",
                                   "{\"$content\":" + std::to_string(ticks) + ",\"$type\":\"System.Int64\"}");
    for (int frame = 0; frame < 60 * 30 && !run->hero_; ++frame) {
        run->runtime_->Frame(Engine::Time::FixedStep);
        auto* players = Game::Character::PlayerManager::Instance();
        Game::Character::Player* found = players ? players->Player.Get() : nullptr;
        if (found && found->AnimController() && found->AnimController()->AnimOnGround()) run->hero_ = found;
    }
    if (!run->hero_) {
        run->Fail("the hero never stood in the world");
        return nullptr;
    }
    report.WorldSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
    Game::QualityManager::ChangeQuality(options.Quality, true);
    return run;
}

WorldRun::~WorldRun() {
    runtime_.reset();
    std::filesystem::remove_all(*options_.DataDir);
}

Engine::Vec3 WorldRun::DoorSpot(const Game::Vehicle::DrivableCar& car) {
    Engine::Vec3 door = car.VehiclePoints.EnterPoint(0)->Position() - car.GetTransform().Right() * 2.0f;
    return {door.x, car.GetTransform().Position().y, door.z};
}

bool WorldRun::GetIn(Game::Vehicle::DrivableCar& car, const std::function<void()>& hold) {
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    if (!hub || !car.VehiclePoints.EnterPoint(0)) return false;
    runtime_->Frame(Engine::Time::FixedStep);
    hero_->GetTransform().SetPose(DoorSpot(car), Engine::Math::LookRotation(car.GetTransform().Right()));
    // The key gets him into the nearest car, which may be another one rolling past the door spot: it is pressed
    // only while the car offered is this one, or the hero would walk after the other down the street.
    bool pressed = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        if (frame % 120 == 60 && hub->LastDrivableVehicle.Get() == &car) {
            runtime_->Events().Push(Engine::PlatformEvent::KeyEvent("F", true));
            pressed = true;
        }
        if (frame % 120 == 62 && pressed) {
            runtime_->Events().Push(Engine::PlatformEvent::KeyEvent("F", false));
            pressed = false;
        }
        if (hold) hold();
        runtime_->Frame(Engine::Time::FixedStep);
        if (hub->IsInVehicle() && hub->LastDrivableVehicle.Get() == &car && car.Controller() &&
            !hub->MovePlayerToVehicle)
            return true;
    }
    return false;
}

bool WorldRun::GetOut() {
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    for (int frame = 0; hub && frame < 60 * 8; ++frame) {
        if (!hub->IsInVehicle()) return true;
        if (frame % 120 == 0) runtime_->Events().Push(Engine::PlatformEvent::KeyEvent("F", true));
        if (frame % 120 == 2) runtime_->Events().Push(Engine::PlatformEvent::KeyEvent("F", false));
        runtime_->Frame(Engine::Time::FixedStep);
    }
    return hub && !hub->IsInVehicle();
}

int WorldRun::Fail(const char* why) const {
    std::fprintf(stderr, "%s: %s\n", bench_, why);
    return 1;
}

} // namespace DevTool
