#pragma once
// Pooled explosions, placed where a projectile struck, a vehicle blew up or a body landed hard. The newer
// kind finds the colliders in range and hands each damageable object a message through the visitor; every
// entity is visited at most once per explosion however many colliders it has. Simple explosions hurt and
// push, frost explosions hurt and freeze. The older kind sorts each collider itself and applies damage and
// pushes directly. Each explosion does all its work inside Init and returns itself to its pool.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "game/damage/DamageType.h"
#include "game/damage/ForceMultipliers.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace Engine {
class AudioClip;
class Collider;
class Material;
class RigidBody;
} // namespace Engine

namespace Game::Vehicle {
class VehicleStatus;
}

namespace Game {

class HitEntity;

using IgnoredObjects = std::vector<Engine::Ref<Engine::SceneObject>>;

class AreaEffect : public Engine::Component {
public:
    virtual void Init(HitEntity* initiator, IgnoredObjects ignored) = 0;

    /// Whether the object is one of the ignored ones or below one.
    static bool OneOfThem(const IgnoredObjects& ignored, const Engine::SceneObject& object);
};

class ExplosionBase : public AreaEffect {
public:
    static constexpr int MaxColliders = 256;

    static void Describe(Engine::Fields& fields);

    float range = 10;      ///< metres
    float maxDamage = 100; ///< at the centre
    Game::DamageType DamageType = Game::DamageType::Explosion;
    Engine::Ref<Engine::SceneObject> ExplosionFxPrefab;
    Engine::Ref<Engine::AudioClip> ExplosionSound; ///< the bang; the world's explosion sounds when unset
    Engine::LayerMask AffectedLayerMask = Engine::LayerMask::All();
    Engine::LayerMask ExplosionBlockerLayerMask;

    float Range() const { return range; }
    float MaxDamage() const { return maxDamage; }
    HitEntity* ExplosionInitiator() const;
    HitEntity* Initiator() const { return ExplosionInitiator(); }

    using AreaEffect::Init;
    virtual void Init(HitEntity* initiator, float maximumDamage, float explosionRange, IgnoredObjects ignored);
    virtual void Init(HitEntity* initiator, float maximumDamage, float explosionRange, std::optional<float> force,
                      IgnoredObjects ignored);
    virtual void ExplosionProcess(const IgnoredObjects& ignored);
    virtual void ApplyEffect(Engine::Collider& collider) = 0;
    virtual void EvaluateForce(float maximumForce) = 0;

    /// True the first time an entity asks during this explosion.
    bool TryRegisterEntity(const HitEntity& entity);
    bool TargetIsBlocked(Engine::Vec3 point) const;
    /// The share of the full effect at a distance: 1 at the centre, 0 at the range and beyond or for no range.
    float Falloff(float distance) const;

protected:
    std::unordered_set<uint64_t> processedEntities;
    Engine::Ref<HitEntity> explosionInitiator;
};

class ExplosionSimple : public ExplosionBase {
public:
    static constexpr float MinMassToBeExploded = 4.5f;

    struct Message {
        Engine::Vec3 TargetPos{0}; ///< the closest point of the target's bounds
        Engine::Vec3 Direction{0}; ///< unit vector from the centre to TargetPos
        float Force = 0;
        float Distance = 0;
        float Damage = 0;
    };

    static void Describe(Engine::Fields& fields);

    float MinDamageToReplaceHumanOnRagdoll = 10;
    bool ChangeHumanOnRagdoll = false;
    float MaxForce = 1000;
    Game::ForceMultipliers ForceMultipliers;
    Message currentMessage;

    void Init(HitEntity* initiator, IgnoredObjects ignored) override {
        ExplosionBase::Init(initiator, maxDamage, range, std::move(ignored));
    }
    using ExplosionBase::Init;
    void ApplyEffect(Engine::Collider& collider) override;
    void EvaluateForce(float maximumForce) override { MaxForce = maximumForce; }
    /// Fills the message for a target point.
    void FillMessage(Engine::Vec3 targetPos);
};

class FrostExplosion : public ExplosionBase {
public:
    struct Message {
        float SqrDistance = 0;
        float Damage = 0;
        Engine::Vec3 applyPos{0};
        Engine::Vec3 applyDirection{0};
        float FreezeTime = 1; ///< seconds
    };

    static void Describe(Engine::Fields& fields);

    float freezeTimeSeconds = 1;
    float ActualFreezeTime = 1;
    Engine::Ref<Engine::Material> frozenMaterial;
    Message currentMessage;

    void Init(HitEntity* initiator, IgnoredObjects ignored) override {
        ExplosionBase::Init(initiator, maxDamage, range, std::move(ignored));
    }
    using ExplosionBase::Init;
    void ApplyEffect(Engine::Collider& collider) override;
    /// A launcher's force of 100 freezes for one freezeTimeSeconds.
    void EvaluateForce(float force) override { ActualFreezeTime = freezeTimeSeconds * force * 0.01f; }
    void FillMessage(Engine::Vec3 applyPos);

private:
    void OnDisable() override { ActualFreezeTime = freezeTimeSeconds; }
};

/// The older family's base: a pooled effect with an empty set-up.
class Effect : public Engine::Component {
public:
    virtual void Init() {}
    virtual void DeInit() {}
};

enum class ExplodableTypes { None = 0, Rigidbody = 1, HitEntity = 2, BodyPartDMGReceiver = 3, PDO = 4, Ragdoll = 5 };

/// The older explosion, used by homing missiles, area shells, hard landings and ground smashes.
class Explosion : public Effect {
public:
    static constexpr float MinMassToBeExploded = 4.5f;
    static constexpr int MaxColliders = 256;

    static void Describe(Engine::Fields& fields);

    Engine::LayerMask AffectedLayerMask = Engine::LayerMask::All();
    Engine::LayerMask ExplosionBlockerLayerMask;
    Engine::Ref<Engine::SceneObject> ExplosionFxPrefab;
    Engine::Ref<Engine::AudioClip> ExplosionSound;
    float ExplosionRange = 10;
    float MaxDamage = 100;
    Game::DamageType DamageType = Game::DamageType::Explosion;
    float MinDamageToReplaceHumanOnRagdoll = 10;
    bool ChangeHumanOnRagdoll = false;
    float MaxForce = 1000;
    Game::ForceMultipliers ForceMultipliers;

    void Init(HitEntity* initiator, IgnoredObjects ignored) { Init(initiator, MaxDamage, ExplosionRange, ignored); }
    void Init(HitEntity* initiator, float maximumDamage, float range, IgnoredObjects ignored);
    void Init(HitEntity* initiator, float maximumDamage, float range, float force, IgnoredObjects ignored) {
        MaxForce = force;
        Init(initiator, maximumDamage, range, std::move(ignored));
    }
    bool TargetIsBlocked(Engine::Vec3 point) const;

private:
    void ExplosionProcess(const IgnoredObjects& ignored);
    void HitEntityRule(HitEntity& entity);
    void PushBody(Engine::RigidBody* body, Engine::Vec3 force, Engine::Vec3 torque) const;
    void PushVehicle(Vehicle::VehicleStatus& hull);

    Engine::Ref<HitEntity> explosionInitiator;
    Engine::Vec3 currentTargetPos{0}, currentDirection{0};
    float currentMaxDamage = 0, currentForce = 0, currentDistance = 0, currentDamage = 0;
    std::vector<int> oldLayersList;
    std::vector<Engine::Ref<HitEntity>> explodedEntities;
};

} // namespace Game
