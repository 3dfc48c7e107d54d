#include "game/traffic/Autopilot.h"

#include "art/city/CityBake.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavAreas.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/framework/GameManager.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/DrivingMaths.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/Tank.h"
#include "game/vehicles/VehicleParts.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/robot/Transformer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Game {

static const bool autopilotRegistered =
    Engine::Register<Autopilot>() && Engine::Register<TransformerAutopilot>() && Engine::Register<CollisionTrigger>();

namespace {
using Driving::KmhToMs;
using Driving::Unit;
Engine::Vec3 Flat(Engine::Vec3 v) { return {v.x, 0, v.z}; }

/// Expander and shift of each sensor's length.
struct SensorShape {
    float Expander, Shift;
};
SensorShape ShapeOf(Autopilot::Sensor sensor) {
    switch (sensor) {
    case Autopilot::Sensor::Front:
        return {2, 0};
    case Autopilot::Sensor::Right:
    case Autopilot::Sensor::Left:
        return {1, 0};
    default:
        return {1, 3};
    }
}
} // namespace

void Autopilot::Describe(Engine::Fields& fields) {
    fields.Add("Triggers", &Autopilot::Triggers)
        .Add("NavMeshAgent", &Autopilot::NavMeshAgent)
        .Add("DropPassengersBlockingLayer", &Autopilot::DropPassengersBlockingLayer)
        .Add("MaxDistanceToDrop", &Autopilot::MaxDistanceToDrop)
        .Add("m_OnInit", &Autopilot::m_OnInit)
        .Add("m_DeInit", &Autopilot::m_DeInit);
}

Vehicle::DrivableVehicle* Autopilot::Vehicle() const { return drivableVehicle.Get(); }
Engine::RigidBody* Autopilot::Root() const { return rootBody.Get(); }
HitEntity* Autopilot::InstanceDriver() const { return instanceDriver.Get(); }

void Autopilot::OnWake() {
    const int water = Engine::NavAreas::FromName(WaterAreaName);
    waterMask = water >= 0 ? 1 << water : 0;
    // A car plans its way round water rather than along the bed of a canal, where it would drown, and keeps a
    // car's width and more from the water's edge, which a walker's way passes close by.
    if (NavMeshAgent) {
        NavMeshAgent->AreaMask &= ~(Engine::NavAreaMask(waterMask) |
                                    Engine::NavAreas::Bit(Engine::NavAreas::FromName(Art::City::WatersideArea)));
        // Walkers pay three times for a metre of carriageway; a car pays that for the ground off it, so that it
        // plans along the streets and cuts over a pavement or a square only where that saves as much. Planning
        // as a walker does, it drove along the pavements into lamp posts, benches and the alleys between houses.
        if (const int road = Engine::NavAreas::FromName(Art::City::RoadArea); road >= 0) {
            NavMeshAgent->AreaCosts[size_t(road)] = 1;
            NavMeshAgent->AreaCosts[Engine::NavAreas::Walkable] = Art::City::RoadAreaCost;
        }
        // Its way kept to the kerb, through the cars parked along it, which shoved it aside into the water. The
        // cars' own places within that ground are the same to it.
        for (const char* name : {Art::City::ParkedArea, Art::City::ParkedCarArea})
            if (const int parked = Engine::NavAreas::FromName(name); parked >= 0) {
                NavMeshAgent->AreaCosts[size_t(parked)] = Art::City::ParkedCarCost;
                parkedMask |= Engine::NavAreas::Bit(parked);
            }
    }
    if (!NavMeshAgent && GameManager::ShowDebugs())
        Engine::Log::Warning("{}: the autopilot has no NavMeshAgent", Owner().Name());
    engineAudioSource = Owner().Get<Engine::AudioSource>();
    slowUpdateProc = SlowUpdateProc([] {}, 0.5f);
    sensors.clear();
    if (Triggers)
        for (CollisionTrigger* trigger : Triggers->GetAllInChildren<CollisionTrigger>(true))
            if (auto* box = trigger->Owner().Get<Engine::BoxCollider>()) sensors[trigger->SensorType] = box;
}

void Autopilot::Init(Tactic chosen, Engine::RigidBody* body) {
    tactic = chosen;
    rootBody = body;
    drivableVehicle = body ? body->Owner().Get<Vehicle::DrivableVehicle>() : nullptr;
    wheels.clear();
    steeringWheels.Reset();
    DriverExit = DriverWasKilled = false;
    slotHandedToDriver = false;
    if (!drivableVehicle) return;
    steeringWheels = drivableVehicle->Owner().GetInChildren<Vehicle::SteeringWheels>(true);
    for (Engine::PhysicsWheel* wheel : drivableVehicle->AllWheels()) wheels.emplace_back(wheel);
    if (engineAudioSource) {
        const auto* car = dynamic_cast<const Vehicle::CarSpecific*>(drivableVehicle->VehicleSpecificPrefab.Get());
        if (car && !car->EngineSounds.empty() && car->EngineSounds.front()) {
            engineAudioSource->Clip = car->EngineSounds.front();
            engineAudioSource->Loop = true;
            engineAudioSource->Play();
        }
    }
    for (const auto& wheel : wheels)
        if (wheel) wheel->BrakeTorque = 0;
    LayOutSensors();
    if (NavMeshAgent) {
        NavMeshAgent->Owner().SetActive(true);
        NavMeshAgent->GetTransform().SetLocalPosition(Engine::Vec3(0));
        NavMeshAgent->SetStopped(false);
    }
    isWorking = true;
}

