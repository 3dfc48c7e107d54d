#pragma once
// Stands a knocked-down body up again. It rides on the ragdoll's hips: once every bone has come to rest it
// blends the limp pose into the get-up animation that matches the side the body lies on, and when that has
// played it puts the character's own object back where the body stands and the ragdoll away. A body that
// died instead stays as a corpse, or goes back to its pool after a while. Used by the player's body and by
// non-player characters alike.

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/combat/Explodable.h"
#include "game/combat/Faction.h"
#include "game/damage/Defence.h"

#include <functional>
#include <vector>

namespace Engine {
class Animator;
}

namespace Game {
class ExplosionSimple;
class HitEntity;
class HumanoidStatusNPC;
namespace Character {
class Human;
}
} // namespace Game

namespace Game::Combat {

class RagdollStatus;

enum class RagdollState { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };

class RagdollWakeUper : public Engine::Component, public IExplodable<ExplosionSimple> {
public:
    static constexpr float getUpTransTime = 0.05f; ///< seconds in which the body is put over the lying pose
    static constexpr float ForceWakeupTime = 10;   ///< seconds before a player's body is forced up
    static constexpr float PushRigidbodiesRadius = 10;
    static constexpr float PushForce = 500;
    static constexpr float PeriodicDamage = 10;
    static constexpr float ResistTimeout = 3; ///< seconds between two straightenings of the limbs

    struct BodyPart {
        Engine::Ref<Engine::Transform> Transform;
        Engine::Vec3 StoredPosition{0};
        Engine::Quat StoredRotation = Engine::Math::Identity;
    };

    static void Describe(Engine::Fields& fields);

    float BlendTime = 0.5f;                                    ///< seconds from the limp pose into the animation
    Engine::LayerMask RayLayerMask = Engine::LayerMask::All(); ///< ground under a body that stands up
    Engine::Ref<Engine::Animator> WakeUpAnimController;        ///< carries the get-up controller
    float WakeUpFromChestAnimLength = 2, WakeUpFromBackAnimationLength = 2; ///< seconds

    /// Starts a ragdoll phase of `mainObject`, the animated body that may stand up again.
    void Init(Engine::SceneObject& mainObject, float maxHp, float currentHp, const Game::Defence& defence,
              Game::Faction faction, float delay, std::function<void()> onBeforeWakeUp);
    /// True starts standing up a lying body; false knocks a standing one down again.
    void SetRagdollWakeUpStatus(bool wakeUp);
    /// A forced attempt for the player's body that keeps moving.
    void TryWakeup();
    void OnHealthChange(float damage);
    IExplodable<ExplosionSimple>* Explode(ExplosionSimple& explosion) override;
    void Drowning(float waterHeight);
    /// Ends the phase: the character stands where the body lies, or the body stays as a corpse.
    void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly);
    void SetupRagdollMark(Engine::SceneObject& object);
    bool IsPlayer() const;
    void PlaceEntityToRagdollPlace();

    RagdollState CurrentState() const { return state_; }
    HitEntity* OriginHitEntity() const;
    RagdollStatus* Status() const;

private:
    void OnWake() override;
    void OnLateUpdate() override;
    void Blend();
    void SnapTopObjectOverBody();
    Engine::Routine HandBack(float seconds);
    void RunPendingWakeUp();
    Engine::Transform* Bone(int role) const;

    RagdollState state_ = RagdollState::Ragdolled;
    double rdEndTime = -100;
    Engine::Vec3 rdHipPosition{0}, rdHeadPosition{0}, rdFeetPosition{0};
    std::vector<BodyPart> bodyParts;
    Engine::Ref<Engine::Animator> anim;
    Engine::Ref<Engine::Transform> rootTransform;
    Engine::Ref<Engine::SceneObject> mainObject;
    Engine::Ref<HitEntity> mainHitEntity;
    Engine::Ref<Character::Human> mainHuman;
    Engine::Ref<HumanoidStatusNPC> humanoidNPC;
    float currentReplaceTime = 0;
    Engine::Ref<RagdollStatus> rdStatus;
    float ragDollDestroyTime = 0;
    double knockdownTime = 0, resistTime = 0;
    std::function<void()> onWakeUp;
    bool deInitialising_ = false;
};

} // namespace Game::Combat
