#include "engine/core/Random.h"

#include "engine/core/RunState.h"

#include <array>

namespace Engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

// SplitMix advances the local copy of the seed, and different inputs mix to different outputs, so
// the two words are never both 0, a state Next could not leave.
void Random::Seed(uint64_t seed) {
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

uint32_t Random::Next() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Taken in 64 bits, since INT_MIN to INT_MAX overflows an int. Range(-5, 5) has a span of 10,
    // so a draw of 27 gives -5 + 7 = 2.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return static_cast<int>(int64_t(min) + int64_t(Next() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }
float Random::Value() { return float(Next() >> 8) / float(0xFFFFFF); }
bool Random::Chance(float probability) { return Value() < probability; }

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Math::LengthSquared(v) <= 1.0f) return v;
    }
}
Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}
Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 v = InsideUnitSphere();
        // Points within 0.01 of the centre are drawn again: too short to give a sound direction.
        if (Math::LengthSquared(v) > 1e-4f) return Math::Normalize(v);
    }
}

namespace {
struct Streams {
    std::array<Random, size_t(RandomStream::Count)> each;
    std::array<Random*, size_t(RandomStream::Count)> standIn{}; ///< set while a RandomStandIn lives
    Streams() { Seed(1); }
    void Seed(uint64_t seed) {
        // Each stream gets a seed of its own, so no two run alike.
        for (size_t i = 0; i < each.size(); ++i) each[i].Seed(seed ^ (0xA0761D6478BD642Full * (i + 1)));
    }
};
// ResetAll replaces the whole object, so a reference got from Shared must not be kept past the end
// of a run.
Streams& AllStreams() {
    static RunStatic<Streams> streams;
    return *streams;
}
} // namespace

Random& Random::Shared(RandomStream stream) {
    Streams& streams = AllStreams();
    Random* standIn = streams.standIn[size_t(stream)];
    return standIn ? *standIn : streams.each[size_t(stream)];
}

RandomStandIn::RandomStandIn(RandomStream stream, Random& own)
    : stream_(stream), previous_(AllStreams().standIn[size_t(stream)]) {
    AllStreams().standIn[size_t(stream)] = &own;
}

RandomStandIn::~RandomStandIn() { AllStreams().standIn[size_t(stream_)] = previous_; }

void Random::SeedStreams(uint64_t seed) { AllStreams().Seed(seed); }

} // namespace Engine
