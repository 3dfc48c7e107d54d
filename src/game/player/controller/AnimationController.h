#pragma once
// The locomotion and animation of a humanoid body. Each fixed step its owner hands it one movement request
// through Move; the controller turns it into a locomotion state, a velocity, a capsule shape, a heading and
// the animator's parameters, and takes the animator's root motion (which alone moves the body on the ground
// and in water) and its IK pass. The abilities of the player's body hang off the same step.

#include "engine/core/Event.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "game/ik/ChainSolver.h"
#include "game/player/controller/AnimatorHashes.h"

#include <functional>
#include <vector>

namespace Engine {
class Animator;
struct Collision;
class CapsuleCollider;
class Collider;
class PhysicsMaterial;
class RigidBody;
} // namespace Engine

namespace Game {
struct AttackState;
namespace Vehicle {
class DrivableVehicle;
enum class VehicleType;
} // namespace Vehicle
class WeaponController;
namespace Character {
class ClimbingSensors;
class Player;
class SurfaceSensor;
namespace RopeNamespace {
class Rope;
}
} // namespace Character
} // namespace Game

namespace Game::OstravelinIK {
class ArmIKThreadedController;
class LookController;
} // namespace Game::OstravelinIK
namespace Game::TessavarIK {
class IKAim;
}

namespace Game::Character::CharacterController {

class LookIKWeightContainer;

enum class AnimState {
    Move = 0,
    MoveAim = 1,
    Crouch = 2,
    Death = 3,
    Obstacle = 4,
    Jump = 5,
    WallClimb = 6,
    GetInOutVehicle = 7,
    Fly = 8,
    FlyAim = 9
};

/// Tuning that rarely changes between bodies.
struct AdvancedSettings {
    float stationaryTurnSpeed = 180; ///< degrees per second per unit of turn, standing
    float movingTurnSpeed = 360;     ///< the same at full forward speed
    float crouchHeightFactor = 0.6f; ///< of the capsule's height
    float FlyHeightFactor = 1.2f;
    float autoTurnThresholdAngle = 100; ///< degrees off the look point before a standing body turns to it
    float autoTurnSpeed = 2;
    Engine::Ref<Engine::PhysicsMaterial> zeroFrictionMaterial, highFrictionMaterial;
    float jumpRepeatDelayTime = 0.25f; ///< seconds on the ground before the next jump
    float runCycleLegOffset = 0.2f;    ///< of a cycle, for the leading leg
    Engine::LayerMask GroundLayerMask = Engine::LayerMask::All();
    float groundStickyEffect = 1; ///< metres per second of pull onto the ground
    float DefaultSpeedMult = 1;   ///< "GroundedSpeedMultiplier" of a robot body
    float UnderWaterSpeedMult = 0.5f;

    static void Describe(Engine::Fields& fields);
};

class AnimationController : public Engine::Component {
public:
    /// One step's movement request.
    struct Input {
        Engine::Vec3 camMove{0};   ///< world direction relative to the camera, length at most 1
        Engine::Vec3 inputMove{0}; ///< raw stick: x strafe, y forward
        Engine::Vec3 lookPos{0};   ///< world point to look and aim at
        bool crouch = false, jump = false, die = false, reset = false;
        bool smoothAimRotation = false, aimTurn = false, sprint = false, shootRope = false, fly = false;
        Game::AttackState* AttackState = nullptr; ///< the body's attack snapshot; must be set
        Engine::Vec3 stepIn{0}; ///< metres per second across the ground to close on the one he swings at
    };

    /// Where the rope stands: thrown at a wall or at something to yank, being pulled, or idle.
    enum class RopeShootState { FlyStarting = 0, DragStarting = 1, Flying = 2, Default = 3 };

    static constexpr float ExitTimeMultipler = 0.7f;
    static constexpr int BaseLayer = 0;

    static void Describe(Engine::Fields& fields);
    static void DescribeClimbAndRope(Engine::Fields& fields);

