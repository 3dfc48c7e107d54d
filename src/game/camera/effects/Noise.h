#pragma once
// The smooth pseudo-random signal that drives the camera shakes: gradient noise on a lattice of 256 points,
// summed over octaves into a hybrid multifractal.

#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace Game::Character::CameraEffects {

class Perlin {
public:
    static constexpr int B = 256;
    static constexpr int N = 4096;

    /// Tables shuffled from the seed.
    explicit Perlin(uint64_t seed);
    float Noise(float x) const;
    float Noise(float x, float y) const;
    float Noise(float x, float y, float z) const;

private:
    std::array<int, B + B + 2> p_{};
    std::array<float, B + B + 2> g1_{};
    std::array<Engine::Vec2, B + B + 2> g2_{};
    std::array<Engine::Vec3, B + B + 2> g3_{};
};

class FractalNoise {
public:
    FractalNoise(float inH, float inLacunarity, float inOctaves, uint64_t seed);
    float HybridMultifractal(float x, float y, float offset) const;
    float RidgedMultifractal(float x, float y, float offset, float gain) const;
    float BrownianMotion(float x, float y) const;

private:
    std::vector<float> m_Exponent;
    int m_IntOctaves = 0;
    float m_Lacunarity = 0;
    Perlin m_Noise;
    float m_Octaves = 0;
};

/// One shared noise over the game clock.
struct SmoothRandom {
    /// Three independent smooth signals at `speed`.
    static Engine::Vec3 GetVector3(float speed);
    static float Get(float speed);
};

} // namespace Game::Character::CameraEffects
