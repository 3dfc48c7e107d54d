#pragma once
// The damage-taking side of a non-player character. A hit raises an alarm round the character and may count
// as the player's crime; a hard knock or a blast swaps the animated body for a pooled ragdoll, which stands up
// again later (or stays as a corpse); death drops loot and sends the character back to its pool.

#include "engine/core/Math.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/damage/HitEntity.h"
#include "game/framework/pools/IInitable.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Material;
struct Collision;
} // namespace Engine

namespace Game {

class BaseNPC;
namespace Combat {
class RagdollWakeUper;
}
namespace Character {
class WaterSensor;
}

class BaseStatusNPC : public HitEntity, public IInitable {
public:
    static constexpr float AlarmShoutRange = 20;                  ///< metres
    static constexpr float OnBigDynamicCollisionForceCounter = 3; ///< a vehicle or crate hits harder
    static constexpr float OnBackCollisionRelativeForceCouter = 2;
    static constexpr float OnCollisionKnockingTreshold = 10; ///< least impact, metres per second after factors
    static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;

    static void Describe(Engine::Fields& fields);

    void Init() override;
    void DeInit() override {}
    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;
    void OnDie() override;
    virtual void OnStatusAlarm(HitEntity* disturber);
    virtual void OnCollisionSpecific(const Engine::Collision& collision);
    virtual void DropPickup();

    BaseNPC* NPC() const { return baseNPC.Get(); }
    bool IsTransformerBody() const { return isTransformer; }

protected:
    void OnWake() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    /// The knock-down by collision: true when the contact counted as a hit.
    void CollisionHit(const Engine::Collision& collision);

    Engine::Ref<BaseNPC> baseNPC;
    bool isTransformer = false;
};

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    static constexpr float DeductedHpForDrowning = 12;
    static constexpr float VelocityTreshold = 30; ///< the last damage that counts for the launch, at most
    static constexpr float VelocityReduction = 5;
    static constexpr const char* HipsPath = "metarig/hips";

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Character::WaterSensor> WaterSensor;
    bool Ragdollable = true;
    Engine::Ref<Engine::SceneObject> Ragdoll;
    float RagdollDestroyTime = 0; ///< seconds a corpse lies before it goes back to its pool; 0 keeps it
    Engine::Ref<Engine::SceneObject> RagdollWakeUper;
    bool IsTransformer = false;
    float LastWaterHeight = 0;

    void Init() override;
    void DeInit() override;
    void Drowning(float waterHeight, float drowningDamageCounter) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;
    void OnDie() override;
    IExplodable<ExplosionSimple>* Explode(ExplosionSimple& explosion) override;
    IExplodable<FrostExplosion>* Explode(FrostExplosion& explosion) override;
    void OnCollisionSpecific(const Engine::Collision& collision) override;

    void ReplaceOnFrozen(bool canWakeUp, std::shared_ptr<Engine::Material> freezeMaterial, float wakeUpDelay);
    void ReplaceOnRagdoll(bool canWakeUp);
    void ReplaceOnRagdoll(bool canWakeUp, Engine::Vec3 forceVector);
    void ReplaceOnRagdoll(bool canWakeUp, Engine::SceneObject*& initedRagdoll, float delay,
                          std::function<void()> onBeforeWakeup);
    void ReplaceOnRagdoll(bool canWakeUp, Engine::SceneObject*& initedRagdoll);

    Engine::Transform* GetRagdollHips() const;
    Engine::SceneObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    Combat::RagdollWakeUper* CurrentWakeUper() const { return currentWakeUper.Get(); }

private:
    void CopyTransformRecurse(Engine::Transform& model, Engine::Transform& ragdoll);
    void ForgetRagdoll(Engine::SceneObject& ragdoll);
    /// After a blow the body survived while lying: the ragdoll keeps the health that is left.
    void HandHealthToRagdoll();

    Engine::Ref<Engine::SceneObject> currentRagdoll;
    Engine::Ref<Combat::RagdollWakeUper> currentWakeUper;
    Engine::Vec3 ragdollStartVelocity{0};
};

} // namespace Game
