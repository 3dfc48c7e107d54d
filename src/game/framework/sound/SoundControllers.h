#pragma once
// Components that make an audio source follow the user's volumes: a fixed source, a set of sources that
// follows only while enabled, and the volume setters of the menu's sliders.

#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class AudioSource;
}

namespace Game {

class BaseSoundController : public Engine::Component {
public:
    float VolumeEffect = 1;
    bool IsInGameSound = false; ///< follows game sound (silent while paused) instead of sound
    bool IsMusicPlayer = false; ///< also scaled by the music volume

    static void Describe(Engine::Fields& fields);

protected:
    void OnWake() override;
    void Apply(Engine::AudioSource& source, float value) const;
};

class BaseDinamicSoundController : public BaseSoundController {
public:
    std::vector<Engine::Ref<Engine::AudioSource>> sources;

    static void Describe(Engine::Fields& fields);

private:
    void OnWake() override {}
    void OnEnable() override;
    void OnDisable() override;
    void ApplyAll(float value);
};

class LocalSoundManager : public Engine::Component {
public:
    void SetSoundVolume(float value);
    void SetMusicVolume(float value);

    static void Describe(Engine::Fields& fields);

private:
    void OnStart() override;
};

} // namespace Game
