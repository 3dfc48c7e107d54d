#pragma once
// The player's super power, carried beside the loadout: a few charges on a slider, refilled one at a time,
// and two modes chosen on the hud. Fire breathes a flame that sets everything in front burning, with the
// damage dealt over time by the scheduler; Cold throws a pooled frost shot. It is the weapon in hand for as
// long as its button is held.

#include "engine/core/Event.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/framework/SlowUpdateProc.h"

#include <array>
#include <memory>

namespace Engine {
class Renderer;
class RigidBody;
namespace Ui {
class Slider;
}
} // namespace Engine

namespace Game {

class ConeCollisionChecker;
class FireViewController;
class PersonalWeapon;
class Projectile;

class IAttackStategy {
public:
    virtual ~IAttackStategy() = default;
    virtual void Attack(HitEntity* owner, ConeCollisionChecker* cone, float damage) = 0;
    virtual void Attack(HitEntity* owner, Engine::Vec3 direction, ConeCollisionChecker* cone, float damage) = 0;
    virtual void Attack(HitEntity* owner, HitEntity* victim, ConeCollisionChecker* cone, float damage) = 0;
};

class PersonalWeaponFire : public IAttackStategy {
public:
    PersonalWeaponFire(PersonalWeapon& weapon, int ticks, float tickPeriod)
        : flameTicks(ticks), period(tickPeriod), weapon(&weapon) {}

    DamageType _type = DamageType::Explosion;
    int EnergyCapacitor = 0;
    int flameTicks = 20;
    float period = 0.3f; ///< seconds between damage ticks
    PersonalWeapon* weapon;

    void Attack(HitEntity* owner, ConeCollisionChecker* cone, float damage) override;
    void Attack(HitEntity* owner, Engine::Vec3, ConeCollisionChecker* cone, float damage) override {
        Attack(owner, cone, damage);
    }
    void Attack(HitEntity* owner, HitEntity*, ConeCollisionChecker* cone, float damage) override {
        Attack(owner, cone, damage);
    }
};

class PersonalWeaponCold : public IAttackStategy {
public:
    static constexpr float MinDistanceForShoot = 1;
    explicit PersonalWeaponCold(PersonalWeapon& weapon) : weapon(&weapon) {}

    DamageType type = DamageType::Energy;
    PersonalWeapon* weapon;

    void Attack(HitEntity* owner, ConeCollisionChecker* cone, float damage) override;
    void Attack(HitEntity* owner, Engine::Vec3 direction, ConeCollisionChecker* cone, float damage) override;
    void Attack(HitEntity*, HitEntity*, ConeCollisionChecker*, float) override {}

private:
    bool Prepare();
};

class WeaponModeContext {
public:
    WeaponModeContext(PersonalWeapon& owner, std::unique_ptr<IAttackStategy> fire,
                      std::unique_ptr<IAttackStategy> cold);

    PersonalWeapon* weapon;
    std::array<std::unique_ptr<IAttackStategy>, 2> modes;
    IAttackStategy* currentStategy = nullptr;
    Engine::Event<int> OnModeChanged;

    /// Indices outside the modes are refused.
    void SetMode(int index);
    int GetMode() const;
    IAttackStategy* CurrentStrategy() const { return currentStategy; }
};

/// Who stands in the flame: a box ahead of the checker, from a projection's frustum.
class ConeCollisionChecker : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float angle = 40;       ///< degrees
    float maxDistance = 15; ///< metres
    float minDistance = 1;  ///< metres
    std::vector<Engine::Vec3> controllPoints;

    bool CheckFrustum(Engine::Vec3 worldPoint) const;
};

class PersonalWeapon : public RangedWeapon {
public:
    static void Describe(Engine::Fields& fields);

    std::unique_ptr<WeaponModeContext> mode;
    Engine::Ref<Engine::RigidBody> BaseRigidbody;
    DamageType _type = DamageType::Explosion;
    SlowUpdateProc energyRecharger;
    Engine::Ref<Engine::SceneObject> VfxContainer;
    Engine::Ref<Engine::Renderer> WeaponModel;
    int EnergyCapacitor = 5;
    int energyCurrent = 5;
    float rechargeTime = 5; ///< seconds a charge
    Engine::Ref<Engine::Ui::Slider> ChargesVisuals;
    float ColdDamage = 50;
    Engine::Ref<Game::Projectile> Projectile;
    float ProjectileSpeedRate = 50;
    float CurveRate = 0;
    Engine::Ref<FireViewController> WeaponEffectVisualPrefab;
    float AttackFlameDelay = 0.4f; ///< seconds from the press to the first flame
    float AttackLength = 4;
    Engine::RoutineHandle FlameAttackCoroutine;
    Engine::Ref<ConeCollisionChecker> coneCollider;
    Engine::Ref<Engine::SceneObject> WeaponVisual;
    Engine::Event<Weapon&> BeforeAttackEvent;

    int EnergyCurrent() const { return energyCurrent; }
    void SetEnergyCurrent(int charges);

    void Init() override;
    void DeInit() override {}
    void Attack(HitEntity* owner) override;
    void Attack(HitEntity* owner, Engine::Vec3 direction) override;
    void Attack(HitEntity* owner, HitEntity* victim) override;
    RangedAttackState GetRangedAttackState() override;

    void SelectMode(int index);
    int GetMode() const { return mode ? mode->GetMode() : -1; }
    template <class C>
    void SubscribeOnModeSwitch(C* owner, void (C::*operation)(int)) {
        if (mode) mode->OnModeChanged.Add(owner, operation);
    }
    void EnergyRechargeAction();
    void ForceNoFlame();
    void OnAttackStart() { BeforeAttackEvent(*this); }
    /// Starts the flame: after the delay, one charge and one burst of damage ticks a second while held.
    void StartFlame(HitEntity* owner, float damage, int ticks, float tickPeriod);
    /// The entities that stand in the flame now, the owner aside.
    std::vector<HitEntity*> GetAreaRecivers(HitEntity* owner) const;
    bool IsPlayersCurrentWeapon() const;

private:
    void OnStart() override;
    void OnDisable() override { ForceNoFlame(); }
    void OnFixedStep() override;
    Engine::Routine Flame(Engine::Ref<HitEntity> owner, float damage, int ticks, float tickPeriod);
    /// The attack of the current mode; a charge goes only when a shot really left.
    template <class F>
    void ModeAttack(F&& attack);
    bool flameBurning_ = false;
    bool shotFired_ = false;
    friend class PersonalWeaponCold;
};

} // namespace Game
