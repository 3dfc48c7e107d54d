/*
 * Runs timed, stacking buffs and the visual effects that go with them. StartEffect adds a stack,
 * sets the end time and plays the effect; OnFixedStep watches the clock and calls StopEffect,
 * which clears the lot. Combo effects enter through overloads that take the combo's info and then
 * join the same path.
 */
#include "game/player/combo/BaseBuff.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"

namespace Game::Character {

static const bool baseBuffRegistered = Engine::Register<BaseComboVFX>() && Engine::Register<TrailedComboVFX>();

void BaseComboVFX::Describe(Engine::Fields& fields) {
    fields.Add("EffectDuration", &BaseComboVFX::EffectDuration)
        .Add("StackableDuration", &BaseComboVFX::StackableDuration)
        .Add("Particles", &BaseComboVFX::Particles)
        .Add("OneshotParticles", &BaseComboVFX::OneshotParticles);
}

void BaseComboVFX::Activate() {
    for (auto& particles : Particles)
        if (particles) particles->Play();
    for (auto& particles : OneshotParticles)
        if (particles) particles->Emit(1);
}

// One-shot particles are left out: each activation emits a single one, and there is no running
// emission to stop.
void BaseComboVFX::Deactivate() {
    for (auto& particles : Particles)
        if (particles) particles->Stop();
}

void TrailedComboVFX::Describe(Engine::Fields& fields) {
    BaseComboVFX::Describe(fields);
    fields.Add("Trails", &TrailedComboVFX::Trails);
}

void TrailedComboVFX::Activate() {
    BaseComboVFX::Activate();
    for (auto& trail : Trails)
        if (trail) trail->SetActive(true);
}

void TrailedComboVFX::Deactivate() {
    BaseComboVFX::Deactivate();
    for (auto& trail : Trails)
        if (trail) trail->SetActive(false);
}

void BaseBuff::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &BaseBuff::DebugLog)
        .Add("MaxStacks", &BaseBuff::MaxStacks)
        .Add("EffectDuration", &BaseBuff::EffectDuration)
        .Add("StackableDuration", &BaseBuff::StackableDuration)
        .Add("VFX", &BaseBuff::VFX);
}

// The buff's durations overwrite whatever was set on the visual effect itself.
void BaseBuff::OnStart() {
    if (auto* vfx = VFX.Get()) {
        vfx->EffectDuration = EffectDuration;
        vfx->StackableDuration = StackableDuration;
    }
}

// At MaxStacks no stack is added, but the end time is still renewed and the visuals play again.
void BaseBuff::StartEffect() {
    if (currStacks < MaxStacks) {
        ++currStacks;
        AddStackEffect();
    }
    double now = Engine::Time::Now();
    if (!effectIsActive) activationTime = now;
    effectIsActive = true;
    // With a duration of 5, a start at 10 ends at 15. A second start at 12 moves the end to 20 if
    // durations stack, or to 17 if not.
    timeToStop = (StackableDuration && timeToStop != 0 ? timeToStop : now) + EffectDuration;
    if (auto* vfx = VFX.Get()) vfx->Activate();
}

// The count is already zero when ClearStacksEffects runs, so that call cannot read from it how
// many stacks to undo. Zeroing timeToStop makes the next start count from the current time.
void BaseBuff::StopEffect() {
    currStacks = 0;
    ClearStacksEffects();
    effectIsActive = false;
    timeToStop = 0;
    if (auto* vfx = VFX.Get()) vfx->Deactivate();
}

// An EffectDuration of 0 means no expiry: the buff then lasts until StopEffect is called.
void BaseBuff::OnFixedStep() {
    if (effectIsActive && EffectDuration != 0 && timeToStop != 0 && Engine::Time::Now() >= timeToStop) StopEffect();
}

void BaseComboEffect::Describe(Engine::Fields& fields) {
    BaseBuff::Describe(fields);
    fields.Add("MultAsStackCount", &BaseComboEffect::MultAsStackCount).Add("IsFinisher", &BaseComboEffect::IsFinisher);
}

void BaseComboEffect::StartEffect(const ComboManager::ComboInfo& info) {
    // Set before StartEffect, whose check against MaxStacks then works on the multiplier and not
    // on the earlier count.
    if (MultAsStackCount) currStacks = info.ComboMultiplier;
    StartEffect();
}

void BaseComboEffect::StopEffect(const ComboManager::ComboInfo&) { StopEffect(); }

} // namespace Game::Character
