// The traffic driver's look at the way ahead: what in its trigger holds it, what it may go round or push aside
// and how it goes round, the waits it keeps at a turn and the rings of waits it breaks, and its turn at a dead
// end. The driving itself is in TrafficDriver.cpp.

#include "game/traffic/TrafficDriver.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/Walkers.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/DrivingMaths.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/RoadMap.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Game {

namespace {
using Driving::Unit;
/// Every solid box of a car's live objects, the car's own first. A car turning round asks at every step, so
/// nothing is listed on the heap.
template <class Visit>
void VisitCarSolidBoxes(const Engine::SceneObject& object, Visit&& visit) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        const auto* box = dynamic_cast<const Engine::BoxCollider*>(component.get());
        if (box && !box->IsDestroying() && !box->IsTrigger()) visit(*box);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) VisitCarSolidBoxes(object.ChildObject(i), visit);
}
} // namespace

bool TrafficDriver::Meets(const Engine::Collider& other) const {
    const int layer = other.Owner().Layer();
    if (layer == PseudoObstacleLayerNumber) return true;
    if (other.IsTrigger()) return false;
    static const Engine::LayerMask meets =
        Engine::Layers::Mask({"Player", "Character", "BigDynamic", "SmallDynamic", "Vehicle", "Ragdoll"});
    return meets.Contains(layer);
}

Engine::SceneObject& TrafficDriver::CarObject() const { return drivableVehicle->Owner(); }

bool TrafficDriver::Holds(const std::vector<Engine::Ref<Engine::SceneObject>>& list, const Engine::SceneObject* thing) {
    return std::any_of(list.begin(), list.end(), [thing](const auto& item) { return item.Get() == thing; });
}

bool TrafficDriver::CanGoRound(const Engine::Collider& other, Engine::SceneObject& thing) const {
    // Never round a red light, the hero or anyone who is going somewhere: they are waited for. Someone standing
    // about stays where he is for good, out of a fight in the middle of the street as well as at his post, and is
    // gone round like anything else standing.
    static const Engine::LayerMask standing = Engine::Layers::Mask({"BigDynamic", "SmallDynamic", "Vehicle"});
    static const int characterLayer = Engine::Layers::FromName("Character");
    if (other.Owner().Layer() == characterLayer) {
        const BaseNPC* npc = thing.GetInParent<BaseNPC>(true);
        if (!npc || npc->CurrentControllerType() != BaseNPC::NPCControllerType::Simple) return false;
    } else if (!standing.Contains(other.Owner().Layer()))
        return false;
    if (const Engine::RigidBody* body = other.AttachedBody();
        body && Engine::Math::Length(body->Velocity()) > StandingSpeed)
        return false;
    // A car that waits itself is part of a queue, unless it waits for this one: two cars nose to side in a
    // crossing each waited for the other for good.
    if (const TrafficDriver* driver = thing.GetInChildren<TrafficDriver>();
        driver && driver != this && driver->IsControlled && driver->roadBlocked && drivableVehicle &&
        !Holds(driver->lastMet.things, &CarObject()))
        return false;
    return true;
}

bool TrafficDriver::BeyondItsWay(const Engine::Collider& other, const Engine::SceneObject& thing) const {
    // Going round something, or swinging wide into the far lane of the street it turns into, it drives on the
    // far side itself.
    if (!RootBody || GoingRound() || (turningWide && !turn.Empty())) return false;
    const bool stopBox = other.Owner().Layer() == PseudoObstacleLayerNumber;
    const auto* car = stopBox ? nullptr : thing.Get<Vehicle::DrivableVehicle>();
    if (!stopBox && !car) return false;
    const Engine::Vec3 way = Unit(Engine::Vec3(target.x - startLine.x, 0, target.z - startLine.z));
    const Engine::Vec3 left(-way.z, 0, way.x);
    if (car && Engine::Math::Dot(car->GetTransform().Forward(), way) > -0.5f) return false;
    // Measured from the car's own side, which is past its line when it has strayed to the left of it.
    const Vehicle::VehicleSpecific* specific = drivableVehicle ? drivableVehicle->VehicleSpecificPrefab.Get() : nullptr;
    const float halfWidth = specific ? specific->MaxWidth / 2 : 1;
    const float clear =
        std::max(0.0f, Engine::Math::Dot(RootBody->Position() - startLine, left)) + halfWidth + PassClearance;
    auto beyond = [&](const Engine::BoxCollider& box) {
        for (const Engine::Vec3& corner : box.WorldCorners())
            if (Engine::Math::Dot(Engine::Vec3(corner.x - startLine.x, 0, corner.z - startLine.z), left) <= clear)
                return false;
        return true;
    };
    if (stopBox) {
        const auto* box = dynamic_cast<const Engine::BoxCollider*>(&other);
        return box && beyond(*box);
    }
    // All of the car, not only the part in the box.
    int boxes = 0;
    for (const Engine::BoxCollider* box : thing.GetAllInChildren<Engine::BoxCollider>()) {
        if (box->IsTrigger()) continue;
        if (!beyond(*box)) return false;
        ++boxes;
    }
    return boxes > 0;
}

