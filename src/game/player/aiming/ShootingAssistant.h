#pragma once
// On the player's shooting animator states: sets the state's speed from the weapon's rate and fires the weapon
// on the state's first update and again each time the state comes round while the shot is still asked for (the
// weapon's cooldown keeps the rate).

#include "engine/animation/StateBehaviour.h"
#include "engine/core/Object.h"

namespace Game {
class WeaponController;
}

namespace Game::Character::CharacterController {

class ShootingAssistant : public Engine::StateBehaviour {
public:
    static constexpr float RefireTime = 0.9f; ///< share of the state after which it fires again
    static void Describe(Engine::Fields&) {}

    Engine::Ref<WeaponController> weaponController;
    bool shooted = false;
    bool refiring = false; ///< the state's first shot is out

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
};

} // namespace Game::Character::CharacterController
