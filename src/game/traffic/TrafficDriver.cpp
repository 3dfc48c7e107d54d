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
#include "game/traffic/RoadMap.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleParts.h"
#include "game/vehicles/VehicleSpecific.h"

#include <algorithm>
#include <cmath>

namespace Game {

static const bool registered = Engine::Register<TrafficDriver>();

namespace {
constexpr float KmhToMs = 1 / 3.6f;
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
Engine::Vec3 Unit(Engine::Vec3 v) { return Engine::Math::LengthSquared(v) > 0 ? Engine::Math::Normalize(v) : v; }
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
    stuckTime = reverseTime = 0;
    initTime = float(Engine::Time::LevelTime());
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
        cruiseVel =
            std::min(drivableVehicle->MaxSpeed * float(Engine::Random::Shared().Range(20, 40)) * 0.01f, SpeedLimit);
    }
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
    if (RootBody) RootBody->SetVelocity(Unit(target - startLine) * cruiseVel * KmhToMs);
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
    klaxonTimeout = Engine::Random::Shared().Range(KlaxonTimeoutMin, KlaxonTimeoutMax);
}

void TrafficDriver::OnFixedStep() {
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
    if (traffic && Engine::Math::Distance(position, target) < NextPointDistance) {
        TrafficManager::GetNextRoute(*m_Map, fromPoint, toPoint, line);
        traffic->CalcTargetPoint(*m_Map, fromPoint, toPoint, line, startLine, target);
    }
    const Engine::Vec3 lane = target - startLine;
    const Engine::Vec3 n = {-Unit(lane).z, 0, Unit(lane).x};
    const Engine::Vec3 toTarget = target - position;
    // The lane's points float above the road and the body's origin does not; only the sideways distance counts,
    // or every car would seem off its line and crawl at half its speed.
    const Engine::Vec3 flatLane(lane.x, 0, lane.z), flatToTarget(toTarget.x, 0, toTarget.z);
    const float laneLength = Engine::Math::Length(flatLane);
    const float offLine =
        laneLength > 0 ? Engine::Math::Length(Engine::Math::Cross(flatToTarget, flatLane)) / laneLength : 0;
    // The car steers for a point on its lane's line a little ahead of itself, not for the far end of the lane:
    // aimed at the end, a car that came out of a turn or changed lanes at a crossing closed on its line only at
    // the end of the link and drove all of it off the line at half its speed. Near the end both are the same.
    Engine::Vec3 aim = target;
    if (laneLength > 0) {
        const Engine::Vec3 along = flatLane / laneLength;
        const float done = laneLength - Engine::Math::Dot(flatToTarget, along);
        aim = startLine + lane * (std::clamp(done + LookAhead, 0.0f, laneLength) / laneLength);
    }
    Engine::Vec3 direction = Unit(aim - position);
    float align = Engine::Math::Dot(direction, car.Forward());
    const float lineSize = traffic ? traffic->RoadLineSize : 3;
    if (offLine > lineSize * LineFollowAccuracy) {
        direction = Unit(direction + n * ReturnToLineSpeed * Engine::Math::Dot(n, direction));
        align *= 0.5f;
    }
    speed = car.InverseTransformDirection(RootBody->Velocity()).z;
    // A way that lies behind the car (the turn at a dead end) is taken slowly and at full lock: at the speed of
    // its lane and with the little steering a target straight behind gives, the car ran into the end of the road.
    const float desired = CalcCurrentCruiseVel() * std::max(align, MinSpeedValue);
    float gas = std::abs(desired - speed) > SpeedAccuracy ? Sign(desired - speed) : 0;
    // A car that pushes on with nothing in its trigger and gets nowhere is held by what the trigger does not
    // meet: a post, a wall, the bank it ran onto turning at the end of a road. Pushing on for ever, it stood
    // there; it backs off a little with its wheels turned the other way and drives on.
    if (reverseTime > 0) {
        reverseTime -= dt;
        gas = -1;
    } else if (!roadBlocked && desired > StuckSpeed && std::abs(speed) < StuckSpeed) {
        stuckTime += dt;
        if (stuckTime > StuckTimeout) {
            stuckTime = 0;
            reverseTime = ReverseTime;
        }
    } else {
        stuckTime = 0;
    }
    const bool reversing = reverseTime > 0;
    const bool braking = !reversing && Sign(gas) * Sign(speed) < 0 && gas != 0;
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
    steer = local.z < 0 ? Sign(local.x) : Engine::Math::Normalize(Engine::Vec3(local.x, 0, local.z)).x;
    if (reversing) steer = -steer;
    RootBody->AddRelativeTorque(Engine::Vec3(0, Sign(speed) * steer * float(rotateForce) * dt, 0));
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
        // A car that stands for something keeps its box as long as it was: shrunk to the standing length, the
        // box would let go of a person a few metres ahead and the car would roll on into him.
        const float length = std::max(std::abs(speed) * CollideTriggerSpeedCoef, MinTriggerSize);
        size.z = roadBlocked ? std::max(size.z, length) : length;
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

bool TrafficDriver::Meets(const Engine::Collider& other) const {
    const int layer = other.Owner().Layer();
    if (layer == PseudoObstacleLayerNumber) return true;
    if (other.IsTrigger()) return false;
    static const Engine::LayerMask meets =
        Engine::Layers::Mask({"Player", "Character", "BigDynamic", "SmallDynamic", "Vehicle", "Ragdoll"});
    return meets.Contains(layer);
}

void TrafficDriver::OnTriggerStay(Engine::Collider& other) {
    if (!IsControlled || !Meets(other)) return;
    if (drivableVehicle && other.GetTransform().IsChildOf(drivableVehicle->GetTransform())) return;
    stayTimeout = StayTimeout;
    roadBlocked = true;
    if (calculateStartSpeed) {
        lastVehicle = other.Owner().GetInParent<Vehicle::DrivableVehicle>(true);
        pseudoObsacleObject = other.Owner().Layer() == PseudoObstacleLayerNumber ? &other.Owner() : nullptr;
    }
}

} // namespace Game
