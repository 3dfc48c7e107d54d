/*
 * Mixes mono material into a wave, measures the finished result and converts between amplitude and
 * decibels. Mixing adds to the samples already there, so layers can be built up by repeated calls.
 */
#include "art/sounds/Wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Art {

void Wave::AddMono(std::span<const float> mono, size_t at, float gain, float pan) {
    // Pan has no effect on a mono wave.
    if (Channels == 1) {
        for (size_t i = 0; i < mono.size() && at + i < Frames(); ++i) Samples[at + i] += mono[i] * gain;
        return;
    }
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
    // The root of two gives a centred sound its plain gain on both sides; hard left gives 1.41
    // times the gain on the left.
    float left = std::cos(angle) * gain * std::numbers::sqrt2_v<float>,
          right = std::sin(angle) * gain * std::numbers::sqrt2_v<float>;
    for (size_t i = 0; i < mono.size() && at + i < Frames(); ++i) {
        Samples[2 * (at + i)] += mono[i] * left;
        Samples[2 * (at + i) + 1] += mono[i] * right;
    }
}

WaveStats Measure(const Wave& wave) {
    WaveStats stats;
    if (wave.Samples.empty()) return stats;
    size_t channels = size_t(wave.Channels), frames = wave.Frames();
    double sumSquares = 0;
    std::vector<double> sums(channels, 0.0);
    double stepSum = 0;
    for (size_t i = 0; i < wave.Samples.size(); ++i) {
        float s = wave.Samples[i];
        stats.Peak = std::max(stats.Peak, std::abs(s));
        sumSquares += double(s) * s;
        sums[i % channels] += s;
        // Compares within one channel, hence the stride.
        if (i >= channels) stepSum += std::abs(s - wave.Samples[i - channels]);
    }
    stats.Rms = float(std::sqrt(sumSquares / double(wave.Samples.size())));
    // Channels are kept apart so that opposite offsets cannot cancel.
    for (double sum : sums) stats.Dc = std::max(stats.Dc, float(std::abs(sum / double(frames))));
    // At least 1, so that a single frame does not divide by zero.
    double typicalStep = stepSum / double(std::max<size_t>(wave.Samples.size() - channels, 1));
    float seam = 0;
    for (size_t c = 0; c < channels; ++c)
        seam = std::max(seam, std::abs(wave.Samples[c] - wave.Samples[(frames - 1) * channels + c]));
    stats.SeamJump = typicalStep > 0 ? float(seam / typicalStep) : 0.0f;
    return stats;
}

// Silence reads -180 dB.
float ToDecibels(float amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9f)); }
float FromDecibels(float decibels) { return std::pow(10.0f, decibels / 20); }

} // namespace Art
