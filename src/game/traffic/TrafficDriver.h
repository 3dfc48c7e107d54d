#pragma once
// The invisible driver of a civilian car. It pushes the car along the centre line of its lane with forces and
// torques on the car's body, turns from link to link at random, keeps to the speed limits, brakes for whatever
// stands in the box ahead of the car (cars, people, the stop boxes of red lights), honks when it is kept
// waiting, and sends the car back when it has left the active sectors out of the camera's sight.

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Routine.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/traffic/CrossingTurn.h"

#include <vector>

namespace Engine {
class AudioSource;
class BoxCollider;
class Collider;
class PhysicsWheel;
class RigidBody;
class Transform;
} // namespace Engine

namespace Game {

class RoadMap;
namespace Vehicle {
class DrivableVehicle;
class SteeringWheels;
} // namespace Vehicle

class TrafficDriver : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    static constexpr float StabilizationForce = 1000000, ReturnToLineSpeed = 3, LineFollowAccuracy = 0.1f,
                           SpeedAccuracy = 0.1f, MinSpeedValue = 0.2f, StayTimeout = 0.3f,
                           CollideTriggerSpeedCoef = 1.2f, MinTriggerSize = 2, KlaxonTimeoutMax = 15,
                           KlaxonTimeoutMin = 3, SpeedLimitDistance = 30, SpeedLimit = 100, OnBrakeForceMultiplier = 3,
                           OnBrakeForceRate = 3, AccelerationImitationRate = 0.4f, MinPitch = 0.35f, MaxPitch = 1.1f,
                           CalculateStartSpeedTime = 1, NextPointDistance = 3;
    static constexpr float LookAhead = 15;       ///< metres along the lane to the point the car steers for
    static constexpr float StuckSpeed = 0.5f;    ///< m/s below which a car that means to drive gets nowhere
    static constexpr float StuckTimeout = 4;     ///< seconds a car pushes on getting nowhere before it backs off
    static constexpr float ReverseTime = 0.5f;   ///< seconds it backs off for
    static constexpr float StandWait = 5;        ///< seconds held by something standing before it goes round
    static constexpr float StandingSpeed = 0.5f; ///< m/s under which a thing in the lane counts as standing
    static constexpr float PassSpeed = 4.5f;     ///< m/s at most while going round
    static constexpr float PassClearance = 0.3f; ///< metres kept sideways from what it goes round
    static constexpr float PassBeyond = 4;       ///< metres past what it goes round before it goes back
    static constexpr float PassLookAhead = 35;   ///< metres of the oncoming lane that must be clear
    static constexpr float PassTimeout = 20;     ///< seconds after which it gives up going round
    static constexpr float PassRoom = 4.5f;      ///< metres it wants before its nose to pull out round something
    static constexpr float OwnLaneLeast = 0.1f;  ///< metres at least it moves aside going past within its lane
    static constexpr float OwnLaneMargin = 0.1f; ///< metres it keeps inside its lane's edges going past within it
    static constexpr float PushSpeed = 1.5f;     ///< m/s at most while it pushes a knocked prop out of its way
    static constexpr float PushTime = 8;         ///< seconds it pushes before it judges what stands afresh
    static constexpr float PushMass = 250;       ///< kg at most of a knocked prop it pushes rather than waits for
    static constexpr float PassEase = 6;         ///< metres ahead it aims at, crossing to the line round something
    static constexpr float MaxPassAngle = 30;    ///< degrees at most it crosses at
    static constexpr float TurnBraking = 4;      ///< m/s² it slows at for a turn ahead
    static constexpr float GentleTurn = 25;      ///< degrees of a turn taken at full cruise
    static constexpr float StraightOn = 15;      ///< degrees at most between links it goes round something across
    static constexpr float SharpTurn = 90;       ///< degrees of a turn taken at SharpTurnShare of its cruise
    static constexpr float SharpTurnShare = 0.6f, TightestTurnShare = 0.35f;
    static constexpr float SlowestTurn = 3.5f;   ///< m/s
    static constexpr float TurnLookAhead = 1.5f; ///< metres along its way through a crossing to the point it steers for
    static constexpr float TurnGrip = 4;         ///< m/s² sideways it takes a turn through a crossing at, at most
    static constexpr float SlowestCurve = 2;     ///< m/s
    static constexpr float TurnSteer = 2;        ///< times the wheel it turns for its way through a crossing
    static constexpr float JoinedHeading = 0.996f; ///< cosine: within 5 degrees of the next lane it has joined it
    static constexpr float WideTurn = 100;         ///< degrees of a right turn too sharp to take on its own side
    static constexpr float WideTurnReach = 8;      ///< metres of the far lane before the crossing such a turn sweeps
    static constexpr float WideTurnMargin = 1;     ///< metres before it takes the next link that it waits at
    static constexpr float WideTurnApproach = 30; ///< metres of the far lane it watches for cars coming to the crossing
    static constexpr float WideTurnClear = 5;     ///< seconds such a turn takes to clear the far lane
    static constexpr float StepTurnSpeed = 1.2f;  ///< m/s at most while turning round at a dead end
    static constexpr float StepTurnMargin = 0.2f; ///< metres it keeps from the lanes' outer edges turning round
    static constexpr float StepTurnGap = 0.05f;   ///< metres short of that margin at which it changes direction
    static constexpr float StepTurnBraking = 3;   ///< m/s² it reckons to stop at, turning round
    static constexpr float TurnRoundHeading = 0.5f; ///< cosine: heading over 60 degrees off its way out, it turns round
    static constexpr float StepTurnProgress = 0.985f; ///< cosine: 10 degrees further round is headway, turning round
    static constexpr float StepTurnStall = 6;       ///< seconds without headway after which it turns round on full lock
    static constexpr float StepTurnReach = 15;      ///< metres from a dead end within which it turns round in steps
    static constexpr float CrossingLightReach = 20; ///< metres from a crossing's middle to its lights' stop boxes
    static constexpr float EachOtherWait = 2;       ///< seconds cars wait for each other before one gives way
    static constexpr int MaxRing = 4;               ///< cars and walkers at most in a ring of waits it looks for
    static constexpr const char* PseudoObstaclesLayerName = "TrafficPseudoObstacles";
    static inline int PseudoObstacleLayerNumber = -1;

