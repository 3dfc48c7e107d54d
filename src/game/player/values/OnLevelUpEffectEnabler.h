#pragma once
// Switches on the level-up effect on the player's body at each level-up, unless the player sits in a
// vehicle. The effect switches itself off when it has played.

#include "engine/scene/Component.h"

namespace Game::Character::Stats {

class OnLevelUpEffectEnabler : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("Effect", &OnLevelUpEffectEnabler::Effect); }

    Engine::Ref<Engine::SceneObject> Effect;

    void Activate();

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnGetInOut(bool gotIn) { inVehicle = gotIn; }

    bool inVehicle = false;
};

} // namespace Game::Character::Stats