bool TrafficDriver::PostOffTheStreet(const Engine::SceneObject& thing) const {
    // A lamp post or a bench at its post beyond the kerb is met only by a car that has strayed from its lane, as
    // one swung wide into the far lane turning in: stopped by the lamp on the far pavement, it stood there for good,
    // never moving back to its lane, as nothing could be gone round there.
    const PseudoDynamicObject* prop = thing.Get<PseudoDynamicObject>();
    if (!prop || prop->OwnRigidbody() || !m_Map || fromPoint < 0 || toPoint < 0) return false;
    // On a street to or from a dead end it still stops for them: turning round there, its nose swings out over
    // the kerbs.
    if ((*m_Map)[fromPoint].links.size() < 2 || (*m_Map)[toPoint].links.size() < 2) return false;
    const TrafficManager* traffic = TrafficManager::Instance();
    const float width = traffic ? traffic->RoadLineSize : 3;
    const float spacer = TrafficManager::CalculateSpacerLineWidth(*m_Map, fromPoint, toPoint);
    const float half = spacer + float(TrafficManager::LinkLanes(*m_Map, fromPoint, toPoint)) * width;
    const Engine::Vec3 way = Unit(Engine::Vec3(target.x - startLine.x, 0, target.z - startLine.z));
    const Engine::Vec3 right(way.z, 0, -way.x);
    // Across the street from its middle, to the right.
    const auto across = [&](float x, float z) {
        return Engine::Math::Dot(Engine::Vec3(x - startLine.x, 0, z - startLine.z), right) + spacer +
               (float(line) - 0.5f) * width;
    };
    int beyondLeft = 0, beyondRight = 0, corners = 0;
    for (const Engine::Collider* shape : thing.GetAllInChildren<Engine::Collider>()) {
        if (shape->IsTrigger()) continue;
        const Engine::Bounds bounds = shape->WorldBounds();
        if (bounds.Empty()) continue;
        for (int k = 0; k < 4; ++k, ++corners) {
            const float x = across(k & 1 ? bounds.Max.x : bounds.Min.x, k & 2 ? bounds.Max.z : bounds.Min.z);
            beyondLeft += x < -half;
            beyondRight += x > half;
        }
    }
    return corners > 0 && (beyondLeft == corners || beyondRight == corners);
}

bool TrafficDriver::LeavingItsLight(const Engine::Collider& other) const {
    if (other.Owner().Layer() != PseudoObstacleLayerNumber || !m_Map || fromPoint < 0 || toPoint < 0) return false;
    // A stop box lies just before the crossing whose lanes it holds; on this link, the one nearer the crossing the
    // car came out of is that crossing's, and the one nearer the crossing ahead holds the car itself.
    const Engine::Vec3 box = other.WorldBounds().Center();
    const auto flatDistance = [&box](Engine::Vec3 point) {
        return Engine::Math::Length(Engine::Vec3(box.x - point.x, 0, box.z - point.z));
    };
    const RoadMapPoint& crossing = (*m_Map)[fromPoint];
    const float fromCrossing = flatDistance(crossing.Point);
    return crossing.links.size() > 2 && fromCrossing < CrossingLightReach &&
           fromCrossing < flatDistance((*m_Map)[toPoint].Point);
}

