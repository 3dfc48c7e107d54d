#pragma once
// The benches that play in the real world scene start it the same way: a returning player's launch straight
// into "Game", waiting until the hero stands on the ground.

#include "engine/runtime/Runtime.h"

#include <memory>

namespace Game::Character {
class Player;
}

namespace DevTool {

struct BenchOptions;
struct BenchReport;

class WorldRun {
public:
    /// The world at the options' quality, or null, with the reason printed under the bench's name, when it never
    /// came up. The time it took goes to the report.
    static std::unique_ptr<WorldRun> Start(const char* bench, const BenchOptions& options, BenchReport& report);
    /// Ends the run and removes its data folder.
    ~WorldRun();
    WorldRun(const WorldRun&) = delete;
    WorldRun& operator=(const WorldRun&) = delete;

    Engine::Runtime& Runtime() { return *runtime_; }
    Game::Character::Player& Hero() { return *hero_; }
    uint64_t Seed() const { return options_.Seed; } ///< of the run's random stream
    /// Prints why the bench cannot go on; returns the exit status for it.
    int Fail(const char* why) const;

private:
    WorldRun() = default;
    const char* bench_ = "";
    Engine::RuntimeOptions options_;
    std::unique_ptr<Engine::Runtime> runtime_;
    Game::Character::Player* hero_ = nullptr;
};

} // namespace DevTool
