#pragma once
// Sound held as 16-bit PCM, mono or stereo, ready for the device. The sound generators make them; sources
// refer to them by Ref. A clip is either kept in memory for the run or, for long music, read in on a worker
// thread when a source starts playing it and let go when the last one stops: its length is known without
// its samples, and a source's clock runs while the read is under way. Main thread only.

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip : public Object {
public:
    /// Gives a clip's interleaved samples when it is wanted again.
    using Reader = std::function<std::vector<int16_t>()>;

    /// `samples` are interleaved when `channels` is 2. The clip keeps them for as long as it lives.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    /// A clip of `frames` frames whose samples `read` gives, on a worker thread, each time it comes into use.
    AudioClip(std::string name, int sampleRate, int channels, size_t frames, Reader read);
    /// Converts samples in -1..1 (values outside are clamped).
    static std::unique_ptr<AudioClip> FromFloats(std::string name, int sampleRate, int channels,
                                                 std::span<const float> samples);
    ~AudioClip() override;

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t Frames() const { return frames_; }
    /// Seconds at pitch 1.
    float Length() const { return float(double(Frames()) / sampleRate_); }
    /// Empty for a clip read on use until its read is done, and while nothing holds it.
    std::span<const int16_t> Samples() const {
        Collect();
        return samples_;
    }
    std::string DebugName() const override { return "AudioClip " + name_; }

    /// A playback holds its clip from start to stop; a clip read on use has its samples while held, from a
    /// moment after the first hold.
    void Hold();
    void Release();
    /// Whether the samples are in memory now.
    bool Loaded() const {
        Collect();
        return !samples_.empty() || frames_ == 0;
    }
    /// Read on use rather than kept.
    bool ReadOnUse() const { return bool(read_); }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    struct Reading;
    /// Takes the samples of a finished read.
    void Collect() const;

    size_t frames_ = 0;
    mutable std::vector<int16_t> samples_;
    Reader read_;
    mutable std::shared_ptr<Reading> reading_; ///< a read under way
    int holds_ = 0;
};

} // namespace Engine
