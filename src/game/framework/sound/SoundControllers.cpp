/*
 * Keeps audio sources at the volume held by the shared SoundManager. One controller follows the
 * source on its own object from waking on, another a list of sources while it is enabled; both
 * compute the volume in Apply. They set the present value first and then subscribe to one of two
 * events, chosen by IsInGameSound. LocalSoundManager works the other way and passes values into
 * SoundManager.
 */
#include "game/framework/sound/SoundControllers.h"

#include "engine/audio/AudioSource.h"
#include "game/framework/sound/SoundManager.h"

namespace Game {

static const bool soundControllersRegistered = Engine::Register<BaseSoundController>() &&
                                               Engine::Register<BaseDinamicSoundController>() &&
                                               Engine::Register<LocalSoundManager>();

void BaseSoundController::Describe(Engine::Fields& fields) {
    fields.Add("VolumeEffect", &BaseSoundController::VolumeEffect)
        .Add("IsInGameSound", &BaseSoundController::IsInGameSound)
        .Add("IsMusicPlayer", &BaseSoundController::IsMusicPlayer);
}

void BaseSoundController::Apply(Engine::AudioSource& source, float value) const {
    float volume = VolumeEffect * value;
    // The music value is read afresh at each call: VolumeEffect 0.5, value 0.8 and music 0.5 give
    // 0.2.
    if (IsMusicPlayer) volume *= SoundManager::instance().GetMusicValue();
    source.Volume = volume;
}

void BaseSoundController::OnWake() {
    Engine::AudioSource* source = Get<Engine::AudioSource>();
    // Without a source there is nothing to follow, so no subscription is made.
    if (!source) return;
    SoundManager& sound = SoundManager::instance();
    Apply(*source, sound.GetSoundValue());
    // The source may be destroyed before this controller, so the listener keeps a reference it can
    // test at each change.
    Engine::Ref<Engine::AudioSource> ref = source;
    auto follow = [this, ref](float value) {
        if (Engine::AudioSource* s = ref.Get()) Apply(*s, value);
    };
    if (IsInGameSound)
        sound.GameSoundChanged.Add(*this, follow);
    else
        sound.SoundChanged.Add(*this, follow);
}

void BaseDinamicSoundController::Describe(Engine::Fields& fields) {
    BaseSoundController::Describe(fields);
    fields.Add("sources", &BaseDinamicSoundController::sources);
}

void BaseDinamicSoundController::ApplyAll(float value) {
    for (auto& source : sources)
        if (Engine::AudioSource* s = source.Get()) Apply(*s, value);
}

void BaseDinamicSoundController::OnEnable() {
    SoundManager& sound = SoundManager::instance();
    // Brings the sources up to date first, because changes made while this was disabled did not
    // reach it.
    ApplyAll(sound.GetSoundValue());
    (IsInGameSound ? sound.GameSoundChanged : sound.SoundChanged).Add(*this, [this](float value) { ApplyAll(value); });
}

void BaseDinamicSoundController::OnDisable() {
    SoundManager& sound = SoundManager::instance();
    // Cleared from both events, so the subscription goes even if IsInGameSound was changed since
    // OnEnable.
    sound.GameSoundChanged.RemoveAll(*this);
    sound.SoundChanged.RemoveAll(*this);
}

void LocalSoundManager::Describe(Engine::Fields& fields) {
    fields.Operation("SetSoundVolume", &LocalSoundManager::SetSoundVolume)
        .Operation("SetMusicVolume", &LocalSoundManager::SetMusicVolume);
}

void LocalSoundManager::SetSoundVolume(float value) { SoundManager::instance().SetSoundValue(value); }
void LocalSoundManager::SetMusicVolume(float value) { SoundManager::instance().SetMusicValue(value); }

void LocalSoundManager::OnStart() {
    SetSoundVolume(SoundManager::instance().GetSoundValue());
    SetMusicVolume(SoundManager::instance().GetMusicValue());
}

} // namespace Game
