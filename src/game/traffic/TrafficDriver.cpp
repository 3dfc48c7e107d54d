#include "game/traffic/TrafficDriver.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/framework/Registered.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/traffic/DrivingMaths.h"
#include "game/traffic/RoadMap.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleParts.h"
#include "game/vehicles/VehicleSpecific.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Game {

static const bool trafficDriverRegistered = Engine::Register<TrafficDriver>();

namespace {
using Driving::KmhToMs;
using Driving::Unit;
float MoveToward(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
} // namespace

void TrafficDriver::Describe(Engine::Fields& fields) {
    fields.Add("RootBody", &TrafficDriver::RootBody)
        .Add("InitialPoint", &TrafficDriver::InitialPoint)
        .Add("EngineAudioSource", &TrafficDriver::EngineAudioSource)
        .Add("IsControlled", &TrafficDriver::IsControlled)
        .Add("pullForce", &TrafficDriver::pullForce)
        .Add("engineTorque", &TrafficDriver::engineTorque)
        .Add("rotateForce", &TrafficDriver::rotateForce)
        .Add("brakeTorque", &TrafficDriver::brakeTorque)
        .Add("steerMaxAngle", &TrafficDriver::steerMaxAngle);
}

void TrafficDriver::OnWake() {
    if (PseudoObstacleLayerNumber < 0) PseudoObstacleLayerNumber = Engine::Layers::FromName(PseudoObstaclesLayerName);
    slowUpdateProc = SlowUpdateProc([this] { SlowUpdate(); }, 0.5f);
}

void TrafficDriver::Init(const RoadMap& map, Engine::RigidBody* rb, Engine::Transform* initialPoint, int from, int to,
                         int lane) {
    m_Map = &map;
    fromPoint = from;
    toPoint = to;
    line = lane;
    RootBody = rb;
    InitialPoint = initialPoint;
    initPoint = map[from].Point;
    IsControlled = true;
    stayTimeout = 0;
    stuckTime = reverseTime = waitedForEachOther = 0;
    stepBack = roundingDeadEnd = stepTurnGaveUp = false;
    stepTurnStall = 0;
    EndGoingRound();
    pushing.clear();
    pushTime = 0;
    turn = {};
    turningWide = false;
    met = lastMet = {};
    heldBy.clear();
    initTime = float(Engine::Time::LevelTime());
    {
        Engine::Random& traffic = Engine::Random::Shared(Engine::RandomStream::Traffic);
        const uint64_t high = traffic.Next();
        random.Seed(high << 32 | traffic.Next());
    }
    // Whatever the pool kept from the last car must not steer this one's start.
    lastVehicle.Reset();
    pseudoObsacleObject.Reset();
    if (initialPoint) GetTransform().SetPose(initialPoint->Position(), initialPoint->Rotation());

    trigger = Owner().Get<Engine::BoxCollider>();
    if (trigger) {
        const Engine::Vec3 size = trigger->Size();
        trigger->SetCenter(Engine::Vec3(0, size.y * 0.51f, size.z * 0.51f));
    }
    if (TrafficManager* traffic = TrafficManager::Instance())
        traffic->CalcTargetPoint(map, fromPoint, toPoint, line, startLine, target);

    drivableVehicle = rb ? rb->Owner().Get<Vehicle::DrivableVehicle>() : nullptr;
    wheels.clear();
    steeringWheels.Reset();
    if (drivableVehicle) {
        steeringWheels = drivableVehicle->Owner().GetInChildren<Vehicle::SteeringWheels>(true);
        for (Engine::PhysicsWheel* wheel : drivableVehicle->AllWheels()) wheels.emplace_back(wheel);
        drivableVehicle->ConstraintsSetup(true);
        if (const Vehicle::VehicleSpecific* specific = drivableVehicle->VehicleSpecificPrefab.Get()) {
            pullForce = specific->PullForce;
            engineTorque = specific->EngineTorque;
            rotateForce = specific->RotateForce;
            brakeTorque = specific->BrakeTorque;
            steerMaxAngle = specific->SteerMaxAngle;
        }
        cruiseVel = std::min(drivableVehicle->MaxSpeed * float(random.Range(20, 40)) * 0.01f, SpeedLimit);
    }
    ChooseNextLink();
    roadBlocked = false;
    klaxonTimeout = KlaxonTimeoutMin;
    StopRoutine(startSpeedRoutine);
    startSpeedRoutine = StartRoutine(CalculateStartSpeed(CalculateStartSpeedTime));
    ReleaseWheels(0);
    if (EngineAudioSource && drivableVehicle) {
        const auto* car = dynamic_cast<const Vehicle::CarSpecific*>(drivableVehicle->VehicleSpecificPrefab.Get());
        if (car && !car->EngineSounds.empty() && car->EngineSounds.front()) {
            EngineAudioSource->Clip = car->EngineSounds.front();
            EngineAudioSource->Loop = true;
            EngineAudioSource->Play();
        }
    }
}

void TrafficDriver::ReleaseWheels(float brake) {
    for (const auto& wheel : wheels)
        if (wheel) {
            wheel->MotorTorque = 0;
            wheel->BrakeTorque = brake;
        }
}

void TrafficDriver::DeInit() {
    if (EngineAudioSource) {
        EngineAudioSource->Stop();
        EngineAudioSource->Clip.Reset();
    }
    IsControlled = false;
    // The last push must not stay on the wheels, or the empty car drives on by itself.
    for (const auto& wheel : wheels)
        if (wheel) wheel->MotorTorque = 0;
    StopRoutine(startSpeedRoutine);
    calculateStartSpeed = false;
    RootBody.Reset();
    InitialPoint.Reset();
    drivableVehicle.Reset();
    wheels.clear();
    m_Map = nullptr;
}

void TrafficDriver::DisableControll() {
    IsControlled = false;
    ReleaseWheels(brakeTorque);
}

void TrafficDriver::DestroyVehicle() {
    if (TrafficManager* traffic = TrafficManager::Instance(); traffic && drivableVehicle)
        traffic->TrafficVehicleOutOfRange(*drivableVehicle, *this);
}

float TrafficDriver::CalcCurrentCruiseVel() const {
    if (roadBlocked) return 0;
    float velocity = cruiseVel;
    if (m_Map && RootBody && toPoint >= 0) {
        const RoadMapPoint& to = (*m_Map)[toPoint];
        if (Engine::Math::Distance(RootBody->Position(), to.Point) < SpeedLimitDistance)
            velocity = std::min(velocity, to.SpeedLimit);
    }
    return velocity * KmhToMs;
}

Engine::Routine TrafficDriver::CalculateStartSpeed(float budget) {
    calculateStartSpeed = true;
    while (budget > 0) {
        if (RootBody && lastVehicle && lastVehicle->MainRigidbody() &&
            Engine::Math::Dot(RootBody->GetTransform().Forward(), lastVehicle->GetTransform().Forward()) >= 0.9999f) {
            RootBody->SetVelocity(lastVehicle->MainRigidbody()->Velocity());
            calculateStartSpeed = false;
            co_return;
        }
        if (RootBody && pseudoObsacleObject) {
            RootBody->SetVelocity(Engine::Vec3(0));
            calculateStartSpeed = false;
            co_return;
        }
        budget -= Engine::Time::Delta();
        co_await Engine::EndOfFrame();
    }
    // One that has found its road blocked within that second is braking for what stands ahead: it is not thrown
    // into it at its cruising speed.
    if (RootBody && !roadBlocked) RootBody->SetVelocity(Unit(target - startLine) * cruiseVel * KmhToMs);
    calculateStartSpeed = false;
}

void TrafficDriver::Klaxon() {
    if (!roadBlocked) {
        klaxonTimeout = KlaxonTimeoutMin;
        return;
    }
    klaxonTimeout -= Engine::Time::Delta();
    if (klaxonTimeout >= 0) return;
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(GetTransform().Position(), TypeOfSound::Klaxon);
    // The wait to the next horn is only heard; it draws from the sounds' stream, not from the car's choices.
    klaxonTimeout = Engine::Random::Shared(Engine::RandomStream::Sound).Range(KlaxonTimeoutMin, KlaxonTimeoutMax);
}

void TrafficDriver::OnFixedStep() {
    // The physics step after the drivers' runs told what stood in the trigger.
    std::swap(lastMet, met);
    met.Clear();
    // A trigger does not report what stands in it at every step; what held the car lasts as long as its
    // blocking does, or a ring of cars waiting for each other was seen whole only now and then.
    if (!lastMet.things.empty())
        heldBy = lastMet.things;
    else if (!roadBlocked)
        heldBy.clear();
    if (!IsControlled || !drivableVehicle || !drivableVehicle->OnGround || !m_Map) return;
    Drive(Engine::Time::Delta());
}

void TrafficDriver::Drive(float dt) {
    Klaxon();
    if (stayTimeout < 0) {
        stayTimeout = 0;
        roadBlocked = false;
    } else if (stayTimeout > 0) {
        stayTimeout -= dt;
    }
    if (!RootBody) return;
    Engine::Transform& car = RootBody->GetTransform();
    const Engine::Vec3 position = car.Position();
    TrafficManager* traffic = TrafficManager::Instance();
    // Going round, it follows a line beside its lane's and takes the next link at the end of that line.
    const Engine::Vec3 laneWay = Unit(Engine::Vec3(target.x - startLine.x, 0, target.z - startLine.z));
    const Engine::Vec3 laneLeft(-laneWay.z, 0, laneWay.x);
    if (traffic && Engine::Math::Distance(position, target + laneLeft * detour) < NextPointDistance) {
        // Round something on a street that runs straight on, it goes on round it into the next link.
        if (GoingRound() && onwardLength > 0)
            passEnd -= Engine::Math::Length(Engine::Vec3(target.x - startLine.x, 0, target.z - startLine.z));
        else
            EndGoingRound();
        fromPoint = std::exchange(toPoint, nextTo);
        line = nextLine;
        turn = nextTurn;
        turningWide = wideTurn;
        traffic->CalcTargetPoint(*m_Map, fromPoint, toPoint, line, startLine, target);
        ChooseNextLink();
    }
    const Engine::Vec3 lane = target - startLine;
    const Engine::Vec3 n = {-Unit(lane).z, 0, Unit(lane).x};
    const Engine::Vec3 toTarget = target - position;
    // The lane's points float above the road and the body's origin does not; only the sideways distance counts,
    // or every car would seem off its line and crawl at half its speed.
    const Engine::Vec3 flatLane(lane.x, 0, lane.z), flatToTarget(toTarget.x, 0, toTarget.z);
    const float laneLength = Engine::Math::Length(flatLane);
    const float done = laneLength > 0 ? laneLength - Engine::Math::Dot(flatToTarget, flatLane / laneLength) : 0;
    WatchWhatStands(dt, done, laneLength);
    // Going round, the car follows a line beside its lane's.
    const float offLine = std::abs(Engine::Math::Dot(-flatToTarget, n) - detour);
    // The car steers for a point on its lane's line a little ahead of itself, not for the far end of the lane:
    // aimed at the end, a car that came out of a turn or changed lanes at a crossing closed on its line only at
    // the end of the link and drove all of it off the line at half its speed. Near the end both are the same.
    Engine::Vec3 aim = target + n * detour;
    if (laneLength > 0)
        aim = startLine + n * detour + lane * (std::clamp(done + LookAhead, 0.0f, laneLength) / laneLength);
    // Turning at a crossing, it keeps to its way through it until it has joined the next lane and heads along
    // it: left to its lane's steering while still turning, it swung on past the lane's line.
    bool turning = false;
    if (!turn.Empty() && !GoingRound()) {
        bool joined = false;
        const Engine::Vec3 onWay = turn.Aim(position, TurnLookAhead, joined);
        const Engine::Vec3 heading = car.Forward();
        if (joined && laneLength > 0 &&
            Engine::Math::Dot(Unit(Engine::Vec3(heading.x, 0, heading.z)), flatLane / laneLength) > JoinedHeading)
            turn = {};
        else
            aim = onWay, turning = true;
    }
    Engine::Vec3 direction = Unit(aim - position);
    float align = Engine::Math::Dot(direction, car.Forward());
    const float lineSize = traffic ? traffic->RoadLineSize : 3;
    if (GoingRound() && laneLength > 0) {
        // Going round, it eases across at a shallow angle: swung across as onto its own line, it overshot
        // onto the far kerb.
        const float across = std::clamp(std::atan2(detour - Engine::Math::Dot(-flatToTarget, n), PassEase),
                                        -MaxPassAngle * Engine::Math::Deg2Rad, MaxPassAngle * Engine::Math::Deg2Rad);
        direction = flatLane / laneLength * std::cos(across) + n * std::sin(across);
        align = Engine::Math::Dot(direction, car.Forward());
    } else if (!turning && offLine > lineSize * LineFollowAccuracy) {
        direction = Unit(direction + n * ReturnToLineSpeed * Engine::Math::Dot(n, direction));
        align *= 0.5f;
    }
    speed = car.InverseTransformDirection(RootBody->Velocity()).z;
    // A way that lies behind the car (the turn at a dead end) is taken slowly and at full lock: at the speed of
    // its lane and with the little steering a target straight behind gives, the car ran into the end of the road.
    float desired = CalcCurrentCruiseVel() * std::max(align, MinSpeedValue);
    if (GoingRound()) desired = std::min(desired, PassSpeed);
    if (Pushing()) desired = std::min(desired, PushSpeed);
    if (turning) desired = std::min(desired, CurveSpeed(turn));
    // Slowing in time for a sharp turn ahead, as hard as a driver brakes without a jolt.
    if (turnShare < 1) {
        float onTurn = std::max(CalcCurrentCruiseVel() * turnShare, std::min(CalcCurrentCruiseVel(), SlowestTurn));
        if (!nextTurn.Empty()) onTurn = std::min(onTurn, CurveSpeed(nextTurn));
        const float left = std::max(laneLength - done - NextPointDistance, 0.0f);
        const float cap = std::sqrt(onTurn * onTurn + 2 * TurnBraking * left);
        slowingForTurn = cap < CalcCurrentCruiseVel();
        desired = std::min(desired, cap);
        // Held for a sharp right turn, it stops short of taking the next link, on its own street.
        if (FarLaneHeld())
            desired = std::min(desired, std::sqrt(2 * TurnBraking * std::max(left - WideTurnMargin, 0.0f)));
    } else {
        slowingForTurn = false;
    }
    roundingDeadEnd = TurningRound(car.Forward());
    // A car that gets no further round in steps, wedged where each way would take it over the edge, turns on
    // full lock as it would without them: stepping on the spot, it stood at the end of a short street for good.
    const Engine::Vec3 flatHeading = Unit(Engine::Vec3(car.Forward().x, 0, car.Forward().z));
    if (!roundingDeadEnd || Engine::Math::Dot(flatHeading, stepTurnHeading) < StepTurnProgress) {
        stepTurnHeading = flatHeading;
        stepTurnStall = 0;
        if (!roundingDeadEnd) stepTurnGaveUp = false;
    } else {
        stepTurnStall += dt;
        if (stepTurnStall > StepTurnStall) stepTurnGaveUp = true;
    }
    const bool turningRound = roundingDeadEnd && !stepTurnGaveUp;
    if (turningRound) desired = std::min(desired, StepTurnSpeed);
    float gas = std::abs(desired - speed) > SpeedAccuracy ? Engine::Math::Sign(desired - speed) : 0;
    // Two cars each waiting for the other stood for good: nose to nose when one had swung wide out of a turn into
    // the far lane, or one askew across the other's way; and so did three in a crossing, each with its nose at the
    // side of the next. The one of the ring further out of its lane backs off on the other lock, which swings it
    // on round toward its lane, and tries again.
    waitedForEachOther = reverseTime <= 0 && roadBlocked && WaitingForEachOther() ? waitedForEachOther + dt : 0;
    if (waitedForEachOther > EachOtherWait) {
        waitedForEachOther = 0;
        reverseTime = ReverseTime;
    }
    // A car that pushes on with nothing in its trigger and gets nowhere is held by what the trigger does not
    // meet: a post, a wall, the bank it ran onto turning at the end of a road. Pushing on for ever, it stood
    // there; it backs off a little with its wheels turned the other way and drives on.
    if (reverseTime > 0) {
        reverseTime -= dt;
        gas = -1;
    } else if (backing > 0) {
        // Too close behind what it goes round to pull out, it first backs off straight.
        gas = -1;
        backing -= std::abs(speed) * dt;
        if (passTime > 3) backing = 0;
    } else if (!roadBlocked && !turningRound && desired > StuckSpeed && std::abs(speed) < StuckSpeed) {
        stuckTime += dt;
        if (stuckTime > StuckTimeout) {
            stuckTime = 0;
            reverseTime = ReverseTime;
        }
    } else {
        stuckTime = 0;
    }
    // Turning round where the street is too narrow for its circle, it turns in steps: before its nose would
    // leave the lanes it backs on the other lock, which swings it on round the same way, and before its tail
    // would it drives on again. On full lock in one go it ran over the kerb at the end of a street.
    if (!turningRound) {
        stepBack = false;
    } else {
        // As far as it goes before it stands, and a little more to turn the wheels the other way.
        const float stop = speed * speed / (2 * StepTurnBraking) + StepTurnGap;
        // Already over the edge (come in too fast), it may still go the way that brings it back.
        const float there = PastStreet(stepBack ? -stop : stop);
        if (there > 0 && there > PastStreet(0)) stepBack = !stepBack;
        if (stepBack) gas = speed > -StepTurnSpeed ? -1.0f : 0.0f;
    }
    const bool reversing = reverseTime > 0 || stepBack;
    const bool braking = !reversing && Engine::Math::Sign(gas) * Engine::Math::Sign(speed) < 0 && gas != 0;
    if (CalcCurrentCruiseVel() == 0)
        accelerationImitation = 0;
    else
        accelerationImitation = MoveToward(accelerationImitation, 1, dt * AccelerationImitationRate);
    onBrakeForceMultiplier =
        braking ? MoveToward(onBrakeForceMultiplier, OnBrakeForceMultiplier, dt * OnBrakeForceRate) : 0;
    if (EngineAudioSource)
        EngineAudioSource->Pitch =
            MoveToward(EngineAudioSource->Pitch, std::clamp(accelerationImitation + MinPitch, MinPitch, MaxPitch), dt);

    // Backing off, it pulls as hard as it brakes: from a standstill against a wall the engine's pull alone
    // barely moved it.
    const float m = reversing ? OnBrakeForceMultiplier : braking ? onBrakeForceMultiplier : accelerationImitation;
    RootBody->AddRelativeForce(Engine::Vec3(0, 0, gas * float(pullForce) * dt * m));
    const float torque =
        wheels.empty() ? 0 : accelerationImitation * dt * gas * float(engineTorque) / float(wheels.size());
    for (const auto& wheel : wheels)
        if (wheel) wheel->MotorTorque = torque;

    const Engine::Vec3 local = car.InverseTransformDirection(direction);
    steer = local.z < 0 ? Engine::Math::Sign(local.x) : Engine::Math::Normalize(Engine::Vec3(local.x, 0, local.z)).x;
    if (turning) steer = std::clamp(steer * TurnSteer, -1.0f, 1.0f);
    if (reversing) steer = -steer;
    // Backing off to go round, it keeps its wheels straight until it rolls forward again: turned toward the
    // way round while it still rolled back, it swung its nose the other way, toward the kerb, and a bin on the
    // pavement there held it for good.
    if (backing > 0 || (GoingRound() && !reversing && speed < 0)) steer = 0;
    RootBody->AddRelativeTorque(Engine::Vec3(0, Engine::Math::Sign(speed) * steer * float(rotateForce) * dt, 0));
    if (steeringWheels && drivableVehicle) {
        const float f = 1 - std::abs(speed) / (1.2f * drivableVehicle->MaxSpeed * KmhToMs);
        drivableVehicle->SteerStabilization(steer * float(steerMaxAngle) * f);
        for (const auto& wheel : steeringWheels->Wheels)
            if (wheel) wheel->SteerAngle = f * steer * float(steerMaxAngle);
    }
    if (drivableVehicle) drivableVehicle->ApplyStabilization(dt * StabilizationForce);
    slowUpdateProc.ProceedOnFixedUpdate(dt);
}

void TrafficDriver::SlowUpdate() {
    if (trigger) {
        Engine::Vec3 size = trigger->Size();
        // A standing car's box shrinks to its shortest, also while something holds it: kept as long as it was at
        // speed, it reached over the kerb when the car stood askew on a crossing, and a walker it had stopped for
        // waited for the car in turn, went back to the kerb inside the box and set out again, and neither moved
        // for minutes.
        size.z = std::max(std::abs(speed) * CollideTriggerSpeedCoef, MinTriggerSize);
        trigger->SetSize(size);
        Engine::Vec3 center = trigger->Center();
        center.z = size.z / 2;
        trigger->SetCenter(center);
    }
    if (!RootBody || !SectorManager::Exists()) return;
    SectorManager& sectors = SectorManager::Instance();
    const Engine::Vec3 position = RootBody->Position();
    if (float(Engine::Time::LevelTime()) - initTime < 2 && sectors.IsInActiveSector(initPoint)) return;
    const Character::CameraManager* camera = Character::CameraManager::Instance();
    if (!sectors.IsInActiveSector(position) && !(camera && camera->IsInCameraFrustrum(position))) DestroyVehicle();
}

float TrafficDriver::CurveSpeed(const CrossingTurn& way) {
    return std::max(std::sqrt(TurnGrip * way.Radius()), SlowestCurve);
}

void TrafficDriver::ChooseNextLink() {
    turnShare = 1;
    onwardLength = 0;
    wideTurn = false;
    nextTurn = {};
    nextTo = toPoint, nextLine = line;
    const TrafficManager* traffic = TrafficManager::Instance();
    if (!m_Map || !traffic || toPoint < 0 || (*m_Map)[toPoint].links.empty()) return;
    // The way on is chosen now, by the same rule and from the car's own draws as when it gets there, so the
    // choice is the one it would have made at the crossing; knowing it, the car slows in time for the turn.
    int from = fromPoint;
    nextTo = toPoint;
    TrafficManager::GetNextRoute(*m_Map, from, nextTo, nextLine, &random);
    Engine::Vec3 start, end;
    traffic->CalcTargetPoint(*m_Map, toPoint, nextTo, nextLine, start, end);
    const Engine::Vec3 a = Unit(Engine::Vec3(target.x - startLine.x, 0, target.z - startLine.z));
    const Engine::Vec3 b = Unit(Engine::Vec3(end.x - start.x, 0, end.z - start.z));
    const float angle = std::acos(std::clamp(Engine::Math::Dot(a, b), -1.0f, 1.0f)) * Engine::Math::Rad2Deg;
    onwardLength = angle < StraightOn && (*m_Map)[toPoint].links.size() == 2
                       ? Engine::Math::Length(Engine::Vec3(end.x - start.x, 0, end.z - start.z))
                       : 0;
    if (angle <= GentleTurn) return;
    // Where a side street meets another at a slant, the right turn from the one into the other is sharper than
    // a car's circle allows at the crossing: it swings wide, its nose into the far lane of the street it turns
    // into. A car standing there at its red light then waited for it, and it for that car, for good.
    if (angle > WideTurn && Engine::Math::Dot(b, Engine::Vec3(-a.z, 0, a.x)) < 0) {
        wideTurn = true;
        traffic->CalcTargetPoint(*m_Map, nextTo, toPoint, 1, farLaneStart, farLaneEnd);
    }
    nextTurn = CrossingTurn(target, a, start, b);
    if (angle <= SharpTurn)
        turnShare = 1 - (1 - SharpTurnShare) * (angle - GentleTurn) / (SharpTurn - GentleTurn);
    else
        turnShare = SharpTurnShare - (SharpTurnShare - TightestTurnShare) * std::min((angle - SharpTurn) / 45, 1.0f);
}

} // namespace Game
