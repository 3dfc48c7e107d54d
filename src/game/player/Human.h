#pragma once
// A humanoid body on top of the damage model: it owns the animated model and the animation controller, plays
// footsteps and swim splashes, holds the body at the water line and drowns it, and turns hard hits, blasts,
// collisions and high speed into knock-downs by swapping the animated body for its ragdoll, which later
// stands up again. The player's avatar is the one subclass.

#include "engine/core/Math.h"
#include "game/damage/AttackState.h"
#include "game/damage/HitEntity.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/pools/IInitable.h"

#include <functional>
#include <vector>

namespace Engine {
class AudioClip;
class ParticleSystem;
class AudioSource;
class RigidBody;
class Transform;
struct Collision;
} // namespace Engine

namespace Game {
class WeaponController;
namespace Combat {
class RagdollDrowning;
}
} // namespace Game

namespace Game::Character {

namespace CharacterController {
class AnimationController;
}

class Human : public HitEntity, public IInitable {
public:
    static constexpr float OnBackCollisionRelativeForceCouter = 2;
    static constexpr float OnBigDynamicCollisionForceCounter = 3;
    static constexpr float VelocityReduction = 5;  ///< of the last damage, for the ragdoll's launch speed
    static constexpr float VelocityTreshold = 35;  ///< the last damage that counts for the launch, at most
    static constexpr float AlarmShoutRange = 20;   ///< metres
    static constexpr float MinVelocityToFall = 22; ///< metres per second over the ground that knock a body down
    static constexpr float CheckSpeedTime = 2;     ///< seconds of grace after each enable
    static constexpr float lowInputMultiplier = 4; ///< slow steps sound at a quarter of the rate
    static constexpr float MinPlayerHealthToHealthPack = 50;

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::AudioSource> AudioSource;
    std::vector<Engine::Ref<Engine::AudioClip>> footsteps;
    bool IsSwiming = false, IsDrowning = false;
    std::vector<Engine::Ref<Engine::AudioClip>> SwimSplashes;
    float SwimOffset = -1.6f; ///< metres from the water surface to the body's origin while swimming
    float SwimLerpMult = 5;   ///< per second
    float DamagePerDrow = 10; ///< before the multiplier
    Engine::Ref<Engine::ParticleSystem> WaterEffect;  ///< spray at the water line
    Engine::Ref<Engine::SceneObject> Ragdoll;         ///< template of this body's ragdoll
    Engine::Ref<Engine::SceneObject> RagdollWakeUper; ///< template of the stand-up helper
    float DestroyTime = 0;                            ///< seconds a ragdoll that cannot stand up stays; 0 keeps it
    int LayerNumber = 12;                             ///< of every part of a new ragdoll
    Engine::Ref<Engine::SceneObject> rootModel;       ///< the animated model whose pose the ragdoll takes
    bool IsTransformer = false;
    float OnCollisionKnockingTreshold = 10; ///< least collision damage that counts
    bool Remote = false;

    /// The body's layer numbers of "Character" and "BigDynamic", looked up once.
    static int& chatacterLayerNumber();
    static int& bigDynamicLayerNumber();

    // Pool
    void Init() override;
    void DeInit() override;

    void Initialization(bool setUpHealth, bool registerIManager) override;
    /// A blow from someone raises the alarm among the people nearby.
    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;
    void Drowning(float waterHight, float drowningDamageMult) override;
    void OnDie() override;
    IExplodable<ExplosionSimple>* Explode(ExplosionSimple& explosion) override;

    virtual Engine::RigidBody* MainRigidbody();
    virtual void Footsteps();
    virtual void Swim();
    virtual void OnDieSpecific();
    virtual void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning);
    virtual void ReplaceOnRagdoll(bool canWakeUp, Engine::Vec3 forceVector, bool isDrowning);
    /// The main form; the ragdoll in use comes back in `initRagdoll` (null when the body has none).
    virtual void ReplaceOnRagdoll(bool canWakeUp, Engine::SceneObject*& initRagdoll, bool isDrowning);
    virtual void DropPickup();
    virtual void OnCollisionSpecific(const Engine::Collision& collision);
    virtual void VelocityCheck();

    void ScriptsInitialization();
    void InitializationWithoutHPAndAnimator() { ScriptsInitialization(); }
    void SetRootModel(Engine::SceneObject* model) { rootModel = model; }
    AttackState& UpdateAttackState(bool attack);
    WeaponArchetype GetWeaponType() const;
    RangedWeaponType GetRangedWeaponType() const;
    bool ChangeTypeOfWeapon(WeaponArchetype archetype);
    bool CheckWeaponAmmoExist() const;
    /// The weapon controller takes aim, or holds its weapon when false.
    void Aim(bool status);
    void Attack();
    void Attack(HitEntity& victim);
    void Attack(Engine::Vec3 direction);
    void CheckReloadOnWakeUp();
    AttackState& CurrentAttackState() { return attackState; }
    void ClearCurrentRagdoll();
    Engine::SceneObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    Engine::SceneObject* GetCurrentRagdoll() const { return currentRagdoll.Get(); }
    Engine::Transform* GetRagdollHips() const;
    Engine::Transform* GetHips() const;
    Engine::Transform* GetMetarig() const;
    static Engine::Transform* GetHipsTransform(Engine::SceneObject& model);
    void CopyTransformRecurse(Engine::Transform& model, Engine::Transform& ragdoll);
    CharacterController::AnimationController* AnimController() const;

    // Knock-down immunities: each true is one more request, each false one fewer.
    bool RDCollInvul() const { return rdCollInvulCount > 0; }
    void SetRDCollInvul(bool on) { Request(rdCollInvulCount, on); }
    bool RDExpInvul() const { return rdExpInvulCount > 0; }
    void SetRDExpInvul(bool on) { Request(rdExpInvulCount, on); }
    bool RDFullInvul() const { return RDCollInvul() && RDExpInvul(); }
    void SetRDFullInvul(bool on) {
        SetRDCollInvul(on);
        SetRDExpInvul(on);
    }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnFixedStep() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    /// The knock-down by collision shared with the player's own collision hook.
    void CollisionKnockDown(const Engine::Collision& collision);
    bool SensorAboveGroundOrInWater() const;
    void FollowFallenBody(bool canWakeUp) const;
    void KeepAfloat(Engine::SceneObject& ragdoll);

    Engine::Ref<Engine::SceneObject> currentRagdoll;
    double DestroyRagdollTime = 0;
    std::function<void()> undoDeathLook;                  ///< gives the ragdoll its own look back after a special death
    Engine::Ref<Combat::RagdollDrowning> ragdollDrowning; ///< holds a drowned body afloat
    Engine::Ref<CharacterController::AnimationController> animController;
    int rdCollInvulCount = 0, rdExpInvulCount = 0;
    float timeToClipEnd = 0;
    size_t footstepIndex = 0, SplashIndex = 0;
    SlowUpdateProc slowUpdateProc;
    Engine::Vec3 lastPosition{0};
    Engine::Vec3 velocityDamage{0};
    float checkSpeedTimer = 0;
    Engine::Ref<Engine::RigidBody> mainRigidbody;
    bool mainRigidbodyLooked = false;
    AttackState attackState;
    /// The body's weapon controller, when it has one.
    WeaponController* Weapons() const;

private:
    static void Request(int& count, bool on) { count = on ? count + 1 : std::max(0, count - 1); }
    void PlayStep(const std::vector<Engine::Ref<Engine::AudioClip>>& clips, size_t index);
};

} // namespace Game::Character
