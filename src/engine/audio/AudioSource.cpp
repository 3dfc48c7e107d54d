/*
 * Runs each playback on a clock of its own and lets a device voice follow it. Play and PlayOneShot
 * set the clock through Begin, then Sync starts a voice if it can; OnLateUpdate syncs again each
 * frame and releases what has ended. The position is computed from Position, Since and the applied
 * pitch, so Rebase must fold in the elapsed time before the pitch or a pause flag changes. Release
 * gives back both the voice and the hold on the clip.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine {

static const bool audioSourceRegistered = Register<AudioSource>();

void AudioSource::Describe(Fields& fields) {
    fields.Add("Clip", &AudioSource::Clip)
        .Add("Volume", &AudioSource::Volume)
        .Add("Pitch", &AudioSource::Pitch)
        .Add("Loop", &AudioSource::Loop)
        .Add("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Add("Spatial", &AudioSource::Spatial)
        .Add("MinDistance", &AudioSource::MinDistance)
        .Add("MaxDistance", &AudioSource::MaxDistance)
        .Add("Rolloff", &AudioSource::Rolloff)
        .Add("Mixer", &AudioSource::Mixer);
}

AudioSource::~AudioSource() {
    Release(main_);
    for (Playback& shot : oneShots_) Release(shot);
}

// Clocks

double AudioSource::PositionAt(const Playback& playback, double now) const {
    // While held, the clock stands at the position last folded in. Pause stops only the main
    // playback, whereas suspension stops the one-shots too.
    if (suspended_ || (paused_ && &playback == &main_)) return playback.Position;
    double from = std::max(playback.Since, playback.StartAt);
    // With Position 2, Since 10 and pitch 1.5, the position at 12 is 2 + 2 * 1.5 = 5. A negative
    // pitch counts as 0, so the clock never runs backwards.
    return now > from ? playback.Position + (now - from) * std::max(appliedPitch_, 0.0f) : playback.Position;
}

bool AudioSource::Ended(const Playback& playback, double now) const {
    const AudioClip* clip = playback.Clip.Get();
    // A playback whose clip is gone counts as ended, so the late update clears it away.
    if (!clip) return true;
    return !playback.Loop && now >= playback.StartAt && PositionAt(playback, now) >= clip->Length();
}

// Moves the clock's base to now without changing the position. A playback still waiting for its
// start is left alone, since none of its time has been played.
void AudioSource::Rebase(Playback& playback, double now) const {
    if (now < playback.StartAt) return;
    playback.Position = PositionAt(playback, now);
    playback.Since = now;
}

// Asks the clock as well as the flag, because playing_ stays set after the clip's end until the
// next late update.
bool AudioSource::IsPlaying() const { return playing_ && !paused_ && !Ended(main_, Time::Unscaled()); }

float AudioSource::Time() const {
    const AudioClip* clip = main_.Clip.Get();
    if (!clip) return 0;
    if (!playing_) return float(pendingStart_);
    double position = PositionAt(main_, Time::Unscaled());
    double length = clip->Length();
    if (main_.Loop && length > 0) return float(std::fmod(position, length));
    return float(std::min(position, length));
}

void AudioSource::SetTime(float seconds) {
    double position = std::max(0.0, double(seconds));
    if (const AudioClip* clip = Clip.Get()) position = std::min(position, double(clip->Length()));
    if (!playing_) {
        pendingStart_ = position;
        return;
    }
    double now = Time::Unscaled();
    main_.Position = position;
    // Seeking during a delayed start keeps the delay: the clock still begins at StartAt, only from
    // the new position.
    main_.Since = std::max(now, main_.StartAt);
    // Voice numbers belong to the device that gave them. The serial shows whether that device is
    // still the current one.
    if (AudioDevice* device = AudioDevice::Current(); device && main_.DeviceSerial == device->Serial())
        device->Seek(main_.Voice, float(position));
}

// Control

void AudioSource::Begin(Playback& playback, const Ref<AudioClip>& clip, float delay, double startPosition) {
    // The new clip is held before the old one is let go, so that a clip restarted stays in memory.
    if (AudioClip* next = clip.Get()) next->Hold();
    Release(playback);
    double now = Time::Unscaled();
    playback.Clip = clip;
    // Remembers whether a hold was really taken, so that Release drops exactly that one.
    playback.Holds = clip.Get() != nullptr;
    playback.Position = startPosition;
    playback.Since = now;
    playback.StartAt = now + std::max(delay, 0.0f);
    playback.Loop = false;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
    if (!Clip || !IsActiveAndEnabled()) return;
    // The flag limits this to one message per source, however often it plays.
    if (!warnedMixer_ && !AudioMixer::HasGroup(Mixer)) {
        Log::Error("{} plays through the unknown mixer group \"{}\"", DebugName(), Mixer);
        warnedMixer_ = true;
    }
    Begin(main_, Clip, seconds, pendingStart_);
    pendingStart_ = 0;
    main_.Loop = Loop;
    appliedPitch_ = Pitch;
    playing_ = true;
    paused_ = false;
    // Starts the voice at once instead of at the next late update. With a delay, Sync returns
    // early and a later update starts it.
    Sync(main_, Time::Unscaled());
}

void AudioSource::Stop() {
    Release(main_);
    for (Playback& shot : oneShots_) Release(shot);
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
    // Also drops a time set while stopped, so the next Play begins at 0.
    pendingStart_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    // Must come before paused_ is set: from then on PositionAt returns the stored position, and
    // the time since the last rebase would be lost.
    Rebase(main_, Time::Unscaled());
    paused_ = true;
    if (AudioDevice* device = AudioDevice::Current(); device && main_.DeviceSerial == device->Serial())
        device->SetPaused(main_.Voice, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Time spent paused does not count. A clip paused at 4 seconds goes on from 4, however long
    // the pause was.
    main_.Since = Time::Unscaled();
    if (AudioDevice* device = AudioDevice::Current(); device && main_.DeviceSerial == device->Serial())
        device->SetPaused(main_.Voice, false);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    // The reference holds only until oneShots_ next changes, so the shot is finished here before
    // anything else is added.
    Playback& shot = oneShots_.emplace_back();
    Begin(shot, clip, 0, 0);
    // Set before Sync, which reads it through Gain for the voice's first settings.
    shot.VolumeScale = volumeScale;
    Sync(shot, Time::Unscaled());
}

AudioSource& AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, Vec3 position, float volume,
                                          std::string_view mixer) {
    SceneObject& object = SceneObject::Create("One-shot audio");
    object.GetTransform().SetPosition(position);
    AudioSource& source = object.Add<AudioSource>();
    source.Clip = clip;
    source.Volume = volume;
    source.Spatial = true;
    source.Mixer = std::string(mixer);
    // OnLateUpdate destroys the object once nothing plays, so the returned reference is good only
    // until then. With a null clip Play does nothing and the object goes at the next late update.
    source.removeWhenDone_ = true;
    source.Play();
    return source;
}

// Hooks

void AudioSource::OnEnable() {
    if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnApplicationPause(bool paused) {
    if (paused == suspended_) return;
    double now = Time::Unscaled();
    AudioDevice* device = AudioDevice::Current();
    auto setVoicePaused = [&](Playback& playback, bool hold) {
        if (device && playback.DeviceSerial == device->Serial()) device->SetPaused(playback.Voice, hold);
    };
    if (paused) {
        // The clocks are folded in before suspended_ is set, as PositionAt stands still
        // afterwards.
        Rebase(main_, now);
        for (Playback& shot : oneShots_) Rebase(shot, now);
        suspended_ = true;
        suspendedAt_ = now;
    } else {
        suspended_ = false;
        // Time spent away counts neither as playing nor as waiting for a delayed start.
        auto resume = [&](Playback& playback) {
            // A start due at 12, suspended at 10 and resumed at 40, moves to 42: the 2 seconds
            // left to wait are kept.
            if (playback.StartAt > suspendedAt_) playback.StartAt += now - suspendedAt_;
            playback.Since = now;
        };
        resume(main_);
        for (Playback& shot : oneShots_) resume(shot);
    }
    // A source the game itself paused stays paused when the application returns.
    if (playing_ && !paused_) setVoicePaused(main_, paused);
    for (Playback& shot : oneShots_) setVoicePaused(shot, paused);
}

void AudioSource::OnLateUpdate() {
    if (suspended_) return;
    double now = Time::Unscaled();
    // Pitch changes count from the frame that sees them.
    if (Pitch != appliedPitch_) {
        // The time up to now was played at the old pitch, so it is folded in before appliedPitch_
        // changes. Otherwise the new pitch would apply to the past as well and the position would
        // jump.
        Rebase(main_, now);
        for (Playback& shot : oneShots_) Rebase(shot, now);
        appliedPitch_ = Pitch;
    }
    if (main_.Loop && !Loop && main_.Clip) {
        // Playing on to the end of the current pass, as the device does, not past the end of the clip.
        Rebase(main_, now);
        // At 7.5 seconds in a 3 second clip this leaves 1.5, so the last pass has 1.5 seconds to
        // go. Without it, Ended would be true at once.
        main_.Position = std::fmod(main_.Position, double(main_.Clip->Length()));
    }
    main_.Loop = Loop;
    if (playing_ && Ended(main_, now)) {
        Release(main_);
        playing_ = false;
    }
    if (playing_ && !paused_) Sync(main_, now);
    for (size_t i = 0; i < oneShots_.size();) {
        if (Ended(oneShots_[i], now)) {
            Release(oneShots_[i]);
            // The next shot moves into index i, so i advances only when nothing is erased.
            oneShots_.erase(oneShots_.begin() + std::ptrdiff_t(i));
        } else {
            Sync(oneShots_[i++], now);
        }
    }
    if (removeWhenDone_ && !playing_ && oneShots_.empty() && !Owner().IsDestroying()) Destroy(Owner());
}

// The device side: a voice follows the playback's clock, never the other way round.

float AudioSource::Gain(const Playback& playback) const {
    // VolumeScale has no upper limit, so the gain can exceed 1: a scale of 4 at volume 0.5 in a
    // group at 1 gives 2.
    return std::clamp(Volume, 0.0f, 1.0f) * std::max(playback.VolumeScale, 0.0f) * AudioMixer::EffectiveVolume(Mixer);
}

void AudioSource::Sync(Playback& playback, double now) {
    AudioDevice* device = AudioDevice::Current();
    const AudioClip* clip = playback.Clip.Get();
    // Without a usable device no voice is made, yet the clock runs on, so a device that appears
    // later joins at the right place.
    if (!device || device->IsSilent() || !clip || now < playback.StartAt || suspended_) return;
    // The voice belonged to an earlier device. Forgetting it leads to the code below, which starts
    // a new one at the clock's position.
    if (playback.Voice != 0 && playback.DeviceSerial != device->Serial()) playback.Voice = 0;
    VoiceSettings settings;
    settings.Gain = Gain(playback);
    settings.Pitch = appliedPitch_;
    settings.Loop = playback.Loop;
    settings.Spatial = Spatial;
    settings.Position = GetTransform().Position();
    settings.MinDistance = MinDistance;
    settings.MaxDistance = MaxDistance;
    settings.LinearRolloff = Rolloff == AudioRolloff::Linear;
    if (playback.Voice != 0) {
        device->Apply(playback.Voice, settings);
        return;
    }
    // A clip still being read starts on the device once it is in, where the clock has got to by then.
    if (!clip->Loaded()) return;
    playback.Voice = device->AcquireVoice();
    playback.DeviceSerial = device->Serial();
    double position = PositionAt(playback, now);
    double length = clip->Length();
    // A looping clock counts on through the passes, so 7.5 seconds in a 3 second clip starts the
    // voice at 1.5.
    if (playback.Loop && length > 0) position = std::fmod(position, length);
    device->Start(playback.Voice, *clip, settings, float(std::min(position, length)));
}

// May be called again without effect, since Voice and Holds are cleared. The voice goes before the
// hold, so the clip stays held while a voice uses it.
void AudioSource::Release(Playback& playback) {
    if (playback.Voice != 0)
        if (AudioDevice* device = AudioDevice::Current(); device && playback.DeviceSerial == device->Serial())
            device->ReleaseVoice(playback.Voice);
    playback.Voice = 0;
    if (playback.Holds)
        if (AudioClip* clip = playback.Clip.Get()) clip->Release();
    playback.Holds = false;
}

} // namespace Engine