    // Tuning
    float jumpPower = 12; ///< metres per second upward
    float airSpeed = 6;   ///< metres per second of a jump and of air steering
    float airControl = 2; ///< per second
    float gravityMultiplier = 1;
    float moveToSprintMultiplier = 0.8f; ///< of the request when not sprinting
    float moveSpeedMultiplier = 1;       ///< of root-motion ground speed
    float animSpeedMultiplier = 1;
    AdvancedSettings advancedSettings;
    bool useGravityMults = false;
    float jumpGravityMultiplier = 1, fallGravityMultiplier = 1;
    float MaxFallSpeed = 110;  ///< metres per second
    float jumpToFallSpeed = 3; ///< metres per second downward at which a jump becomes a fall
    bool useIKLook = true;
    bool DebugLog = false;
    Engine::Ref<Engine::SceneObject> SmashPrefab;
    Engine::Vec3 SmashOffset{0, 0, 1}; ///< metres along the body's right, up and forward
    Engine::Ref<LookIKWeightContainer> WeightContainer;
    Engine::Ref<Engine::SceneObject> CharacterModel; ///< the visible model under the body
    Engine::Ref<Character::SurfaceSensor> SurfaceSensor;
    Engine::Ref<Engine::Animator> MainAnimator;
    bool useSuperheroLandings = false;
    bool KeepFlyingAfterRagdoll = true;
    float MaxHigh = 100;             ///< metres, the flight ceiling
    float OverHighDamagePerTic = 25; ///< health per second above it

    // Inverse kinematics: the limbs on a vehicle's controls, the seated look, and the aiming arm (which the
    // aiming clips switch on and off). The aiming arm is his right, but for a long gun at his left shoulder,
    // held in his left hand, where this controller runs the chain over his left arm.
    Engine::Ref<OstravelinIK::ArmIKThreadedController> LeftArm, RightArm, LeftLeg, RightLeg;
    Engine::Ref<OstravelinIK::LookController> SpineIK;
    Engine::Ref<TessavarIK::IKAim> AimRightArm;
    /// Where his left hand holds a long gun, the mirror of his right hand's weapon placeholder.
    Engine::Ref<Engine::Transform> LeftHandPlaceholder;
    /// Where a one-handed gun's aim line starts: before his chest, between his shoulders.
    Engine::Ref<Engine::Transform> OneHandedAimFrom;
    /// Where a long gun's aim line starts, moved each step toward the shoulder the camera looked over as he
    /// last aimed: his right shoulder's own aim point or `LeftShoulderAimFrom`, its mirror. Over his left
    /// shoulder a long gun at his right would lie behind his neck.
    Engine::Ref<Engine::Transform> LongGunAimFrom, LeftShoulderAimFrom;

    // Switches of the abilities, set by their items.
    bool UseSuperFly = false;
    bool useRope = false;
    bool UseRopeWhileFlying = false;
    bool EnableClimbWalls = false;
    bool RDExpInvulOnFly = false, RDCollInvulOnFly = false;

    // Super flight and gliding (abilities/flight/AnimationControllerFlight.cpp)
    Engine::Ref<Engine::SceneObject> Wings; ///< shown by the wing assistant in the states tagged "Wings"
    std::vector<Engine::Ref<Engine::SceneObject>> FlyInputs{2}; ///< the fly buttons, hidden for a moment on a toggle
    float FlyInputsCD = 1;                                      ///< seconds between two swaps of the fly buttons
    float FlyInputsCDstart = 0;
    float MaxAngleNearTheGround = 5;       ///< degrees of pitch allowed near the ground or water
    float FlySprintGroundReach = 2.5f;     ///< metres over the ground that a sprinting flier holds at the least
    float FlySprintClimbRate = 5;          ///< per second: the share of his height under that he climbs back
    float FlySprintClimbSpeed = 10;        ///< metres per second he climbs back at the most
    float SuperFlyDefaultSpeed = 10;       ///< metres per second at a speed stat of 1
    float SuperFlySpeed = 10;              ///< forward
    float SuperFlyBackwardsSpeed = 5;      ///< backward
    float SuperFlyStrafeSpeed = 5;         ///< sideways
    float SuperFlyDefaultSprintSpeed = 30; ///< lying flat, at a speed stat of 1
    float SuperFlySprintSpeed = 30;
    float FlyRotationLerpMult = 10;   ///< per second, of the turn back upright
    float MinHeightForGlide = 5;      ///< metres of clear air below from which a fall becomes a glide
    float superheroAirSpeed = 5;      ///< metres per second forward while gliding
    float superheroFastAirSpeed = 10; ///< metres per second of steering while gliding
    Engine::Event<> StartSuperFlyEvent, StopSuperFlyEvent;

