/*
 * Stores PCM samples and counts the playbacks that hold them. For a clip with a reader, the first
 * Hold queues a read on a worker, which fills a shared Reading; Collect, run by Samples and
 * Loaded, later moves the result into the clip. The last Release drops the samples and the
 * device's copy.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace Engine {

namespace {

void CheckFormat(int sampleRate, int channels) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("an audio clip is mono or stereo");
    if (sampleRate <= 0) throw std::invalid_argument("an audio clip needs a positive sample rate");
}

} // namespace

// The format is checked before the division by the channel count. A trailing partial frame is cut:
// 5 stereo samples leave 2 frames and 4 samples.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    CheckFormat(sampleRate_, channels_);
    frames_ = samples_.size() / size_t(channels_);
    samples_.resize(frames_ * size_t(channels_));
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames, Reader read)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames), read_(std::move(read)) {
    CheckFormat(sampleRate_, channels_);
}

std::unique_ptr<AudioClip> AudioClip::FromFloats(std::string name, int sampleRate, int channels,
                                                 std::span<const float> samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // NaN would pass through the clamp, so non-finite input becomes silence. 0.5 gives 16384
        // and -1 gives -32767.
        float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = int16_t(std::lround(s * 32767.0f));
    }
    return std::make_unique<AudioClip>(std::move(name), sampleRate, channels, std::move(pcm));
}

AudioClip::~AudioClip() {
    if (AudioDevice* device = AudioDevice::Current()) device->ForgetClip(*this);
}

struct AudioClip::Reading {
    std::mutex Lock;
    bool Done = false;
    std::vector<int16_t> Samples;
};

void AudioClip::Hold() {
    if (holds_++ > 0 || !read_ || Loaded() || reading_) return;
    // Off the main thread: a track is megabytes, and switching station must not stall a frame.
    auto reading = std::make_shared<Reading>();
    reading_ = reading;
    // The job captures the Reading and a copy of the reader, not the clip, so the clip may die
    // first. Reading outside the lock keeps Collect from waiting on it.
    ThreadPool::Shared().Queue([reading, read = read_] {
        std::vector<int16_t> samples = read();
        std::lock_guard lock(reading->Lock);
        reading->Samples = std::move(samples);
        reading->Done = true;
    });
}

void AudioClip::Collect() const {
    std::shared_ptr<Reading> reading = reading_;
    if (!reading) return;
    {
        std::lock_guard lock(reading->Lock);
        if (!reading->Done) return;
        samples_ = std::move(reading->Samples);
    }
    reading_.reset();
    // 1000 stereo frames want 2000 samples; if 1500 arrive, 500 zeros are added.
    size_t wanted = frames_ * size_t(channels_);
    if (samples_.size() != wanted) {
        // The length was promised to every source's clock; a shorter read plays out in silence.
        Log::Warning("Sound \"{}\" came back with {} samples instead of {}", name_, samples_.size(), wanted);
        samples_.resize(wanted);
    }
}

void AudioClip::Release() {
    // A Release without a hold is ignored, and a clip without a reader keeps its samples.
    if (holds_ == 0 || --holds_ > 0 || !read_) return;
    // The device's copy goes with ours, and a read still under way is forgotten; the next hold reads again.
    if (AudioDevice* device = AudioDevice::Current()) device->ForgetClip(*this);
    reading_.reset();
    samples_ = {};
}

} // namespace Engine
