#pragma once
// Plays clips from a scene object: in 2D (at the listener) or in 3D (from the object's position, quieter
// with distance), looped or once, at a pitch, through a mixer group, with a delayed start, seeking and
// overlapping one-shots. Each playback keeps its own clock on unscaled time, so "is playing" and the
// playback position are the same with or without a sound device, and sound goes on while time scale is 0.
// A disabled source is stopped; while the application is in the background every source holds still. Stereo clips play
// unpanned even in 3D: make positional sounds mono. Main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Engine {

enum class AudioRolloff {
    Logarithmic, ///< gain MinDistance / distance, levelling off at MaxDistance
    Linear,      ///< full at MinDistance, silent at MaxDistance
};

class AudioSource : public Component {
public:
    static void Describe(Fields& fields);

    Ref<AudioClip> Clip;
    float Volume = 1; ///< 0..1
    float Pitch = 1;  ///< playback rate; 2 is an octave up and twice as fast
    bool Loop = false;
    bool PlayOnAwake = false; ///< plays each time it is enabled
    bool Spatial = false;     ///< 3D: positioned and attenuated
    float MinDistance = 1;    ///< metres
    float MaxDistance = 500;  ///< metres
    AudioRolloff Rolloff = AudioRolloff::Logarithmic;
    std::string Mixer = "Effects"; ///< mixer group name

    /// Plays Clip from the start (or from the time set before), restarting it if it plays. A disabled or
    /// inactive source plays nothing.
    void Play();
    /// Plays after `seconds` of unscaled time; IsPlaying is true while it waits.
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    /// Started, not stopped or paused, and (unless looping) not past the clip's end at the current time.
    bool IsPlaying() const;

    /// Seconds into the clip (within one loop when looping).
    float Time() const;
    void SetTime(float seconds);

    /// Plays a clip once over whatever else the source plays, scaled by `volumeScale`.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);
    /// A 3D one-shot at a point, from a temporary object that removes itself when the clip ends.
    static AudioSource& PlayClipAtPoint(const Ref<AudioClip>& clip, Vec3 position, float volume = 1,
                                        std::string_view mixer = "Effects");

    ~AudioSource() override;

private:
    struct Playback {
        Ref<AudioClip> Clip;
        double Position = 0; ///< seconds into the clip at Since (unscaled clock)
        double Since = 0;
        double StartAt = 0; ///< unscaled clock at which a delayed start begins
        float VolumeScale = 1;
        bool Loop = false;
        bool Holds = false; ///< holds Clip, from its start until it is released
        uint32_t Voice = 0;
        uint64_t DeviceSerial = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnApplicationPause(bool paused) override;

    double PositionAt(const Playback& playback, double now) const;
    bool Ended(const Playback& playback, double now) const;
    void Rebase(Playback& playback, double now) const;
    void Begin(Playback& playback, const Ref<AudioClip>& clip, float delay, double startPosition);
    void Sync(Playback& playback, double now);
    void Release(Playback& playback);
    float Gain(const Playback& playback) const;

    Playback main_;
    std::vector<Playback> oneShots_;
    bool playing_ = false;
    bool paused_ = false;
    double pendingStart_ = 0; ///< a time set while stopped, used by the next Play
    float appliedPitch_ = 1;  ///< the pitch the clocks run at since the last late update
    bool removeWhenDone_ = false;
    bool warnedMixer_ = false;
    bool suspended_ = false; ///< the application is in the background
    double suspendedAt_ = 0;
};

} // namespace Engine
