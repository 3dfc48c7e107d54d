#pragma once
// The damageable side of a ragdoll in play: it hands damage and death on to the knocked-down character, sets
// the damage receivers on its main bones up, and checks now and then whether the body lies still enough to
// stand up.

#include "engine/core/Math.h"
#include "engine/scene/Routine.h"
#include "game/damage/HitEntity.h"

#include <string_view>
#include <vector>

namespace Engine {
class Collider;
class RigidBody;
struct Collision;
} // namespace Engine

namespace Game::Character {
class WaterSensor;
}

namespace Game::Combat {

class RagdollWakeUper;
class RagdollDamageReciever;

class RagdollStatus : public HitEntity {
public:
    static constexpr std::string_view SourcedBonesNames[] = {"hips",        "head",   "chest", "upper_arm.L",
                                                             "upper_arm.R", "shin.L", "shin.R"};
    static constexpr float CanNotWakeUpSpeedPlayer = 0.3f, CanNotWakeUpSpeedNpc = 0.1f;   ///< metres per second
    static constexpr float BeginCheckWakeUpAbilityTime = 1, CheckWakeUpAbilityPeriod = 1; ///< seconds
    static constexpr float HeadDamageMultiplier = 5, DefaultDamageMultiplier = 1;
    static constexpr const char* HeadName = "head";
    static constexpr const char* ChestName = "chest";
    static constexpr float ToSpecificBodyForceCounter = 1.5f; ///< the part that was hit moves more

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> BoneSource; ///< template of the sensor hung on the chest
    Engine::Ref<Character::WaterSensor> WaterSensor;

    void Init(float maxHp, float currentHp, const Game::Defence& defence, Engine::SceneObject& rootObject,
              Game::Faction faction, float delay);
    void CheckWakeUpAbility();
    /// Pushes the whole body, the given part the most.
    void ApplyForce(Engine::RigidBody* part, Engine::Vec3 force);
    void DeInit();
    void Drowning(float waterHeight, float counter) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;
    void OnDie() override;

    RagdollWakeUper* WakeUper() const { return wakeUper.Get(); }
    const std::vector<Engine::Ref<RagdollDamageReciever>>& Receivers() const { return damageRecievers; }

private:
    Engine::Routine WakeUpCheck();
    std::vector<Engine::RigidBody*> Bodies();

    Engine::Ref<RagdollWakeUper> wakeUper;
    std::vector<Engine::Ref<RagdollDamageReciever>> damageRecievers;
    float _beginCheckWakeUpAbilityTime = BeginCheckWakeUpAbilityTime;
    float canNotWakeUpSpeed = CanNotWakeUpSpeedNpc;
    Engine::Ref<Engine::SceneObject> mainRootObject;
    std::vector<Engine::Ref<Engine::RigidBody>> rigidbodies;
    bool rigidbodiesGathered_ = false;
};

/// On a main bone of a ragdoll: hits and hard impacts become damage on the ragdoll's status.
class RagdollDamageReciever : public HitEntity {
public:
    static constexpr float OnCollisionKnockingTreshold = 6; ///< metres per second
    static constexpr float MaxVelocityCounter = 15;         ///< the damage that counts for the push, at most
    static constexpr float AppliedForceReducer = 20;
    static constexpr int PlayerIgnoredLayer = 13; ///< a player's body ignores impacts of this layer

    static void Describe(Engine::Fields& fields);

    Engine::Ref<RagdollStatus> RdStatus;
    Engine::Ref<Engine::SceneObject> RecieverSensor; ///< the pooled sensor on the chest
    Engine::Ref<Engine::Transform> rootParent;
    float DamageMultiplier = 1;

    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;
    void OnDie() override {}
    void DeInit();
    float Magnitude();
    Engine::RigidBody* BodyPartRigidbody();

private:
    void OnWake() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    /// Who the impacts of the fall are dealt by: whoever laid the body down, unless it is the hero's.
    HitEntity* Thrower() const;

    Engine::Ref<Engine::RigidBody> rigidBody;
    bool looked_ = false;
};

/// Keeps a drowned body floating at the water line.
class RagdollDrowning : public Engine::Component {
public:
    static constexpr float FloatingForce = 1100;
    static constexpr float ClampVelocity = 0.5f; ///< metres per second across the water

    void Init(Engine::Transform& hips, float waterHeight);
    bool IsInit() const { return isInit; }

private:
    void OnFixedStep() override;
    void OnDisable() override { isInit = false; }

    Engine::Ref<Engine::RigidBody> hips;
    float waterHight = 0;
    bool isInit = false;
};

/// Marks a body as a corpse.
class RagdollMark : public Engine::Component {};

} // namespace Game::Combat
