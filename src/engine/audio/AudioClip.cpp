#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("an audio clip is mono or stereo");
    if (sampleRate_ <= 0) throw std::invalid_argument("an audio clip needs a positive sample rate");
    samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

std::unique_ptr<AudioClip> AudioClip::FromFloats(std::string name, int sampleRate, int channels,
                                                 std::span<const float> samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = int16_t(std::lround(s * 32767.0f));
    }
    return std::make_unique<AudioClip>(std::move(name), sampleRate, channels, std::move(pcm));
}

AudioClip::~AudioClip() {
    if (AudioDevice* device = AudioDevice::Current()) device->ForgetClip(*this);
}

} // namespace Engine
