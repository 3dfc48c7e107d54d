#pragma once
// A click-to-move driver for a humanoid under the top-down control presets: it walks the body over the
// navigation mesh to a clicked point, or the way the stick points, attacks an enemy it was sent to, and
// hands the body's animation controller one movement request each frame. Only a scene that carries it uses
// it; the hero of the city is driven by his Player component.

#include "engine/scene/Component.h"
#include "game/controls/InputFilter.h"

namespace Engine {
class NavAgent;
}

namespace Game {
class HitEntity;
}

namespace Game::Character {
class Human;
class InputManager;
} // namespace Game::Character

namespace Game::Character::CharacterController {

class AnimationController;

class AIController : public Engine::Component {
public:
    static constexpr float EnemyPickRadius = 2;    ///< metres around a click within which an enemy is taken
    static constexpr float StickReach = 10;        ///< metres ahead that a stick push sends the body
    static constexpr float EnemyLookHeight = 1.6f; ///< metres above an enemy's feet that the body aims at

    static void Describe(Engine::Fields& fields);

    float AttackDistance = 5;        ///< metres within which the enemy is attacked
    float TargetChangeTolerance = 1; ///< metres a new destination must lie from the current one to be taken
    float TargetLookOffset = 1.4f;   ///< metres above the body of the point it looks at

    /// Switches the driver and its agent on or off; the body stops where it stands.
    void Activate(bool status);
    void SetTarget(Engine::Vec3 target);
    /// A click picks a destination and the enemy near it; under the role-playing preset the stick does.
    void UpdateInput();
    /// Drops a dead enemy, and tells whether the living one is within reach.
    void UpdateEnemyTarget();
    Engine::Vec3 SmoothVelocityVector(Engine::Vec3 v) { return velocityFilter.SmoothGroundDirection(v); }

    Engine::Vec3 TargetPos() const { return targetPos; }
    HitEntity* EnemyTarget() const { return enemyTarget.Get(); }
    bool AttacksEnemy() const { return attackEnemy; }

private:
    void OnWake() override;
    void OnFrame() override;
    /// Where the camera looks, flattened: forward and right on the ground.
    void CameraAxes(Engine::Vec3& forward, Engine::Vec3& right) const;

    Engine::Ref<Engine::NavAgent> agent;
    Engine::Ref<AnimationController> animController;
    Engine::Ref<InputManager> inputManager;
    Engine::Ref<Human> human;
    InputFilter velocityFilter{10, 1};
    Engine::Vec3 targetPos{0};
    Engine::Ref<HitEntity> enemyTarget;
    bool attackEnemy = false;
    bool stickMove = false;
};

} // namespace Game::Character::CharacterController
