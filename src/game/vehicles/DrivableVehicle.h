#pragma once
// The base of every vehicle in the world: the switch between the simple body and the player-driven one, paint,
// centre of mass and inertia, collision damage and sounds, the water check, the current driver, the walk-around
// obstacle while the player walks up, removal outside the active sectors, and the vehicle's side of getting in
// and out. While the player drives, a pooled controller hangs below the vehicle; its health is a child
// VehicleStatus. Vehicles are pooled: the pool calls Init when it hands one out and DeInit when it comes back.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/framework/pools/IInitable.h"
#include "game/vehicles/VehicleParts.h"
#include "game/vehicles/VehicleType.h"

#include <vector>

namespace Engine {
class BoxCollider;
class NavObstacle;
class PhysicsWheel;
class Renderer;
class RigidBody;
} // namespace Engine

namespace Game {
class DummyDriver;
class HitEntity;
namespace Character {
class Player;
class WaterSensor;
} // namespace Character
} // namespace Game

namespace Game::Vehicle {

class VehicleController;
class VehicleSpecific;
class VehicleSound;
class VehicleStatus;

class DrivableVehicle : public Engine::Component, public IInitable {
public:
    static constexpr float MaxSpeedToEnter = 20;   ///< metres per second
    static constexpr float MagicConstant = 0.083f; ///< of the box inertia formula (1/12)
    static constexpr float BrakeTorqueOnStart = 10;
    static constexpr float SoftHitSpeed = 2, HardHitSpeed = 7, StrongHitSpeed = 30; ///< m/s of impact
    static constexpr float WaterCheckPeriod = 0.5f, DespawnCheckPeriod = 10;        ///< seconds
    static constexpr float ControllerReturnDelay = 0.5f;                            ///< seconds
    static constexpr float ExitWaistHeight = 1;   ///< metres above the base at which a side is looked along for room
    static constexpr float DoorRoomRadius = 0.3f; ///< metres round a door point at waist height that a body needs
    static constexpr float StandingCheckPeriod = 0.25f; ///< seconds between looks at whether anybody is at the wheel
    static constexpr float StandingNudge = 0.3f;        ///< metres a car left standing may be shoved and keep its hole

    static void Describe(Engine::Fields& fields);

    /// True while one of its boxes is cut out of the walking ground, so people on foot plan round it.
    bool CarvesWalkingGround() const;

    bool DebugLog = false;
    Engine::Ref<Engine::SceneObject> VehicleSubstrateColider;
    Engine::Ref<Engine::SceneObject> Wheels;
    Engine::Ref<Engine::SceneObject> VehicleControllerPrefab;
    Engine::Ref<VehicleSpecific> VehicleSpecificPrefab;
    Engine::Ref<VehicleSound> SoundsPrefab;
    Engine::Ref<Engine::SceneObject> SimpleModel;
    int m_ColorIndex = 0;
    std::vector<Engine::Ref<Engine::Renderer>> m_Renderers;
    std::vector<Engine::Color> m_Colors;
    bool Tuning = false;
    bool OnGround = false;
    float Acceleration = 1;
    float MaxSpeed = 100; ///< km/h
    float DamagePerSpeed = 10;
    float SpeedForImpact = 7; ///< m/s of impact below which a collision costs nothing
    bool DamagingFromCollision = true;
    VehiclePointsContainer VehiclePoints;
    Engine::Ref<Character::WaterSensor> WaterSensor;
    float MaxAcceptableWaterHigh = 0.8f; ///< metres of water above the origin before the vehicle is deep in it
    float ToSitPositionLerpTic = 0.15f;
    float ExitRightMinDistance = 0, ExitLeftMinDistance = 0, ExitUpMinDistance = 3; ///< metres

    Engine::Ref<HitEntity> CurrentDriver;
    Engine::Ref<Game::DummyDriver> DummyDriver; ///< the city's driver seated in it, if any
    bool AnimateGetInOut = false;
    bool DeepInWater = false;

