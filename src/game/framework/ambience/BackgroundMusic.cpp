/*
 * Runs one audio source that has three users: menu tracks started from the fixed step, the looping
 * quest clip, and RadioManager, which obtains the source through GetAudioSource. playClips_ is
 * worked out on waking and after each scene load, and holds only in the scene named Menu once
 * performance has been detected. Elsewhere the fixed step leaves the source alone, so the radio or
 * the quest clip can keep it.
 */
#include "game/framework/ambience/BackgroundMusic.h"

#include "engine/assets/SceneLoading.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/framework/Registered.h"
#include "game/framework/ambience/RadioManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/sound/SoundManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game {

static const bool backgroundMusicRegistered = Engine::Register<BackgroundMusic>({.WakeOrder = -50});

void BackgroundMusic::Describe(Engine::Fields& fields) {
    fields.Add("Clips", &BackgroundMusic::Clips)
        .Add("TimeQuestClip", &BackgroundMusic::TimeQuestClip)
        .Add("MusicVolumeFactor", &BackgroundMusic::MusicVolumeFactor);
}

BackgroundMusic* BackgroundMusic::Instance() { return Registered<BackgroundMusic>().Get(); }

void BackgroundMusic::OnWake() {
    Evaluate();
    // A later copy removes its owner and returns before it subscribes to volume changes or
    // replaces the registered instance.
    if (Registered<BackgroundMusic>() && Registered<BackgroundMusic>().Get() != this) {
        Engine::Destroy(Owner());
        return;
    }
    thisAudio_ = Get<Engine::AudioSource>();
    SoundManager& sound = SoundManager::instance();
    if (thisAudio_) thisAudio_->Volume = sound.GetMusicValue();
    sound.MusicChanged.Add(*this, [this](float value) {
        if (thisAudio_) thisAudio_->Volume = MusicVolumeFactor * value;
    });
    Registered<BackgroundMusic>() = this;
}

void BackgroundMusic::OnDestroy() {
    // The comparison matters for such a copy: its destruction must not clear the registration of
    // the instance that stays.
    if (Registered<BackgroundMusic>().Get() == this) Registered<BackgroundMusic>().Reset();
}

void BackgroundMusic::OnEnable() { Engine::SceneLoading::Loaded().Add(this, &BackgroundMusic::OnSceneLoaded); }

void BackgroundMusic::OnDisable() { Engine::SceneLoading::Loaded().Remove(this, &BackgroundMusic::OnSceneLoaded); }

void BackgroundMusic::Evaluate() {
    playClips_ = Engine::World::Current().ActiveScene().Name() == "Menu" && BaseProfile::PerformanceDetected();
}

void BackgroundMusic::OnSceneLoaded(Engine::Scene&, Engine::LoadMode) {
    Evaluate();
    // In the menu the next fixed step finds the source idle and starts a fresh track.
    if (thisAudio_) thisAudio_->Stop();
}

void BackgroundMusic::OnFixedStep() {
    // Menu tracks do not loop, so an idle source means the last one has ended and another is due.
    if (!playClips_ || !thisAudio_ || thisAudio_->IsPlaying() || Clips.empty()) return;
    PlayOther();
}

void BackgroundMusic::PlayOther() {
    if (!thisAudio_ || Clips.empty()) return;
    int count = int(Clips.size());
    int index = Engine::Random::Shared(Engine::RandomStream::Sound).Range(0, count);
    // Avoids playing a track twice in a row: with four clips, drawing 3 after 3 gives 0. A single
    // clip still repeats, as (0 + 1) % 1 is 0.
    if (index == lastClip_) index = (index + 1) % count;
    lastClip_ = index;
    thisAudio_->Stop();
    thisAudio_->Clip = Clips[size_t(index)];
    thisAudio_->Loop = false;
    thisAudio_->SetTime(0);
    thisAudio_->Play();
}

void BackgroundMusic::PlayTimeQuestClip() {
    if (RadioManager* radio = RadioManager::Instance()) {
        // Turning the radio off stops the shared source, so the check below finds it idle and the
        // quest clip can start. A repeated call while the clip runs does not restart it.
        radio->DisableRadio();
        radio->BlockRadio = true;
    }
    if (!thisAudio_) return;
    thisAudio_->Loop = true;
    if (!thisAudio_->IsPlaying()) {
        thisAudio_->Clip = TimeQuestClip;
        thisAudio_->Play();
    }
}

void BackgroundMusic::StopTimeQuestClip() {
    RadioManager* radio = RadioManager::Instance();
    // Lifted before EnableRadio is called below, because that method returns at once while the
    // block is set.
    if (radio) radio->BlockRadio = false;
    if (thisAudio_) {
        // The radio plays through this same source, so stopping after EnableRadio would silence
        // the station just started.
        thisAudio_->Stop();
        thisAudio_->Loop = false;
    }
    // A driver who raced the clock in a car with a radio hears the radio again.
    auto* hub = Character::PlayerInteractionsManager::Instance();
    Vehicle::DrivableVehicle* vehicle = hub && hub->IsInVehicle() ? hub->LastDrivableVehicle.Get() : nullptr;
    if (radio && vehicle && vehicle->VehicleSpecificPrefab && vehicle->VehicleSpecificPrefab->HasRadio)
        radio->EnableRadio();
}

} // namespace Game