void TrafficDriver::WatchWhatStands(float dt, float along, float laneLength) {
    // Pushing a knocked prop on, it looks again after a while: the prop may lie aside by then, or somewhere it
    // can be gone round.
    if (Pushing()) {
        pushTime += dt;
        if (pushTime < PushTime) return;
        pushing.clear();
        standers.clear();
        standTime = 0;
        return;
    }
    if (GoingRound()) {
        passTime += dt;
        if (detour != 0 && (along > passEnd || passTime > PassTimeout)) detour = 0;
        // Back on its own line it is done.
        if (detour == 0 && RootBody && m_Map) {
            const Engine::Vec3 lane = target - startLine, off = RootBody->Position() - target;
            const Engine::Vec3 flat = Unit(Engine::Vec3(lane.x, 0, lane.z));
            const float side = std::abs(flat.x * off.z - flat.z * off.x);
            // Met by something new on its way back to its line, it is done going round too, and what stands
            // there is judged afresh: it waited for good, neither going round that nor done with the last.
            if (side < 0.5f || !lastMet.things.empty()) EndGoingRound();
        }
        return;
    }
    if (lastMet.hold || lastMet.standers.empty()) {
        standers.clear();
        standTime = 0;
        return;
    }
    bool same = !standers.empty();
    for (const auto& thing : lastMet.standers) same = same && Holds(standers, thing.Get());
    if (!same) {
        standers = lastMet.standers;
        standTime = 0;
        return;
    }
    standTime += dt;
    if (standTime < StandWait) return;
    if (PlanGoingRound(along, laneLength)) return;
    // A bin or a lamp post knocked into the lane where there is no going round it, just before a crossing, held
    // the cars behind it for most of a minute: it is no car and no person, and a car creeps on into it and
    // pushes it out of the way. Whatever else stands there is still waited for.
    for (const auto& thing : standers)
        if (LooseProp(thing.Get())) pushing.push_back(thing);
    pushTime = 0;
    if (!Pushing()) standTime = StandWait - 1; // look again in a second
}

bool TrafficDriver::LooseProp(const Engine::SceneObject* thing) {
    const PseudoDynamicObject* prop = thing ? thing->Get<PseudoDynamicObject>() : nullptr;
    const Engine::RigidBody* body = prop ? prop->OwnRigidbody() : nullptr;
    return body && body->Mass() <= PushMass;
}

bool TrafficDriver::LeftEmpty(const Engine::SceneObject* thing) {
    const auto* car = thing ? thing->Get<Vehicle::DrivableVehicle>() : nullptr;
    // Its driver's status stays named on the car after he has got out, so it is who sits in it that counts.
    if (!car || car->DummyDriver || car->Controller()) return false;
    if (const TrafficDriver* driver = thing->GetInChildren<TrafficDriver>(); driver && driver->IsControlled)
        return false;
    const Autopilot* pilot = thing->GetInChildren<Autopilot>();
    return !pilot || !pilot->IsWorking();
}

Engine::LayerMask TrafficDriver::PassMask() {
    static const Engine::LayerMask mask =
        Engine::Layers::Mask({"Player", "Character", "BigDynamic", "SmallDynamic", "Vehicle", "Ragdoll",
                              "SimpleStaticObject", PseudoObstaclesLayerName});
    return mask;
}

bool TrafficDriver::LaneClear(float from, float to, float left, float halfWidth, Engine::LayerMask mask,
                              bool vehiclesOnly) const {
    if (!RootBody || to <= from) return true;
    const Engine::Vec3 lane = target - startLine;
    const Engine::Vec3 u = Unit(Engine::Vec3(lane.x, 0, lane.z)), n(-u.z, 0, u.x);
    Engine::Vec3 center = startLine + u * ((from + to) / 2) + n * left;
    center.y = RootBody->Position().y + 1;
    std::array<Engine::Ref<Engine::Collider>, 32> found;
    const int count = Engine::Physics::OverlapBox(center, Engine::Vec3(halfWidth, 0.9f, (to - from) / 2),
                                                  Engine::Math::LookRotation(u), found, mask);
    for (int k = 0; k < count; ++k) {
        const Engine::Collider* collider = found[size_t(k)].Get();
        if (!collider) continue;
        const Engine::RigidBody* body = collider->AttachedBody();
        const Engine::SceneObject* thing = body ? &body->Owner() : &collider->Owner();
        if (drivableVehicle && collider->GetTransform().IsChildOf(drivableVehicle->GetTransform())) continue;
        if (Holds(standers, thing)) continue;
        if (vehiclesOnly && !collider->Owner().GetInParent<Vehicle::DrivableVehicle>(true)) continue;
        // Other cars' look-ahead boxes count: a car coming the other way is seen by the room it wants.
        if (collider->IsTrigger() && collider->Owner().Layer() != PseudoObstacleLayerNumber &&
            !collider->Owner().GetInParent<Vehicle::DrivableVehicle>(true))
            continue;
        return false;
    }
    return true;
}

