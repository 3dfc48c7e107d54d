/*
 * Turns a spent shot into a pooled projectile with a launch velocity. An attack first passes
 * PrepareAttack, which refuses it or takes the round; then the velocity is worked out and Throw
 * places a copy at the muzzle and pushes it. The copy is not ready until its Init has been given
 * the owner and damage, which is the job of whoever called Throw. LaunchThroughCrosshair and Throw
 * are static and take the weapon as an argument, so they touch no launcher fields and the caller
 * must have paid for the shot.
 */
#include "game/combat/weapons/RangeWeaponProjectile.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/Explosions.h"
#include "game/combat/projectiles/Projectile.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/aiming/TargetManager.h"

namespace Game {

using Character::CharacterController::TargetManager;

static const bool rangeWeaponProjectileRegistered = Engine::Register<RangeWeaponProjectile>();

void RangeWeaponProjectile::Describe(Engine::Fields& fields) {
    RangedWeapon::Describe(fields);
    fields.Add("Projectile", &RangeWeaponProjectile::Projectile)
        .Add("ProjectileSpeedRate", &RangeWeaponProjectile::ProjectileSpeedRate)
        .Add("CurveRate", &RangeWeaponProjectile::CurveRate)
        .Add("BaseRigidbody", &RangeWeaponProjectile::BaseRigidbody);
}

// The carrier's motion is added to the shot: from a machine moving at 20 m/s, a round fired
// straight ahead at 50 leaves at 70. Without a body to read, the launcher counts as standing
// still.
Engine::Vec3 RangeWeaponProjectile::BaseVelocity() const {
    return BaseRigidbody ? BaseRigidbody->Velocity() : Engine::Vec3(0);
}

// The copy takes the muzzle's rotation, or the weapon's own without a muzzle; the direction
// argument is ignored. Null means there was no pool or it gave no copy, so test the result before
// calling Init.
Game::Projectile* RangeWeaponProjectile::Throw(RangedWeapon& weapon, Game::Projectile& projectileTemplate, Engine::Vec3,
                                               Engine::Vec3 velocity) {
    if (!PoolManager::Exists()) return nullptr;
    const Engine::Transform& from = weapon.Muzzle ? *weapon.Muzzle : weapon.GetTransform();
    auto* copy = PoolManager::Instance().GetFromPool(projectileTemplate, from.Position(), from.Rotation());
    if (!copy) return nullptr;
    if (auto* body = copy->Get<Engine::RigidBody>()) {
        // It leaves the launcher from inside what carries it, a helicopter's pod or a hero's shoulder, and flies
        // at whatever the crosshair shows, across the machine if need be: it would go off on its own vehicle.
        body->SetPassesThrough(weapon.GetInParent<Engine::RigidBody>());
        // VelocityChange leaves mass out of it, so a speed rate means the same for a light shell
        // and a heavy one.
        body->AddForce(velocity, Engine::ForceMode::VelocityChange);
    }
    return copy;
}

void RangeWeaponProjectile::LaunchThroughCrosshair(RangedWeapon& weapon, Game::Projectile& projectileTemplate,
                                                   HitEntity* owner, Engine::Vec3 baseVelocity, float speedRate,
                                                   float curveRate, float damage, DamageType type) {
    TargetManager* targets = TargetManager::Instance();
    if (!targets) return;
    Engine::Vec3 shot{0};
    const CastResult& result =
        targets->ShootFromCamera(owner, weapon.ScatterVector(), shot, weapon.AttackDistance, &weapon, true);
    Engine::Camera* camera = Engine::Camera::Main();
    // With nothing hit there is no end point to aim at, so a point SkyAimDistance along the ray
    // from the camera stands in for it.
    Engine::Vec3 aim =
        result.TargetObject || !camera ? result.HitPosition : camera->GetTransform().Position() + shot * SkyAimDistance;
    if (result.RayLength < MinDistanceForShoot) {
        // Point blank: the template's own numbers, no flight and no stats.
        if (HitEntity* victim = result.HitEntity.Get())
            victim->OnHit(projectileTemplate.HitDamageType, owner, projectileTemplate.ProjectileDamage, aim, shot, 0);
        if (projectileTemplate.ExplosionPrefab && PoolManager::Exists()) {
            PoolManager& pools = PoolManager::Instance();
            Engine::SceneObject& blast =
                pools.GetFromPool(*projectileTemplate.ExplosionPrefab, aim, Engine::Math::Identity);
            // A shell whose blast is of the older kind (the multi-rocket's, a homing missile's) bursts here as it
            // would on landing; a blast of neither kind would only sit out of its pool for good.
            if (auto* explosion = blast.Get<ExplosionBase>())
                explosion->Init(owner, projectileTemplate.ExplosionDamage, projectileTemplate.ExplosionRange,
                                projectileTemplate.ExplosionForce, {});
            else if (auto* older = blast.Get<Explosion>())
                older->Init(owner, projectileTemplate.ExplosionDamage, projectileTemplate.ExplosionRange, {});
            else
                pools.ReturnToPool(&blast);
        }
        return;
    }
    Engine::Vec3 from = weapon.Muzzle ? weapon.Muzzle->Position() : weapon.GetTransform().Position();
    // The muzzle sits apart from the camera, so the flight is aimed anew from the muzzle to the
    // point under the crosshair.
    Engine::Vec3 direction = aim - from;
    // A point behind the muzzle's plane would send the projectile backwards; the camera ray's
    // direction is used instead.
    if (weapon.Muzzle && Engine::Math::Dot(direction, weapon.Muzzle->Forward()) < 0) direction = shot;
    // The lift is added after normalising, so it scales with the speed: a curve rate of 0.1 at
    // speed 50 adds 5 m/s upwards.
    Engine::Vec3 velocity =
        baseVelocity + speedRate * (Engine::Math::Normalize(direction) + Engine::Math::Up * curveRate);
    if (Game::Projectile* copy = Throw(weapon, projectileTemplate, direction, velocity))
        copy->Init(owner, -1, damage, type, weapon.DefenceIgnorence);
}

// The alarm goes out with no victim, since who will be hit is not known at launch.
void RangeWeaponProjectile::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    if (Projectile)
        LaunchThroughCrosshair(*this, *Projectile, owner, BaseVelocity(), ProjectileSpeedRate, CurveRate, Damage,
                               WeaponDamageType);
    OnShootAlarm(owner, nullptr);
}

