#pragma once
// Seeded random numbers. The game's shared stream is seeded by the engine at the start of a run, so
// the same seed and input give the same world.

#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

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

    /// The run's shared stream.
    static Random& Shared();

private:
    uint64_t state_[2];
};

} // namespace Engine