bool TrafficDriver::PlanGoingRound(float along, float laneLength) {
    if (!m_Map || !RootBody || lastMet.corners.empty()) return false;
    const Engine::Vec3 lane = target - startLine;
    const Engine::Vec3 u = Unit(Engine::Vec3(lane.x, 0, lane.z)), n(-u.z, 0, u.x);
    // Where what stands lies in the lane's own frame: along it, and to the left of its line.
    float sMin = 1e9f, sMax = -1e9f, lMin = 1e9f, lMax = -1e9f;
    for (const Engine::Vec3& corner : lastMet.corners) {
        const Engine::Vec3 d(corner.x - startLine.x, 0, corner.z - startLine.z);
        sMin = std::min(sMin, Engine::Math::Dot(d, u));
        sMax = std::max(sMax, Engine::Math::Dot(d, u));
        lMin = std::min(lMin, Engine::Math::Dot(d, n));
        lMax = std::max(lMax, Engine::Math::Dot(d, n));
    }
    // It goes round only where it is back on its lane before a turn. A car nobody drives stands there for good,
    // though: a police car its officer left a few metres before a crossing held the cars behind it as long as the
    // hero stayed near. Round such a car it keeps beside its lane up to the crossing and takes its next link from
    // there, and so too round one left with its nose in the crossing, at the mouth of a short street.
    const float back = sMax + PassBeyond;
    const bool intoCrossing = back > laneLength + onwardLength - NextPointDistance - 2;
    if (intoCrossing &&
        !std::all_of(standers.begin(), standers.end(), [](const auto& thing) { return LeftEmpty(thing.Get()); }))
        return false;
    const TrafficManager* traffic = TrafficManager::Instance();
    const float width = traffic ? traffic->RoadLineSize : 3;
    const float spacer = TrafficManager::CalculateSpacerLineWidth(*m_Map, fromPoint, toPoint);
    const int lanes = TrafficManager::LinkLanes(*m_Map, fromPoint, toPoint);
    constexpr float HalfCar = 0.95f, HalfLength = 2.3f;
    // Past it within its own lane first, then a free lane its own way, then the oncoming one from the inner lane.
    struct Way {
        float left;
        bool oncoming;
        bool own = false;
    };
    std::vector<Way> ways{{0, false, true}};
    for (int other = 1; other <= lanes; ++other)
        if (other != line) ways.push_back({float(line - other) * width, false});
    if (line == 1) ways.push_back({2 * spacer + width, true});
    for (const Way& way : ways) {
        float left = way.left;
        if (way.own) {
            // What reaches into its lane from one side only is passed on the other, as long as the car keeps
            // within its lane: a car left in the oncoming lane with a wheel over the middle line, met by a car
            // turning in at the mouth of the street, held it there for half a minute. Its line is moved aside
            // at least a little, or it would be done going round before it had begun.
            const bool onTheLeft = lMin + lMax > 0;
            left = onTheLeft ? std::min(-OwnLaneLeast, lMin - HalfCar - PassClearance)
                             : std::max(OwnLaneLeast, lMax + HalfCar + PassClearance);
            if (std::abs(left) > width / 2 - HalfCar - OwnLaneMargin) continue;
        } else if (left > 0) {
            left = std::max(left, lMax + HalfCar + PassClearance);
        } else {
            left = std::min(left, lMin - HalfCar - PassClearance);
        }
        // Further out than a metre beyond the lane's line it would leave the carriageway.
        if (std::abs(left - way.left) > 1) continue;
        // Along another lane its own way, what comes up behind it counts; in its own lane that is only the
        // queue behind it. Into the crossing, only its own street's part of the way is looked along: what crosses
        // ahead holds it at its trigger as anywhere.
        const float behind = way.own ? 0.0f : way.oncoming ? 3.0f : 10.0f;
        const float from = along - behind,
                    end = intoCrossing ? std::max(laneLength + onwardLength, sMax + 1) : back + 3.0f;
        // The way must be clear from the car's side to the far edge of the lane it takes, and no further: a post
        // on the pavement is no reason to wait. Pushed out beyond that lane's line by what it goes round, its
        // far side reaches past the lane's edge, over a car parked at the far kerb: it drove into that car and
        // stood wedged beside it for most of a minute.
        const float sign = left > 0 ? 1.0f : -1.0f;
        const float outer = sign * std::max(sign * way.left + (width / 2 - 0.2f), sign * left + HalfCar + 0.2f),
                    inner = left - sign * (HalfCar + 0.2f);
        const float middle = (outer + inner) / 2, half = std::abs(outer - inner) / 2;
        if (!LaneClear(from, end, middle, half, PassMask())) continue;
        // Up the oncoming lane beyond that, where the car is back on its own, only what drives can still come
        // into its way: people standing far up the street at a corner are no reason to wait.
        if (way.oncoming && !LaneClear(end, back + PassLookAhead, middle, half, PassMask(), true)) continue;
        // A red light just past what stands is waited for, not driven round.
        if (!LaneClear(along, back, 0, 1.2f, Engine::Layers::Mask({PseudoObstaclesLayerName}))) return false;
        // Room to pull out: with its nose close to what stands, it would run into its corner.
        const float gap = sMin - along - HalfLength;
        backing = 0;
        if (gap < PassRoom &&
            LaneClear(along - HalfLength - (PassRoom - gap) - 2, along - HalfLength, 0, HalfCar, PassMask()))
            backing = PassRoom - gap;
        passing = standers;
        detour = left;
        passEnd = back;
        passTime = 0;
        return true;
    }
    return false;
}

