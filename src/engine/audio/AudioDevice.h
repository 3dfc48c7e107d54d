#pragma once
// The sound output: an OpenAL context on the system's default device, or on a loopback device that mixes
// into memory when asked. When no device can be opened the game plays silently; sources keep their own
// clocks either way, so nothing in the game depends on a device being there. At most one device is current
// at a time. Main thread only.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class AudioClip;

/// What a voice should sound like this frame; positions are in world space (the engine's left-handed axes).
struct VoiceSettings {
    float Gain = 1;
    float Pitch = 1;
    bool Loop = false;
    bool Spatial = false; ///< false: plays at the listener, unpanned
    Vec3 Position{0, 0, 0};
    float MinDistance = 1;   ///< metres within which a spatial voice is at full gain
    float MaxDistance = 500; ///< metres beyond which it grows no quieter (or, linear, is silent)
    bool LinearRolloff = false;
};

class AudioDevice {
public:
    /// The system's output. Never null: without a device it is silent, after one warning.
    static std::unique_ptr<AudioDevice> OpenDefault();
    /// A device that mixes interleaved stereo floats into memory, only when Render is called. Null, with an
    /// error, when the library lacks loopback support.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate = 44100);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The open device, or null.
    static AudioDevice* Current();
    bool IsSilent() const { return context_ == nullptr; }
    int SampleRate() const { return sampleRate_; }
    /// Rises each time a device opens, so that a voice taken from an earlier device is known to be gone.
    uint64_t Serial() const { return serial_; }

    /// Loopback only: mixes `frames` stereo frames into `interleaved` (2 × frames floats).
    void Render(std::span<float> interleaved);

    // Voices: one per playing sound. Id 0 means none could be had; the sound then plays silently.
    uint32_t AcquireVoice();
    void ReleaseVoice(uint32_t voice);
    /// Starts the clip at `offset` seconds into it.
    void Start(uint32_t voice, const AudioClip& clip, const VoiceSettings& settings, float offset);
    void Apply(uint32_t voice, const VoiceSettings& settings);
    void Seek(uint32_t voice, float offset);
    void SetPaused(uint32_t voice, bool paused);

    void SetListener(Vec3 position, Vec3 forward, Vec3 up);
    /// Frees the clip's device copy; voices still playing it stop.
    void ForgetClip(const AudioClip& clip);

private:
    AudioDevice() = default;
    bool CreateContext(const int* attributes);
    uint32_t BufferFor(const AudioClip& clip);

    void* device_ = nullptr;  // ALCdevice
    void* context_ = nullptr; // ALCcontext
    bool loopback_ = false;
    int sampleRate_ = 44100;
    uint64_t serial_ = 0;
    void (*render_)(void*, void*, int) = nullptr;
    std::unordered_map<const AudioClip*, uint32_t> buffers_;
    std::unordered_map<uint32_t, const AudioClip*> bound_; ///< voice → clip it plays
    std::vector<uint32_t> freeVoices_;
    size_t voiceCount_ = 0;
};

} // namespace Engine
