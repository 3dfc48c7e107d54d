#pragma once
// Sound held in memory as 16-bit PCM, mono or stereo, ready for the device. The sound generators make
// them; sources refer to them by Ref. Main thread only (the samples themselves may be read anywhere).

#include "engine/core/Object.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip : public Object {
public:
    /// `samples` are interleaved when `channels` is 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    /// Converts samples in -1..1 (values outside are clamped).
    static std::unique_ptr<AudioClip> FromFloats(std::string name, int sampleRate, int channels,
                                                 std::span<const float> samples);
    ~AudioClip() override;

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t Frames() const { return samples_.size() / size_t(channels_); }
    /// Seconds at pitch 1.
    float Length() const { return float(double(Frames()) / sampleRate_); }
    std::span<const int16_t> Samples() const { return samples_; }
    std::string DebugName() const override { return "AudioClip " + name_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
};

} // namespace Engine
