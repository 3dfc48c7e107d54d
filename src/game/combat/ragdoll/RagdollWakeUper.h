#pragma once
// Stands a knocked-down body up again: it rides on the ragdoll's hips, waits for the limp body to come to
// rest, then puts the animated body back on its feet where the hips lie and puts the ragdoll away. A body that
// died stays down.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/combat/Faction.h"
#include "game/damage/Defence.h"

namespace Engine {
class RigidBody;
}

namespace Game {
class HitEntity;
}

namespace Game::Combat {

enum class RagdollState { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };

class RagdollWakeUper : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    float RestSpeed = 0.5f; ///< metres per second of the hips below which the body counts as lying still
    float RestTime = 0.8f;  ///< seconds it must lie still
    float MaxLyingTime = 5; ///< seconds after which it stands up anyway
    float MinLyingTime = 1.2f;
    Engine::LayerMask GroundMask = Engine::LayerMask::All();

    RagdollState CurrentState() const { return state_; }
    /// Starts a knock-down of `mainObject`, the animated body that will stand up again.
    void InitRagdoll(Engine::SceneObject& mainObject, float maxHealth, float health, const Game::Defence& defence,
                     Game::Faction faction, bool isPlayerDriver, HitEntity* disturber);
    /// With false, a standing body is held down; true lets a lying one get up again.
    void SetRagdollWakeUpStatus(bool wakeUp);
    /// Ends the ragdoll's life: it will not stand up.
    void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly);

private:
    void OnFixedStep() override;
    void StandUp();
    void Finish();
    Engine::RigidBody* Hips() const;

    Engine::Ref<Engine::SceneObject> mainObject_;
    RagdollState state_ = RagdollState::Animated;
    bool canWakeUp_ = true;
    float lying_ = 0, still_ = 0;
};

} // namespace Game::Combat
