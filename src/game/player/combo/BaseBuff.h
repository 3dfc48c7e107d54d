#pragma once
// A timed effect on the player with stacks: each start adds a stack up to the most allowed and runs the
// effect for its duration (extended from the running end when the duration stacks). Combo effects are buffs
// that a streak starts, with the streak's record at hand.

#include "engine/scene/Component.h"
#include "game/player/combo/ComboManager.h"

#include <vector>

namespace Engine {
class ParticleSystem;
class TrailRenderer;
} // namespace Engine

namespace Game::Character {

/// The particles shown while a buff runs; a one-shot burst marks each start.
class BaseComboVFX : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float EffectDuration = 5; ///< seconds
    bool StackableDuration = false;
    std::vector<Engine::Ref<Engine::ParticleSystem>> Particles;
    std::vector<Engine::Ref<Engine::ParticleSystem>> OneshotParticles;

    virtual void Activate();
    virtual void Deactivate();
};

class TrailedComboVFX : public BaseComboVFX {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<Engine::Ref<Engine::SceneObject>> Trails;

    void Activate() override;
    void Deactivate() override;
};

class BaseBuff : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    int MaxStacks = 1;
    float EffectDuration = 5; ///< seconds; 0 runs until stopped
    bool StackableDuration = false;
    Engine::Ref<BaseComboVFX> VFX;

    bool IsActive() const { return effectIsActive; }
    int CurrentStacks() const { return currStacks; }
    double TimeToStop() const { return timeToStop; }

    virtual void StartEffect();
    virtual void StopEffect();

protected:
    void OnStart() override;
    void OnFixedStep() override;
    virtual void AddStackEffect() {}
    virtual void ClearStacksEffects() {}

    double activationTime = 0;
    bool effectIsActive = false;
    double timeToStop = 0; ///< game time of the automatic stop, 0 for none
    int currStacks = 0;
};

class BaseComboEffect : public BaseBuff {
public:
    static void Describe(Engine::Fields& fields);

    bool MultAsStackCount = false; ///< the streak's length sets the stacks
    bool IsFinisher = false;       ///< stops the controller's other effects and pauses its combos

    using BaseBuff::StartEffect;
    using BaseBuff::StopEffect;
    virtual void StartEffect(const ComboManager::ComboInfo& info);
    virtual void StopEffect(const ComboManager::ComboInfo& info);
};

} // namespace Game::Character
