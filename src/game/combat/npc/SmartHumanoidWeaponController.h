#pragma once
// The weapons of an armed non-player character: a pooled kit hung in its hands, the choice of a weapon by
// archetype, the attack state of each frame, and the weapons' hits turned into damage. Two animator state
// behaviours fire the pending attack at the right moment of the attack animation.

#include "engine/animation/StateBehaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/combat/weapons/Weapon.h"
#include "game/damage/AttackState.h"

#include <vector>

namespace Engine {
class AudioSource;
}

namespace Game {

class BaseNPC;
class HitEntity;
class PickUpManager;
class Weapon;
class SmartHumanoidWeaponController;
enum class WeaponArchetype;

/// The pooled kit of one kind of character: the weapons below it and the two hand placeholders that hold
/// their models.
class WeaponForSmartHumanoidNPC : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> RightHandWeaponPlaceholder, LeftHandWeaponPlaceholder;

    void Init(BaseNPC& npc, SmartHumanoidWeaponController& controller);
    void WeaponsInitialize();
    void DeInit();

private:
    std::vector<Engine::Ref<Weapon>> weaponsInCase;
    std::vector<int> weaponsStartAmmo; ///< reserve of each weapon, given back on every hand-out
    bool collected_ = false;
    Engine::Ref<SmartHumanoidWeaponController> currentWeaponController;
};

class SmartHumanoidWeaponController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    Engine::Ref<Engine::AudioSource> WeaponAudio;
    std::vector<Engine::Ref<Weapon>> Weapons;

    void Init(BaseNPC& npc);
    void DeInit();
    bool ActivateWeaponByType(WeaponArchetype archetype);
    void ChangeWeapon(Weapon* weapon);
    AttackState UpdateAttackState(bool attack);
    /// Records a pending attack on the victim; the shooting animation fires it.
    void Attack(HitEntity* target);
    void InvokedAttack();
    void AttackWithWeapon() { InvokedAttack(); }
    void MeleeWeaponAttack(int attackState);
    bool CheckCurrentWeaponAmmoExist() const;
    void HideWeapon();
    void ShowWeapon();
    void CheckReloadOnWakeUp();
    /// The ammunition of the gun in hand, left where the character fell.
    void DropAmmunitionInHand(PickUpManager& pickups, Engine::Vec3 at) const;
    /// Forgets the weapon in hand and any pending attack.
    void ForgetAttack();

    Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
    WeaponArchetype CurrentArchetype() const;
    /// The range of the character's guns; the last gun in the kit sets it, `fallback` without any.
    float RangedFireDistanceNPC(float fallback) const;
    HitEntity* Owner() const { return controllerOwner.Get(); }

private:
    void InitWeapon(Weapon& weapon);
    void DeInitWeapon();
    void OnWeaponAttack(Weapon& weapon);
    void OnReloadStarted(Weapon& weapon);
    void OnWeaponDamage(Weapon& weapon, HitEntity* owner, HitEntity& victim, Engine::Vec3 hitPos,
                        Engine::Vec3 hitVector, float defenceReduction);

    Engine::Ref<HitEntity> controllerOwner;
    Engine::Ref<Engine::SceneObject> usingWeapons;
    Engine::Ref<WeaponForSmartHumanoidNPC> currentInitedWeapons;
    Engine::Ref<Weapon> currentWeapon;
    Engine::Ref<HitEntity> attackVictim_; ///< the pending attack, on a victim
    AttackState attackState;
};

/// On the armed animator's shooting states: fires the pending shot once per loop of the state.
class NPCShootingAssistant : public Engine::StateBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;

private:
    Engine::Ref<SmartHumanoidWeaponController> weapons;
    bool shooted = false;
};

/// On the armed animator's melee states: starts the swing on the state's first update.
class NPCMeleeHitAssistant : public Engine::StateBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;

private:
    Engine::Ref<SmartHumanoidWeaponController> weapons;
    int meleeAttackState = 0;
    bool hitted = false;
};

/// On the pulled-out state: lets go of the animator's pull-out flag near the state's end.
class ForceGetOutReset : public Engine::StateBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;

private:
    bool reseted = false;
};

} // namespace Game
