/*
 * Produces the smooth random values behind the shakes. Perlin mixes gradients drawn from a seed,
 * FractalNoise sums octaves of it at rising frequency, and SmoothRandom samples one shared
 * generator along the game clock. The tables are filled at construction and only read afterwards,
 * so the same clock and speed give the same value.
 */
#include "game/camera/effects/Noise.h"

#include "engine/core/RunState.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <memory>
#include <random>

namespace Game::Character::CameraEffects {

namespace EM = Engine::Math;

namespace {

// Flat at both ends, so neighbouring cells join without a kink: 0.25 becomes 0.15625 and 0.5 stays
// 0.5.
float SCurve(float t) { return t * t * (3 - 2 * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

// The two lattice points around a coordinate, wrapped to the table, and the signed distance from
// each: r0 runs from 0 up to 1 and r1 is r0 − 1.
struct Lattice {
    int b0, b1;
    float r0, r1;
};
Lattice Setup(float v) {
    // The cast cuts toward zero, so N shifts the value up to make it round down for negatives
    // above −N. For −0.25 this gives r0 0.75, where the bare cast would give −0.25. The mask below
    // needs B to be a power of two.
    float t = v + float(Perlin::N);
    int whole = int(t);
    return {whole & (Perlin::B - 1), (whole + 1) & (Perlin::B - 1), t - float(whole), t - float(whole) - 1};
}

} // namespace

Perlin::Perlin(uint64_t seed) {
    std::mt19937_64 random(seed);
    // Steps of 1/B from −1 up to 1 − 1/B.
    auto gradient = [&] { return float(int(random() % (B + B)) - B) / float(B); };
    for (int i = 0; i < B; ++i) {
        p_[size_t(i)] = i;
        g1_[size_t(i)] = gradient();
        // A gradient drawn as zero stays zero: normalising it must not make it not-a-number.
        g2_[size_t(i)] = EM::Normalize(Engine::Vec2{gradient(), gradient()});
        g3_[size_t(i)] = EM::Normalize(Engine::Vec3{gradient(), gradient(), gradient()});
    }
    // A shuffle by swaps, so p_ still holds each index below B exactly once.
    for (int i = B - 1; i > 0; --i) std::swap(p_[size_t(i)], p_[size_t(random() % uint64_t(i + 1))]);
    // Repeats the tables past B so that the sum of two indices, at most 2B − 2, needs no second
    // wrap. The last two rounds read entries B and B + 1, which the first two have written, so the
    // loop must run upward.
    for (int i = 0; i < B + 2; ++i) {
        p_[size_t(B + i)] = p_[size_t(i)];
        g1_[size_t(B + i)] = g1_[size_t(i)];
        g2_[size_t(B + i)] = g2_[size_t(i)];
        g3_[size_t(B + i)] = g3_[size_t(i)];
    }
}

float Perlin::Noise(float x) const {
    Lattice lx = Setup(x);
    float sx = SCurve(lx.r0);
    // Each gradient is scaled by the distance to its point, so the noise is 0 at whole
    // coordinates. Halfway between gradients 0.5 and −0.5, both products are 0.25 and so is the
    // result.
    float u = lx.r0 * g1_[size_t(p_[size_t(lx.b0)])];
    float v = lx.r1 * g1_[size_t(p_[size_t(lx.b1)])];
    return Lerp(sx, u, v);
}

float Perlin::Noise(float x, float y) const {
    Lattice lx = Setup(x), ly = Setup(y);
    int i = p_[size_t(lx.b0)], j = p_[size_t(lx.b1)];
    // Chains the table, x first and then y, so that each corner of the cell picks its own gradient
    // index.
    int b00 = p_[size_t(i + ly.b0)], b10 = p_[size_t(j + ly.b0)], b01 = p_[size_t(i + ly.b1)],
        b11 = p_[size_t(j + ly.b1)];
    float sx = SCurve(lx.r0), sy = SCurve(ly.r0);
    auto at = [&](int b, float rx, float ry) { return rx * g2_[size_t(b)].x + ry * g2_[size_t(b)].y; };
    float a = Lerp(sx, at(b00, lx.r0, ly.r0), at(b10, lx.r1, ly.r0));
    float b = Lerp(sx, at(b01, lx.r0, ly.r1), at(b11, lx.r1, ly.r1));
    return Lerp(sy, a, b);
}

float Perlin::Noise(float x, float y, float z) const {
    Lattice lx = Setup(x), ly = Setup(y), lz = Setup(z);
    int i = p_[size_t(lx.b0)], j = p_[size_t(lx.b1)];
    int b00 = p_[size_t(i + ly.b0)], b10 = p_[size_t(j + ly.b0)], b01 = p_[size_t(i + ly.b1)],
        b11 = p_[size_t(j + ly.b1)];
    float sx = SCurve(lx.r0), sy = SCurve(ly.r0), sz = SCurve(lz.r0);
    auto at = [&](int b, float rx, float ry, float rz) { return EM::Dot(g3_[size_t(b)], Engine::Vec3{rx, ry, rz}); };
    // One face of the cell at a fixed z. bz is added to the hashed corner and indexes g3_
    // directly, without another pass through p_.
    auto layer = [&](int bz, float rz) {
        float a = Lerp(sx, at(b00 + bz, lx.r0, ly.r0, rz), at(b10 + bz, lx.r1, ly.r0, rz));
        float b = Lerp(sx, at(b01 + bz, lx.r0, ly.r1, rz), at(b11 + bz, lx.r1, ly.r1, rz));
        return Lerp(sy, a, b);
    };
    return Lerp(sz, layer(lz.b0, lz.r0), layer(lz.b1, lz.r1));
}

// A fractional octave count is split: 8.36 gives 8 whole octaves and a remainder of 0.36. The
// extra table entry serves that remainder.
FractalNoise::FractalNoise(float inH, float inLacunarity, float inOctaves, uint64_t seed)
    : m_IntOctaves(int(inOctaves)), m_Lacunarity(inLacunarity), m_Noise(seed), m_Octaves(inOctaves) {
    // Every octave shares one exponent, lacunarity^(−H).
    m_Exponent.assign(size_t(m_IntOctaves + 1), std::pow(inLacunarity, -inH));
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
    float result = (m_Noise.Noise(x, y) + offset) * m_Exponent[0];
    float weight = result;
    x *= m_Lacunarity, y *= m_Lacunarity;
    int i = 1;
    for (; i < m_IntOctaves; ++i) {
        // The weight is the running product of earlier signals, capped at 1, so fine detail fades
        // where the coarse octaves are weak.
        weight = std::min(weight, 1.0f);
        float signal = (m_Noise.Noise(x, y) + offset) * m_Exponent[size_t(i)];
        result += weight * signal;
        weight *= signal;
        x *= m_Lacunarity, y *= m_Lacunarity;
    }
    float remainder = m_Octaves - float(m_IntOctaves);
    result += remainder * m_Noise.Noise(x, y) * m_Exponent[size_t(m_IntOctaves)];
    return result;
}

float FractalNoise::RidgedMultifractal(float x, float y, float offset, float gain) const {
    // Folding the noise at zero puts the ridges where it changes sign, and squaring sharpens them.
    // With offset 1, noise of 0.2 gives 0.8, then 0.64.
    float signal = offset - std::abs(m_Noise.Noise(x, y));
    signal *= signal;
    float result = signal;
    for (int i = 1; i < m_IntOctaves; ++i) {
        x *= m_Lacunarity, y *= m_Lacunarity;
        // Uses the previous octave's signal, so it must come before signal is overwritten: 0.64
        // with gain 2 is held to 1. The fractional octave is not used here.
        float weight = EM::Clamp01(signal * gain);
        signal = offset - std::abs(m_Noise.Noise(x, y));
        signal *= signal * weight;
        result += signal * m_Exponent[size_t(i)];
    }
    return result;
}

float FractalNoise::BrownianMotion(float x, float y) const {
    float value = 0;
    int i = 0;
    for (; i < m_IntOctaves; ++i) {
        value += m_Noise.Noise(x, y) * m_Exponent[size_t(i)];
        x *= m_Lacunarity, y *= m_Lacunarity;
    }
    float remainder = m_Octaves - float(m_IntOctaves);
    // The part octave enters at its fraction, so raising the octave count from 8 to 9 blends the
    // last one in gradually.
    value += remainder * m_Noise.Noise(x, y) * m_Exponent[size_t(m_IntOctaves)];
    return value;
}

namespace {

const FractalNoise& SharedNoise() {
    // A fixed seed keeps a run repeatable.
    static Engine::RunStatic<FractalNoise> noise(1.27f, 2.04f, 8.36f, uint64_t(0x5EED));
    return *noise;
}

} // namespace

Engine::Vec3 SmoothRandom::GetVector3(float speed) {
    float t = float(Engine::Time::Now()) * 0.01f * speed;
    const FractalNoise& noise = SharedNoise();
    // Three distant rows of the same field give each axis its own track. At speed 10, t grows by 1
    // for every 10 on the clock.
    return {noise.HybridMultifractal(t, 15.73f, 0), noise.HybridMultifractal(t, 63.94f, 0),
            noise.HybridMultifractal(t, 0.2f, 0)};
}

float SmoothRandom::Get(float speed) {
    // The factor 0.01 is applied twice, so this drifts 100 times slower than GetVector3 at the
    // same speed. The offset 0.65 lifts each whole octave toward positive values.
    return SharedNoise().HybridMultifractal(float(Engine::Time::Now()) * 0.01f * speed * 0.01f, 15.7f, 0.65f);
}

} // namespace Game::Character::CameraEffects
