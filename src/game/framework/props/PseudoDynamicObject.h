#pragma once
// A street prop that stands still and costs no physics until something hits it hard enough (or a kick or
// the rope pulls it): then it gets a body of its own. Switched off with its sector, it goes back to where
// it stood, static again.

#include "engine/scene/Component.h"
#include "game/combat/Explodable.h"

namespace Engine {
class Animator;
class RigidBody;
} // namespace Engine

namespace Game {

class ExplosionSimple;
class PdoConfiguration;

class PseudoDynamicObject : public Engine::Component, public IExplodable<ExplosionSimple> {
public:
    Engine::Ref<PdoConfiguration> m_Config;

    static void Describe(Engine::Fields& fields);

    /// Makes the prop physical once and applies the force and torque as impulses.
    void ReplaceOnDynamic(Engine::Vec3 force, Engine::Vec3 direction);
    /// A blast makes the prop physical and pushes it away.
    IExplodable<ExplosionSimple>* Explode(ExplosionSimple& explosion) override;
    bool AlreadyDynamic() const { return alreadyDynamic_; }
    Engine::RigidBody* OwnRigidbody() const;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void SetAnimation(bool enabled);

    /// A body this many times the prop's mass that lies on it, its contact's normal within some 45 degrees of
    /// straight down, squeezes the prop out sideways at this speed; one it rides on, the contact's normal more
    /// than `RidingOn` up (a bonnet, a windscreen, a roof), sheds it off to a side at `ShedSpeed`.
    static constexpr float HeavierBy = 4, LyingOnTop = 0.7f, SqueezeSpeed = 3, RidingOn = 0.2f,
                           ShedSpeed = 5; ///< -, -, m/s, -, m/s

    Engine::Ref<Engine::Animator> m_Animation; ///< the prop's idle animation, if it has one
    Engine::Vec3 initialPosition_{0};
    Engine::Quat initialRotation_{1, 0, 0, 0};
    Engine::Ref<Engine::RigidBody> ownRigidbody_;
    bool alreadyDynamic_ = false;
    /// The impulse dealt this step by one body to the prop's colliders together.
    Engine::Vec3 blow_{0};
    double blowStep_ = -1;
    Engine::Ref<Engine::RigidBody> blowBy_;
};

/// Ticks every family of props in the fixed step.
class PDOManager : public Engine::Component {
public:
    std::vector<Engine::Ref<PdoConfiguration>> m_PdoConfigs;
    static void Describe(Engine::Fields& fields) { fields.Add("m_PdoConfigs", &PDOManager::m_PdoConfigs); }

private:
    void OnFixedStep() override;
};

} // namespace Game