void Autopilot::LayOutSensors() {
    const Vehicle::VehicleSpecific* specific = drivableVehicle ? drivableVehicle->VehicleSpecificPrefab.Get() : nullptr;
    const float w = specific ? specific->MaxWidth : 2;
    const float h = specific ? specific->MaxHeight : 1.5f;
    // This object sits where the car keeps its traffic seat: a car's front bumper, a tank's driver seat. The
    // boxes are laid from the car's own body instead: the front three from its nose, the blocking pair along its
    // flanks from its middle, so that a post beside its doors keeps it from turning into the post.
    Engine::Vec3 low(Engine::Math::Infinity), high(-Engine::Math::Infinity);
    if (rootBody)
        for (const Engine::BoxCollider* box : rootBody->Owner().GetAllInChildren<Engine::BoxCollider>()) {
            if (box->IsTrigger() || box->AttachedBody() != rootBody.Get() ||
                box->GetTransform().IsChildOf(GetTransform()))
                continue;
            for (const Engine::Vec3& world : box->WorldCorners()) {
                const Engine::Vec3 corner = GetTransform().InverseTransformPoint(world);
                low = glm::min(low, corner);
                high = glm::max(high, corner);
            }
        }
    if (low.x > high.x) {
        const float length = specific ? specific->MaxLength : 4.5f;
        low = Engine::Vec3(-w / 2, 0, -length / 2), high = Engine::Vec3(w / 2, h, length / 2);
    }
    if (Triggers)
        Triggers->GetTransform().SetLocalPosition(Engine::Vec3((low.x + high.x) / 2, low.y, (low.z + high.z) / 2));
    const float nose = (high.z - low.z) / 2;
    auto place = [&](Sensor sensor, float width, float x, float z) {
        auto found = sensors.find(sensor);
        if (found == sensors.end() || !found->second) return;
        Engine::BoxCollider& box = *found->second;
        box.SetSize(Engine::Vec3(width, h, box.Size().z));
        box.SetCenter(Engine::Vec3(0, h / 2, box.Center().z));
        box.GetTransform().SetLocalPosition(Engine::Vec3(x, 0, z));
    };
    const float front = w / 2, side = w / 4, blocking = w / 4;
    place(Sensor::Front, front, 0, nose);
    place(Sensor::Right, side, (front + side) / 2, nose);
    place(Sensor::Left, side, -(front + side) / 2, nose);
    place(Sensor::RightBlocking, blocking, (w + blocking) / 2, 0);
    place(Sensor::LeftBlocking, blocking, -(w + blocking) / 2, 0);
    ResizeSensors();
}

void Autopilot::ResizeSensors() {
    const float v = std::min(std::abs(speed), MaxSensorVelocity);
    for (auto& [sensor, box] : sensors) {
        if (!box) continue;
        const SensorShape shape = ShapeOf(sensor);
        Engine::Vec3 size = box->Size();
        // Grown with the speed alone, the front sensor was nothing long at a standstill: nosed up to a wall, the
        // car pushed at it on full throttle, blind to it, until the stuck recovery came.
        const float least = sensor == Sensor::Front || sensor == Sensor::Left || sensor == Sensor::Right
                                ? StandingFrontReach
                                : MinSensorSize;
        size.z = std::max(least, v * SensorSizeVelocityFactor * shape.Expander + shape.Shift);
        box->SetSize(size);
        Engine::Vec3 center = box->Center();
        center.z = size.z / 2;
        box->SetCenter(center);
    }
}

void Autopilot::InitChase(Engine::RigidBody* vehicleBody) {
    Init(Tactic::Chase, vehicleBody);
    if (!drivableVehicle || !rootBody) return;
    cruiseVel = drivableVehicle->MaxSpeed;
    rootBody->SetVelocity(rootBody->GetTransform().Forward() * std::min(cruiseVel, SpeedLimit) * KmhToMs);
    m_OnInit.Invoke();
}

void Autopilot::InitWaypointTour(const std::vector<Engine::Ref<Engine::Transform>>& points,
                                 Engine::RigidBody* vehicleBody) {
    Init(Tactic::WaypointTour, vehicleBody);
    waypoints = points;
    if (!drivableVehicle || !rootBody) return;
    if (waypoints.size() >= 2) {
        float best = Engine::Math::Infinity;
        for (size_t i = 0; i < waypoints.size(); ++i) {
            if (!waypoints[i]) continue;
            const float d = Engine::Math::Distance(waypoints[i]->Position(), rootBody->Position());
            if (d < best) best = d, waypointIndex = int(i);
        }
        SetDestination(waypoints[size_t(waypointIndex)]->Position());
    }
    cruiseVel = std::min(drivableVehicle->MaxSpeed *
                             Engine::Random::Shared(Engine::RandomStream::Traffic).Range(20.0f, 70.0f) * 0.01f,
                         SpeedLimit);
}

void Autopilot::SetDestination(Engine::Vec3 destination) {
    const float now = float(Engine::Time::LevelTime());
    if (!NavMeshAgent || now - lastTimeSetDestination < OneWayTime) return;
    lastTimeSetDestination = now;
    // The ground round the parked cars is dear, but the search weighs it over big polygons: round the inside of
    // a bend its way still cut across the cars at the kerb, and the car nosed up to one of them, backed off and
    // drove into it again, twenty seconds lost each time. It plans clear of them wherever a whole way is, and
    // over them only where none is (a hero among them, a street that they fill). The agent's mask says which
    // ground its way was planned over: asked again with that mask it only slides the way's end, and with the
    // other it searches afresh, so each request searches once for the clear way and once more only when that
    // finds none.
    const Engine::NavAreaMask areas = NavMeshAgent->AreaMask | parkedMask, clear = areas & ~parkedMask;
    const bool wayIsClear = NavMeshAgent->AreaMask == clear;
    NavMeshAgent->AreaMask = clear;
    Engine::NavPath fresh = NavMeshAgent->CalculatePath(destination);
    if (fresh.Status == Engine::NavPathStatus::Complete || !parkedMask) {
        TakeWay(destination, fresh);
        return;
    }
    // No whole clear way from here; a clear way it has that still reaches the hero stands.
    if (wayIsClear) {
        NavMeshAgent->SetDestination(destination);
        if (NavMeshAgent->PathStatus() == Engine::NavPathStatus::Complete) return;
    }
    NavMeshAgent->AreaMask = areas;
    fresh = NavMeshAgent->CalculatePath(destination);
    TakeWay(destination, fresh);
}

