#pragma once
// A launcher: a firearm that spends its shot on a pooled projectile instead of a ray. Point-blank shots
// skip the flight and go off where the crosshair's ray ended.

#include "game/combat/weapons/RangedWeapon.h"

namespace Engine {
class RigidBody;
}

namespace Game {

class Projectile;

class RangeWeaponProjectile : public RangedWeapon {
public:
    static constexpr float MinDistanceForShoot = 1; ///< metres
    static constexpr float SkyAimDistance = 100;    ///< metres ahead of the camera when the ray hits nothing

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Game::Projectile> Projectile;
    float ProjectileSpeedRate = 50; ///< metres a second at launch
    float CurveRate = 0;            ///< share of world-up added to the launch direction
    Engine::Ref<Engine::RigidBody> BaseRigidbody;

    void Attack(HitEntity* owner) override;
    void Attack(HitEntity* owner, Engine::Vec3 direction) override;
    using RangedWeapon::Attack;
    void HomingAttack(HitEntity* owner, Engine::Vec3 target);
    void HomingAttack(HitEntity* owner, HitEntity& target);

    /// The crosshair launch shared with the super power's cold shots: point blank, or a projectile thrown
    /// from the muzzle with `damage` and `type`. Returns nothing.
    static void LaunchThroughCrosshair(RangedWeapon& weapon, Game::Projectile& projectileTemplate, HitEntity* owner,
                                       Engine::Vec3 baseVelocity, float speedRate, float curveRate, float damage,
                                       DamageType type);
    static Game::Projectile* Throw(RangedWeapon& weapon, Game::Projectile& projectileTemplate, Engine::Vec3 direction,
                                   Engine::Vec3 velocity);

private:
    Engine::Vec3 BaseVelocity() const;
};

} // namespace Game