    // Wall climbing
    float ClimbingSpeed = 2;         ///< raised by the speed-burst buff
    float JumpOffTheWallForce = 500; ///< N·s along the wall's normal
    float climbDotParameter = 0.5f;  ///< a surface is a wall when |normal · up| is below this

    // Rope
    std::vector<Engine::Ref<Engine::SceneObject>> ShootRopeButtons;
    Engine::Ref<Engine::SceneObject> SprintButton;
    Engine::LayerMask WallsLayerMask, DoNotShootThroughThisLayerMask, DragLayerMask;
    float maxRopeXZDistance = 100; ///< metres of horizontal reach, whatever the pitch
    float ropeStartForce = 1000;   ///< N·s, the first tug toward a wall
    float ropeForce = 800;         ///< newtons while pulled
    float flyStartDelay = 0.4f;    ///< seconds from the throw to the pull
    float dragDelay = 0.5f;        ///< seconds from the throw to the yank
    Engine::Ref<Character::RopeNamespace::Rope> rope;
    float ropeExpandTime = 0.2f, ropeStraighteningTime = 0.2f; ///< seconds
    float dragVerticalSpeedComponent = 5;                      ///< metres per second upward of a yanked object
    Engine::Vec3 targetOffset{0, 1, 0};                        ///< metres below the hit that a pull to a wall aims at
    float cooldownTime = 1;                                    ///< seconds between throws
    float StaminaCost = 10;                                    ///< per throw that finds a target

    /// Called with the body-local velocity from just before touch-down.
    std::function<void(Engine::Vec3)> OnFallImpactCallback;
    Engine::Event<> JumpEvent;

    /// Full set-up; the player's initialiser calls it first of the body's components.
    void Initialization();
    void InicializeWithoutDestroyChildAnimator() { ComponentInitialize(); }
    void ComponentInitialize();
    void SetUpAnimator();
    void SetAnimator(Engine::Animator* animator);
    /// Re-reads the speeds that the player's stats drive.
    void UpdatePlayerStats();

    /// The whole step; the owner calls it every fixed step.
    void Move(const Input& request);
    /// Forgets the locomotion state and runs one step with the stored request.
    void Reset();

    void SetCapsuleToVertical();
    void SetCapsuleToHorizontal();
    bool ShouldStickToTheGround() const;
    bool CanJump();

