#pragma once
// The one flying vehicle. Its rotors must spin up before it lifts; climbing is an acceleration that builds
// with the climb input and brakes against it, the stick tilts the body and pushes it sideways, and the
// nose turns toward wherever the camera looks. While the player flies it, a pooled gun controller hangs
// below it with a minigun and a rocket launcher that fire at the point under the crosshair, but only in the
// air. Jumping out in the air gives the body its gravity back and tips it over a moment later.

#include "engine/scene/Layers.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"

#include <functional>
#include <vector>

namespace Engine {
class Animator;
class AudioSource;
namespace Ui {
class Image;
}
} // namespace Engine

namespace Game {
class HitEntity;
} // namespace Game

namespace Game::Vehicle {

class HelicopterController;
class HelicopterGunController;

/// The close-up part of a helicopter: its cabin door.
class HelicopterSpecific : public VehicleSpecific {
public:
    static constexpr const char* OpenCabineTrigger = "Open";
    static constexpr const char* EnterAnimatorBool = "EnterIn";

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Animator> CabinAnimator;
    float GetOutAnimationTime = 3; ///< seconds from the start of getting out to the controller's release
};

class DrivableHelicopter : public DrivableVehicle {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<HelicopterGunController> GunController;
    Engine::Ref<Engine::Transform> MinigunPoint;
    std::vector<Engine::Ref<Engine::Transform>> RocketsPoints;
    Engine::Ref<Engine::Transform> BigBlade, SmallBlade;
    Engine::Ref<Engine::SceneObject> AdditionalObstacles;
    float RigidbodyMaxDrag = 1; ///< body drag at full rotor speed

    VehicleType GetVehicleType() const override { return VehicleType::Copter; }
    void Init() override;
    void DeInit() override;
    void Drive(Character::Player& player) override;
    void GetOut() override;
    bool AddObstacle() override;
    void RemoveObstacle() override;

    /// The attached controller's ground contact; without a helicopter controller it stands on the ground.
    bool IsGrounded() const;
    float CurrentBladesRotateSpeed() const { return bladesRotateSpeed; }
    void SetCurrentBladesRotateSpeed(float speed) { bladesRotateSpeed = speed; }
    HelicopterGunController* Guns() const { return gunControllerLocal.Get(); }
    /// The controller attached now, or the one still letting go.
    HelicopterController* HeliController() const;
    /// The controller that will tip this helicopter over after a jump in the air, until it has.
    void SetEvacuatingController(HelicopterController* heli) { evacuatingController = heli; }

protected:
    void OnWake() override;
    void OnFixedStep() override;

private:
    void ReturnGuns();

    float bladesRotateSpeed = 0;
    float maxBladeRotateSpeed = 20;
    Engine::Ref<HelicopterGunController> gunControllerLocal;
    Engine::Ref<Engine::AudioSource> bladesAudioSource;
    Engine::Ref<HelicopterController> evacuatingController;
};

class HelicopterController : public VehicleController {
public:
    static constexpr const char* XAccelerationAxisName = "Vertical";
    static constexpr const char* ZAccelerationAxisName = "Horizontal";
    static constexpr const char* VerticalMovementAxisName = "Vertical_Heli";
    static constexpr float GroundCheckRayDistance = 1;
    static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f; ///< seconds
    static constexpr float EnterInAnimationLength = 5;                  ///< seconds
    static constexpr float EvacuationForce = 2;
    static constexpr float MaximumHelicopterY = 300; ///< world height of the ceiling

    static void Describe(Engine::Fields& fields);

    Engine::LayerMask GroundLayerMask = Engine::LayerMask::All();
    float TiltAngleSpeed = 1; ///< degrees per fixed step per unit of stick
    float MaxTiltAngle = 30;
    float VerticalMovementVelocity = 0.2f;
    float MaxVerticalVelocity = 20;
    int VerticalMovementBrakeForce = 6;
    float SideMovementForce = 0.5f;
    float MaximumSideForce = 25;
    float TorqueForce = 200000;
    float MaxBladesRotateSpeed = 20;
    float AvaibleToFlyBladesRotateSpeed = 10;
    float RigidbodyAngularDrag = 2;

