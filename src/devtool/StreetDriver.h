#pragma once
// A driver at the keys: steers the seated hero along the road map with the presses a player would make.

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace Engine {
class Runtime;
class Transform;
} // namespace Engine

namespace Game {
class RoadMap;
}

namespace DevTool {

/// Drives the seated hero along the road map with key presses: W to keep town speed, A or D towards the next
/// point, choosing at each crossing a way that does not turn back.
class StreetDriver {
public:
    StreetDriver(Engine::Runtime& runtime, const Game::RoadMap& map, int start, uint64_t seed);
    /// One fixed step of presses for the car at `car` going at `speed` km/h.
    void Steer(const Engine::Transform& car, float speed);
    /// Lets go of every key held.
    void Release();

private:
    int Next(int at, int cameFrom);
    void Set(const char* key, bool down);

    Engine::Runtime& runtime_;
    const Game::RoadMap& map_;
    std::mt19937_64 random_;
    int from_, to_;
    bool w_ = false, s_ = false, a_ = false, d_ = false;
    float stuck_ = 0, reversing_ = 0, wedged_ = 0; ///< seconds
    float wedgedHeading_ = 0;                      ///< degrees, as it began to turn without coming round
};

} // namespace DevTool