    Engine::Ref<Engine::RigidBody> RootBody;
    Engine::Ref<Engine::Transform> InitialPoint;
    Engine::Ref<Engine::AudioSource> EngineAudioSource;
    bool IsControlled = true;
    int pullForce = 300000, engineTorque = 10000, rotateForce = 10000;
    float brakeTorque = 50;
    int steerMaxAngle = 60;

    void Init(const RoadMap& map, Engine::RigidBody* rb, Engine::Transform* initialPoint, int fromPoint, int toPoint,
              int line);
    void DeInit();
    void DisableControll();
    void DestroyVehicle();
    /// Metres per second the driver aims at now.
    float CalcCurrentCruiseVel() const;
    void Klaxon();

    // What a watcher of the street can ask.
    int FromPoint() const { return fromPoint; }
    int ToPoint() const { return toPoint; }
    int Line() const { return line; }
    float CruiseVel() const { return cruiseVel; } ///< km/h
    bool RoadBlocked() const { return roadBlocked; }
    /// What stood in its trigger in the last physics step.
    const std::vector<Engine::Ref<Engine::SceneObject>>& Meeting() const { return lastMet.things; }
    /// True while it drives out of its lane round something that stands in it.
    bool GoingRound() const { return !passing.empty(); }
    /// True while it creeps on into a knocked prop it cannot go round, pushing it out of its way.
    bool Pushing() const { return !pushing.empty(); }
    /// True while a sharp turn ahead holds it below its cruise.
    bool SlowingForTurn() const { return slowingForTurn; }
    /// Metres to the left of its lane's line it aims at now (0 on its own lane).
    float Detour() const { return detour; }
    Engine::Vec3 LaneStart() const { return startLine; }
    Engine::Vec3 LaneEnd() const { return target; }
    Vehicle::DrivableVehicle* Vehicle() const { return drivableVehicle.Get(); }
    /// Level time at which it took this car: a pooled car handed out again gets a new one.
    float InitTime() const { return initTime; }

private:
    void OnWake() override;
    void OnFixedStep() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void Drive(float dt);
    void SlowUpdate();
    Engine::Routine CalculateStartSpeed(float budget);
    bool Meets(const Engine::Collider& other) const;
    void ReleaseWheels(float brake);
    void WatchWhatStands(float dt, float along, float laneLength);
    bool PlanGoingRound(float along, float laneLength);
    bool CanGoRound(const Engine::Collider& other, Engine::SceneObject& thing) const;
    /// True for a car coming the other way, or the stop box of the lanes that arrive from ahead, that lies wholly
    /// on the far side of the car's lane: its box reaches across the centre line on a bend, yet as long as it
    /// keeps to its lane what is there is not in its way.
    bool BeyondItsWay(const Engine::Collider& other, const Engine::SceneObject& thing) const;
    /// True for a stop box of the lights at the crossing the car has gone into or is leaving: their red holds the
    /// cars about to go in, and a car already in the crossing or on its way out of it goes on. Swinging wide out
    /// of a turn, a car stopped in the far lane for such a box, nose to nose with the first car to come to it.
    bool LeavingItsLight(const Engine::Collider& other) const;
    static bool Holds(const std::vector<Engine::Ref<Engine::SceneObject>>& list, const Engine::SceneObject* thing);
    /// True when nothing of `mask` but what it goes round lies beside its lane's line, `left` metres to the left,
    /// from `from` to `to` metres along the lane; with `vehiclesOnly`, nothing but vehicles counts.
    bool LaneClear(float from, float to, float left, float halfWidth, Engine::LayerMask mask,
                   bool vehiclesOnly = false) const;
    static Engine::LayerMask PassMask();
    /// A prop at its post wholly beyond the kerbs of the street it drives.
    bool PostOffTheStreet(const Engine::SceneObject& thing) const;
    /// A prop knocked loose, light enough to push aside.
    static bool LooseProp(const Engine::SceneObject* thing);
    /// A car nobody drives: left by the hero, or by a police officer who got out to fight on foot.
    static bool LeftEmpty(const Engine::SceneObject* thing);
    void EndGoingRound();
    /// Chooses the link after this one as the car starts this one, so that it slows in time for the turn.
    void ChooseNextLink();
    /// True while the car must wait at the end of its lane for a sharp right turn: a driven car stands or drives
    /// in the end of the far lane of the street it turns into, where its swing would take it, or comes along that
    /// lane fast enough to get there before the swing is over.
    bool FarLaneHeld() const;
    /// True when all that holds the car is a ring of waits that comes back to it: cars, and walkers stopped for
    /// cars, each waiting for the next. It backs off when it is further to the left of its lane than each other
    /// car of the ring is of theirs: it is the one in the way.
    bool WaitingForEachOther() const;
    /// The driver of the traffic at the wheel of `thing` while something holds it up, or none.
    static const TrafficDriver* HeldDriver(const Engine::SceneObject* thing);
    /// True when `thing` waits, through at most `depth` links of the ring, for this car; the cars on the way are
    /// left in `ring`.
    bool WaitsBackFor(const Engine::SceneObject* thing, int depth, std::vector<const TrafficDriver*>& ring) const;
    /// Held cars of the traffic that stand in the way of a walker who has stopped for them.
    static std::vector<const Engine::SceneObject*> CarsHoldingWalker(const Engine::SceneObject& thing);
    /// Metres `at` lies to the left of the line of the car's lane.
    float LeftOfLane(Engine::Vec3 at) const;
    /// True while the car turns round at the dead end its link starts from and does not yet head along its lane.
    bool TurningRound(Engine::Vec3 heading) const;
    /// Metres the car, moved `ahead` metres along its heading (back when negative), would reach past the outer
    /// edges of the lanes of the dead end's street at its farthest corner; below 0 while it keeps inside.
    float PastStreet(float ahead) const;
    /// m/s it takes a way through a crossing at.
    static float CurveSpeed(const CrossingTurn& way);
    Engine::SceneObject& CarObject() const;

