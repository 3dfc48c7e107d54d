#pragma once
// The one music source: random menu tracks in the menu of a measured device, the looping clip of a timed
// quest in the world, and the source the car radio plays through. Every scene load stops it.

#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class Scene;
enum class LoadMode;
} // namespace Engine

namespace Game {

class BackgroundMusic : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::AudioClip>> Clips; ///< menu tracks
    Engine::Ref<Engine::AudioClip> TimeQuestClip;
    float MusicVolumeFactor = 1;

    static void Describe(Engine::Fields& fields);

    /// The first that woke; null when there is none.
    static BackgroundMusic* Instance();

    Engine::AudioSource* GetAudioSource() const { return thisAudio_.Get(); }
    void PlayTimeQuestClip();
    void StopTimeQuestClip();
    /// A random menu track at once.
    void PlayOther();

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFixedStep() override;
    void Evaluate();
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadMode mode);

    Engine::Ref<Engine::AudioSource> thisAudio_;
    bool playClips_ = false;
    int lastClip_ = -1;
};

} // namespace Game
