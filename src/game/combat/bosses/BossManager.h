#pragma once
// The body of a boss: its health, its walk over the navigation mesh, its animator with one attack slot that
// each weapon fills with its own clip, and its weapons, which fire a shot at the clip's action moment. The
// manager at the root takes the way points of the fight, fills the health and starts the boss thinking.

#include "engine/assets/Assets.h"
#include "engine/core/Curve.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/damage/HitEntity.h"
#include "game/quests/MissionPoint.h"

#include <functional>
#include <vector>

namespace Engine {
class Animator;
class AnimationClip;
class AudioClip;
class AudioSource;
class NavAgent;
class Transform;
} // namespace Engine

namespace Game {

class BossManager;
class StateController;

class HitEntityConfig : public Engine::Asset {
public:
    static void Describe(Engine::Fields& fields);
    float m_BaseHp = 1000;
    float m_BaseHpRegen = 0; ///< health per second
    Game::Defence m_BaseDefence;
};

class BossHitEntity : public HitEntity {
public:
    static void Describe(Engine::Fields& fields);

    Engine::CallList m_DieEvent;
    Engine::Vec3 m_ChaserPosition{0};
    float m_LastHitTime = -1000;

    void Setup(const HitEntityConfig& config);
    float GetHpStatus() const { return Health.Max > 0 ? Health.Current / Health.Max : 0; }
    void OnHit(DamageType damageType, HitEntity* owner, float damage, Engine::Vec3 hitPos, Engine::Vec3 hitVector,
               float defenceReduction) override;

private:
    void OnDisable() override;
    void RaiseDie();
};

class BossAnimationController : public Engine::Component {
public:
    static constexpr const char* ActionAnimationClipName = "DummyAction";
    static constexpr const char* ActionStateName = "Action";
    static constexpr const char* LocomotionStateName = "Locomotion";

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Animator> m_MainAnimator;
    bool m_Action = false;
    bool m_Die = false;
    float m_Speed = 0;
    std::function<void()> ActionDelegate;

    void PlayAction(Engine::AnimationClip& clip, std::function<void()> callback);
    /// An attack is under way: its clip plays, or it was asked for and has not ended.
    bool ActionIsPlaying() const;
    bool CanPlayAction() const { return !ActionIsPlaying(); }
    bool AnimatorIsPlaying() const;
    bool AnimatorIsPlaying(std::string_view stateName) const;
    void SetDie(bool value) { m_Die = value; }

    // Clip events of the attack clips.
    void StartAction();
    void Action();
    void EndAction();

private:
    void OnWake() override;
    void OnFrame() override;

    int moveSpeedHash = 0, dieHash = 0, actionHash = 0;
};

class BossMovment : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<BossAnimationController> m_BossAnimationController;
    Engine::Ref<Engine::NavAgent> m_NavMeshAgent;
    float m_SpeedModifier = 1;

    void SetDestination(Engine::Vec3 position);
    void Stoping(bool stopMove);
    void RotateToTarget(Engine::Vec3 target, float maxRadians, bool actionControl);
    void Rotate(float x, float y, float z, bool actionControl);
    void SetActiveAgent(bool active);
    float remainingDistance() const;
    float stoppingDistance() const;
    bool pathPending() const;

private:
    void OnFrame() override;
    bool Attacking() const;
    bool Dead() const;
};

/// A shot object that a boss weapon makes; it ends by its own lifetime.
class ShotWeapon : public Engine::Component {
public:
    virtual void Init(float damageMul, BossManager* manager) = 0;
};

class BossWeapon : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::AnimationClip> weaponAnimationClip;
    Engine::Ref<Engine::AudioClip> weaponShotClip;

    virtual void Shot(float damageMul, BossManager* manager) = 0;
    virtual bool IsReady() const = 0;
};

class Smash : public BossWeapon {
public:
    static void Describe(Engine::Fields& fields);

    float reloadTime = 1;
    float lastShotTime = 0; ///< level time from which it is ready again
    Engine::Ref<Engine::Transform> m_ShotPosition;
    Engine::Ref<Engine::SceneObject> m_ShotPrefab;

    void Shot(float damageMul, BossManager* manager) override;
    bool IsReady() const override;
};

class BossShooting : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<BossAnimationController> m_AnimationController;
    Engine::Ref<BossManager> manager;
    std::vector<Engine::Ref<BossWeapon>> weapons;
    Engine::Ref<Engine::AudioSource> m_ShootingAudio;
    int m_WeaponIndex = 0;

    /// Starts the weapon's attack when none is under way and the weapon is ready.
    void Atack(int weaponIndex);
    /// The action moment of the attack under way.
    void ActionHandler();

private:
    BossWeapon& Weapon(int index) const;
};

class BossManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<BossShooting> m_Shooting;
    Engine::Ref<BossHitEntity> m_HitEntity;
    Engine::Ref<StateController> m_StateController;
    Engine::Ref<HitEntityConfig> m_HitEntityConfig;
    std::vector<MissionPoint> m_WayPoints;

    void Setup(std::vector<MissionPoint> wayPoints);
    float GetHpStatus() const;
};

// Shots. They hurt only the hero, and nobody is named as their attacker.

class SmashShot : public ShotWeapon {
public:
    static void Describe(Engine::Fields& fields);
    float m_Damage = 100;
    float m_MaxLifeTime = 2;
    float m_ExplosionRadius = 5;
    DamageType dmgType = DamageType::Explosion;
    void Init(float damageMul, BossManager* manager) override;

private:
    void OnStart() override;
};

class RocketShot : public ShotWeapon {
public:
    static void Describe(Engine::Fields& fields);
    float m_Damage = 300;
    float m_FlySpeed = 15;
    float m_MaxLifeTime = 15;
    float m_ExplosionRadius = 5;
    float m_DetectionRadius = 1;
    DamageType dmgType = DamageType::Explosion;
    bool active = false;
    Engine::Ref<Engine::SceneObject> m_Explotion;
    Engine::Ref<Engine::SceneObject> m_Model;
    Engine::Curve m_Xoffset, m_Yoffset, m_Zoffset;
    Engine::Vec3 startPosition{0}, endPosition{0}, currentPosition{0};
    float distance = 0;
    void Init(float damageMul, BossManager* manager) override;

private:
    void OnStart() override;
    void OnFixedStep() override;
};

class LaserRingShot : public ShotWeapon {
public:
    static constexpr float ShotPeriod = 0.5f; ///< seconds between sub-shots
    static void Describe(Engine::Fields& fields);
    int countShot = 5;
    float m_MaxLifeTime = 15;
    Engine::Ref<Engine::SceneObject> m_ShotPrefab;
    bool active = false;
    void Init(float damageMul, BossManager* manager) override;
    void Cast(float damageMul, BossManager* manager);

private:
    void OnStart() override;
    Engine::Routine Shoot(float damageMul, Engine::Ref<BossManager> manager);
};

/// Where the hero stands, as the shots see it; false when there is no hero.
bool PlayerTargetPosition(Engine::Vec3& position);

} // namespace Game
