// The soak: a player who presses anything. Each action is one of what a phone or a keyboard can do (hold
// movement keys, look with the mouse, press a bound key, tap whatever control is on the screen, drag a finger
// across the stick's side), lasting a random moment. Between actions the run watches for what a player must
// never meet: an error in the log, a hero who is not a finite point or has fallen under the world, a hero out
// of play for good, traffic above its caps, a pool refill queue without end, memory that keeps growing.

#include "devtool/Soak.h"

#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/TrafficManager.h"

#include "engine/core/Log.h"
#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace DevTool {

namespace {

constexpr float Step = Engine::Time::FixedStep;
constexpr float UnderTheWorld = -100;  ///< metres: the sea floor is far above this
constexpr double OutOfPlayLimit = 90;  ///< seconds a hero may stay dead or lost before it counts as for good
constexpr double OverCapLimit = 30;    ///< seconds traffic may stay above its cap after the cap was lowered
constexpr size_t FillQueueLimit = 256; ///< pool refill requests waiting at once
constexpr double MemoryWarmUp = 180;   ///< seconds of play before memory is expected to level off
constexpr double MemoryGrowthMb = 96;  ///< growth beyond the level reached after warming up

/// Keys the bindings read, by the device's names; movement keys are held by their own action.
const char* const BoundKeys[] = {"Space", "Left Shift", "Left Ctrl", "C", "Q", "V",      "G", "E", "T",
                                 "F",     "B",          "Tab",       "M", "P", "Escape", "R", "Z", "X"};
const char* const MoveKeys[] = {"W", "A", "S", "D"};

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool Finite(Engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Soak {
public:
    explicit Soak(const SoakOptions& options)
        : options_(options), random_(options.Seed),
          folder_(std::filesystem::temp_directory_path() /
                  fmt::format("meridian-soak-{}-{}", ::getpid(), options.Seed)) {}

    ~Soak() {
        runtime_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    int Run() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::filesystem::remove_all(folder_);
        errorsBefore_ = Engine::Log::ErrorCount();
        double perLaunch = options_.Minutes * 60 / std::max(1, options_.Launches);
        for (int launch = 0; launch < std::max(1, options_.Launches) && !failure_; ++launch) {
            if (!Boot()) return Report();
            double end = played_ + perLaunch;
            while (played_ < end && !failure_) {
                if (runtime_->QuitRequested()) {
                    Note("the game quit; launching again");
                    if (!Boot()) return Report();
                }
                Act();
            }
            ReleaseAll();
            ++launches_;
        }
        return Report();
    }

private:
    bool Boot() {
        runtime_.reset();
        Engine::RuntimeOptions runtime;
        runtime.DataDir = folder_;
        runtime.Size = {1280, 720};
        runtime.Driven = true;
        runtime.DrawFrames = false;
        runtime.Seed = random_();
        runtime.FirstScene = "Boot"; // as the game itself starts: the policy, the benchmark, the menu
        auto started = Engine::Runtime::Start(runtime);
        if (!started) {
            Fail("the game did not start: " + started.Error);
            return false;
        }
        runtime_ = std::move(started.Value);
        held_.clear();
        outOfPlay_ = 0;
        return true;
    }

    // ----- actions -----

    void Act() {
        std::uniform_real_distribution<double> unit(0, 1);
        double pick = unit(random_);
        double seconds = 0.2 + unit(random_) * 2.8;
        if (pick < 0.40) {
            Move(seconds);
        } else if (pick < 0.52) {
            Look(seconds);
        } else if (pick < 0.70) {
            PressBoundKey();
        } else if (pick < 0.78) {
            Fire(seconds);
        } else if (pick < 0.94) {
            TapControl();
        } else {
            DragStick(seconds);
        }
    }

    void Move(double seconds) {
        std::uniform_int_distribution<int> key(0, 3);
        std::vector<std::string> keys{"W"};
        if (random_() % 3 == 0) keys = {MoveKeys[key(random_)]};
        if (random_() % 3 == 0) keys.emplace_back(random_() % 2 ? "A" : "D");
        if (random_() % 3 == 0) keys.emplace_back("Left Shift");
        Note(fmt::format("hold {} for {:.1f} s", fmt::join(keys, "+"), seconds));
        for (const std::string& name : keys) Key(name, true);
        Play(seconds);
        for (const std::string& name : keys) Key(name, false);
    }

    void Look(double seconds) {
        std::uniform_real_distribution<float> speed(-12, 12);
        Engine::Vec2 delta{speed(random_), speed(random_) * 0.3f};
        Note(fmt::format("look by ({:.0f}, {:.0f}) a frame for {:.1f} s", delta.x, delta.y, seconds));
        for (int frame = 0; frame < int(seconds * 60) && !failure_; ++frame) {
            runtime_->Events().Push(Engine::PlatformEvent::Motion(delta));
            Frame();
        }
    }

    void PressBoundKey() {
        std::uniform_int_distribution<size_t> pick(0, std::size(BoundKeys) - 1);
        std::string name = BoundKeys[pick(random_)];
        double seconds = random_() % 4 == 0 ? 1.5 : 0.05;
        Note(fmt::format("press {} for {:.2f} s", name, seconds));
        Key(name, true);
        Play(seconds);
        Key(name, false);
        Play(0.1);
    }

    void Fire(double seconds) {
        Engine::MouseButton button = random_() % 4 == 0 ? Engine::MouseButton::Right : Engine::MouseButton::Left;
        Note(fmt::format("hold the {} mouse button for {:.1f} s",
                         button == Engine::MouseButton::Left ? "left" : "right", seconds));
        runtime_->Events().Push(Engine::PlatformEvent::Button(button, true));
        Play(seconds);
        runtime_->Events().Push(Engine::PlatformEvent::Button(button, false));
        Frame();
    }

    void TapControl() {
        Engine::Ui::UncoveredControls(controls_);
        if (controls_.empty()) {
            Play(0.2);
            return;
        }
        std::uniform_int_distribution<size_t> pick(0, controls_.size() - 1);
        const auto& [name, at] = controls_[pick(random_)];
        Note(fmt::format("tap {} at ({:.0f}, {:.0f})", name, at.x, at.y));
        runtime_->Events().Push(Engine::PlatformEvent::FingerDown(1, at));
        Play(random_() % 4 == 0 ? 0.8 : 0.05);
        runtime_->Events().Push(Engine::PlatformEvent::FingerUp(1, at));
        Play(0.3);
    }

    void DragStick(double seconds) {
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        float a = angle(random_);
        Engine::Vec2 from{260, 260}, by{std::cos(a) * 120, std::sin(a) * 120};
        Note(fmt::format("drag the stick towards {:.0f} degrees for {:.1f} s", a * 57.29578f, seconds));
        runtime_->Events().Push(Engine::PlatformEvent::FingerDown(2, from));
        Frame();
        int frames = std::max(1, int(seconds * 60));
        for (int i = 1; i <= frames && !failure_; ++i) {
            Engine::Vec2 step = by * std::min(1.0f, float(i) / 12.0f);
            runtime_->Events().Push(Engine::PlatformEvent::FingerMove(2, from + step, by / 12.0f));
            Frame();
        }
        runtime_->Events().Push(Engine::PlatformEvent::FingerUp(2, from + by));
        Frame();
    }

    void Key(const std::string& name, bool down) {
        runtime_->Events().Push(Engine::PlatformEvent::KeyEvent(name, down));
        if (down)
            held_.push_back(name);
        else
            held_.erase(std::remove(held_.begin(), held_.end(), name), held_.end());
    }

    void ReleaseAll() {
        if (!runtime_) return;
        for (const std::string& name : std::vector<std::string>(held_)) Key(name, false);
    }

    void Play(double seconds) {
        for (int frame = 0; frame < std::max(1, int(seconds * 60 + 0.5)) && !failure_; ++frame) Frame();
    }

    // ----- watching -----

    void Frame() {
        runtime_->Frame(Step);
        played_ += Step;
        Watch();
    }

    bool InTheWorld() {
        Engine::Scene* game = runtime_->GetWorld().FindScene("Game");
        return game && game->IsLoaded();
    }

    void Watch() {
        if (Engine::Log::ErrorCount() != errorsBefore_) {
            Fail("an error was logged: " + Engine::Log::LastError());
            return;
        }
        if (++frame_ % 10 != 0) return;
        if (played_ - lastMemorySample_ >= 10) SampleMemory();
        if (!InTheWorld()) return;
        inWorld_ += 10 * Step;
        WatchHero(10 * Step);
        WatchCaps(10 * Step);
    }

    void WatchHero(double elapsed) {
        auto* players = Game::Character::PlayerManager::Instance();
        Game::Character::Player* hero = players ? players->Player.Get() : nullptr;
        if (!hero) {
            Fail("the world has no hero");
            return;
        }
        Engine::Vec3 at = hero->GetTransform().Position();
        if (!Finite(at)) {
            Fail(fmt::format("the hero is not at a finite point ({}, {}, {})", at.x, at.y, at.z));
            return;
        }
        if (at.y < UnderTheWorld) {
            Fail(fmt::format("the hero fell under the world, to ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z));
            return;
        }
        if (Engine::Camera* camera = Engine::Camera::Main(); camera && !Finite(camera->GetTransform().Position())) {
            Fail("the camera is not at a finite point");
            return;
        }
        // Out of play: dead, or gone from the world while not seated in a vehicle, with the game running.
        auto* interactions = Game::Character::PlayerInteractionsManager::Instance();
        bool seated = interactions && interactions->IsInVehicle();
        bool playing = hero->IsActiveAndEnabled() && !hero->IsDead();
        if (Engine::Time::Scale() > 0 && !playing && !seated)
            outOfPlay_ += elapsed;
        else
            outOfPlay_ = 0;
        if (outOfPlay_ > OutOfPlayLimit)
            Fail(fmt::format("the hero has been out of play for {:.0f} s (dead {}, active {})", outOfPlay_,
                             hero->IsDead(), hero->IsActiveAndEnabled()));
    }

    void WatchCaps(double elapsed) {
        if (Game::TrafficManager* traffic = Game::TrafficManager::Instance()) {
            bool over = traffic->currentVehicleCount > traffic->MaxCountVehicles ||
                        traffic->currentPedestrianCount > traffic->MaxCountPedestrians;
            overCap_ = over ? overCap_ + elapsed : 0;
            if (overCap_ > OverCapLimit)
                Fail(fmt::format("traffic stayed above its caps: {} cars of {}, {} people of {}",
                                 traffic->currentVehicleCount, traffic->MaxCountVehicles,
                                 traffic->currentPedestrianCount, traffic->MaxCountPedestrians));
        }
        if (Game::PoolManager::Exists() && Game::PoolManager::Instance().PendingFillRequests() > FillQueueLimit)
            Fail(fmt::format("{} pool refills are waiting", Game::PoolManager::Instance().PendingFillRequests()));
    }

    void SampleMemory() {
        lastMemorySample_ = played_;
        double rss = ResidentMegabytes();
        peakMb_ = std::max(peakMb_, rss);
        if (played_ < MemoryWarmUp) return;
        if (!settledMb_) settledMb_ = rss;
        if (rss > *settledMb_ + MemoryGrowthMb)
            Fail(fmt::format("memory keeps growing: {:.0f} MB after warming up, {:.0f} MB now", *settledMb_, rss));
    }

    // ----- reporting -----

    void Note(const std::string& action) {
        lastAction_ = action;
        if (options_.Verbose) std::printf("%7.1f s  %s\n", played_, action.c_str());
    }

    void Fail(const std::string& reason) {
        if (failure_) return;
        failure_ = fmt::format("at {}:{:04.1f} of game time, after \"{}\": {}", int(played_ / 60),
                               std::fmod(played_, 60.0), lastAction_, reason);
    }

    int Report() {
        if (failure_) {
            std::fprintf(stderr, "soak failed with seed %llu %s\n", (unsigned long long)options_.Seed,
                         failure_->c_str());
            return 1;
        }
        std::printf("{\"seed\":%llu,\"minutes\":%.1f,\"minutes_in_the_world\":%.1f,\"launches\":%d,\"frames\":%llu,"
                    "\"rss_mb_settled\":%.0f,"
                    "\"rss_mb_peak\":%.0f}\n",
                    (unsigned long long)options_.Seed, played_ / 60, inWorld_ / 60, launches_,
                    (unsigned long long)frame_, settledMb_.value_or(0), peakMb_);
        return 0;
    }

    SoakOptions options_;
    std::mt19937_64 random_;
    std::filesystem::path folder_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::vector<std::string> held_;
    std::vector<std::pair<std::string, Engine::Vec2>> controls_;
    std::optional<std::string> failure_;
    std::string lastAction_ = "the launch";
    size_t errorsBefore_ = 0;
    uint64_t frame_ = 0;
    double played_ = 0, inWorld_ = 0, outOfPlay_ = 0, overCap_ = 0, lastMemorySample_ = -1e9, peakMb_ = 0;
    std::optional<double> settledMb_;
    int launches_ = 0;
};

} // namespace

int RunSoak(const SoakOptions& options) { return Soak(options).Run(); }

} // namespace DevTool
