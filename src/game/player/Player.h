#pragma once
// The player's avatar. Once per fixed step it reads the input table, spends and refills stamina, picks the
// move state with its camera set, swims and drowns, and hands one movement request to the animation
// controller, which moves the body. Landings, death and resurrection are its own as well.

#include "engine/core/Event.h"
#include "game/controls/InputFilter.h"
#include "game/player/Human.h"
#include "game/player/values/StatsManager.h"

#include <functional>

namespace Engine {
class AudioSource;
class CapsuleCollider;
class Collider;
class NavAgent;
struct NavPath;
} // namespace Engine

namespace Game {
class DriverStatus;
class Weapon;
} // namespace Game

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {

class InputManager;
class DontGoThroughThings;

class Player : public Human {
public:
    enum class MoveState { Default = 0, Aim = 1, Crouch = 2, Sprint = 3, Fly = 4, FlySprint = 5, FlyAim = 6 };

    struct Inputs {
        bool crouch = false;
        Engine::Vec2 moveInput{0}; ///< x right, y forward
        bool sprint = false, reset = false, jump = false, shootRope = false, fly = false;
    };

    static constexpr float FallVelocityTreshhold = 10; ///< metres per second of landing that hurt
    static constexpr float StaminaRefillDelayTimeout = 1.5f;
    static constexpr float FallEffectDelay = 5; ///< seconds after a level loads before landings shake the camera
    static constexpr float SuperLandingEffectDelay = 2; ///< the same for superhero landings
    static constexpr float BodyMassReference = 75;      ///< kilograms at which fall damage is as written

    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    Stats::StatsManager stats;
    Engine::Ref<Engine::AudioSource> StaminaAduioSource;
    std::vector<Engine::Ref<Engine::AudioClip>> FlySounds; ///< the wind heard in flight
    /// The wind plays on a source of its own: its level and pitch follow the flight, and a shot or a step must
    /// not take them on. Without one the hero flies in silence.
    Engine::Ref<Engine::AudioSource> WindAudioSource;
    bool WalkByDefault = false;
    bool MoveToCar = false;
    float MoveToCarTimer = 0;
    Engine::Ref<Engine::Collider> collider;
    Engine::Ref<Engine::RigidBody> rigidbody;
    Engine::Ref<Engine::SceneObject> CharacterSensor;
    Engine::Ref<Engine::NavAgent> agent;
    float StaminaPerSprint = 0.4f;    ///< per second of sprinting on foot
    float StaminaPerFlySprint = 0.4f; ///< per second of sprinting in flight
    float StaminaPerSwim = 0.4f;      ///< per second of swimming
    float StaminaPerJump = 5;
    float StaminaRefillDelay = 1.5f; ///< seconds left before stamina refills again
    bool UseSuperLandingExplosion = false;
    Engine::Ref<Engine::SceneObject> LandingExplosionPrefab;
    Engine::Vec3 LandingExplosionOffset{0, 0.03f, 0};
    float TriggerSpeed = 5; ///< weighted landing speed from which a superhero landing counts
    Engine::Vec3 TriggerSpeedMults{0, 1, 0};

    Engine::Event<> PlayerDisableEvent, PlayerEnableEvent;
    /// After getting in (true) or out (false) of a vehicle.
    Engine::Event<bool> PlayerGetInOutVehicleEvent;

    void Initialization(bool setUpHealth, bool registerIManager) override;
    void Resurrect(bool reg) override;
    void OnDie() override;
    void OnDieAction(bool notDie);
    void OnDieSpecific() override;
    void Footsteps() override;
    void Swim() override {}
    void ReplaceOnRagdoll(bool canWakeUp, Engine::SceneObject*& initRagdoll, bool isDrowning) override;
    using Human::ReplaceOnRagdoll;
    void DropPickup() override {}
    void OnCollisionSpecific(const Engine::Collision& collision) override;
    void VelocityCheck() override;

    void UpdateStats(bool resetCurrent);
    void ProceedStamina();
    void ChangeStaminaForJump();
    bool CheckSwiming();
    bool CheckDrowning();
    void ResetMoveState();
    void ResetRotation();
    void ResetRagdoll();

    // Landings
    void UpdateOnFallImpact();
    void OnFallImpact(Engine::Vec3 velocity);
    void OnFallImpactSuperhero(Engine::Vec3 velocity);
    void LandingExplosion();

    void MoveToCarFunction(Engine::Vec2 moveInput);

    // Getting into and out of vehicles (interactions/PlayerVehicles.cpp)
    static constexpr float MoveToCarTimeout = 10;     ///< seconds of walking before the player gets in from where he is
    static constexpr float BlocketMoveToCarSpeed = 7; ///< km/h of the vehicle that restarts the walk's clock
    /// The least cosine between a push of the stick and the way to the door that lets the walk there go on.
    static constexpr float PushTowardTheDoor = 0.5f;
    static constexpr float RangeToStop = 15;       ///< metres from the vehicle at which the walk gives up
    static constexpr float DistanceForDoor = 0.5f; ///< squared metres from the door that count as there
    /// Seconds of coming no nearer the door after which the walk gives up as at its time-out.
    static constexpr float WalkStallTime = 3;
    static constexpr float WalkProgress = 0.25f; ///< metres nearer the door that count as getting on
    static constexpr float WalkReplanned = 1.0f; ///< metres more way left that mean a new plan, not a stall
    static constexpr float WayEnded = 0.5f; ///< metres left of a way that ends short of the door: as near as he comes
    static constexpr float DoorStepReach = 2.5f;    ///< metres from a door that the walking ground may end, to step on
    static constexpr float DoorChoiceDelay = 0.25f; ///< seconds into a walk at which it picks its door
    static constexpr float WayEndedFor = 0.5f;      ///< seconds there, coming no nearer, before he gives that door up
    Engine::Ref<Engine::Transform> CarToMove;
    /// Starts the walk to `door` of the vehicle offered, or to `other` (a second door, if it has one) where that
    /// is the nearer of the two he can reach.
    void WalkToDoor(Engine::Transform* door, Engine::Transform* other = nullptr);
    /// The enter point of `vehicle` he walked to, else its first.
    Engine::Transform* DoorOf(const Vehicle::DrivableVehicle& vehicle) const;
    Engine::LayerMask BlockedLayerMask = Engine::LayerMask::All();
    void GetInOutVehicle(bool isInOut, bool force, Vehicle::DrivableVehicle& vehicle, bool crash);
    void EnterToVehicleInstantly(Vehicle::DrivableVehicle& vehicle);
    /// The weapon in hand comes back into view after a vehicle.
    void ShowWeapon();
    void ForcedOutOfTheVehicle(Engine::Vec3 offset, Vehicle::DrivableVehicle& vehicle);
    void JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool lookOnVehicleFirst,
                            bool jumpInAir, bool revertYRotateOnFinish, Vehicle::DrivableVehicle* vehicle);
    /// Puts the driver's hit box into the vehicle on getting in, or sends it back on getting out.
    void ProceedDriverStatus(Vehicle::DrivableVehicle& vehicle, bool isGettingIn, float delayedActivateTime);
    void DelayedDriverStatusActivator();
    /// Template of the hit box that takes the hits meant for the seated hero.
    Engine::Ref<Engine::SceneObject> DriverStatusPrefab;
    Engine::Ref<DriverStatus> InitiatedDriverStatus;
    Engine::Ref<Engine::SceneObject> initiatedDriverStatusGO;
    Engine::Vec3 SmoothVelocityVector(Engine::Vec3 v);
    void AddHealth(float amount);
    /// A stack of ammunition for the weapon in hand.
    void AddAmmoForCurrentWeapon();
    void LostCurrentWeapon() {}
    /// The weapon is the one in the hero's hand.
    bool CheckIsPlayerWeapon(const Weapon* weapon) const;
    void ApplyOffset(Engine::Vec3 offset);
    void BakeRootModelOnPose(Engine::SceneObject& pose);

    bool IsFlying() const { return defMoveState == MoveState::Fly; }
    bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
    bool ToHighToFly() const;
    Engine::Vec3 LookVector() const;
    MoveState CurrentMoveState() const { return state; }
    const Inputs& CurrentInputs() const { return inputs; }

    static int& smallDynamicLayerNumber();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedStep() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void ReadInputs();
    bool WantsToAim() const;
    void ChooseMoveState(const AttackState& snapshot, bool aim);
    void UpdateCameraSet(MoveState previous, const AttackState& snapshot);
    /// The one the hero swings at as a blow is asked for, or null.
    HitEntity* MeleeFoe(const AttackState& snapshot) const;
    /// The one the hero swings at, held from the click to the end of its swing; null when none.
    const HitEntity* SwingFoe(const AttackState& snapshot);
    /// Where the hero looks, and turns to while aiming: far along the view, or at the one he swings at.
    Engine::Vec3 LookPoint(const HitEntity* foe) const;
    /// Metres across the ground to a man's near side within which a punch lands from where the hero stands;
    /// one farther off he steps in to.
    static constexpr float ArmsLength = 0.7f;
    static constexpr float StepInSpeed = 2.5f; ///< metres per second of that step
    /// The fire input with a click's trigger kept pulled until the click's round is out.
    bool TriggerPulled(bool fire);
    void WaterEffectStep();
    void FlyWind();
    /// The walk to the door of the vehicle the player asked to enter.
    void WalkToCar(Engine::Vec2 moveInput);
    /// Whether the walk has come no nearer the door, `toDoor` away on the ground plane, for `WalkStallTime`.
    bool WalkStalled(Engine::Vec3 toDoor);
    /// Picks the nearer by the walking ground of the doors to try whose side has room for a door to open and
    /// that the ground leads to; false when neither does.
    bool ChooseDoor(Vehicle::DrivableVehicle& vehicle);
    /// Whether nothing stands across the planned way at a walker's waist.
    bool WayClear(const Engine::NavPath& path) const;
    void VehicleWalkedToReturned(Engine::SceneObject& vehicle);
    Engine::Ref<Engine::Transform> otherDoor; ///< the second door to try in this walk, if any
    bool doorToChoose = false;                ///< the walk has not picked its door yet
    float doorChoiceIn = 0;                   ///< seconds until it does
    bool lastDoor = false;                    ///< no other door is left to turn to: where this way ends he gets in
    bool straightToDoor = false;              ///< no door can be got in by: he steps up and gets in where he stops
    float walkNearest = 0;                    ///< the least way left to the door in this walk, metres
    float walkStalledFor = 0;                 ///< seconds since the walk last came nearer by `WalkProgress`
    bool walkAlongPath = false;               ///< `walkNearest` was measured along the agent's path
    InputFilter velocityFilter{10, 1};
    Engine::Transform* CameraTransform() const;

    Engine::Vec3 lookPos{0};
    Engine::Ref<HitEntity> swingFoe; ///< the one the last blow went to
    double swingFoeUntil = 0;        ///< game time at which that blow's swing is over
    Engine::Vec3 camForward{0, 0, 1};
    Engine::Vec3 move{0};
    MoveState state = MoveState::Default;
    MoveState defMoveState = MoveState::Default;
    Inputs inputs;
    double moveStateSwitchTime = -1000;
    bool fireWasDown = false;
    double clickAt = -1;        ///< game time of a click of a gun's trigger whose round is not out yet; below 0: none
    double shotBeforeClick = 0; ///< the gun's last round when that click came
    bool needToSwitchDefMoveState = false;
    bool FlyingSound = false;
    bool flyNearWalls = false; ///< as the camera set last showed it
    double aimViewUntil = -1;  ///< game time until which the aiming view outlasts the last round
    bool aimViewHeld = false;  ///< the move state has left aiming, the camera keeps its aiming set
};

} // namespace Game::Character