void Autopilot::TakeWay(Engine::Vec3 destination, const Engine::NavPath& fresh) {
    // Each request also searches afresh from where the car is. Asked for the same place again, the agent only
    // slides the ends of the way it has: a car that came out at full speed facing away, ran on and turned round
    // kept for good the way it had planned where it came out, thirty metres longer than the one from where it
    // then stood. But the search from one spot does not always find the way that the search from a few metres
    // back found: taking every fresh answer, a car with two ways to the hero swapped between them from one
    // second to the next, turning round on full lock each time, and lost half a minute on the way. It changes
    // its way only for a complete one that is shorter than what is left of the way it has.
    NavMeshAgent->SetDestination(destination);
    const bool complete = NavMeshAgent->PathStatus() == Engine::NavPathStatus::Complete;
    const float kept = NavMeshAgent->HasPath() ? NavMeshAgent->RemainingDistance() : Engine::Math::Infinity;
    if (fresh.Status != Engine::NavPathStatus::Complete || (complete && fresh.Length() + WayChangeGain >= kept)) return;
    NavMeshAgent->ResetPath();
    NavMeshAgent->SetDestination(destination);
}

float Autopilot::CornerKmh(float enough) const {
    // At full speed the car turns too weakly for most corners: rounding the tip of a canal it ran wide into the
    // water. It slows for the corners of its way as far as its agent says it must. The hair above `enough` keeps
    // an answer at that bound from coming back a rounding under it in km/h, where it would slow the car.
    if (!NavMeshAgent || !rootBody) return Engine::Math::Infinity;
    return NavMeshAgent->CornerSpeed(rootBody->GetTransform().Forward(), enough * KmhToMs * (1 + 1e-5f)) / KmhToMs;
}

void Autopilot::ForgetTheWay() {
    // Turning back to the hero, or off from him, the way to where it was going is no use, and the next
    // request plans at once.
    if (NavMeshAgent && NavMeshAgent->Owner().ActiveInHierarchy()) NavMeshAgent->ResetPath();
    lastTimeSetDestination = -OneWayTime;
}

void Autopilot::StopAgent() {
    if (NavMeshAgent && NavMeshAgent->Owner().ActiveInHierarchy()) {
        NavMeshAgent->SetStopped(true);
        NavMeshAgent->ResetPath();
    }
}

void Autopilot::ZeroMotors() {
    for (const auto& wheel : wheels)
        if (wheel) wheel->MotorTorque = 0;
}

void Autopilot::DeInit() {
    isWorking = false;
    if (NavMeshAgent) NavMeshAgent->Owner().SetActive(false);
    speed = stackTimer = exitBlockTime = backOffTimer = pressedTimer = reversedTimer = lastThrottle = 0;
    rearBlocked = false;
    stackSteerSign = backOffSign = 0;
    detourPending = leaving = false;
    detourTimer = 0;
    nosedUpAt = nosedUpHeading = Engine::Vec3(0);
    isStacked = wasStacked = doorBlocked = false;
    heldRecoveries = recoverySign = failedSign = 0;
    if (engineAudioSource) {
        engineAudioSource->Stop();
        engineAudioSource->Clip.Reset();
    }
    for (const auto& wheel : wheels)
        if (wheel) wheel->BrakeTorque = wheel->MotorTorque = wheel->SteerAngle = 0;
    drivableVehicle.Reset();
    wheels.clear();
    steeringWheels.Reset();
    rootBody.Reset();
    target.Reset();
    waypoints.clear();
    if (instanceDriver) instanceDriver->DiedEvent.Remove(this, &Autopilot::DropedCopKillEvent);
    instanceDriver.Reset();
    DriverExit = DriverWasKilled = false;
    slotHandedToDriver = false;
    m_DeInit.Invoke();
}

void Autopilot::LetGo() {
    if (!isWorking) return;
    isWorking = false;
    StopAgent();
    ZeroMotors();
    if (engineAudioSource) engineAudioSource->Stop();
}

void Autopilot::OnSensorStay(Engine::Collider& other, Sensor sensor) {
    // Another trigger (a sensor of its own or of a car beside it, a pickup's zone) stands in nobody's way.
    if (!isWorking || !rootBody || other.IsTrigger()) return;
    // The road under the car is no obstacle.
    static const Engine::Layers::Named terrain{"Terrain"};
    if (other.Owner().Layer() == terrain.Number()) return;
    if (drivableVehicle && other.GetTransform().IsChildOf(drivableVehicle->GetTransform())) return;
    // A lamp post it had knocked down at a corner lay before its nose, and it eased off for it and pushed it along
    // at a crawl for half a minute. What it has knocked loose it shoves aside.
    if (auto* prop = other.Owner().GetInParent<PseudoDynamicObject>(); prop && prop->AlreadyDynamic()) return;
    if (Engine::RigidBody* body = other.AttachedBody()) {
        const Engine::Vec3 closing = body->Velocity() - rootBody->Velocity();
        const float distance = Engine::Math::Distance(body->Position(), rootBody->Position());
        if (Engine::Math::Dot(closing, rootBody->GetTransform().Forward()) > 5 - distance) return;
    }
    switch (sensor) {
    case Sensor::Front:
        frontS = true;
        if (other.Owner().GetInParent<BaseNPC>())
            personAheadSide =
                rootBody->GetTransform().InverseTransformPoint(other.GetTransform().Position()).x < 0 ? -1 : 1;
        else if (const Engine::Vec3 ahead =
                     rootBody->GetTransform().InverseTransformPoint(other.GetTransform().Position());
                 frontAheadSide == 0 || ahead.z < frontAheadZ)
            frontAheadSide = ahead.x < 0 ? -1 : 1, frontAheadZ = ahead.z;
        break;
    case Sensor::Left:
        leftS = true;
        break;
    case Sensor::LeftBlocking:
        leftBlockS = true;
        break;
    case Sensor::Right:
        rightS = true;
        break;
    case Sensor::RightBlocking:
        rightBlockS = true;
        break;
    }
}

