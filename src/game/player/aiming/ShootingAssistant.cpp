#include "game/player/aiming/ShootingAssistant.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorState.h"
#include "engine/core/Log.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"

namespace Game::Character::CharacterController {

static const bool shootingAssistantRegistered = Engine::RegisterStateBehaviour<ShootingAssistant>();

void ShootingAssistant::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (!weaponController) weaponController = animator.Get<WeaponController>();
    if (!weaponController) {
        Engine::Log::Error("Can't find WeaponController");
        return;
    }
    if (Weapon* weapon = weaponController->CurrentWeapon(); weapon && weapon->AttackDelay > 0)
        animator.SetFloat("ShootSpeed", 1 / weapon->AttackDelay);
    shooted = false;
}

void ShootingAssistant::OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo& info, int) {
    WeaponController* controller = weaponController.Get();
    if (!controller) return;
    if (!shooted) {
        controller->AttackWithWeapon();
        shooted = true;
    }
    if (info.NormalizedTime > RefireTime) shooted = false;
}

} // namespace Game::Character::CharacterController