    const RoadMap* m_Map = nullptr;
    int fromPoint = -1, toPoint = -1;
    Engine::Vec3 target{0}, startLine{0};
    int line = 1;
    float cruiseVel = 20;            ///< km/h
    float stuckTime = 0;             ///< seconds it has pushed on getting nowhere
    float reverseTime = 0;           ///< seconds left of backing off
    float waitedForEachOther = 0;    ///< seconds it and another car have waited for each other
    bool stepBack = false;           ///< turning round at a dead end, it backs on the other lock
    bool roundingDeadEnd = false;    ///< it turns round at the dead end its link starts from
    bool stepTurnGaveUp = false;     ///< it got no further round in steps and turns on full lock
    float stepTurnStall = 0;         ///< seconds it has turned round in steps without headway
    Engine::Vec3 stepTurnHeading{0}; ///< its heading when it last made headway
    Engine::Ref<Vehicle::DrivableVehicle> drivableVehicle;
    std::vector<Engine::Ref<Engine::PhysicsWheel>> wheels;
    Engine::Ref<Vehicle::SteeringWheels> steeringWheels;
    float speed = 0;
    float stayTimeout = 0;
    SlowUpdateProc slowUpdateProc;
    Engine::Ref<Engine::BoxCollider> trigger;
    float klaxonTimeout = KlaxonTimeoutMin;
    float initTime = 0;
    Engine::Vec3 initPoint{0};
    bool roadBlocked = false;
    float accelerationImitation = 1;
    float steer = 0;
    Engine::Ref<Vehicle::DrivableVehicle> lastVehicle;
    Engine::Ref<Engine::SceneObject> pseudoObsacleObject;
    bool calculateStartSpeed = false;
    float onBrakeForceMultiplier = OnBrakeForceMultiplier;
    Engine::RoutineHandle startSpeedRoutine;

