#pragma once
// Turns the armed controller's intentions (where to go, where to look, how to attack) into the character's
// motion: it turns the body, keeps it on the ground or lets it fall, picks the friction of its collider and
// feeds the animator, whose root motion alone moves the body on the ground. A robot smashes the ground
// instead of punching when no robot or player stands before it.

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "game/damage/AttackState.h"

#include <array>
#include <functional>
#include <vector>

namespace Engine {
class Animator;
class Collider;
class PhysicsMaterial;
class RigidBody;
} // namespace Engine

namespace Game {

class BaseNPC;
class HitEntity;

class SmartHumanoidAnimationController : public Engine::Component {
public:
    static constexpr float AirSpeed = 6;   ///< metres per second of steering in the air
    static constexpr float AirControl = 2; ///< per second
    static constexpr float AnimSpeedMultiplier = 1;

    struct Input {
        Engine::Vec3 CamMove{0};   ///< world move, speed included
        Engine::Vec2 InputMove{0}; ///< stick: x sideways, y forward
        Engine::Vec3 LookPos{0};
        bool SmoothAimRotation = false;
        bool AimTurn = false;
        Game::AttackState AttackState;
    };

    /// How the head's look is shared with the body; each is taken between 0 and 1.
    struct LookAtWeights {
        float weight = 1, bodyWeight = 0.2f, headWeight = 2.5f, eyesWeight = 0, clampWeight = 0.5f;
        static void Describe(Engine::Fields& fields);
    };

    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    float AutoTurnThresholdAngle = 100; ///< degrees beyond which a standing body turns to its look point
    float AutoTurnSpeed = 2;
    float StationaryTurnSpeed = 180, MovingTurnSpeed = 360; ///< degrees per second
    float MoveSpeedMultiplier = 1;
    Engine::LayerMask GroundLayerMask = Engine::LayerMask::All();
    float GroundStickyEffect = 1;
    Engine::Ref<Engine::PhysicsMaterial> ZeroFrictionMaterial, HighFrictionMaterial;
    float GravityMultiplier = 2;
    LookAtWeights LookWeights;                       ///< authored as "LookAtWeights"
    std::function<void(float)> OnFallImpactCallback; ///< the vertical speed on landing
    Engine::Ref<Engine::SceneObject> SmashPrefab;    ///< the robot's ground-smash explosion
    Engine::Ref<Engine::Transform> LookTarget;       ///< looked at instead of the look point when set

    void Init(BaseNPC& npc);
    void DeInit();
    void Move(const Input& input);
    /// Being pulled out of a vehicle.
    bool CantMove() const;
    void StartInCar(int vehicleType, bool force, bool driverDead);
    void Smash(HitEntity* owner, std::vector<Engine::Ref<Engine::SceneObject>> ignored);
    bool HasRobotInFront() const;
    /// Root motion of the character's animator.
    void ApplyRootMotion();
    /// The head looks at the look point during the animator's IK pass.
    void ApplyLook();

    bool OnGround() const { return onGround; }

private:
    void ConvertMoveInput();
    void CheckGround();
    void UpdateAnimator();

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::RigidBody> body;
    Engine::Ref<Engine::Collider> collider;
    Engine::Ref<BaseNPC> root;
    Input input;
    Engine::Vec3 velocity{0}, lookPos{0};
    float turnAmount = 0, forwardAmount = 0, strafeAmount = 0;
    bool onGround = true, isRobot = false;
    std::array<Engine::RaycastHit, 5> hits;
};

} // namespace Game