void Autopilot::OnFrame() {
    if (isWorking && NavMeshAgent) NavMeshAgent->GetTransform().SetLocalPosition(Engine::Vec3(0));
}

void Autopilot::OnFixedStep() {
    if (!isWorking || !rootBody || !drivableVehicle) return;
    const float dt = Engine::Time::Delta();
    if (drivableVehicle->DeepInWater) {
        isWorking = false;
        rootBody->SetVelocity(Engine::Vec3(0));
        for (const auto& wheel : wheels)
            if (wheel) wheel->BrakeTorque = BrakeTorque, wheel->MotorTorque = 0;
        StopAgent();
        return;
    }
    slowUpdateProc.ProceedOnFixedUpdate(dt);
    speed = rootBody->GetTransform().InverseTransformDirection(rootBody->Velocity()).z;
    if (std::abs(speed) < StackVelocity * KmhToMs && !isStacked) {
        stackTimer += dt;
        if (stackTimer > StackTimeToAction) isStacked = true;
    }
    WatchRecovery();
    ResizeSensors();
    if (tactic == Tactic::WaypointTour)
        Patrol(dt);
    else if (!CrewGoesForTheHero())
        DriveOff(dt);
    else
        Chase(dt);
    if (drivableVehicle) drivableVehicle->ApplyStabilization(dt * StabilizationForce);
    SetSensorFlags(false, false, false, false, false);
    personAheadSide = frontAheadSide = 0;
}

void Autopilot::WatchRecovery() {
    // Pressed against a street prop that only a hard knock tips over (a lamp post at its corner), the car
    // backed and turned and got nowhere, and the police never came. Once two recoveries running have left it
    // where the first of them began, the props it stands against give, as a knock would have made them, and
    // so at every further try there. Caught between a lamp post and a wall, each recovery shuttled it a few
    // metres from one to the other, so that none of them on its own seemed to have failed.
    if (isStacked && !wasStacked) {
        recoveryFrom = rootBody->Position();
        if (Engine::Math::Distance(recoveryFrom, heldAt) > HeldReach) heldAt = recoveryFrom, heldRecoveries = 0;
    }
    if (!isStacked && wasStacked) {
        const bool failed = Engine::Math::Distance(rootBody->Position(), recoveryFrom) < 1;
        // Pressed at a rear corner (a post, a wall), backing and turning on one lock swings the car into what
        // holds it at every try, and it stood there turning for good. The next try takes the other lock.
        failedSign = failed ? recoverySign : 0;
        heldRecoveries = Engine::Math::Distance(rootBody->Position(), heldAt) < HeldReach ? heldRecoveries + 1 : 0;
        if (heldRecoveries >= 2) {
            std::array<Engine::Ref<Engine::Collider>, 32> found;
            const Engine::Transform& car = rootBody->GetTransform();
            const int count =
                Engine::Physics::OverlapBox(car.Position() + car.Up(), Engine::Vec3(1.5f, 1.2f, 3.2f), car.Rotation(),
                                            found, Engine::LayerMask::All(), Engine::TriggerInteraction::Ignore);
            for (int k = 0; k < count; ++k)
                if (found[size_t(k)])
                    if (auto* prop = found[size_t(k)]->Owner().GetInParent<PseudoDynamicObject>();
                        prop && !prop->AlreadyDynamic())
                        prop->ReplaceOnDynamic(Engine::Vec3(0), Engine::Vec3(0));
        }
    }
    wasStacked = isStacked;
}

bool Autopilot::PathLeadsIntoWater() const {
    if (!NavMeshAgent) return false;
    Engine::NavHit hit;
    if (NavMeshAgent->SamplePathPosition(Engine::NavAreas::All, 50, hit)) return true;
    return hit.Area >= 0 && (waterMask & (1 << hit.Area)) != 0;
}