bool TrafficDriver::FarLaneHeld() const {
    if (!wideTurn || GoingRound() || !RootBody) return false;
    const Engine::Vec3 lane(farLaneEnd.x - farLaneStart.x, 0, farLaneEnd.z - farLaneStart.z);
    const float length = Engine::Math::Length(lane);
    if (length <= 0) return false;
    const Engine::Vec3 u = lane / length;
    const float reach = std::min(WideTurnReach, length);
    const TrafficManager* traffic = TrafficManager::Instance();
    const float width = traffic ? traffic->RoadLineSize : 3;
    Engine::Vec3 center = farLaneEnd - u * (reach / 2);
    center.y = RootBody->Position().y + 1;
    static const Engine::LayerMask cars = Engine::Layers::Mask({"BigDynamic", "Vehicle"});
    std::array<Engine::Ref<Engine::Collider>, 16> found;
    const int count =
        Engine::Physics::OverlapBox(center, Engine::Vec3(width / 2, 0.9f, reach / 2), Engine::Math::LookRotation(u),
                                    found, cars, Engine::TriggerInteraction::Ignore);
    const auto driven = [this](const Engine::Collider* collider) -> Vehicle::DrivableVehicle* {
        if (!collider || (drivableVehicle && collider->GetTransform().IsChildOf(drivableVehicle->GetTransform())))
            return nullptr;
        // Only a car someone drives moves on; one left standing there is gone round by the cars behind it.
        auto* car = collider->Owner().GetInParent<Vehicle::DrivableVehicle>(true);
        if (!car) return nullptr;
        const auto* driver = car->Owner().GetInChildren<TrafficDriver>(true);
        return car->Controller() || (driver && driver->drivableVehicle && driver->IsControlled) ? car : nullptr;
    };
    for (int k = 0; k < count; ++k)
        if (driven(found[size_t(k)].Get())) return true;
    // A car coming along the far lane to the crossing is there before the swing is over: turning as it came, the
    // car stood in the far lane nose to nose with it at the light, each waiting for the other.
    const float approach = std::min(WideTurnApproach, length);
    if (approach <= reach) return false;
    center = farLaneEnd - u * ((approach + reach) / 2);
    center.y = RootBody->Position().y + 1;
    const int coming =
        Engine::Physics::OverlapBox(center, Engine::Vec3(width / 2, 0.9f, (approach - reach) / 2),
                                    Engine::Math::LookRotation(u), found, cars, Engine::TriggerInteraction::Ignore);
    for (int k = 0; k < coming; ++k) {
        Vehicle::DrivableVehicle* car = driven(found[size_t(k)].Get());
        const Engine::RigidBody* body = car ? car->MainRigidbody() : nullptr;
        if (!body) continue;
        const float closing = Engine::Math::Dot(body->Velocity(), u);
        const float gap = Engine::Math::Dot(farLaneEnd - body->Position(), u) - reach;
        if (closing > StandingSpeed && gap < closing * WideTurnClear) return true;
    }
    return false;
}

