#pragma once
// Seeded random numbers. Each part of the game draws from its own stream, all seeded by the engine at the
// start of a run from the run's seed, so the same seed and input give the same world, and a change in how
// often one part draws (a new spark, another song) leaves the traffic and the fights as they were.

#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

/// The run's streams, one for each part of the game that draws.
enum class RandomStream : uint8_t {
    Traffic, ///< cars, drivers, pedestrians' ways, spawn choices
    Combat,  ///< weapons, explosions, pick-ups, fighters' choices
    Effects, ///< sparks, blood, smoke: what only shows
    Sound,   ///< clips, music, radio
    Tools,   ///< developer aids and the device check
    Count
};

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t Next();
    /// Integer in [min, max): the top is excluded; max <= min gives min.
    int Range(int min, int max);
    /// Float in [min, max]: both ends included.
    float Range(float min, float max);
    float Value(); ///< [0, 1]
    bool Chance(float probability);
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();
    Vec3 OnUnitSphere();

    /// The run's stream for one part of the game.
    static Random& Shared(RandomStream stream);
    /// Seeds every stream of the run from one seed.
    static void SeedStreams(uint64_t seed);

private:
    uint64_t state_[2];
};

/// While it lives, whatever draws from `stream` draws from `own` instead. Things put down at a fixed place of
/// the world (a car left at the kerb) take what they draw from a generator seeded by that place, so they look
/// the same each time they come back and never move the run's stream for what comes after them.
class RandomStandIn {
public:
    RandomStandIn(RandomStream stream, Random& own);
    ~RandomStandIn();
    RandomStandIn(const RandomStandIn&) = delete;
    RandomStandIn& operator=(const RandomStandIn&) = delete;

private:
    RandomStream stream_;
    Random* previous_;
};

} // namespace Engine
