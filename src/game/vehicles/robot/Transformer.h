#pragma once
// Robots that turn into a car and back. The Transformer on the robot hides the walking model while a separate
// change model plays its clip (forwards car to robot, backwards robot to car), grows a collider in the room the
// car will fill, then takes the car from the pool, parks the robot inside it and lets the car share the robot's
// health. The player's robot drives its car form itself; a traffic robot car carries a CarTransformer and turns
// into a robot that goes for its target.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/vehicles/DrivableCar.h"

namespace Engine {
class Animator;
class BoxCollider;
class RigidBody;
} // namespace Engine

namespace Game {
class BaseNPC;
class HitEntity;
namespace Character {
class DontGoThroughThings;
namespace CharacterController {
class AnimationController;
}
} // namespace Character
} // namespace Game

namespace Game::Vehicle {

enum class TransformerForm { Robot = 0, Car = 1 };

class Transformer : public Engine::Component {
public:
    static constexpr float relativeSpeedForHitSmallDynamic = 7; ///< m/s of impact before a knock sounds
    static constexpr float relativeSpeedForStrongHit = 30;
    static constexpr float relativeSpeedForHitBigDynamic = 2;
    static constexpr float RobotHeadroom = 4;       ///< metres of open space above the car to stand up in
    static constexpr float HeadroomRayStart = 0.2f; ///< above the robot's place in the car

    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    TransformerForm currentForm = TransformerForm::Robot;
    Engine::Ref<Engine::SceneObject> robotModel;
    Engine::Ref<Engine::SceneObject> transformationModel;
    bool transformating = false;
    float timeToTPose = 0.3f;           ///< seconds before a change to car starts
    float timeToTransformation = 3.54f; ///< seconds the change clip runs
    Engine::Ref<Engine::SceneObject> carPrefab;
    Engine::Vec3 carOffset{0}; ///< the car's place from the robot: along its right, up and forward
    Engine::Ref<Engine::BoxCollider> transformationCollider;
    bool isPlayer = false;
    float animationDirection = 1; ///< the clip's speed for car to robot; robot to car plays it the other way
    Engine::LayerMask SpaceCheckMask = Engine::LayerMask::All();
    float transformationTryCD = 1; ///< seconds between attempts

    void Init(TransformerForm form);
    void DeInit();
    void Transform();
    /// `existingCar` already carries this robot (a traffic robot car); `target` is attacked once standing.
    void Transform(Engine::SceneObject* existingCar, HitEntity* target);
    void ResetToRobotForm();
    bool EnoughSpaceForCar();
    bool EnoughSpaceForRobot();

    bool Inited() const { return inited; }
    Engine::SceneObject* Car() const { return car.Get(); }

private:
    void OnStart() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    Engine::Routine TransformToCar();
    Engine::Routine TransformToRobot(Engine::Ref<Engine::SceneObject> existingCar, Engine::Ref<HitEntity> target);
    void PlaceRobotAtCar();
    void ReleaseCar();
    /// Out of the car form: the robot stands where the car was, and the car goes back to its pool.
    void LeaveCar(bool changing);
    void StandAsRobot();
    void SetNpcControllerEnabled(bool enabled);
    void SetLookIK(bool enabled);
    void ShowChangeModel(float speed);
    Engine::Vec3 CarOffsetWorld() const;
    void PlaySound(bool changed);

    Engine::Ref<Engine::Animator> mainAnimator, transformAnimator;
    Engine::Ref<Character::CharacterController::AnimationController> mainController;
    Engine::Ref<BaseNPC> baseNpc;
    Engine::Vec3 trColSize{0}, trColCenter{0};
    Engine::Ref<HitEntity> owner;
    Engine::Ref<Character::DontGoThroughThings> dontGoThroughThings;
    Engine::Ref<Engine::SceneObject> car;
    float transformationStartTime = 0;
    Engine::Ref<Engine::RigidBody> rb;
    bool inited = false;
    bool roomMeasured = false;
    int bigDynamicLayer = 0;
    float transformationTryTime = -1000;
    Engine::RoutineHandle change;
};

/// The player robot's car form: always open to its robot, driven without get-in or get-out clips, and drowning
/// its driver once it sinks deep.
class DrivableCarForTransformer : public DrivableCar {
public:
    static constexpr float DamagePerDrow = 10; ///< health a second
    static constexpr float waterDepth = -14;   ///< metres: the car form's top below this drowns its driver

    static void Describe(Engine::Fields& fields);

    bool IsAbleToEnter() override { return true; }
    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return true; }
    void Init() override;

protected:
    void OnFixedStep() override;
};

/// Marks a traffic robot car: its health is that of the robot it turns into, and nobody can get in.
class CarTransformer : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::SceneObject> NPCRobotPrefab;

private:
    void OnStart() override;
};

} // namespace Game::Vehicle
