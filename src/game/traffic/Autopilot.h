#pragma once
// The driver of police cars, which keep to no lane. It steers toward the hero over the navigation mesh, or
// straight at him when he is near, eases off and swerves for what its five sensor boxes meet, backs out when
// it has been stuck for a while, and once it has caught up with a hero who stands still it stops and lets its
// crew out to fight on foot. The car's lights and siren are PoliceSiren's.

#include "engine/core/Math.h"
#include "engine/navigation/NavAreas.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Routine.h"
#include "game/framework/SlowUpdateProc.h"

#include <map>
#include <vector>

namespace Engine {
class AudioSource;
class BoxCollider;
class Collider;
class NavAgent;
struct NavPath;
class PhysicsWheel;
class RigidBody;
class Transform;
} // namespace Engine

namespace Game {

class HitEntity;
namespace Vehicle {
class DrivableVehicle;
class SteeringWheels;
} // namespace Vehicle

class CollisionTrigger;

class Autopilot : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    enum class Tactic { Chase = 0, WaypointTour = 1 };
    enum class Sensor { Front = 0, Right = 1, Left = 2, RightBlocking = 3, LeftBlocking = 4 };

    static constexpr const char* WaterAreaName = "Water";
    static constexpr float SteerMaxAngle = 60, RotateForce = 10000, PullForce = 300000, EngineTorque = 10000,
                           BrakeTorque = 10, OnBrakeForceMultiplier = 3, StabilizationForce = 1000000,
                           CheckDistance = 10, SpeedLimit = 100, SpeedAccuracy = 5, CheckChaseDistance = 2,
                           NavigatorToUseDistance = 30, TargetForwardShift = 5, SensorSizeVelocityFactor = 0.6f,
                           MaxSensorVelocity = 50, MinSensorSize = 0, StackVelocity = 3, StackTimeToAction = 3,
                           OneWayTime = 1, MaxTargetVelocityToDrop = 5, ExitBlockedCheckFreq = 2,
                           DoorBlockedMove = 4, ///< metres it drives on from where its door would not open
        DoorPullAway = 0.5f, ///< steering away from its driver's door while it drives on from where it would not open
        HeldReach = 6,       ///< metres, more than a car's length: a recovery that ends nearer
                             ///< where the first of a row began did not free the car
        StandingFrontReach = 1.5f, ///< metres the front sensors still reach at a standstill
        SqueezeKmh = 8,            ///< its pace with something at both flanks
        BackOffTime = 1.2f,        ///< seconds it backs off what stands before its nose
        BackOffKmh = 5,            ///< below this, nosed up to something, it backs off
        PressedKmh = 1,            ///< below this, pushing on, it stands against something
        PressedTime = 0.5f,        ///< seconds it pushes on the spot before it takes itself for nosed up
        PocketReach = 3, ///< metres: nosed up again this near where it last was, its way is still blocked there
        PocketTurn = 15, ///< degrees it must have turned since then for the try to count as headway
        DetourKmh = 12,  ///< its pace going round what blocks its way
        DetourTime = 5,  ///< seconds at most it goes round, after backing off for half as long at most
        TurnRadius = 5,  ///< metres: the circle it drives on full lock at a crawl
        WaterStopDeceleration = 8, ///< metres a second each second it brakes at, reckoned low
        WaterLookBeyondStop = 10,  ///< metres at most it looks for water on its way, whatever its speed
        WaterLookStep = 0.5f,      ///< metres between the points it looks at
        WaterMargin = 2.5f,        ///< metres beyond its end it keeps from the water
        WaterBedLook = 3,          ///< metres below the road it looks for a canal's bed
        WayChangeGain = 2,         ///< metres a fresh way must save before the car takes it
        LeaveReach = 150,          ///< metres away from the hero it makes for once he is no longer wanted
        LeaveKmh = 40,             ///< its pace driving off
        RearBlockedReach = 1.5f;   ///< metres it drives on forward from where backing off held it

    float lastTimeSetDestination = 0;
    Engine::Ref<Engine::SceneObject> Triggers;
    Engine::Ref<Engine::NavAgent> NavMeshAgent;
    Engine::LayerMask DropPassengersBlockingLayer;
    bool DriverExit = false;
    bool DriverWasKilled = false;
    float MaxDistanceToDrop = 20;
    /// Raised when a chase starts and when the autopilot stops (an AI tank's gun answers them).
    Engine::CallList m_OnInit, m_DeInit;

