#pragma once
// The registry of camera effects. Effects live as components on the registry's own object: those set up
// there with tuned values are found and reused, others are added on first request with their code defaults.

#include "engine/scene/Component.h"
#include "game/camera/effects/Effects.h"

#include <vector>

namespace Game::Character::CameraEffects {

class EffectManager : public Engine::Component {
public:
    /// The registered registry, or null.
    static EffectManager* Instance();

    template <class T>
    T& Create() {
        T* effect = Owner().Get<T>();
        if (!effect) effect = &Owner().Add<T>();
        if (!IsRegistered(effect)) {
            Register(effect);
            effect->Init();
        }
        return *effect;
    }
    /// Null for a kind outside the table.
    CameraEffect* Create(CameraEffects::Type effectType);
    void Register(CameraEffect* cameraEffect);
    void Delete(CameraEffect* cameraEffect);
    /// Runs every playing effect once; the camera manager calls it after the mode and the blend.
    void PostUpdate();
    void StopAll();
    const std::vector<Engine::Ref<CameraEffect>>& Effects() const { return effects_; }

private:
    void OnWake() override;
    void OnDestroy() override;
    bool IsRegistered(const CameraEffect* effect) const;

    std::vector<Engine::Ref<CameraEffect>> effects_;
};

} // namespace Game::Character::CameraEffects
