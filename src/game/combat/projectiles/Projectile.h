#pragma once
// Rockets, grenades, frost shots, area shells and homing missiles: pooled objects that a launcher throws.
// On impact a projectile hurts what it struck and sets off a pooled explosion. Ballistic ones fly by
// physics; area shells also leave a lingering effect area; homing missiles follow a path of two legs.
// A projectile that strikes nothing goes home once it leaves the active city or the world's height.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/damage/DamageType.h"
#include "game/framework/SlowUpdateProc.h"

namespace Engine {
class RigidBody;
class SphereCollider;
class TrailRenderer;
struct Collision;
} // namespace Engine

namespace Game {

class HitEntity;

class Projectile : public Engine::Component {
public:
    static constexpr float LowestHeight = -50;  ///< metres; below, a projectile is lost
    static constexpr float HighestHeight = 400; ///< metres; above, a projectile is lost
    static constexpr float LostCheckPeriod = 0.5f;

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> ExplosionPrefab;
    Engine::Ref<Engine::TrailRenderer> Trail;
    float ExplosionRange = 5;
    float ExplosionDamage = 100;
    float ExplosionForce = 1000;
    float ProjectileDamage = 50;
    DamageType HitDamageType = DamageType::Explosion;
    float DefenceIgnorance = 0;

    virtual void onHit() = 0;
    virtual void Init(HitEntity* owner) = 0;
    /// −1 for either damage keeps the template's.
    virtual void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType type,
                      float reduction) = 0;
    virtual void DeInit() = 0;

    /// Whether the projectile has flown out of play: out of the active sectors, or far above or below.
    bool IsLost() const;

protected:
    void OnWake() override;
    void OnFixedStep() override;
    void ShowTrail(bool shown);
    /// Set by a launch, cleared by the return: only a flying projectile may be lost or explode.
    bool flying_ = false;

private:
    SlowUpdateProc lostCheck_;
};

class BallisticProjectile : public Projectile {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> DetachedTrail; ///< smoke that outlives the projectile
    float DetachedTrailLifeTime = 3;                ///< seconds
    Engine::Ref<Engine::RigidBody> rigidBody;
    Engine::Ref<HitEntity> currentOwner;
    float finalExplosionDamage = 0, finalExplosionForce = 0;

    void Init(HitEntity* owner) override { Init(owner, 0, -1, DamageType::Explosion, 0); }
    void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType type,
              float reduction) override;
    void onHit() override;
    void DeInit() override;
    virtual void OnContact(const Engine::Collision& collision);

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override { OnContact(collision); }
    void AttachDetachedTrail();
    void StopMoving();
    void OnReturnDetachTrail(Engine::SceneObject& self);
    Engine::Ref<Engine::SceneObject> detachedTrail_;
};

class EffectAreaProjectile : public BallisticProjectile {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> AreaEffectPrefab;
    float ReturnToPoolDelay = 5; ///< seconds after the area's own duration
    Engine::Ref<Engine::SceneObject> effectArea;

    void OnContact(const Engine::Collision& collision) override;
    void DeInit() override;
};

class HomingProjectile : public Projectile {
public:
    static constexpr float SphereArmDistance = 1.2f; ///< metres of plain flight before it can strike
    static constexpr float LegEndDistance = 0.1f;
    static constexpr float RestDistance = 0.01f;

    static void Describe(Engine::Fields& fields);

    Engine::Vec3 FirstPoint{0, 3, 3}; ///< the first way point, in the projectile's own axes at launch
    float Speed = 10;                 ///< metres a second along a leg
    float homingStep = 0;
    Engine::Ref<Engine::RigidBody> rigidbody;
    Engine::Ref<HitEntity> currentOwner;
    Engine::Vec3 currentTargetPos{0}, endPosition{0}, startPosition{0};
    Engine::Ref<HitEntity> currentTarget;
    bool homingToFirstPos = false, homingToTarget = false, haveTarget = false, havePosition = false;
    Engine::Ref<Engine::SphereCollider> sphereCollider;
    bool isSimple = false;

    void Init(HitEntity* owner) override { Init(owner, 0, -1, DamageType::Explosion, 0); }
    void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType type,
              float reduction) override;
    void Init(Engine::Vec3 target, HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType type,
              float reduction);
    void Init(HitEntity& target, HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType type,
              float reduction);
    void onHit() override;
    void DeInit() override;

private:
    void OnFixedStep() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void StartHoming(float explosionMaxDamage, float projectileDamage);
    void Step(Engine::Vec3 goal, float dt);
};

} // namespace Game