    Game::Vehicle::VehicleType GetVehicleType() const override { return Game::Vehicle::VehicleType::Copter; }
    void Init(DrivableVehicle& drivableVehicle) override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    void FinishDeInitNow() override;
    void StopVehicle(bool inMoment) override;
    void Drowning() override;
    void SetCameraFollowTarget(DrivableVehicle& drivableVehicle) override;

    bool IsGrounded() const { return isGrounded; }
    bool InitializedGetter() const { return IsInitialized; }
    float VerticalForce() const { return verticalForce; }
    float XTiltAngle() const { return xTiltAngle; }
    float ZTiltAngle() const { return zTiltAngle; }
    void OpenCabine(bool getIn);
    void EvacuationTilt();
    /// Forgets a tilt still waiting: the helicopter went back to its pool before it came due.
    void CancelEvacuationTilt();
    bool EvacuationPending() const { return bool(tiltTimer); }
    void DeferredDeInit();

    /// One step of climbing with `input` (-1..1); public so that the flight rules can be tried alone.
    void VerticalControl(float input);
    /// One step of tilting and sliding with the two stick inputs.
    void TiltControl(float xInput, float zInput);

protected:
    void OnFixedStep() override;

private:
    void YawControl();
    void SpinRotors();
    void CancelTimers();

    bool isGrounded = false;
    bool avaibleToFly = false;
    Engine::Ref<DrivableHelicopter> currentHelicopter;
    float verticalMovementInput = 0, xAccelerationInput = 0, zAccelerationInput = 0;
    Engine::Ref<Engine::Transform> cameraTransform;
    float verticalForce = 0;
    float xTiltAngle = 0, zTiltAngle = 0;
    float zForce = 0, xForce = 0;
    std::function<void()> deInitAction;
    Engine::TimerHandle enterTimer, cameraTimer, tiltTimer, deInitTimer;
};

class HelicopterGunController : public Engine::Component {
public:
    static constexpr const char* MinigunShootStateName = "Fire";
    static constexpr const char* LauncherShootStateName = "Fire2";
    static constexpr float MinigunXMaxAngle = 45, MinigunYMaxAngle = 70;
    static constexpr float LauncherXMaxAngle = 10, LauncherYMaxAngle = 70;

    static void Describe(Engine::Fields& fields);

    Engine::Ref<RangedWeapon> MinigunPrefab;
    Engine::Ref<RangeWeaponProjectile> LauncherPrefab;

    void Init(DrivableHelicopter& drivableHelicopter, HitEntity& driver);
    void DeInit();

    /// The shot direction for a camera shot `direction`, in the helicopter's frame: the side and height
    /// components clamped to the limits, and never backward.
    static Engine::Vec3 LimitShot(const Engine::Transform& helicopter, Engine::Vec3 direction, float xLimit,
                                  float yLimit);

    RangedWeapon* Minigun() const { return minigunInstance.Get(); }
    RangeWeaponProjectile* Launcher() const { return launcherInstance.Get(); }
    int CurrentLauncherPoint() const { return currentLauncherPointIndex; }

private:
    void OnWake() override;
    void OnFixedStep() override;
    void Shoot(RangedWeapon& weapon, float xLimit, float yLimit);
    void InflictDamageEvent(Weapon& weapon, HitEntity* owner, HitEntity& victim, Engine::Vec3 at,
                            Engine::Vec3 direction, float reduction);
    void OverallWeaponAttackEvent(Weapon& weapon);
    void RechargeStartedEvent(Weapon& weapon);
    void LauncherAttackEvent(Weapon& weapon);

    std::vector<Engine::Ref<Engine::Transform>> launcherPoints;
    int currentLauncherPointIndex = 0;
    Engine::Ref<RangedWeapon> minigunInstance;
    Engine::Ref<RangeWeaponProjectile> launcherInstance;
    Engine::Ref<DrivableHelicopter> currentHelicopter;
    Engine::Ref<VehicleStatus> vehStatus;
    Engine::Ref<Engine::Ui::Image> shootIndicator;
    Engine::Ref<Engine::AudioSource> audioSource;
};

} // namespace Game::Vehicle