bool TrafficDriver::WaitingForEachOther() const {
    if (heldBy.empty() || !RootBody || !drivableVehicle) return false;
    const float mine = LeftOfLane(RootBody->Position());
    std::vector<const TrafficDriver*> ring;
    for (const auto& thing : heldBy) {
        ring.clear();
        if (!WaitsBackFor(thing.Get(), MaxRing - 1, ring)) return false;
        for (const TrafficDriver* other : ring)
            if (mine <= other->LeftOfLane(other->RootBody->Position())) return false;
    }
    return true;
}

const TrafficDriver* TrafficDriver::HeldDriver(const Engine::SceneObject* thing) {
    const TrafficDriver* driver = thing ? thing->GetInChildren<TrafficDriver>() : nullptr;
    return driver && driver->IsControlled && driver->roadBlocked && driver->RootBody && driver->drivableVehicle
               ? driver
               : nullptr;
}

bool TrafficDriver::WaitsBackFor(const Engine::SceneObject* thing, int depth,
                                 std::vector<const TrafficDriver*>& ring) const {
    if (!thing) return false;
    if (thing == &CarObject()) return true;
    if (depth <= 0) return false;
    if (const TrafficDriver* driver = HeldDriver(thing)) {
        if (driver == this || std::find(ring.begin(), ring.end(), driver) != ring.end()) return false;
        ring.push_back(driver);
        for (const auto& next : driver->heldBy)
            if (WaitsBackFor(next.Get(), depth - 1, ring)) return true;
        ring.pop_back();
        return false;
    }
    // A walker stopped in the road for a car in his way waits for that car as a car would: a car waited for him,
    // he for a second car, and that car for the first, each for good.
    for (const Engine::SceneObject* car : CarsHoldingWalker(*thing))
        if (WaitsBackFor(car, depth - 1, ring)) return true;
    return false;
}

std::vector<const Engine::SceneObject*> TrafficDriver::CarsHoldingWalker(const Engine::SceneObject& thing) {
    std::vector<const Engine::SceneObject*> cars;
    const BaseNPC* npc = thing.GetInChildren<BaseNPC>();
    const auto* walker = npc ? dynamic_cast<const SimpleHumanoidController*>(npc->CurrentController()) : nullptr;
    const TrafficManager* traffic = TrafficManager::Instance();
    if (!walker || walker->IsMoving() || walker->SensorAllowsMoving() || !walker->ObstacleSensor || !traffic)
        return cars;
    for (const Engine::Collider* sensor : walker->ObstacleSensor->Owner().GetAllInChildren<Engine::Collider>()) {
        if (!sensor->IsTrigger()) continue;
        const Engine::Bounds reach = sensor->WorldBounds();
        for (const auto& vehicle : traffic->SpawnedVehicles()) {
            if (!vehicle || !HeldDriver(&vehicle->Owner()) ||
                std::find(cars.begin(), cars.end(), &vehicle->Owner()) != cars.end())
                continue;
            bool inReach = false;
            VisitCarSolidBoxes(vehicle->Owner(), [&](const Engine::BoxCollider& box) {
                inReach = inReach || box.WorldBounds().Intersects(reach);
            });
            if (inReach) cars.push_back(&vehicle->Owner());
        }
    }
    return cars;
}

float TrafficDriver::LeftOfLane(Engine::Vec3 at) const {
    const Engine::Vec3 way = Unit(Engine::Vec3(target.x - startLine.x, 0, target.z - startLine.z));
    return Engine::Math::Dot(Engine::Vec3(at.x - startLine.x, 0, at.z - startLine.z), Engine::Vec3(-way.z, 0, way.x));
}

bool TrafficDriver::TurningRound(Engine::Vec3 heading) const {
    if (!m_Map || !RootBody || fromPoint < 0 || toPoint < 0 || (*m_Map)[fromPoint].links.size() != 1) return false;
    const Engine::Vec3 end = (*m_Map)[fromPoint].Point,
                       way =
                           Unit(Engine::Vec3((*m_Map)[toPoint].Point.x - end.x, 0, (*m_Map)[toPoint].Point.z - end.z));
    const Engine::Vec3 off = RootBody->Position() - end;
    // It starts turning round when it heads well away from its way out, and goes on until it heads along it: a
    // car only a little askew of its lane, as one that has just come out of the turn, steers into it as anywhere.
    const float along = Engine::Math::Dot(Unit(Engine::Vec3(heading.x, 0, heading.z)), way);
    return Engine::Math::Dot(Engine::Vec3(off.x, 0, off.z), way) < StepTurnReach &&
           along < (roundingDeadEnd ? JoinedHeading : TurnRoundHeading);
}

