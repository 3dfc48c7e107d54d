#pragma once
// What a streak can start on the player: more weapon damage, more defence, bonus experience, instant health,
// or only its visual effect.

#include "game/damage/Defence.h"
#include "game/player/combo/BaseBuff.h"

namespace Game {
class Weapon;
}

namespace Game::Character {

class Human;
namespace CharacterController {
class AnimationController;
}

/// The linked weapon of the controller on the same object hits harder by a share per stack.
class DamageBurstCombo : public BaseComboEffect {
public:
    static void Describe(Engine::Fields& fields);

    float DamagePercentPerStack = 10;

protected:
    void OnStart() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    /// The weapon's damage, and for a melee weapon that of its swings' triggers in order up to the first swing
    /// without one.
    void WriteDamage(float damage);

    Engine::Ref<Weapon> linkedWeapon;
    float originalDamage = 0;
};

/// The player's defence grows by a record per stack, and goes back when the buff ends.
class DefenceBurstCombo : public BaseComboEffect {
public:
    static void Describe(Engine::Fields& fields);

    Game::Defence DefencePerStack;

protected:
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    bool holdsOriginal = false;
    Game::Defence originalDefence;
};

/// A share of the victim's experience again, growing with the streak.
class ExperienceBurstCombo : public BaseComboEffect {
public:
    static void Describe(Engine::Fields& fields);

    float PerKillExpMult = 0.05f;
    float MaxAdditionalExpMult = 1;

    void StartEffect(const ComboManager::ComboInfo& info) override;
    void StopEffect(const ComboManager::ComboInfo&) override {}
};

/// A share of the maximum health at once, growing with the streak; it may lift health past the maximum.
class HPRegenCombo : public BaseComboEffect {
public:
    static void Describe(Engine::Fields& fields);

    float PerKillHPRegen = 0.05f;
    float MaxAdditionalHPRegen = 0.5f;

    void StartEffect(const ComboManager::ComboInfo& info) override;
    void StopEffect(const ComboManager::ComboInfo&) override {}
};

/// The player moves faster on the ground, in the air and on walls by a share per stack.
class SpeedBurstCombo : public BaseComboEffect {
public:
    static void Describe(Engine::Fields& fields);

    float SpeedPercentPerStack = 10;

protected:
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    Engine::Ref<CharacterController::AnimationController> controller;
    Engine::Vec2 originalSpeedMults{1};
    float originalAirSpeed = 0;
    float originalClimbeSpeed = 0;
};

/// Keeps the player on their feet under collisions, explosions or both: one request per stack, each
/// released again when the buff ends.
class ImuneToFallCombo : public BaseComboEffect {
public:
    static void Describe(Engine::Fields& fields);

    bool CollisionInvul = false;
    bool ExplosionInvul = false;

protected:
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    Engine::Ref<Human> holder; ///< the body the requests were made on
    int collisionRequests = 0, explosionRequests = 0;
};

/// Only the timer and the visual effect.
class EnrageCombo : public BaseComboEffect {};

} // namespace Game::Character