    // Queries
    AnimState CurAnimState() const { return animState; }
    bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
    bool IsRopeFlying() const { return ropeIsActive; }
    bool IsGliding() const { return _gliding; }
    bool IsSuperFlying() const { return isSuperFlying; }
    bool FlyNearWalls() const { return flyNearWalls; }
    bool IsGettingInOrOut() const { return isGetinOutState; }
    bool IsAming() const { return isAiming; }
    bool AnimOnGround() const { return animOnGround; }
    float GetForwardAmount() const { return forwardAmount; }
    float GetStrafeAmount() const { return strafeAmount; }
    Engine::Vec2 SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier}; }
    void SetSpeedMults(Engine::Vec2 mults) {
        moveSpeedMultiplier = mults.x;
        animSpeedMultiplier = mults.y;
    }
    float AirSpeed() const { return airSpeed; }
    void SetAirSpeed(float speed) { airSpeed = speed; }
    Engine::Transform* LookTarget() const { return lookTarget.Get(); }
    void SetLookTarget(Engine::Transform* target) { lookTarget = target; }
    bool CanStartSuperFly() const { return animState != AnimState::WallClimb && !ropeIsActive; }
    bool CanShootInCurrentState() const;
    bool NeedSpeedCheckInCurrentState() const;
    bool NeedCollisionCheckInCurrentState() const;
    bool hasWall() const { return _hasWall; }
    /// Also switches the camera's set between "WallClimb" and "Default" on a change.
    void SetHasWall(bool wall);
    RopeShootState CurrentRopeState() const { return ropeState; }
    Engine::Vec3 CurrentWallNormal() const { return WallNormal; }
    bool IsClimbAngle(Engine::Vec3 normal) const;
    Engine::RigidBody* Body() const;
    float DefaultDrag() const { return defaultDrag; }
    const Input& CurrentInput() const { return input; }

    // Super flight and gliding
    void ManageSuperFlying();
    void StartSuperFlying();
    void StopSuperFlying();
    void ResetDrag();
    /// Swaps the buttons' shown state once the cool-down has run out; returns the new start of the cool-down.
    static float SwitchButtonsState(std::vector<Engine::Ref<Engine::SceneObject>>& buttons, float CDstartTime,
                                    float CD);
    static void AutoResetButtonsState(std::vector<Engine::Ref<Engine::SceneObject>>& buttons, float CDstartTime,
                                      float CD);
    void SuperFlyMovement(Engine::Vec3 lookDelta);
    void SetCollisionInvulStatus(bool status);
    void SetExplosionInvulStatus(bool status);
    void ResetCollisionNormal();
    void SetGliding(bool setGliding);
    bool EnoughHeightForGlide() const;
    Engine::Vec3 CollisionNormal() const { return collisionNormal; }
    bool FlyCameraEnabled() const { return flyCameraEnabled; }

    /// Clip events.
    void Smash();
    void ClimbEnd();

    // Getting into and out of vehicles (AnimationControllerVehicle.cpp)
    /// Seats the body on the last driven vehicle: the hips go to the seat and the animator stops.
    void StartTweak();
    void SetGetInTrigger(Vehicle::DrivableVehicle& vehicle);
    void GetInOutVehicle(Vehicle::VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump,
                         bool jumpInAir);
    void StartInCar(Vehicle::VehicleType vehicleType, bool force, bool driverDead);
    void ExitAnimStart();
    void ExitAnimEnd();
    void ExitAnimEndDelay(float delay);
    void NotAnimatedGetInOutVehicle(bool on, Engine::SceneObject* hidedObject);
    bool TweakStarted() const { return tweakStart; }
    void SetTweakStart(bool tweak) { tweakStart = tweak; }
    /// The aiming arm lines up the barrel of the weapon in hand: the line from `pole` (behind the grip, as
    /// far from the hand as the hand is to be held from the shoulder) to `muzzle`. Without them it uses the
    /// hand's own pair of points. A one-handed gun is held out from `OneHandedAimFrom` in front of his chest
    /// instead of from the shoulder, so that it shows over either of his shoulders. An aim under way is set
    /// up again for them.
    void AimAlong(Engine::Transform* pole, Engine::Transform* muzzle, bool oneHanded = false);