    // The vehicle's kind; the kinds replace these.
    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    virtual bool HasExitAnimation() const { return true; }
    virtual bool HasEnterAnimation() const { return true; }
    virtual bool IsControlsPlayerAnimations() const { return false; }
    virtual void ApplyStabilization(float /*force*/) {}
    virtual void CheckLocationOnGround() {}
    void Init() override;
    void DeInit() override;
    virtual bool IsAbleToEnter();
    virtual bool PointOnTheLeft(Engine::Vec3 point) const;
    virtual void ConstraintsSetup(bool /*isIn*/) {}
    virtual void Drive(Character::Player& player);
    virtual void SteerStabilization(float /*steer*/) {}
    virtual void GetOut();
    virtual bool AddObstacle();
    virtual void RemoveObstacle();
    virtual void StopVehicle();
    virtual void OnCollisionSpecific(const Engine::Collision& /*collision*/) {}
    virtual void OpenVehicleDoor(VehicleDoor /*door*/, bool /*isGettingIn*/) {}
    virtual Engine::Vec3 GetExitPosition(bool toLeft) const;
    virtual bool IsDoorBlockedOffset(Engine::LayerMask blockedLayerMask, const Character::Player& driver,
                                     Engine::Vec3& offset, bool horizontalCheckOnly) const;
    /// Whether something of `blockedLayerMask` stands too close to the side (the one the right axis points to,
    /// or the other) for a door there to open.
    bool SideBlocked(Engine::LayerMask blockedLayerMask, bool right) const;
    /// Whether `door`, one of the enter points, cannot be got in by: its side is blocked, or something of
    /// `blockedLayerMask` other than the vehicle stands where a body would at the door.
    bool DoorBlocked(Engine::LayerMask blockedLayerMask, const Engine::Transform& door) const;
    /// Whether a body can step straight from `from` to `door` with nothing of `blockedLayerMask` across the way
    /// at the waist: the vehicle itself only right at the door.
    bool StepToDoorClear(Engine::Vec3 from, const Engine::Transform& door, Engine::LayerMask blockedLayerMask) const;
    /// Whether the get-in clip can play from `door`, one of the enter points.
    virtual bool HasEnterAnimationFrom(const Engine::Transform& /*door*/) const { return HasEnterAnimation(); }

    Engine::RigidBody* MainRigidbody();
    VehicleStatus* GetVehicleStatus();
    bool DriverIsVulnerable();
    /// Signed forward speed, km/h.
    float Speed();
    Engine::Color GetVehicleColor() const;
    VehicleSource* GetVehicleSource() const { return vehicleSource.Get(); }
    VehicleController* Controller() const;
    void ChangeSubstrate(bool isSubstrate);
    void ChangeColor(const std::vector<Engine::Ref<Engine::Renderer>>& renderers);
    void ApplyCenterOfMass(Engine::Transform* newCenterOfMass);
    void CalculateInertiaTensor();
    void ResetDriver();
    /// Seats the city's driver: his hit box becomes the vehicle's driver until he goes back to his pool.
    virtual void SetDummyDriver(Game::DummyDriver* driver);
    /// A driver of the city sinking with the vehicle is thrown out into the water.
    void DrowningDummyDriver();
    void VerySlowUpdate();
    void DestroyVehicle();
    void Effects(const Engine::Collision& collision);
    /// Whether this vehicle drove into the other party of the contact, rather than being driven into.
    static bool DroveInto(const Engine::Collision& collision);
    /// The contact step; child colliders forward theirs here.
    virtual void CollisionStep(const Engine::Collision& collision);
    /// Every physics wheel below the vehicle, active or not.
    std::vector<Engine::PhysicsWheel*> AllWheels() const;

    static int TerrainLayer(), CharacterLayer(), SimpleStaticLayer(), SmallDynamicLayer(), ComplexStaticLayer(),
        BigDynamicLayer(), DefaultLayer(), WaterLayerNumber();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnFixedStep() override;
    void OnCollisionEnter(const Engine::Collision& collision) override { CollisionStep(collision); }
    /// The fixed step every kind runs.
    void BaseFixedStep();

    Engine::Ref<VehicleController> controller;
    Engine::Ref<VehicleController> oldController;
    Engine::Ref<Engine::BoxCollider> boxSource;
    Engine::Ref<VehicleSource> vehicleSource;
    bool isTransformer = false;

private:
    Engine::Routine WaterCheck();
    void FinishGetOut();
    void ReturnControllerNow();
    void KeepStandingObstacle();
    /// A carving box the size of the body; `onlyStanding` keeps it from carving while the vehicle moves.
    Engine::NavObstacle& AddBodyObstacle(bool onlyStanding);

    Engine::Ref<Engine::NavObstacle> obstacle;
    /// Put up once its driver has left it; it carves while the vehicle stands still, so that people on foot plan
    /// their way round a car left in the street (an officer round the police car he got out of), not through it.
    Engine::Ref<Engine::NavObstacle> standingObstacle;
    float standingCheckIn = 0;
    bool beenDriven = false; ///< somebody has held its wheel since it came out of its pool
    Engine::Ref<VehicleStatus> vehStatus;
    Engine::Ref<Engine::RigidBody> mainRigidbody;
    SlowUpdateProc verySlowUpdateProc;
    float waterDepth = -1000;
    float hitTimer = 1;
    bool exitPending = false;
};

} // namespace Game::Vehicle