    /// Takes the wheel of the car whose body this is and chases the hero.
    void InitChase(Engine::RigidBody* vehicleBody);
    /// Takes the wheel and drives the patrol points round.
    void InitWaypointTour(const std::vector<Engine::Ref<Engine::Transform>>& points, Engine::RigidBody* vehicleBody);
    void DeInit();
    /// The hero has taken the car: the autopilot lets go of it at once.
    void LetGo();
    void OnSensorStay(Engine::Collider& other, Sensor sensor);
    virtual void DropPassangers();
    virtual void DropedCopKillEvent() { DriverWasKilled = true; }
    virtual void ChangeDropedCopKillEvent();
    /// Whether the crew gets out on the hero once the car has caught up with him: a police crew only while the
    /// police hold any grudge against him, half a star or more.
    virtual bool CrewGoesForTheHero() const;
    /// Whether the police hold any grudge against the hero, half a star or more.
    static bool PoliceWantTheHero();
    /// Driving off with its siren off: the hero it came for is no longer wanted.
    bool Leaving() const { return leaving; }

    Vehicle::DrivableVehicle* Vehicle() const;
    Engine::RigidBody* Root() const;
    bool IsWorking() const { return isWorking; }
    float CruiseVel() const { return cruiseVel; }
    HitEntity* InstanceDriver() const;
    /// The officer who got out holds the police slot now, not the car.
    bool SlotHeldByDriver() const { return slotHandedToDriver; }
    /// Whether the ground at this point, or a canal's bed below it, is water on the navigation mesh.
    static bool IsWaterAt(Engine::Vec3 at);

    /// The steering and throttle that the sensors leave of a wish to drive at `desired` km/h.
    void ProceedSensors(float desired, float& throttle, float& steer) const;
    /// The stuck recovery's throttle and steering for this step.
    void ProceedStack(float& throttle, float& steer, float dt);
    /// The sensor flags of this step, as the triggers set them.
    void SetSensorFlags(bool front, bool left, bool leftBlock, bool right, bool rightBlock) {
        frontS = front, leftS = left, leftBlockS = leftBlock, rightS = right, rightBlockS = rightBlock;
    }

protected:
    void OnWake() override;
    void OnFixedStep() override;
    void OnFrame() override;
    /// Stops where it is for good: no push, no torque left on the wheels, the brakes on, the agent still.
    void StopForDrop();

private:
    /// With its heading (`local`, in the car's frame) behind it: full lock toward that side, a tenth of its pace.
    void TurnRoundIfBehind(Engine::Vec3 local, float& steer, float& desired) const;
    void Init(Tactic tactic, Engine::RigidBody* body);
    void LayOutSensors();
    void ResizeSensors();
    void Chase(float dt);
    void Patrol(float dt);
    void DriveOff(float dt);
    void SetDestination(Engine::Vec3 destination);
    /// Asks the agent for the place with its present areas, and takes `fresh` (searched with them) instead of
    /// the way it has when that is whole and shorter.
    void TakeWay(Engine::Vec3 destination, const Engine::NavPath& fresh);
    void Apply(float throttle, float steer, float dt);
    bool PathLeadsIntoWater() const;
    /// The fastest it may go for the corners of its way, km/h; at or above `enough` (what it would go anyway)
    /// it means only that they ask no less.
    float CornerKmh(float enough) const;
    void StopAgent();
    void ForgetTheWay();
    void ZeroMotors();
    void WatchRecovery();
    /// Picks the point it goes round what blocks its way by, on side `asked` (-1 left, 1 right) if that has
    /// room, with 0 the side its way bends to; false if neither side has room.
    bool ChooseDetour(int asked);
    /// Water ahead (direction 1) or behind (-1) on the way the car would roll on this lock, or straight on,
    /// before it could stop.
    bool WaterOnTheWay(int direction, float steer) const;

