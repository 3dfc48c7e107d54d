/*
 * Keeps the list of known effects and passes the late update on to those that are playing. Effects
 * enter through Create or their own OnStart. The list holds references only, so Delete drops an
 * entry and leaves the component on its object.
 */
#include "game/camera/effects/EffectManager.h"

#include "game/framework/Registered.h"

#include <algorithm>

namespace Game::Character::CameraEffects {

static const bool effectManagerRegistered = Engine::Register<EffectManager>({.WakeOrder = -10});

EffectManager* EffectManager::Instance() { return Registered<EffectManager>().Get(); }

void EffectManager::OnWake() {
    Registered<EffectManager>() = this;
    effects_.clear();
}

void EffectManager::OnDestroy() {
    // Clears the slot only while it still points here, so a registry that has been replaced does
    // not unregister its successor.
    if (Registered<EffectManager>().Get() == this) Registered<EffectManager>() = nullptr;
}

CameraEffect* EffectManager::Create(CameraEffects::Type effectType) {
    switch (effectType) {
    case Type::Explosion:
        return &Create<ExplosionCFX>();
    case Type::Stomp:
        return &Create<Stomp>();
    case Type::Earthquake:
        return &Create<Earthquake>();
    case Type::Yes:
        return &Create<Yes>();
    case Type::No:
        return &Create<No>();
    case Type::FireKick:
        return &Create<FireKick>();
    case Type::SprintShake:
        return &Create<SprintShake>();
    }
    return nullptr;
}

bool EffectManager::IsRegistered(const CameraEffect* effect) const {
    return std::any_of(effects_.begin(), effects_.end(), [&](const auto& e) { return e.Get() == effect; });
}

void EffectManager::Register(CameraEffect* cameraEffect) {
    // Create and OnStart can both register the same effect; a second entry would advance its clock
    // twice per update.
    if (cameraEffect && !IsRegistered(cameraEffect)) effects_.emplace_back(cameraEffect);
}

void EffectManager::Delete(CameraEffect* cameraEffect) {
    std::erase_if(effects_, [&](const auto& e) { return e.Get() == cameraEffect; });
}

void EffectManager::PostUpdate() {
    // Indexed because an effect's update may register another one, and growing the vector would
    // invalidate iterators.
    for (size_t i = 0; i < effects_.size(); ++i)
        if (CameraEffect* effect = effects_[i].Get(); effect && effect->Playing()) effect->PostUpdate();
}

void EffectManager::StopAll() {
    for (auto& effect : effects_)
        if (effect) effect->Stop();
}

} // namespace Game::Character::CameraEffects
