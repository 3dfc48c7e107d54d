#pragma once
// The benches that play in the real world scene start it the same way: a returning player's launch straight
// into "Game", waiting until the hero stands on the ground.

#include "engine/runtime/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <functional>
#include <memory>

namespace Game::Character {
class Player;
}
namespace Game::Vehicle {
class DrivableCar;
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
    /// Gets into the car as a player does, a step from the driver's door with the get-in key, pulling out
    /// whoever sits at the wheel; false when the hero is not at the wheel within 12 s. `hold` runs before each
    /// frame of the attempt.
    bool GetIn(Game::Vehicle::DrivableCar& car, const std::function<void()>& hold = {});
    /// Where GetIn puts the hero down: two metres out from the driver's door, on the car's own level.
    static Engine::Vec3 DoorSpot(const Game::Vehicle::DrivableCar& car);
    /// Gets out with the get-in key; false when the hero is still seated after 8 s.
    bool GetOut();
    /// Prints why the bench cannot go on; returns the exit status for it.
    int Fail(const char* why) const;

private:
    WorldRun() = default;
    const char* bench_ = "";
    Engine::RuntimeOptions options_;
    std::unique_ptr<Engine::Runtime> runtime_;
    Game::Character::Player* hero_ = nullptr;
};

/// The nearest of the world's `T` within `reach` metres of `at` that `pick` accepts.
template <class T, class Pick>
T* Nearest(Engine::World& world, Engine::Vec3 at, float reach, Pick&& pick) {
    T* nearest = nullptr;
    float best = reach;
    for (T* found : world.FindAll<T>()) {
        float distance = Engine::Math::Distance(found->GetTransform().Position(), at);
        if (distance < best && pick(*found)) {
            best = distance;
            nearest = found;
        }
    }
    return nearest;
}

} // namespace DevTool