// Flies along the given direction with neither crosshair ray nor point-blank case, and adds no
// scatter. The direction may have any length but zero, as it is normalised here.
void RangeWeaponProjectile::Attack(HitEntity* owner, Engine::Vec3 direction) {
    if (!PrepareAttack()) return;
    if (Projectile) {
        Engine::Vec3 velocity =
            BaseVelocity() + ProjectileSpeedRate * (Engine::Math::Normalize(direction) + Engine::Math::Up * CurveRate);
        if (Game::Projectile* copy = Throw(*this, *Projectile, direction, velocity))
            copy->Init(owner, -1, Damage, WeaponDamageType, DefenceIgnorence);
    }
    OnShootAlarm(owner, nullptr);
}

// Thrown with zero velocity, so Throw adds no speed of its own. The cast also covers a null from
// Throw: Init runs only on a real HomingProjectile.
void RangeWeaponProjectile::HomingAttack(HitEntity* owner, Engine::Vec3 target) {
    if (!PrepareAttack()) return;
    if (Projectile)
        if (auto* missile =
                dynamic_cast<HomingProjectile*>(Throw(*this, *Projectile, Engine::Vec3(0), Engine::Vec3(0))))
            missile->Init(target, owner, -1, Damage, WeaponDamageType, DefenceIgnorence);
    OnShootAlarm(owner, nullptr);
}

// Hands the missile the entity itself instead of a fixed point, and never launches at the owner.
// The target is known here, so the alarm can name it.
void RangeWeaponProjectile::HomingAttack(HitEntity* owner, HitEntity& target) {
    if (!PrepareAttack() || owner == &target) return;
    if (Projectile)
        if (auto* missile =
                dynamic_cast<HomingProjectile*>(Throw(*this, *Projectile, Engine::Vec3(0), Engine::Vec3(0))))
            missile->Init(target, owner, -1, Damage, WeaponDamageType, DefenceIgnorence);
    OnShootAlarm(owner, &target);
}

} // namespace Game