void Autopilot::Chase(float dt) {
    Character::PlayerInteractionsManager* hub = Character::PlayerInteractionsManager::Instance();
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    target.Reset();
    if (hub && hub->IsDrivingAVehicle() && hub->LastDrivableVehicle)
        target = hub->LastDrivableVehicle->MainRigidbody();
    else if (players && players->Player)
        target = players->Player->Get<Engine::RigidBody>();
    if (!target) return;
    if (leaving) leaving = false, ForgetTheWay();
    const Engine::Vec3 from = NavMeshAgent ? NavMeshAgent->GetTransform().Position() : rootBody->Position();
    const Engine::Vec3 targetPosition = target->Position();
    const float d = Engine::Math::Length(Flat(targetPosition - from));
    const Engine::Transform& car = rootBody->GetTransform();
    float throttle = 0, steer = 0;

    // Stopped with its driver's door against a wall, the officer could never get out and the car stood there for
    // good: it drives on and tries again a few metres further.
    if (doorBlocked && Engine::Math::Distance(rootBody->Position(), doorBlockedAt) > DoorBlockedMove)
        doorBlocked = false;
    if (d < MaxDistanceToDrop && Engine::Math::Length(target->Velocity()) < MaxTargetVelocityToDrop * KmhToMs &&
        !doorBlocked) {
        steer = car.InverseTransformDirection(target->GetTransform().Forward()).x;
        ProceedSensors(0, throttle, steer);
        if (speed < MaxTargetVelocityToDrop && exitBlockTime <= 0) {
            exitBlockTime = ExitBlockedCheckFreq;
            Engine::Vec3 offset(0);
            const Character::Player* hero = players ? players->Player.Get() : nullptr;
            const bool blocked =
                hero && drivableVehicle->IsDoorBlockedOffset(DropPassengersBlockingLayer, *hero, offset, true);
            if (blocked && !dynamic_cast<Vehicle::DrivableTank*>(drivableVehicle.Get())) {
                doorBlocked = true;
                doorBlockedAt = rootBody->Position();
            }
            if (!blocked && !drivableVehicle->DeepInWater && !PathLeadsIntoWater() &&
                !dynamic_cast<Vehicle::DrivableTank*>(drivableVehicle.Get()) && CrewGoesForTheHero()) {
                isWorking = false;
                DropPassangers();
                return;
            }
        }
    } else {
        const Engine::Vec3 destination = targetPosition + target->GetTransform().Forward() * TargetForwardShift;
        Engine::Vec3 heading;
        float desired = cruiseVel;
        if (d > NavigatorToUseDistance && NavMeshAgent) {
            SetDestination(destination);
            heading = NavMeshAgent->DesiredVelocity();
            if (Engine::Math::LengthSquared(Flat(heading)) < 0.01f) heading = destination - from;
            desired = std::min(desired, CornerKmh(desired));
        } else {
            heading = destination - from;
        }
        if (detourTimer > 0 && !detourPending) {
            // Going round what blocked its way, until it is beside or past the point it goes round by.
            const Engine::Vec3 left = Flat(detourTo - from);
            detourTimer -= dt;
            if (Engine::Math::Length(left) < 2 || Engine::Math::Dot(left, detourAlong) < 0) detourTimer = 0;
            heading = left;
            desired = std::min(desired, DetourKmh);
        }
        const Engine::Vec3 local = car.InverseTransformDirection(Unit(Flat(heading)));
        steer = local.x;
        TurnRoundIfBehind(local, steer, desired);
        if (local.z < 0) {
            // On a canal's bank the circle took it over the edge, and so did the straight run that its flank
            // sensors held it to. With water before its nose it backs round on the other lock, as a driver turns
            // in a narrow street, and tries again; with water behind it too, it turns as before.
            if (backOffTimer <= 0 && !isStacked && WaterOnTheWay(1, steer) && !WaterOnTheWay(-1, -steer)) {
                backOffTimer = BackOffTime;
                backOffSign = steer < 0 ? 1 : -1;
                detourTimer = 0;
                detourPending = false;
            }
        }
        // With something at both flanks it has no side to swerve to, and its blocking sensors, reaching past its
        // nose at speed, hold its wheels straight. Turning into a narrow street it ran on past the corner into
        // the wall across the way; at a crawl they reach no further than its nose, and it turns once the
        // corner is behind its doors.
        if (leftBlockS && rightBlockS) desired = std::min(desired, SqueezeKmh);
        // Its door blocked where it stopped for the hero, it drives on past the point it makes for, pulling away
        // from what stands at its driver's side: stopping at that point, it never went the few metres to where the
        // door opens, and driving straight on along a wall, the door was still against it there.
        if (doorBlocked)
            steer = DoorPullAway, desired = std::min(desired, SqueezeKmh);
        else if (Engine::Math::Length(Flat(destination - from)) < CheckChaseDistance)
            desired = 0;
        // Nosed up to a wall or a car (at its bumper or either corner of it) with its way off to a side, it stood
        // there until the stuck recovery came, and the recovery's fixed locks shuttled it about in the gap. It
        // backs off on the lock that swings its nose toward its way, as a driver turns in a narrow street, and
        // tries again.
        // Round the inside of a sharp turn its front corner or its flank went against the building at the corner,
        // where none of its sensors reaches, and it pushed there on full throttle until the stuck recovery came
        // three seconds later and shuttled it off in a crawl: pushing on the spot is being nosed up too.
        const bool pushing =
            lastThrottle > 0.5f && std::abs(speed) < PressedKmh * KmhToMs && !isStacked && backOffTimer <= 0;
        pressedTimer = pushing ? pressedTimer + dt : 0;
        const bool pressed = pressedTimer > PressedTime;
        // Stopped with a lamp post just off its nose and its way straight on past it, its front sensor held it on
        // the brake, nothing above made it back off, and it stood there until the stuck recovery, which reversed
        // it and brought it forward into the same post. Held so while it wants to go on, it backs off and goes
        // round on the side away from the post.
        const bool heldAhead = frontS && frontAheadSide != 0 && personAheadSide == 0 && desired > SqueezeKmh &&
                               std::abs(speed) < PressedKmh * KmhToMs && !isStacked && backOffTimer <= 0;
        heldAheadTimer = heldAhead ? heldAheadTimer + dt : 0;
        const bool held = heldAheadTimer > PressedTime;
        const bool nosedUp = frontS || leftS || rightS || pressed;
        // Still where backing off met something behind it, it drives on forward instead.
        if (rearBlocked && Engine::Math::Length(Flat(rootBody->Position() - rearBlockedAt)) > RearBlockedReach)
            rearBlocked = false;
        if (backOffTimer <= 0 && !isStacked && nosedUp && !rearBlocked && std::abs(speed) < BackOffKmh * KmhToMs &&
            (local.z < 0.9f || (leftBlockS && rightBlockS) || pressed || held)) {
            pressedTimer = heldAheadTimer = 0;
            backOffTimer = BackOffTime;
            // Backing on this lock swings its nose toward its way, or away from the post it was held at.
            backOffSign = held ? frontAheadSide : local.x < 0 ? 1 : -1;
            // Nosed up again where it was last time, heading the same way, backing off has not freed its way: it
            // stood shuttling between two of a square's fittings for half a minute, its way through the gap
            // between them. It backs out a car's length and goes round them, on a side with room for it.
            const Engine::Vec3 at = rootBody->Position(), facing = Unit(Flat(car.Forward()));
            const bool again = Engine::Math::Length(Flat(at - nosedUpAt)) < PocketReach &&
                               Engine::Math::Dot(facing, nosedUpHeading) > std::cos(PocketTurn * Engine::Math::Deg2Rad);
            nosedUpAt = at, nosedUpHeading = facing;
            detourTimer = 0;
            if (again && ChooseDetour(0)) {
                detourPending = true;
                backOffTimer = DetourTime / 2;
            }
        }
        ProceedSensors(desired, throttle, steer);
        // Someone on foot before its nose, once it has eased off to a walk for him: it waited at his back, its nose
        // against him, and a man at his mark on the pavement stays there. It edges round him, away from his side.
        if (personAheadSide != 0 && std::abs(speed) < SqueezeKmh * KmhToMs && !isStacked && backOffTimer <= 0 &&
            !(leftBlockS && rightBlockS)) {
            steer = -float(personAheadSide);
            throttle = std::clamp((std::min(desired, SqueezeKmh) - speed * 3.6f) / SpeedAccuracy, -1.0f, 1.0f);
        }
        if (backOffTimer > 0 && !isStacked && WaterOnTheWay(-1, float(backOffSign))) backOffTimer = 0;
        if (backOffTimer > 0 && !isStacked) {
            backOffTimer -= dt;
            // Backed up against a lamp post just behind it in a crossing, it pushed on the spot for the whole of each
            // back-off, and backed off again the moment it ended, and stood there for the stuck recovery, which
            // reversed into the post as well: seven seconds lost. Held there, it gives up backing off.
            const bool pushedBack = lastThrottle < -0.5f && std::abs(speed) < PressedKmh * KmhToMs;
            reversedTimer = pushedBack ? reversedTimer + dt : 0;
            if (reversedTimer > PressedTime) {
                backOffTimer = reversedTimer = 0;
                detourPending = false;
                rearBlocked = true;
                rearBlockedAt = rootBody->Position();
            }
        }
        if (backOffTimer > 0 && !isStacked) {
            throttle = -1;
            // Swinging its nose into what stands at that flank (a car parked round the corner) only pressed it
            // harder there: it backs straight out until that side is clear.
            const bool noseSideBlocked = backOffSign < 0 ? rightBlockS : leftBlockS;
            steer = noseSideBlocked || detourPending ? 0 : float(backOffSign);
            const Vehicle::VehicleSpecific* specific = drivableVehicle->VehicleSpecificPrefab.Get();
            if (detourPending && (backOffTimer <= 0 || Engine::Math::Length(Flat(rootBody->Position() - nosedUpAt)) >
                                                           (specific ? specific->MaxLength : 4.5f))) {
                backOffTimer = 0;
                detourPending = false;
                detourTimer = DetourTime;
            }
        }
        ProceedStack(throttle, steer, dt);
        // The stuck recovery's last second forward took it over a canal's edge it had stopped short of.
        if (isStacked && throttle > 0 && WaterOnTheWay(1, steer)) throttle = 0;
    }
    lastThrottle = throttle;
    Apply(throttle, steer, dt);
    exitBlockTime -= dt;
}