float TrafficDriver::PastStreet(float ahead) const {
    if (!m_Map || !drivableVehicle || !RootBody) return -Engine::Math::Infinity;
    const Engine::Vec3 end = (*m_Map)[fromPoint].Point, next = (*m_Map)[toPoint].Point;
    const Engine::Vec3 street(next.x - end.x, 0, next.z - end.z);
    const float length = Engine::Math::Length(street);
    if (length <= 0) return -Engine::Math::Infinity;
    const Engine::Vec3 way = street / length;
    const TrafficManager* traffic = TrafficManager::Instance();
    const float outer =
        TrafficManager::CalculateSpacerLineWidth(*m_Map, fromPoint, toPoint) +
        float(TrafficManager::LinkLanes(*m_Map, fromPoint, toPoint)) * (traffic ? traffic->RoadLineSize : 3) -
        StepTurnMargin;
    // The street is the band of its lanes about its line, round at the dead end.
    const Engine::Vec3 forward = RootBody->GetTransform().Forward();
    const Engine::Vec3 shift = Unit(Engine::Vec3(forward.x, 0, forward.z)) * ahead;
    float past = -Engine::Math::Infinity;
    VisitCarSolidBoxes(drivableVehicle->Owner(), [&](const Engine::BoxCollider& box) {
        for (const Engine::Vec3& corner : box.WorldCorners()) {
            const Engine::Vec3 off(corner.x + shift.x - end.x, 0, corner.z + shift.z - end.z);
            const float along = std::clamp(Engine::Math::Dot(off, way), 0.0f, length);
            past = std::max(past, Engine::Math::Length(off - way * along) - outer);
        }
    });
    return past;
}

void TrafficDriver::EndGoingRound() {
    passing.clear();
    standers.clear();
    detour = backing = 0;
    standTime = passTime = 0;
}

void TrafficDriver::OnTriggerStay(Engine::Collider& other) {
    if (!IsControlled || !Meets(other)) return;
    if (drivableVehicle && other.GetTransform().IsChildOf(drivableVehicle->GetTransform())) return;
    Engine::RigidBody* body = other.AttachedBody();
    Engine::SceneObject& thing = body ? body->Owner() : other.Owner();
    // What it goes round, or pushes out of its way, no longer holds it.
    if (Holds(passing, &thing) || Holds(pushing, &thing)) return;
    if (BeyondItsWay(other, thing) || LeavingItsLight(other) || PostOffTheStreet(thing)) return;
    if (!Holds(met.things, &thing)) met.things.emplace_back(&thing);
    stayTimeout = StayTimeout;
    roadBlocked = true;
    if (calculateStartSpeed) {
        lastVehicle = other.Owner().GetInParent<Vehicle::DrivableVehicle>(true);
        pseudoObsacleObject = other.Owner().Layer() == PseudoObstacleLayerNumber ? &other.Owner() : nullptr;
    }
    if (!CanGoRound(other, thing)) {
        met.hold = true;
        return;
    }
    if (Holds(met.standers, &thing)) return;
    met.standers.emplace_back(&thing);
    // All of it, not only the part in the trigger: the end of a car across the lane lies outside the box.
    for (const Engine::Collider* shape : thing.GetAllInChildren<Engine::Collider>()) {
        if (shape->IsTrigger()) continue;
        // A box's own corners: the bounds of a car standing askew would seem to fill the street.
        if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(shape)) {
            for (const Engine::Vec3& corner : box->WorldCorners()) met.corners.push_back(corner);
            continue;
        }
        const Engine::Bounds bounds = shape->WorldBounds();
        if (bounds.Empty()) continue;
        for (int k = 0; k < 4; ++k)
            met.corners.emplace_back(k & 1 ? bounds.Max.x : bounds.Min.x, 0, k & 2 ? bounds.Max.z : bounds.Min.z);
    }
}

} // namespace Game
