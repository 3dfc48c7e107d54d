#pragma once
// A police car's lights, map marks and siren, which its officer sets going from the driver's seat.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/pools/IInitable.h"

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Game {

class DummyDriver;

/// The lights, map marks and siren of a police car. They go while its officer sits in it and the police want
/// the hero, and fall silent, lights and marks out, while they do not.
class PoliceSiren : public Engine::Component, public IInitable {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr int ChangeMarkerWaitingFrame = 15;

    Engine::Ref<Engine::SceneObject> BlueLight, RedLight, BlueMark, RedMark;
    float ChangeLightTime = 0.5f;
    Engine::Ref<Engine::AudioSource> SirenAudioSource;
    Engine::Ref<Engine::AudioClip> SirenSound;

    void Init() override;
    void DeInit() override;
    /// Lights, marks and siren going: its officer sits in it and the police want the hero.
    bool Working() const { return working; }
    bool RedLightOn() const { return activeRedLight; }

private:
    void OnWake() override;
    void OnFixedStep() override;
    void FindDriver();
    void Go();
    void Hush();
    Engine::Routine Blink();

    bool working = false, activeRedLight = false, activeRedMark = false;
    SlowUpdateProc slowUpdateProc;
    Engine::Ref<DummyDriver> currentDummyDriver;
    Engine::RoutineHandle blinker;
};

} // namespace Game