    std::vector<Engine::Ref<Engine::Transform>> waypoints;
    int waypointIndex = 0;
    Tactic tactic = Tactic::Chase;
    Engine::Ref<Engine::RigidBody> target;
    int waterMask = 0;
    Engine::NavAreaMask parkedMask = 0; ///< the ground round the parked cars, which it plans over only at need
    Engine::Ref<Vehicle::DrivableVehicle> drivableVehicle;
    std::vector<Engine::Ref<Engine::PhysicsWheel>> wheels;
    Engine::Ref<Vehicle::SteeringWheels> steeringWheels;
    Engine::Ref<Engine::RigidBody> rootBody;
    Engine::Ref<Engine::AudioSource> engineAudioSource;
    Engine::Ref<HitEntity> instanceDriver;
    float speed = 0;
    SlowUpdateProc slowUpdateProc;
    float cruiseVel = 20;
    bool frontS = false, leftS = false, leftBlockS = false, rightS = false, rightBlockS = false;
    int personAheadSide = 0;  ///< the side of someone on foot the front sensor meets this step: -1 left, 1 right
    int frontAheadSide = 0;   ///< the side of the nearest other thing the front sensor meets this step
    float frontAheadZ = 0;    ///< metres ahead of the car's middle that thing stands
    float heldAheadTimer = 0; ///< how long its front sensor has held it at a standstill while it wants to go on
    float stackTimer = 0;
    bool isStacked = false, wasStacked = false;
    int heldRecoveries = 0;   ///< stuck recoveries in a row that left it in the pocket where the first began
    int recoverySign = 0;     ///< the lock of the recovery under way, or of the last one
    int failedSign = 0;       ///< the lock of the last recovery that moved it under a metre; 0 after one that did
    bool doorBlocked = false; ///< its driver's door would not open where it stopped for the hero
    Engine::Vec3 doorBlockedAt{0};
    Engine::Vec3 recoveryFrom{0}; ///< where the last one began
    Engine::Vec3 heldAt{0};       ///< where the first of the recoveries in a row began
    bool isWorking = false;
    float exitBlockTime = 0;
    int stackSteerSign = 0;
    float backOffTimer = 0;                       ///< the time left of backing off what stood before its nose
    float pressedTimer = 0;                       ///< how long it has pushed on the spot without moving
    float reversedTimer = 0;                      ///< how long, backing off, it has pushed on the spot
    bool rearBlocked = false;                     ///< backing off met something behind it
    Engine::Vec3 rearBlockedAt{0};                ///< where that held it
    float lastThrottle = 0;                       ///< the throttle of its last step
    int backOffSign = 0;                          ///< the lock it backs off on, which swings its nose toward its way
    Engine::Vec3 nosedUpAt{0}, nosedUpHeading{0}; ///< where it last nosed up to something, and its heading then
    bool detourPending = false;                   ///< backing off before it goes round what blocks its way
    float detourTimer = 0;                        ///< the time left of backing off and going round
    Engine::Vec3 detourTo{0};                     ///< the point beside what blocks its way that it goes round by
    Engine::Vec3 detourAlong{0};                  ///< its heading when it chose that point
    std::map<Sensor, Engine::Ref<Engine::BoxCollider>> sensors;
    bool slotHandedToDriver = false;
    bool leaving = false;    ///< driving off from a hero who got away
    Engine::Vec3 leaveTo{0}; ///< the point it drives off to
};

/// The driver of robot cars. It chases like a police car; once it has caught up with a hero who stands still
/// the car stands up as the robot it carries, which goes for him. The robot holds a robot-car slot of its own
/// until it goes back to its pool, since the car's slot is freed when the car goes back.
class TransformerAutopilot : public Autopilot {
public:
    static void Describe(Engine::Fields& fields);

    void DropPassangers() override;
    void DropedCopKillEvent() override {}
    void ChangeDropedCopKillEvent() override {}
    bool CrewGoesForTheHero() const override { return true; }
    /// The robot the car became; null before.
    Engine::SceneObject* Transformer() const { return transformer.Get(); }

private:
    Engine::Ref<Engine::SceneObject> transformer;
};

/// One of the autopilot's five sensor boxes.
class CollisionTrigger : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Autopilot::Sensor SensorType = Autopilot::Sensor::Front;

private:
    void OnWake() override { autopilot = GetInParent<Autopilot>(true); }
    void OnFrame() override {
        if (!autopilot) autopilot = GetInParent<Autopilot>(true);
    }
    void OnTriggerStay(Engine::Collider& other) override;
    Engine::Ref<Autopilot> autopilot;
};

} // namespace Game