bool Autopilot::IsWaterAt(Engine::Vec3 at) {
    const int water = Engine::NavAreas::FromName(WaterAreaName);
    if (water < 0) return false;
    for (const float down : {0.0f, WaterBedLook})
        if (Engine::Navigation::AreaAt(at - Engine::Vec3(0, down, 0)) == water) return true;
    return false;
}

bool Autopilot::WaterOnTheWay(int direction, float steer) const {
    // Points past the car's leading end and its corners, a step at a time along the way it would roll on this
    // lock, and straight on since its sensors may hold its wheels straight: as far as it takes to stop, and a
    // metre more. The bank slopes down before the water is deep enough to count as water, and the car that had
    // its nose on the slope could not back up it, so it looks a margin beyond its end. The canal's bed lies
    // deeper than a look round the road's level reaches, so each point is looked at twice.
    if (!waterMask || !rootBody) return false;
    const Vehicle::VehicleSpecific* specific = drivableVehicle->VehicleSpecificPrefab.Get();
    const float halfLength = (specific ? specific->MaxLength : 4.5f) / 2,
                halfWidth = (specific ? specific->MaxWidth : 2) / 2;
    const float braking = std::min(speed * speed / (2 * WaterStopDeceleration), WaterLookBeyondStop);
    const float reach = 1 + (float(direction) * speed > 0 ? braking : 0);
    const Engine::Transform& car = rootBody->GetTransform();
    const float sign = float(direction);
    for (const float lock : {steer, 0.0f}) {
        Engine::Vec3 at = car.Position(), facing = Unit(Flat(car.Forward()));
        for (float rolled = 0; rolled <= reach; rolled += WaterLookStep) {
            const Engine::Vec3 side(facing.z, 0, -facing.x);
            const Engine::Vec3 end = at + facing * (sign * (halfLength + WaterMargin));
            if (IsWaterAt(end) || IsWaterAt(end + side * halfWidth) || IsWaterAt(end - side * halfWidth)) return true;
            at += facing * (sign * WaterLookStep);
            facing = Unit(facing + side * (sign * lock * WaterLookStep / TurnRadius));
        }
    }
    return false;
}

bool Autopilot::ChooseDetour(int asked) {
    // Beside what blocks its way, a car's length ahead and two of its widths aside: the side asked for, or else
    // the side its way bends to, first, else the other, whichever has room for the car all the way from a length
    // behind it.
    const Vehicle::VehicleSpecific* specific = drivableVehicle->VehicleSpecificPrefab.Get();
    const float w = specific ? specific->MaxWidth : 2, length = specific ? specific->MaxLength : 4.5f,
                h = specific ? specific->MaxHeight : 1.5f;
    const Engine::Transform& car = rootBody->GetTransform();
    const Engine::Vec3 along = Unit(Flat(car.Forward())), side = Unit(Flat(car.Right()));
    const Engine::Vec3 way = NavMeshAgent ? Flat(NavMeshAgent->DesiredVelocity()) : Engine::Vec3(0);
    const int first = asked != 0 ? asked : Engine::Math::Dot(way, side) < 0 ? -1 : 1;
    const Engine::Vec3 back = car.Position() - along * length;
    for (const int sign : {first, -first}) {
        const Engine::Vec3 to = car.Position() + along * length + side * (float(sign) * 2 * w);
        const Engine::Vec3 run = Flat(to - back);
        // From knee height up: the kerb it would climb is no wall.
        const Engine::Vec3 centre = (back + to) / 2.0f + Engine::Vec3(0, (h + 0.5f) / 2, 0);
        std::array<Engine::Ref<Engine::Collider>, 16> found;
        const int count = Engine::Physics::OverlapBox(
            centre, Engine::Vec3(w / 2, std::max(h - 0.5f, 0.2f) / 2, Engine::Math::Length(run) / 2),
            Engine::Math::LookRotation(Unit(run)), found, DropPassengersBlockingLayer,
            Engine::TriggerInteraction::Ignore);
        bool clear = true;
        for (int k = 0; k < count && k < int(found.size()); ++k)
            if (found[size_t(k)] && !found[size_t(k)]->GetTransform().IsChildOf(drivableVehicle->GetTransform()))
                clear = false;
        if (clear) {
            detourTo = to;
            detourAlong = along;
            return true;
        }
    }
    return false;
}

