/*
 * Plays clips through OpenAL sources, called voices here, and keeps one OpenAL buffer per clip.
 * AcquireVoice hands out a source, Start binds a clip's buffer to it and plays it, Apply updates
 * its sound, and ReleaseVoice puts it back in a pool for reuse. The buffer and binding maps let
 * ForgetClip find what still uses a clip before deleting its buffer. Without a context the voice
 * calls do nothing, so a silent device can be used like a working one.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace Engine {

namespace {

// Points at the device opened last without owning it; the destructor clears it.
AudioDevice* current = nullptr;
uint64_t lastSerial = 0;
// OpenAL Soft mixes up to 256 voices by default; stay below that and leave room for other users of the device.
constexpr size_t MaxVoices = 200;

ALCdevice* Device(void* d) { return static_cast<ALCdevice*>(d); }

// OpenAL's axes are right-handed with -z ahead; ours are left-handed with +z ahead.
void ToAl(Vec3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping z converts between the two systems: a point 3 ahead, (0, 0, 3), becomes (0, 0, -3).
    out[2] = -v.z;
}

} // namespace

AudioDevice* AudioDevice::Current() { return current; }

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
    std::unique_ptr<AudioDevice> audio(new AudioDevice());
    audio->serial_ = ++lastSerial;
    audio->device_ = alcOpenDevice(nullptr);
    if (!audio->device_) {
        Log::Warning("No sound device could be opened; the game plays silently");
    } else if (!audio->CreateContext(nullptr)) {
        Log::Warning("The sound device refused a context (error {:#x}); the game plays silently",
                     alcGetError(Device(audio->device_)));
        // Closed and cleared here, so the destructor does not close it a second time.
        alcCloseDevice(Device(audio->device_));
        audio->device_ = nullptr;
    } else {
        ALCint rate = 0;
        alcGetIntegerv(Device(audio->device_), ALC_FREQUENCY, 1, &rate);
        if (rate > 0) audio->sampleRate_ = rate;
    }
    if (current) Log::Warning("A second sound device replaces the first");
    current = audio.get();
    return audio;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Error("The sound library cannot mix into memory (no loopback device)");
        return nullptr;
    }
    // These are extension functions, so their addresses are asked for at run time and may come
    // back null.
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    std::unique_ptr<AudioDevice> audio(new AudioDevice());
    audio->serial_ = ++lastSerial;
    audio->loopback_ = true;
    audio->sampleRate_ = sampleRate;
    audio->device_ = openLoopback ? openLoopback(nullptr) : nullptr;
    // Plain stereo panning without head-related filtering, so that measured levels mean what they say.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!audio->device_ || !render || !audio->CreateContext(attributes)) {
        Log::Error("The loopback sound device could not be opened");
        if (audio->device_) alcCloseDevice(Device(audio->device_));
        return nullptr;
    }
    audio->render_ = reinterpret_cast<void (*)(void*, void*, int)>(render);
    if (current) Log::Warning("A second sound device replaces the first");
    current = audio.get();
    return audio;
}

// Null attributes ask for the defaults. `context_` is set only once the context is current, so the
// other methods can take a non-null `context_` to mean that OpenAL calls will work.
bool AudioDevice::CreateContext(const int* attributes) {
    ALCcontext* context = alcCreateContext(Device(device_), attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        return false;
    }
    context_ = context;
    // Per-voice rolloff curves; no Doppler shift, which would warble pitched loops on moving cars.
    alEnable(AL_SOURCE_DISTANCE_MODEL);
    alDopplerFactor(0.0f);
    return true;
}

// The order matters: sources go before buffers, because OpenAL refuses to delete a buffer still
// attached to a source, and both go while the context is current. The context must then be
// released before it is destroyed, and the device closes last.
AudioDevice::~AudioDevice() {
    if (context_) {
        for (auto& [voice, clip] : bound_) alSourceStop(voice);
        std::vector<ALuint> sources;
        for (auto& [voice, clip] : bound_) sources.push_back(voice);
        for (uint32_t voice : freeVoices_) sources.push_back(voice);
        alDeleteSources(ALsizei(sources.size()), sources.data());
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(Device(device_));
    // If a newer device has taken over, it stays current.
    if (current == this) current = nullptr;
}

void AudioDevice::Render(std::span<float> interleaved) {
    if (!render_) {
        Log::Error("Only a loopback sound device renders into memory");
        return;
    }
    // Two floats make one stereo frame, so a span of 1024 floats renders 512 frames.
    render_(device_, interleaved.data(), int(interleaved.size() / 2));
}

// Reuses a released voice before generating a new one. `voiceCount_` counts generated sources and
// does not fall on release, so 0 comes back once 200 exist and none is free.
uint32_t AudioDevice::AcquireVoice() {
    if (!context_) return 0;
    if (!freeVoices_.empty()) {
        uint32_t voice = freeVoices_.back();
        freeVoices_.pop_back();
        return voice;
    }
    if (voiceCount_ >= MaxVoices) return 0;
    ALuint source = 0;
    // Clears any earlier error, so that the check below speaks only of alGenSources.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++voiceCount_;
    return source;
}

void AudioDevice::ReleaseVoice(uint32_t voice) {
    if (!context_ || voice == 0) return;
    alSourceStop(voice);
    // Detaching the buffer lets it be deleted later while this voice waits in the pool.
    alSourcei(voice, AL_BUFFER, 0);
    bound_.erase(voice);
    freeVoices_.push_back(voice);
}

// Uploads the clip on first use and returns the same buffer until ForgetClip. The samples must be
// in memory by then: an empty span would be cached as an empty buffer and not be filled in later.
uint32_t AudioDevice::BufferFor(const AudioClip& clip) {
    if (auto found = buffers_.find(&clip); found != buffers_.end()) return found->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    auto samples = clip.Samples();
    // OpenAL copies the data, so the clip's samples need not outlive this call for the buffer's
    // sake. It positions only mono buffers; stereo ones play without panning.
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 ALsizei(samples.size_bytes()), clip.SampleRate());
    buffers_[&clip] = buffer;
    return buffer;
}

void AudioDevice::Start(uint32_t voice, const AudioClip& clip, const VoiceSettings& settings, float offset) {
    if (!context_ || voice == 0) return;
    // A source that is playing or paused refuses a new buffer, so it is stopped first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, ALint(BufferFor(clip)));
    bound_[voice] = &clip;
    Apply(voice, settings);
    // Set after the buffer, which the offset refers to, and before playing, so that the sound
    // begins there rather than at the start.
    alSourcef(voice, AL_SEC_OFFSET, offset);
    alSourcePlay(voice);
}

void AudioDevice::Apply(uint32_t voice, const VoiceSettings& settings) {
    if (!context_ || voice == 0) return;
    // OpenAL rejects a negative gain and would keep the previous one.
    alSourcef(voice, AL_GAIN, std::max(settings.Gain, 0.0f));
    // OpenAL takes no pitch of 0; a frozen clock plays as near to still as it allows.
    alSourcef(voice, AL_PITCH, std::clamp(settings.Pitch, 0.01f, 8.0f));
    alSourcei(voice, AL_LOOPING, settings.Loop ? AL_TRUE : AL_FALSE);
    if (settings.Spatial) {
        float position[3];
        ToAl(settings.Position, position);
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(voice, AL_POSITION, position);
        // With MinDistance 1 and MaxDistance 500, the inverse curve gives a gain of 1/4 at 4
        // metres and stops falling at 500; the linear one gives 1/2 at 250.5 metres and 0 at 500.
        alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(settings.MinDistance, 0.01f));
        alSourcef(voice, AL_MAX_DISTANCE, std::max(settings.MaxDistance, settings.MinDistance));
        alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcei(voice, AL_DISTANCE_MODEL,
                  settings.LinearRolloff ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    } else {
        const float origin[3] = {0, 0, 0};
        // Relative to the listener, at the origin and without rolloff, the voice is heard at its
        // plain gain. Both branches set the relative flag, position and rolloff, because a pooled
        // voice still has the values of its last use.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(voice, AL_POSITION, origin);
        alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void AudioDevice::Seek(uint32_t voice, float offset) {
    if (context_ && voice != 0) alSourcef(voice, AL_SEC_OFFSET, offset);
}

// Playing a paused source resumes it where it stopped, but playing one that is already running
// restarts it from the beginning. Pass false only for a paused voice.
void AudioDevice::SetPaused(uint32_t voice, bool paused) {
    if (!context_ || voice == 0) return;
    if (paused)
        alSourcePause(voice);
    else
        alSourcePlay(voice);
}

void AudioDevice::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    if (!context_) return;
    float p[3], orientation[6];
    ToAl(position, p);
    // OpenAL takes the orientation as six floats, forward first and then up.
    ToAl(forward, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::ForgetClip(const AudioClip& clip) {
    auto found = buffers_.find(&clip);
    // Start makes the buffer before it binds a voice, so a clip without a buffer has no voices to
    // stop.
    if (found == buffers_.end()) return;
    // Voices are detached before the buffer is deleted, as OpenAL requires. They do not return to
    // the pool here; whoever acquired them still has to call ReleaseVoice.
    for (auto it = bound_.begin(); it != bound_.end();) {
        if (it->second == &clip) {
            alSourceStop(it->first);
            alSourcei(it->first, AL_BUFFER, 0);
            it = bound_.erase(it);
        } else {
            ++it;
        }
    }
    alDeleteBuffers(1, &found->second);
    buffers_.erase(found);
}

} // namespace Engine
