#pragma once
// Sound as the generators make it: float samples at a sample rate, mono or interleaved stereo. Plain data,
// so that any thread may make one; only the main thread turns it into an engine clip.

#include <cstddef>
#include <span>
#include <vector>

namespace Art {

struct Wave {
    int SampleRate = 44100;
    int Channels = 1;
    std::vector<float> Samples;

    Wave() = default;
    Wave(int sampleRate, int channels, float seconds)
        : SampleRate(sampleRate), Channels(channels),
          Samples(size_t(seconds * float(sampleRate) + 0.5f) * size_t(channels)) {}

    size_t Frames() const { return Samples.size() / size_t(Channels); }
    float Seconds() const { return float(Frames()) / float(SampleRate); }
    /// Adds `mono` from frame `at`, scaled by `gain` and panned (-1 left, 1 right, equal power); clipped at the end.
    void AddMono(std::span<const float> mono, size_t at, float gain = 1, float pan = 0);
};

/// The numbers that a listener would otherwise judge by ear.
struct WaveStats {
    float Peak = 0;     ///< largest magnitude; 1 is full scale
    float Rms = 0;      ///< over the whole wave, all channels
    float Dc = 0;       ///< mean of each channel, the larger magnitude
    float SeamJump = 0; ///< for a loop: step from the last frame to the first, relative to the typical step
};
WaveStats Measure(const Wave& wave);

float ToDecibels(float amplitude);
float FromDecibels(float decibels);

} // namespace Art
