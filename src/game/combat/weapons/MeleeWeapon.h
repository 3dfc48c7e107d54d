#pragma once
// Hand-to-hand weapons: fists, knives, bats and axes. The weapon picks a swing for the animation to play,
// opens that swing's damage trigger for its striking part and reports each character the trigger touches,
// once per swing, as a hit. The player's melee stats scale the swing speed here and the damage in the
// weapon controller.

#include "engine/animation/StateBehaviour.h"
#include "game/combat/weapons/Weapon.h"
#include "game/damage/AttackState.h"

#include <vector>

namespace Engine {
class Collider;
}

namespace Game {

class MeleeDamageTrigger;
class WeaponController;
namespace Character {
class Player;
}

class MeleeWeapon : public Weapon {
public:
    static constexpr float AlarmRange = 5; ///< metres

    struct MeleeAnim {
        MeleeAttackState AnimationState = MeleeAttackState::PunchRight1;
        Engine::Ref<MeleeDamageTrigger> DamageTrigger;
        float AnimationLength = 1; ///< seconds of the swing
        static void Describe(Engine::Fields& fields);
    };

    static void Describe(Engine::Fields& fields);

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    std::vector<MeleeAnim> MeleeAnimations;
    int animationRandom = 0;
    float fistPlayerAttackSpeed = 1;
    float meleeWeaponPlayerAttackSpeed = 1;
    float baseDelay = 0;
    std::vector<float> animationsLength;
    Engine::Ref<Character::Player> player;

    void Init() override;
    void DeInit() override;
    void Attack(HitEntity*) override {}
    void Attack(HitEntity*, Engine::Vec3) override {}
    void Attack(HitEntity*, HitEntity*) override {}

    void InitUpgrades();
    /// Swing times and the cooldown divided by the speed; a speed of 0 or less leaves them as authored.
    void UpdateDelay(float attackSpeed);
    void UpdateStats(Character::Player& owner);
    MeleeAttackState GetMeleeAttackState();
    void MeleeAttack(int attackState);
    void DamageTriggerActivator(bool activate);
    void SetDamage(float damage);
    void HitAlarm();
    /// Called by a trigger for each new victim of an open swing.
    void OnTriggerHit(MeleeDamageTrigger& trigger, HitEntity& victim);

private:
    void OnStart() override;
    void OnDisable() override;
    void CloseAllTriggers();

    bool upgradesInited_ = false;
    bool swingPending_ = false;
};

/// The collider of one swing; open only between a fifth of the swing and its end.
class MeleeDamageTrigger : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    Engine::Ref<Engine::Collider> DamageTrigger;
    float Damage = 0;
    Engine::Ref<HitEntity> owner;
    Engine::Ref<MeleeWeapon> parentWeapon;
    std::vector<Engine::Ref<HitEntity>> hitedObjectsList;

    void Init(MeleeWeapon& weapon);
    void SetAttackStatus(bool open);
    bool IsOpen() const;

private:
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// On the player's melee animator states: starts the swing on the state's first update.
class MeleeHitAssistant : public Engine::StateBehaviour {
public:
    static void Describe(Engine::Fields&) {}

    Engine::Ref<WeaponController> weaponController;
    int previousInteger = 0;
    int meleeAttackState = 0;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
};

} // namespace Game
