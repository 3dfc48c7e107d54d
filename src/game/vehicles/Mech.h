#pragma once
// The walking vehicle. Nothing pushes it: the controller only feeds its animator, whose walk and turn
// clips move the body, and plays the footsteps. The two-legged kind turns by quarter turns on buttons and
// by a half turn when the stick is pulled right back; the spider hugs the ground and turns its top toward
// the camera's view. While driven, a pooled gun controller hangs below it with two lasers that fire only
// inside a cone ahead of the model and a rocket launcher. The model faces away from the object's forward
// axis, so "ahead" for the guns is against that axis.

#include "engine/scene/Layers.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleController.h"

#include <vector>

namespace Engine {
class Animator;
class AudioClip;
class AudioSource;
namespace Ui {
class Image;
}
} // namespace Engine

namespace Game {
class HitEntity;
namespace Character {
class InputManager;
}
} // namespace Game

namespace Game::Vehicle {

class MechAnimationController;
class MechGunController;

/// What the controller hands the animation each fixed step.
struct MechInputs {
    Engine::Vec3 camMove{0};
    Engine::Vec2 move{0}; ///< x turn, y forward
    Engine::Vec3 lookPos{0};
    bool right90 = false, left90 = false, rotate180 = false, fire = false;
};

class DrivableMech : public DrivableVehicle {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<MechGunController> GunControllerPrefab;
    Engine::Ref<MechAnimationController> AnimationController;
    Engine::Ref<Engine::Transform> rotatedPart;
    Engine::Ref<Engine::Transform> LasergunPoint1, LasergunPoint2;
    Engine::Ref<Engine::Transform> LauncherPoint1;

    VehicleType GetVehicleType() const override { return VehicleType::Mech; }
    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    void Init() override;
    void DeInit() override;
    void Drive(Character::Player& player) override;
    void GetOut() override;

    MechGunController* GunController() const { return gunControll.Get(); }
    /// Freezing keeps the body upright (no pitch or roll); the yaw stays free.
    void FreezeRotation(bool freeze);

private:
    void ReturnGuns();

    Engine::Ref<MechGunController> gunControll;
};

class MechController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr const char* LaserShootStateName = "Fire";
    static constexpr const char* TurnRightButtonName = "TurnRight";
    static constexpr const char* TurnLeftButtonName = "TurnLeft";

    static void Describe(Engine::Fields& fields);

    Engine::LayerMask GroundMask = Engine::LayerMask::All();
    Engine::Ref<Engine::AudioClip> FootStepsClip, IdleClip, StadUp, SitDown;
    float IdlePitch = 0.8f;
    float minMovePitch = 0.4f, maxMovePitch = 1.2f;
    float timerForSpecialSound = 0;

    void Init(DrivableVehicle& drivableVehicle) override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    virtual void Footsteps();
    void EffectForEnableOrDisable(bool enable);

    const MechInputs& Inputs() const { return inputs; }

protected:
    void OnFixedStep() override;
    /// The shared fixed step; false once the step must end (the player was put out).
    bool MechFixedStep();

    Engine::Ref<DrivableMech> drivableMech;
    Engine::Ref<MechAnimationController> animationController;
    Engine::Ref<Character::InputManager> inputManager;
    MechInputs inputs;
};

/// The two-legged mech: quarter turns on the side buttons, their sounds, and the half-turn sound.
class MechBigfootController : public MechController {
public:
    static constexpr float turnBackInputValue = -0.8f;

    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::AudioClip> toSideRotation, toBackRotation;

    void Init(DrivableVehicle& drivableVehicle) override;
    void Footsteps() override;
};

/// The spider: the body leans onto the ground under it and its top looks where the camera looks.
class MechSpiderController : public MechController {
public:
    static constexpr float RayDistance = 2;
    static constexpr float CameraOffset = -100;

    static void Describe(Engine::Fields& fields) { MechController::Describe(fields); }

    void Init(DrivableVehicle& drivableVehicle) override;

protected:
    void OnFixedStep() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::Transform> cameraTransform;
    Engine::Quat targetRotation = Engine::Math::Identity;
};

/// Sets the mech animator's parameters; its clips move the body.
class MechAnimationController : public Engine::Component {
public:
    static constexpr float turnBackInputValue = -0.9f;
    static constexpr float DisableAnimatorDelay = 2.8f; ///< seconds of the sit-down clip

    static void Describe(Engine::Fields& fields);

    bool isSpider = false;

    void Move(const MechInputs& inputs);
    void StandUp();
    void Down();
    void ResetMechPosition();
    void DisableAnimator();

    bool MakeShoot() const { return makeShoot; }

private:
    void OnWake() override;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<DrivableMech> drivableMech;
    int TurnHash = 0, ForwardHash = 0, UpHash = 0, DownHash = 0, Right90Hash = 0, Left90Hash = 0, Turn180Hash = 0,
        makeShootHash = 0;
    bool makeShoot = false;
    bool buttonsAvailableForUse = true;
    Engine::TimerHandle disableTimer;
};

class MechGunController : public Engine::Component {
public:
    static constexpr const char* FirstWeaponShootStateName = "Fire";
    static constexpr const char* SecondWeaponShootStateName = "Fire2";

    static void Describe(Engine::Fields& fields);

    bool LimitedShotDirections = true;
    int PermittedAngleForShooting = 25; ///< degrees, half the cone
    Engine::LayerMask WeaponLayerMask = Engine::LayerMask::All(), GroundLayerMask = Engine::LayerMask::All();
    Engine::Ref<RangedWeapon> RangedWeaponPrefab;
    Engine::Ref<RangeWeaponProjectile> LauncherPrefab;

    void Init(DrivableMech& mech, HitEntity& driver);
    void DeInit();
    bool DirectionPermittedForShooting(Engine::Vec3 direction) const;
    /// The cone test alone, for a mech whose object faces `forward`.
    static bool PermittedForShooting(Engine::Vec3 forward, Engine::Vec3 direction, float permittedAngle);

    RangedWeapon* Laser(int index) const { return index == 0 ? rangedWeapon1.Get() : rangedWeapon2.Get(); }
    RangeWeaponProjectile* Launcher() const { return rangeWeaponProjectile.Get(); }

private:
    void OnWake() override;
    void OnFrame() override;
    void LauncherShot();
    void LaserShots();
    void WeaponAttackEvent(Weapon& weapon);
    void InflictDamageEvent(Weapon& weapon, HitEntity* owner, HitEntity& victim, Engine::Vec3 at,
                            Engine::Vec3 direction, float reduction);
    void OverallWeaponAttackEvent(Weapon& weapon);

    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<RangedWeapon> rangedWeapon1, rangedWeapon2;
    Engine::Ref<RangeWeaponProjectile> rangeWeaponProjectile;
    Engine::Ref<Engine::Ui::Image> RechargeIndicator;
    Engine::Ref<VehicleStatus> vehStatus;
    Engine::Ref<DrivableMech> currentMech;
};

} // namespace Game::Vehicle
