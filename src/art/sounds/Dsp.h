#pragma once
// The small building blocks of every generated sound: seeded noise, a resonant filter, an envelope, an FM
// operator and a plucked string. Each processes one sample per call and holds only its own state, so a
// generator may run on any thread.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Art {

inline constexpr float TwoPi = 2 * std::numbers::pi_v<float>;

/// White noise in -1..1 from a fixed seed; also pink (-3 dB an octave) and brown (-6 dB an octave).
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    float White() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return float(double(state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0);
    }
    /// In 0..1.
    float Uniform() { return White() * 0.5f + 0.5f; }
    float Pink() {
        float w = White();
        // Three leaky integrators at spread rates approximate a 1/f slope across the audible band.
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.22f;
    }
    float Brown() {
        brown_ = (brown_ + 0.02f * White()) * 0.998f;
        return brown_ * 3.5f;
    }

private:
    uint64_t state_;
    float b0_ = 0, b1_ = 0, b2_ = 0, brown_ = 0;
};

enum class FilterKind : uint32_t { None, LowPass, HighPass, BandPass };

/// A two-pole state-variable filter: cheap to retune every sample, stable up to near half the sample rate.
class Resonant {
public:
    /// `q` 0.5 is gentle, 5 rings; cutoff in Hz.
    float Process(float in, FilterKind kind, float cutoff, float q, float sampleRate) {
        if (kind == FilterKind::None) return in;
        float f = 2 * std::sin(std::numbers::pi_v<float> * std::min(cutoff, sampleRate * 0.22f) / sampleRate);
        float damping = 1 / std::max(q, 0.3f);
        low_ += f * band_;
        float high = in - low_ - damping * band_;
        band_ += f * high;
        switch (kind) {
        case FilterKind::LowPass:
            return low_;
        case FilterKind::HighPass:
            return high;
        case FilterKind::BandPass:
            return band_ * damping;
        default:
            return in;
        }
    }

private:
    float low_ = 0, band_ = 0;
};

/// One-pole smoothing low-pass, for gentle tone shaping and DC blocking.
class OnePole {
public:
    float LowPass(float in, float cutoff, float sampleRate) {
        float a = 1 - std::exp(-TwoPi * cutoff / sampleRate);
        state_ += a * (in - state_);
        return state_;
    }
    float HighPass(float in, float cutoff, float sampleRate) { return in - LowPass(in, cutoff, sampleRate); }

private:
    float state_ = 0;
};

/// Attack (linear), hold, then an exponential decay that reaches -60 dB after `decay` seconds.
struct Envelope {
    float Attack = 0.002f, Hold = 0, Decay = 0.3f; ///< seconds
    float At(float t) const {
        if (t < 0) return 0;
        if (t < Attack) return t / Attack;
        t -= Attack;
        if (t < Hold) return 1;
        t -= Hold;
        if (Decay <= 0) return 0;
        return std::exp(-6.9078f * t / Decay);
    }
    float Length() const { return Attack + Hold + Decay; }
};

/// A sine carrier phase-modulated by a sine at `ratio` × its frequency; `index` is the modulation depth in radians.
class FmOperator {
public:
    float Process(float frequency, float ratio, float index, float sampleRate) {
        float out = std::sin(carrier_ + index * std::sin(modulator_));
        carrier_ = std::fmod(carrier_ + TwoPi * frequency / sampleRate, TwoPi);
        modulator_ = std::fmod(modulator_ + TwoPi * frequency * ratio / sampleRate, TwoPi);
        return out;
    }

private:
    float carrier_ = 0, modulator_ = 0;
};

/// A plucked string: a burst of noise circulating in a delay line one period long, softened each pass.
class PluckedString {
public:
    /// `brightness` 0..1 is how hard and near the bridge the string is plucked; `sustain` 0.9..0.999 per pass.
    PluckedString(float frequency, float sampleRate, float brightness, float sustain, Noise& noise)
        : line_(std::max<size_t>(2, size_t(sampleRate / frequency + 0.5f))), sustain_(sustain) {
        OnePole tone;
        for (float& s : line_) s = tone.LowPass(noise.White(), 200 + brightness * sampleRate * 0.2f, sampleRate);
    }
    float Process() {
        size_t next = (index_ + 1) % line_.size();
        float out = line_[index_];
        line_[index_] = sustain_ * 0.5f * (line_[index_] + line_[next]);
        index_ = next;
        return out;
    }

private:
    std::vector<float> line_;
    size_t index_ = 0;
    float sustain_;
};

/// Frequency of a note, in MIDI numbering (69 is A at 440 Hz).
inline float NoteHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

} // namespace Art