void Autopilot::Patrol(float dt) {
    if (waypoints.size() < 2) return;
    const Engine::Vec3 from = NavMeshAgent ? NavMeshAgent->GetTransform().Position() : rootBody->Position();
    if (waypoints[size_t(waypointIndex)] &&
        Engine::Math::Distance(from, waypoints[size_t(waypointIndex)]->Position()) < CheckDistance) {
        waypointIndex = (waypointIndex + 1) % int(waypoints.size());
        if (waypoints[size_t(waypointIndex)]) SetDestination(waypoints[size_t(waypointIndex)]->Position());
    }
    Engine::Vec3 heading = NavMeshAgent ? NavMeshAgent->DesiredVelocity() : Engine::Vec3(0);
    if (Engine::Math::LengthSquared(Flat(heading)) < 0.01f && waypoints[size_t(waypointIndex)])
        heading = waypoints[size_t(waypointIndex)]->Position() - from;
    const Engine::Vec3 local = rootBody->GetTransform().InverseTransformDirection(Unit(Flat(heading)));
    float steer = local.x, throttle = 0;
    float desired = std::min(cruiseVel, CornerKmh(cruiseVel));
    TurnRoundIfBehind(local, steer, desired);
    ProceedSensors(desired, throttle, steer);
    ProceedStack(throttle, steer, dt);
    Apply(throttle, steer, dt);
}

void Autopilot::DriveOff(float dt) {
    // A police car that came for a hero who then got away followed him about, siren going, under a map with no
    // star on it, or stood beside him for good. It drives off away from him, as a patrol goes back to its round,
    // and the city takes it off the map once it is out of the sectors round him. A new crime turns it back.
    const Engine::Vec3 from = NavMeshAgent ? NavMeshAgent->GetTransform().Position() : rootBody->Position();
    const Engine::Transform& car = rootBody->GetTransform();
    if (!leaving || Engine::Math::Length(Flat(leaveTo - from)) < CheckDistance) {
        const Character::PlayerManager* players = Character::PlayerManager::Instance();
        Engine::Vec3 away =
            players && players->Player ? Flat(from - players->Player->GetTransform().Position()) : Engine::Vec3(0);
        if (Engine::Math::LengthSquared(away) < 1) away = Flat(car.Forward());
        leaveTo = from + Unit(away) * LeaveReach;
        leaving = true;
        ForgetTheWay();
    }
    SetDestination(leaveTo);
    Engine::Vec3 heading = NavMeshAgent ? NavMeshAgent->DesiredVelocity() : Engine::Vec3(0);
    if (Engine::Math::LengthSquared(Flat(heading)) < 0.01f) heading = leaveTo - from;
    const Engine::Vec3 local = car.InverseTransformDirection(Unit(Flat(heading)));
    float steer = local.x, throttle = 0;
    float desired = std::min(cruiseVel, LeaveKmh);
    desired = std::min(desired, CornerKmh(desired));
    TurnRoundIfBehind(local, steer, desired);
    ProceedSensors(desired, throttle, steer);
    ProceedStack(throttle, steer, dt);
    Apply(throttle, steer, dt);
}

void Autopilot::TurnRoundIfBehind(Engine::Vec3 local, float& steer, float& desired) const {
    // Steering by the small sideways part of a heading behind it, a car on its round drove off away from its next
    // point. Turning round on full lock it keeps a tenth of its pace, whatever the corners beyond ask.
    if (local.z >= 0) return;
    steer = Engine::Math::Sign(local.x);
    desired = cruiseVel * 0.1f;
}

void Autopilot::ProceedSensors(float desired, float& throttle, float& steer) const {
    throttle = 0;
    if (isStacked) return;
    if (frontS) desired = speed * 3.6f * 0.95f;
    if (rightBlockS) steer = std::clamp(steer, -1.0f, 0.0f);
    if (leftBlockS) steer = std::clamp(steer, 0.0f, 1.0f);
    if (leftS && !rightBlockS)
        steer += 0.5f;
    else if (rightS && !leftBlockS)
        steer -= 0.5f;
    throttle = std::clamp((desired - speed * 3.6f) / SpeedAccuracy, -1.0f, 1.0f);
    steer = std::clamp(steer, -1.0f, 1.0f);
}

void Autopilot::ProceedStack(float& throttle, float& steer, float dt) {
    if (!isStacked) return;
    stackTimer -= dt;
    const float t = stackTimer;
    throttle = -1;
    if (stackSteerSign == 0) stackSteerSign = recoverySign = failedSign != 0 ? -failedSign : (steer < 0 ? 1 : -1);
    steer = float(stackSteerSign);
    if (t - std::trunc(t / 2) <= 1) {
        throttle = 1;
        steer = -float(stackSteerSign);
    }
    if (stackTimer <= 0) {
        isStacked = false;
        stackSteerSign = 0;
        stackTimer = 0;
    }
}