private:
    void OnStart() override { DisableLimbIK(); }
    void PutLongGunToTheCamerasShoulder(float dt);
    /// Moves the long gun in hand, the aiming chain and the grip to his left hand and arm, or back to his right.
    void HoldLongGunInLeftHand(bool left);
    void OnFixedStep() override;
    /// The limbs take hold only in a seat.
    void DisableLimbIK();
    void OnAnimatorMove() override;
    void OnAnimatorIK(int layer) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
    void FlightContact(const Engine::Collision& collision, bool begins);
    void ReleaseFlightInvul();
    static Engine::Routine TweenHips(Engine::Ref<AnimationController> self, float timeStep,
                                     Engine::Ref<Engine::Transform> target, float maxPeriod);

    // The step (AnimationController.cpp)
    void UpdateAnimState();
    void UpdateAnimator();
    void UpdateMeleeParameters();
    void UpdateRangedParameters();
    bool HasRobotInFront() const;

    // Ground and air (AnimationControllerLocomotion.cpp)
    void ConvertMoveInput();
    void TurnTowardsCameraForward();
    void ScaleCapsule();
    void ApplyExtraTurnRotation();
    void AnimOnGroundCheck();
    void StickToTheGround();
    void SetFriction();
    void HandleGroundedVelocities();
    void HandleAirborneVelocities();
    /// Remembers a still post or trunk the body touches, to walk round it.
    void NotePost(const Engine::Collision& collision);
    /// The ground move `move` turned along the face of a post met nearly head on, toward its nearer edge.
    Engine::Vec3 RoundPost(Engine::Vec3 move) const;

    // Wall climbing (AnimationControllerClimb.cpp)
    void WallClimbCheck();
    void CheckClimbSensors();
    /// The top of the ledge the lift at `target` ends on, found from above; false when there is none within reach.
    bool FindLedgeTop(Engine::Vec3 target, Engine::RaycastHit& top) const;
    void JumpOffTheWall();
    void FaceWall(const Engine::Collision& collision);

    // Rope (AnimationControllerRope.cpp)
    bool RopeAllowed() const;
    void HandleRopeStage();
    void EndRopeStage();
    void HideShowButtons();
    void ActivateObjectWithDelay(Engine::SceneObject& object, float delay);
    void ShootRope();
    void BeginRopeFlyStage();
    void BeginDragStage();
    void RopeFlyStart();
    void RopeFlying();
    void RopeFlyFinish();
    void RopeFlyCancel();
    void RopeContact(const Engine::Collision& collision);
    void Drag();
    void Push(Engine::RigidBody& body, float dirMult, float upMult, Engine::Vec3 offset);
    Engine::Vec3 targetDirection() const;
    float targetDistance() const;
    bool RopeAnimationsFinished() const;
    void PlayRopeSound() const;

    // What the step reads of the player's body; false on a body without one.
    bool PlayerSwimming() const;
    bool PlayerDrowning() const;
    bool PlayerIsRobot() const;
    float BodyMass() const;

    Engine::Ref<Engine::Transform> lookTarget;
    Engine::Ref<Game::WeaponController> weaponController;
    Engine::Ref<Engine::RigidBody> rbody;
    Engine::Ref<Engine::Collider> coll;
    Engine::Ref<Engine::CapsuleCollider> capsule;
    Engine::Ref<Character::Player> player;
    Engine::Ref<Engine::Transform> cameraTransform;
    bool isPlayer = false;

    Input input;
    AnimatorHashes animatorHashes;
    AnimState animState = AnimState::Move;
    AnimState defAnimState = AnimState::Move;
    float originalHeight = 2;
    double lastAirTime = 0;
    float forwardAmount = 0, turnAmount = 0, strafeAmount = 0;
    int turnAnimMult = 1;
    Engine::Vec3 lookPos{0};
    Engine::Vec3 velocity{0};
    Engine::Vec3 prevFallVelocity{0};
    float FUCounts = 0;
    bool animOnGround = true;
    bool isAiming = false;
    bool meleePerformed = false;
    bool isGetinOutState = false;
    Engine::Ref<Engine::Transform> handPole, handMuzzle; ///< the aiming arm's own points, for a weapon without any
    Engine::Ref<Engine::Transform> shoulderAimFrom;      ///< where a two-handed gun's aim line starts
    bool handPointsTaken = false;
    float longGunOnTheLeft = 0, longGunSwapVelocity = 0; ///< 0 at his right shoulder, 1 at his left
    bool longGunWantsLeft = false;                       ///< the camera was over his left as he last aimed
    static constexpr float LongGunSwapTime = 0.1f;       ///< smoothing time of a long gun's move across
    std::vector<TessavarIK::BoneSerializer> rightAimArm; ///< the aiming chain as authored, over his right arm
    bool aimArmIsLeft = false;
    /// The long gun moved into his left hand, and the placeholder it came from.
    Engine::Ref<Engine::Transform> gunInLeftHand, gunTakenFrom;
    bool tweakStart = false;
    float meleeWeaponAttackSpeedMultipler = 1;
    float defaultDrag = 1;
    int SimpleObjectsLH = -1, ComplexObjectsLH = -1, SmallDynamicLH = -1;
    double lastShootTime = 0;

    // Ability state; the abilities that drive it hang off the same step.
    bool isSuperFlying = false;
    bool ropeIsActive = false;
    bool _gliding = false;
    bool _hasWall = false;
    bool flyNearWalls = false;
    bool resetNearWalls = false;
    bool heldCollInvul = false, heldExpInvul = false; ///< the knock-down immunities this flight asked for
    Engine::Vec3 collisionNormal{0};
    bool reverseTurn = false;
    float ClimbingForwardSpeed = 3; ///< metres per second into the wall
    Engine::Ref<Character::ClimbingSensors> climbingSensors;
    Engine::Vec3 WallNormal{0};
    Engine::Vec3 postMiddle{0}, postNormal{0}; ///< the last post touched, and its face's normal toward the body
    double postTouched = -1;                   ///< game time of that touch
    bool tweening = false;                     ///< the lift over the top edge is running

    RopeShootState ropeState = RopeShootState::Default;
    Engine::RaycastHit target;
    double startTime = 0;
    double cooldownStartTime = -1000;
    Engine::Vec3 movingTargetOffset{0};
    bool flyCameraEnabled = false;
    float activateTimer = 0;
};

/// The rope's push on a yanked object by its distance: none at about 1 metre, most at 50, away past about 99.
float ForceScale(float distance);

} // namespace Game::Character::CharacterController
