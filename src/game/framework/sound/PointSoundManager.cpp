/*
 * Plays one-shot sounds at a place through pooled emitters. The other play methods differ in how
 * they choose clip, volume and emitter template, and all end in PlaySound, which borrows an
 * emitter, starts the clip and books the emitter's return to the pool. The volumes they pass are
 * based on currentVolume_, which OnWake sets and the GameSoundChanged listener keeps up to date.
 */
#include "game/framework/sound/PointSoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/SoundManager.h"

namespace Game {

static const bool pointSoundManagerRegistered = Engine::Register<PointSoundManager>({.WakeOrder = -80});

void PointSoundManager::AudioClipConfig::Describe(Engine::Fields& fields) {
    fields.Add("name", &AudioClipConfig::name)
        .Add("specificPointSound", &AudioClipConfig::specificPointSound)
        .Add("clip", &AudioClipConfig::clip)
        .Add("volume", &AudioClipConfig::volume)
        .Add("type", &AudioClipConfig::type);
}

void PointSoundManager::Describe(Engine::Fields& fields) {
    fields.Add("pointSound", &PointSoundManager::pointSound)
        .Add("SamplePointSound3D", &PointSoundManager::SamplePointSound3D)
        .Add("Volume", &PointSoundManager::Volume)
        .Add("AudioClips", &PointSoundManager::AudioClips);
}

PointSoundManager* PointSoundManager::Instance() {
    PointSoundManager* manager = Registered<PointSoundManager>().Get();
    if (!manager) Engine::Log::Error("PointSoundManager is no initialized");
    return manager;
}

void PointSoundManager::OnWake() {
    // The first manager to wake keeps the slot; a later one still follows the volume.
    if (!Registered<PointSoundManager>()) Registered<PointSoundManager>() = this;
    SoundManager& sound = SoundManager::instance();
    // Read once here, so that sounds played before the first notification have the right level.
    currentVolume_ = sound.GetSoundValue() * Volume;
    // The notified value alone: it already is the new volume (or 0 while the world is muted).
    sound.GameSoundChanged.Add(*this, [this](float value) { currentVolume_ = Volume * value; });
}

void PointSoundManager::OnDestroy() {
    if (Registered<PointSoundManager>().Get() == this) Registered<PointSoundManager>().Reset();
}

void PointSoundManager::PlaySoundAtPoint(Engine::Vec3 position, TypeOfSound type) {
    std::vector<const AudioClipConfig*> candidates;
    for (const auto& entry : AudioClips)
        if (entry.type == type) candidates.push_back(&entry);
    if (candidates.empty()) {
        Engine::Log::Error("Wrong type");
        return;
    }
    const AudioClipConfig& entry =
        *candidates[size_t(Engine::Random::Shared(Engine::RandomStream::Sound).Range(0, int(candidates.size())))];
    // A current volume of 0.5 and an entry at 0.8 play at 0.4. An entry without a template of its
    // own passes null, and PlaySound then takes pointSound.
    PlaySound(entry.clip.Get(), position, currentVolume_ * entry.volume, entry.specificPointSound.Get());
}

void PointSoundManager::PlaySoundAtPoint(Engine::Vec3 position, const std::string& soundName) {
    const AudioClipConfig* found = nullptr;
    // There is no early exit, so a later entry of the same name replaces an earlier one.
    for (const auto& entry : AudioClips)
        if (entry.name == soundName) found = &entry;
    // A missing clip is reported here, while the choice by kind leaves it to PlaySound, which
    // returns silently.
    if (!found || !found->clip) {
        Engine::Log::Error("Wrong sound name");
        return;
    }
    PlaySound(found->clip.Get(), position, currentVolume_ * found->volume, found->specificPointSound.Get());
}

void PointSoundManager::PlaySoundAtPoint(Engine::Vec3 position, Engine::AudioClip* clip, float soundVolume) {
    PlaySound(clip, position, currentVolume_ * soundVolume, pointSound.Get());
}

void PointSoundManager::PlayCustomClipAtPoint(Engine::Vec3 position, Engine::AudioClip* clip,
                                              Engine::SceneObject* emitter) {
    PlaySound(clip, position, currentVolume_, emitter ? emitter : pointSound.Get());
}

void PointSoundManager::Play3DSoundOnPoint(Engine::Vec3 position, Engine::AudioClip* clip) {
    PlaySound(clip, position, currentVolume_, SamplePointSound3D.Get());
}

void PointSoundManager::PlaySound(Engine::AudioClip* clip, Engine::Vec3 position, float volume,
                                  Engine::SceneObject* emitter) {
    if (!clip) return;
    Engine::SceneObject* prefab = emitter ? emitter : pointSound.Get();
    if (!prefab) {
        Engine::Log::Error("{}: no emitter template for point sounds", DebugName());
        return;
    }
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& copy = pools.GetFromPool(*prefab, position, Engine::Math::Identity);
    // Clip and volume are set each time, since a pooled emitter may still carry those of its last
    // use. A copy without an AudioSource stays silent but is returned all the same.
    if (Engine::AudioSource* source = copy.Get<Engine::AudioSource>()) {
        source->Clip = clip;
        source->Volume = volume;
        source->Play();
    }
    // Waiting for the clip's length keeps the emitter from being handed out again while it still
    // sounds.
    pools.ReturnToPoolWithDelay(&copy, clip->Length());
}

} // namespace Game