    // Going round what stands in the lane. What the trigger met during a physics step: whether anything it must
    // wait for (a person, a red light, a moving car, a car queued behind something) was there, and the standing
    // things it could go round, with the corners of their shapes.
    struct Met {
        bool hold = false;
        std::vector<Engine::Ref<Engine::SceneObject>> standers;
        std::vector<Engine::Ref<Engine::SceneObject>> things; ///< everything it met, to wait for or not
        std::vector<Engine::Vec3> corners;                    ///< of their shapes, where the car sees them
        /// Empties it for the next step; its lists keep the room they grew to.
        void Clear() {
            hold = false;
            standers.clear();
            things.clear();
            corners.clear();
        }
    };
    Met met, lastMet;
    std::vector<Engine::Ref<Engine::SceneObject>> heldBy;   ///< what held it in the last step that met anything
    std::vector<Engine::Ref<Engine::SceneObject>> standers; ///< what has held it up, and for how long
    float standTime = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> passing; ///< what it goes round now
    float detour = 0;                                      ///< metres left of its lane's line it drives
    float passEnd = 0;                                     ///< metres along the lane after which it goes back
    float passTime = 0;
    float backing = 0;                                     ///< metres it still backs off before pulling out
    std::vector<Engine::Ref<Engine::SceneObject>> pushing; ///< the knocked props it pushes on into now
    float pushTime = 0;
    // Each car draws its own choices (its cruise, its ways on) from a generator of its own, seeded from the
    // traffic's stream as it comes out: when one car chooses early or late, every other car chooses as before.
    Engine::Random random;
    // The link after this one and its lane, chosen as this one starts.
    int nextTo = -1, nextLine = 1;
    float turnShare = 1;         ///< of its cruise it takes the turn into the next link at
    CrossingTurn turn, nextTurn; ///< its way through the crossing it is in, and through the next
    bool slowingForTurn = false;
    float onwardLength = 0;   ///< metres of the next link's lane when it runs straight on from this one, else 0
    bool wideTurn = false;    ///< the turn into the next link is a right turn sharper than WideTurn
    bool turningWide = false; ///< the turn it is in now is such a turn
    Engine::Vec3 farLaneStart{0}, farLaneEnd{0}; ///< that link's oncoming lane nearest its line, toward the crossing
};

} // namespace Game
