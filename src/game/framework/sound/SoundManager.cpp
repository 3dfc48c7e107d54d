/*
 * Holds the sound and music volumes, read from the profile once when the manager is made, and
 * sends each change to the listeners before storing it and writing it back. Muting leaves the
 * stored volume alone: the setters send 0 while a switch is on, and the mute methods run the
 * setters again with the stored value. Game sound has its own switch and event but shares the
 * sound volume.
 */
#include "game/framework/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/RunState.h"
#include "game/framework/profile/BaseProfile.h"

namespace Game {

SoundManager::SoundManager() : soundValue_(BaseProfile::SoundVolume()), musicValue_(BaseProfile::MusicVolume()) {}

SoundManager& SoundManager::instance() {
    static Engine::RunStatic<std::unique_ptr<SoundManager>> made;
    if (!*made) *made = std::make_unique<SoundManager>();
    return **made;
}

void SoundManager::SetSoundValue(float value) {
    // Listeners hear the new value before it is stored: one that reads the stored volume sees the old one.
    SoundChanged(soundMuted_ ? 0.0f : value);
    // With 0.8 set and only game sound muted, sound listeners get 0.8 and these get 0.
    GameSoundChanged(gameSoundMuted_ ? 0.0f : value);
    soundValue_ = value;
    BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
    MusicChanged(musicMuted_ ? 0.0f : value);
    musicValue_ = value;
    BaseProfile::SetMusicVolume(value);
}

void SoundManager::SetValueByType(float value, SoundType type) {
    if (type == SoundType::Music)
        SetMusicValue(value);
    else
        SetSoundValue(value);
}

void SoundManager::AddValueChangeByType(SoundType type, const Engine::Object& owner,
                                        std::function<void(float)> callback) {
    // Nothing here sends the current volume to the new listener, so the caller applies it itself,
    // as SoundButtonToggle does in OnStart.
    switch (type) {
    case SoundType::GameSound:
        GameSoundChanged.Add(owner, std::move(callback));
        break;
    case SoundType::Music:
        MusicChanged.Add(owner, std::move(callback));
        break;
    case SoundType::Sound:
        SoundChanged.Add(owner, std::move(callback));
        break;
    }
}

void SoundManager::SetSoundMuted(bool muted) {
    soundMuted_ = muted;
    SetSoundValue(soundValue_);
}
void SoundManager::SetGameSoundMuted(bool muted) {
    gameSoundMuted_ = muted;
    // Goes through the shared setter, so sound listeners are told their unchanged volume again
    // too.
    SetSoundValue(soundValue_);
}
void SoundManager::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    SetMusicValue(musicValue_);
}

void SoundManager::PlaySoundAtPosition(Engine::AudioClip* clip, Engine::Vec3 position, SoundType type) {
    if (!clip) return;
    SoundManager& sound = instance();
    float volume = type == SoundType::Music ? sound.GetMusicValue() : sound.GetSoundValue();
    Engine::AudioSource::PlayClipAtPoint(clip, position, volume);
}

} // namespace Game