void Autopilot::Apply(float throttle, float steer, float dt) {
    if (!rootBody || !drivableVehicle) return;
    const bool braking = throttle * speed < 0;
    rootBody->AddRelativeForce(Engine::Vec3(0, 0, throttle * PullForce * dt * (braking ? OnBrakeForceMultiplier : 1)));
    const float torque = wheels.empty() ? 0 : dt * throttle * EngineTorque / float(wheels.size());
    for (const auto& wheel : wheels)
        if (wheel) wheel->MotorTorque = torque;
    const bool tank = dynamic_cast<Vehicle::DrivableTank*>(drivableVehicle.Get()) != nullptr;
    const float yaw = (speed < 0 ? -1.0f : 1.0f) * steer * RotateForce * dt * (tank ? 2000.0f : 1.0f);
    rootBody->AddRelativeTorque(Engine::Vec3(0, yaw, 0));
    if (steeringWheels) {
        const float f = 1 - std::abs(speed) / (1.2f * drivableVehicle->MaxSpeed * KmhToMs);
        for (const auto& wheel : steeringWheels->Wheels)
            if (wheel) wheel->SteerAngle = steer * SteerMaxAngle * f;
    }
}

bool Autopilot::CrewGoesForTheHero() const {
    // A hero who got away, his last half star gone while the car was still on its way, saw it pull up beside him
    // all the same and its officer get out shooting. The car drives off with its officer in his seat instead, and
    // turns back the moment a new crime puts a star, or half of one, back over the map.
    return PoliceWantTheHero();
}

bool Autopilot::PoliceWantTheHero() {
    return !FactionsManager::Exists() || FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police) < 0;
}

void Autopilot::DropPassangers() {
    // A second call finds the crew already out and changes nothing.
    if (DriverExit) return;
    DriverExit = true;
    StopForDrop();
    TrafficManager* traffic = TrafficManager::Instance();
    DummyDriver* model = drivableVehicle ? drivableVehicle->DummyDriver.Get() : nullptr;
    if (model && model->OnVehicle()) {
        DriverWasKilled = model->DriverDead;
        if (DriverWasKilled && traffic) traffic->FreeCopVehicleSlot();
        Character::PlayerManager* players = Character::PlayerManager::Instance();
        model->InitOutOfVehicle(false, players ? players->PlayerAsTarget() : nullptr, false);
        drivableVehicle->OpenVehicleDoor(Vehicle::VehicleDoor::LeftDoor, false);
        HumanoidStatusNPC* walker = model->InitedStatusNPC();
        instanceDriver = walker;
        if (walker) {
            walker->DiedEvent.Add(this, &Autopilot::DropedCopKillEvent);
            Engine::SceneObject& walkerObject = walker->NPC() ? walker->NPC()->Owner() : walker->Owner();
            if (!DriverWasKilled && PoolManager::Exists()) {
                // The officer on foot holds the police slot from now on.
                slotHandedToDriver = true;
                PoolManager::Instance().AddBeforeReturnEvent(&walkerObject, *this, [](Engine::SceneObject&) {
                    if (TrafficManager* manager = TrafficManager::Instance()) manager->FreeCopVehicleSlot();
                });
            }
        }
    } else {
        // Nobody got out (the officer was pulled or thrown out before), so the car's own return frees
        // its slot.
        slotHandedToDriver = false;
    }
}

void Autopilot::StopForDrop() {
    isWorking = false;
    if (rootBody) rootBody->SetVelocity(Engine::Vec3(0));
    for (const auto& wheel : wheels)
        if (wheel) wheel->BrakeTorque = BrakeTorque, wheel->MotorTorque = 0;
    StopAgent();
}

void Autopilot::ChangeDropedCopKillEvent() {
    if (instanceDriver) instanceDriver->DiedEvent.Remove(this, &Autopilot::DropedCopKillEvent);
}

// --- robot cars ---

void TransformerAutopilot::Describe(Engine::Fields& fields) { Autopilot::Describe(fields); }

void TransformerAutopilot::DropPassangers() {
    if (DriverExit) return;
    DriverExit = true;
    StopForDrop();
    Vehicle::DrivableVehicle* car = Vehicle();
    auto* mark = car ? car->Get<Vehicle::CarTransformer>() : nullptr;
    if (!mark || !mark->NPCRobotPrefab || !PoolManager::Exists()) return;
    PoolManager& pool = PoolManager::Instance();
    Engine::SceneObject& carObject = car->Owner();
    const Engine::Transform& pose = carObject.GetTransform();
    Engine::SceneObject& robot = pool.GetFromPool(*mark->NPCRobotPrefab, pose.Position(), pose.Rotation());
    auto* change = robot.Get<Vehicle::Transformer>();
    if (!change) {
        pool.ReturnToPool(&robot);
        return;
    }
    transformer = &robot;
    TrafficManager* traffic = TrafficManager::Instance();
    if (traffic) {
        traffic->TakeTransformerVehicleSlot();
        Engine::Ref<Vehicle::Transformer> changeRef(change);
        pool.AddBeforeReturnEvent(&robot, *traffic, [changeRef](Engine::SceneObject&) {
            if (changeRef) changeRef->DeInit();
            if (TrafficManager* manager = TrafficManager::Instance()) manager->FreeTransformerVehicleSlot();
        });
    }
    // The robot rides in the car until it stands up; standing up sends the car, and this driver, back.
    robot.GetTransform().SetParent(&carObject.GetTransform());
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    change->Transform(&carObject, players ? players->PlayerAsTarget() : nullptr);
    // A robot that could not start its change (it tried a moment ago in its last life) does not ride on
    // unseen in a car that stands still for good: it goes back, and frees its slot.
    if (!change->transformating) {
        transformer.Reset();
        pool.ReturnToPool(&robot);
    }
}

// --- sensors ---

void CollisionTrigger::Describe(Engine::Fields& fields) { fields.Add("SensorType", &CollisionTrigger::SensorType); }

void CollisionTrigger::OnTriggerStay(Engine::Collider& other) {
    if (autopilot) autopilot->OnSensorStay(other, SensorType);
}

} // namespace Game
