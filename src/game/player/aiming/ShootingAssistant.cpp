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
    refiring = false;
}

void ShootingAssistant::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int) {
    WeaponController* controller = weaponController.Get();
    if (!controller) return;
    // A pass after the first fires only while a shot is still asked for: once the trigger is let go the state
    // fades out, and a pass that comes round in the fade would make a single click fire twice.
    static const int shootHash = Engine::NameHash("RangedWeaponShoot");
    if (!shooted && (!refiring || animator.GetBool(shootHash))) {
        controller->AttackWithWeapon();
        shooted = true;
        refiring = true;
    }
    if (info.NormalizedTime > RefireTime) shooted = false;
}

} // namespace Game::Character::CharacterController
