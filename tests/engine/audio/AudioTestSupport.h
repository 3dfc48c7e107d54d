#pragma once
// Clips and measurements shared by the sound tests: tones of known length and the level of a stretch of
// mixed output.

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace Testing {

/// A mono sine of `seconds`, a whole number of cycles long when `hz` × `seconds` is whole.
inline std::unique_ptr<Engine::AudioClip> Tone(float seconds, float hz = 441, float amplitude = 0.5f,
                                               int rate = 44100) {
    std::vector<float> samples(size_t(seconds * float(rate) + 0.5f));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * float(i) / float(rate));
    return Engine::AudioClip::FromFloats("tone", rate, 1, samples);
}

/// Root mean square of every `stride`-th sample from `first`: one channel of interleaved stereo.
inline float Rms(std::span<const float> interleaved, int first = 0, int stride = 2) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = size_t(first); i < interleaved.size(); i += size_t(stride), ++count)
        sum += double(interleaved[i]) * interleaved[i];
    return count ? float(std::sqrt(sum / double(count))) : 0.0f;
}

} // namespace Testing
