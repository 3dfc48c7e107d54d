/*
 * Watches the traffic of a running game and turns what it saw into a report with a count of
 * faults. Watch takes one fixed step of notes on the cars, then on the people and on the police
 * cars in pursuit; CountView samples what the camera shows, and tells Watch whether the hero is
 * driving. Each car and person has a running record, which moves to a list of the gone when its
 * object leaves or is handed out again. Report belongs at the end of the run: it closes the
 * records still open, prints the figures and judges them against the limits below.
 */
#include "devtool/TourWatch.h"

#include "devtool/BenchWorld.h"
#include "devtool/StreetView.h"

#include "art/city/CityLayout.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/npc/Walkers.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/Player.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/RoadMap.h"
#include "game/traffic/TrafficDriver.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/VehicleStatus.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace DevTool {

namespace {

// Every clock here grows by this much per call, so Watch has to be called once for each fixed
// step; calling it less often would make stands and waits look shorter than they were.
constexpr float Step = Engine::Time::FixedStep;
// It serves the hero's car as well: below this speed his car is taken to push nothing.
constexpr float StandingSpeed = 0.5f; ///< m/s below which a car stands
constexpr double JamLimit = 25;       ///< seconds a car may stand on a clear road
constexpr float OffRoad = 10;         ///< metres from the nearest road line
constexpr double OffRoadLimit = 6;    ///< seconds off the road without a cause
constexpr double RoofLimit = 3;       ///< seconds on its roof or side without a cause
constexpr float ViewRange = 120;      ///< metres within which a car or person counts as in view
constexpr int ViewEvery = 15;         ///< frames between view counts
constexpr double PoliceWait = 45;     ///< seconds within which the last call must bring a police car
constexpr double OutsideLimit = 10;   ///< seconds a person may stay outside the active sectors, or lie there
// The last note time below is worked from this limit, at 115 s, so a wait that grows into a fault
// carries a note of its head from just before the limit.
constexpr double QueueLimit = 120;    ///< seconds a car under its driver may wait in a queue
/// Seconds into a wait at which what holds the car is noted: early, so that any wait worth reporting has its
/// note, and again as it drags on, as the head of the queue may change.
constexpr std::array<double, 3> QueueNoteAt{5, 30, QueueLimit - 5};
constexpr float EndReach = 15;         ///< metres round a dead end within which a car is turning round there
constexpr float CrossingReach = 20;    ///< metres round a junction within which a car is taking it
constexpr float TouchMargin = 0.15f;   ///< metres beyond the hero's car within which another car touches it
constexpr float CornerJump = 1.5f;     ///< metres a chasing car's next corner moves to count as a new corner
constexpr float CornerBack = 1;        ///< metres from the corner before it within which a new one is the old again
constexpr double CornerBackWithin = 1; ///< seconds within which a return to the corner before counts as a jump back
constexpr float HeldReach = 3;         ///< metres a chasing car stays within to count as held there
constexpr float ChaseNear = 30;        ///< metres from the hero within which a police car is no longer on its way

// Projects p onto the line and clamps to its ends. With a (0, 0) and b (10, 0), p (5, 3) gives t
// 0.5 and 3 m, while p (13, 4) gives t 1.3, held to 1, and so 5 m from b. A segment of no length
// keeps t at 0, which avoids the division and measures to a.
float SegmentDistance(Engine::Vec2 p, Engine::Vec2 a, Engine::Vec2 b) {
    Engine::Vec2 ab = b - a;
    float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float Apart(Engine::Vec3 a, Engine::Vec3 b) { return glm::length(Flat(a) - Flat(b)); }

// The first node in the graph's order that reaches the point decides, not the nearest one. A node
// with two roads, or none, has a reach of 0, and as no distance is less than that, a mere bend in
// a street is passed over.
OffKerbPlace OffKerbPlaceAt(const Art::City::RoadGraph& roads, Engine::Vec2 at) {
    for (size_t n = 0; n < roads.Nodes.size(); ++n) {
        const size_t degree = roads.Incident[n].size();
        const float reach = degree == 1 ? EndReach : degree >= 3 ? CrossingReach : 0;
        if (glm::length(roads.Nodes[n] - at) < reach)
            return degree == 1 ? OffKerbPlace::DeadEnd : OffKerbPlace::Crossing;
    }
    return OffKerbPlace::Street;
}

/// How a person walks the streets now: quietly, armed or along the pavements.
const char* ControllerName(const Game::BaseNPC& npc) {
    switch (npc.CurrentControllerType()) {
    case Game::BaseNPC::NPCControllerType::Simple:
        return "standing about";
    case Game::BaseNPC::NPCControllerType::Smart:
        return "armed";
    case Game::BaseNPC::NPCControllerType::Pedestrian:
        return "walking";
    default:
        return "without a controller";
    }
}

/// Metres from `at` to the nearest link of the map, seen from above.
float DistanceToRoads(const Game::RoadMap& map, Engine::Vec3 at) {
    // A map without links leaves this huge value standing, so everything would count as off the
    // road. The search goes through every link of every point, which is why Watch keeps its answer
    // between looks.
    float best = 1e9f;
    for (int i = 0; i < map.Count(); ++i)
        for (const Game::RoadMapLink& link : map[i].links)
            best = std::min(best, SegmentDistance(Flat(at), Flat(map[i].Point), Flat(map[link.index].Point)));
    return best;
}

} // namespace

// The cars in the traffic's list are noted first, then the records of those no longer in it are
// closed, and the people and pursuits follow. The district given is noted for cars first seen in
// this step, as the place they spawned in.
void TourWatch::Watch(int district) {
    const Game::RoadMap& roads = *traffic_.m_RoadMapCars;
    std::vector<const Engine::Object*> present;
    // Asked once for the whole step, before the loop, since the answer is the same for each car
    // and costs a physics query for each solid box of the hero's car.
    const std::vector<const Engine::SceneObject*> pushed = PushedByHero();
    for (const auto& ref : traffic_.SpawnedVehicles()) {
        Game::Vehicle::DrivableVehicle* car = ref.Get();
        if (!car) continue;
        present.push_back(car);
        auto* driver = car->Owner().GetInChildren<Game::TrafficDriver>(true);
        // The pool hands the same car out again; frames of a carjacking or a stay in hospital go unwatched,
        // so the car may have gone back and come out elsewhere in between. Its driver's start tells.
        if (auto it = cars_.find(car);
            it != cars_.end() && driver && driver->Vehicle() && driver->InitTime() != it->second.Taken) {
            // The old outing keeps its own times and faults in the list of the gone, and the
            // lookup below then starts an empty record. The road answer goes too, or the new
            // outing would inherit the old one's until the next look.
            gone_.push_back(it->second);
            cars_.erase(it);
            offRoad_.erase(car);
        }
        // Makes an empty record for a car not seen before; its empty name is what marks it as new
        // further down.
        CarWatch& watch = cars_[car];
        if (driver && driver->Vehicle()) watch.Taken = driver->InitTime();
        const Engine::Transform& body = car->GetTransform();
        // Done once per outing. The camera's distance at this moment stands for the distance at
        // which the car came out, filed under on foot or at the wheel by what CountView was last
        // told.
        if (watch.Name.empty()) {
            watch.Name = car->Owner().Name();
            watch.District = district;
            watch.SecondAgo = body.Position();
            if (Engine::Camera* camera = Engine::Camera::Main())
                spawnDistances_[driving_ ? 1 : 0].push_back(
                    Engine::Math::Distance(camera->GetTransform().Position(), body.Position()));
        }
        watch.Where = body.Position();
        watch.Seen += Step;
        Game::Vehicle::VehicleStatus* status = car->GetVehicleStatus();
        // Nothing here takes the mark back, so a car once damaged, driven by the hero, under an
        // autopilot or shoved by him is excused from the standing, queue, road and roof limits for
        // the rest of its outing. Time it had already run up stays in its record.
        if (status && (status->IsDead() || status->HealthStat().Current < status->HealthStat().Max))
            watch.Caused = true;
        if (car == heroCar_.Get()) watch.Caused = true;
        if (car->Owner().GetInChildren<Game::Autopilot>(true)) watch.Caused = true;
        // Shoved by the hero's car, too softly to be hurt, it goes where it is shoved.
        if (std::find(pushed.begin(), pushed.end(), &car->Owner()) != pushed.end()) watch.Caused = true;
        // How far it went, not the speed its body reports: a car held fast by a contact reports one.
        if (long(watch.Seen / Step + 0.5) % 60 == 0) {
            // Two places sixty steps apart are compared, so metres moved read as metres per
            // second, and the answer holds until the next comparison. The half added in the test
            // rounds the step count: the summed time may come out as 59.999 steps, which would
            // otherwise be cut to 59 and miss the turn of the second.
            watch.Moving = Engine::Math::Distance(body.Position(), watch.SecondAgo) > StandingSpeed;
            watch.SecondAgo = body.Position();
        }
        // Anything in its way, or a known cause, takes a car out of the reckoning. As this also
        // requires a driver, the code below that relies on it may use the driver without another
        // test.
        const bool shouldMove = driver && driver->Vehicle() && !driver->RoadBlocked() && !watch.Caused;
        const bool goingRound = driver && driver->Vehicle() && driver->GoingRound();
        // Counted as the manoeuvre starts, so going round one obstacle over many frames counts
        // once.
        if (goingRound && !watch.GoingRound) ++wentRound_;
        watch.GoingRound = goingRound;
        // A single frame in which the car moves or finds its road blocked starts the run again: 20
        // s of standing, a blocked frame and 20 s more stay below the limit of 25 s, though all 40
        // s enter the total.
        Count(watch.Stood, watch.StoodRun, watch.StoodLongest, shouldMove && !watch.Moving);
        // Only the run and the longest run of a queue are kept; this total is there to satisfy
        // Count and is dropped.
        double queued = 0;
        Count(queued, watch.QueuedRun, watch.QueuedLongest,
              driver && driver->Vehicle() && driver->IsControlled && driver->RoadBlocked() && !watch.Moving &&
                  !watch.Caused);
        // Written once, at the step in which a stand first passes the limit, so it tells of that
        // first stand even if a later one is longer. A run above zero means the car should have
        // moved in this very step, so the driver is there to be asked.
        if (watch.StoodRun > JamLimit && watch.Stance.empty())
            watch.Stance = fmt::format(
                "in control {}, on the ground {}, {:.1f} m from the roads, upright {:.2f}, "
                "its body reports {:.1f} m/s, lane {} of {}->{}, facing ({:.2f}, {:.2f}) for a lane ({:.2f}, "
                "{:.2f}), blocked {}, going round {}",
                driver->IsControlled, car->OnGround, DistanceToRoads(roads, body.Position()), body.Up().y,
                car->MainRigidbody() ? Engine::Math::Length(car->MainRigidbody()->Velocity()) : 0.0f, driver->Line(),
                driver->FromPoint(), driver->ToPoint(), body.Forward().x, body.Forward().z,
                Engine::Math::Normalize(Flat(driver->LaneEnd() - driver->LaneStart())).x,
                Engine::Math::Normalize(Flat(driver->LaneEnd() - driver->LaneStart())).y, driver->RoadBlocked(),
                driver->GoingRound());
        // The wait is over, or none has begun, so the notes of the next one start afresh from the
        // 5 s mark.
        if (watch.QueuedRun == 0) watch.QueueNow.clear(), watch.QueueNotes = 0;
        // The count of notes taken is also the index of the next time, so it is checked against
        // the size first. A wait of 40 s gets notes at 5 s and 30 s, joined by the word later.
        if (watch.QueueNotes < int(QueueNoteAt.size()) && watch.QueuedRun >= QueueNoteAt[size_t(watch.QueueNotes)])
            watch.QueueNow += (watch.QueueNotes++ ? " later " : "") + HeldBy(*car);
        // Count has already raised the longest wait to the present run if this is the record, so
        // equality is the real test. After a wait of 40 s, one of 10 s leaves the first one's
        // notes in place.
        if (!watch.QueueNow.empty() && watch.QueuedRun >= watch.QueuedLongest) watch.Queue = watch.QueueNow;
        // A car its driver has left stands where he left it; who left it, and why, says whether it should.
        const bool driven = driver && driver->Vehicle() && driver->IsControlled;
        // Catches the step in which control is lost, by comparing with the step before. The text
        // stays with the car and is quoted when another car is later found waiting behind it; a
        // second leaving overwrites it.
        if (watch.Driven && !driven) {
            const auto* dummy = car->Owner().GetInChildren<Game::DummyDriver>(true);
            watch.DriverLeft = fmt::format(
                "its driver left it at {:.0f} s at ({:.1f}, {:.1f}){}{}{}{}", double(frame_) * double(Step),
                body.Position().x, body.Position().z, car == heroCar_.Get() ? ", taken by the hero" : "",
                status && status->IsDead()                                          ? ", burnt out"
                : status && status->HealthStat().Current < status->HealthStat().Max ? ", damaged"
                                                                                    : "",
                dummy && dummy->DriverDead ? ", the driver dead" : "", car->OnGround ? "" : ", off the ground");
        }
        // Has to follow the test above, which needs the answer of the step before.
        watch.Driven = driven;
        // The cruise is divided by below, so a driver told to stand still is left out.
        if (shouldMove && driver->CruiseVel() > 0 && car->MainRigidbody()) {
            // How well it keeps its lane and its cruise on a clear road.
            const Engine::Vec3 lane = driver->LaneEnd() - driver->LaneStart();
            const Engine::Vec3 to = driver->LaneEnd() - body.Position();
            // The cross product over the lane's length is the distance to the lane's line. For a
            // lane (0, 10) and a car with (1, 4) left to the lane's end, that is |1 * 10 - 4 * 0|
            // / 10, so 1 m off. A lane of no length counts as kept.
            const Engine::Vec2 flatLane = Flat(lane), flatTo = Flat(to);
            const float length = glm::length(flatLane);
            const float offLine = length > 0 ? std::abs(flatTo.x * flatLane.y - flatTo.y * flatLane.x) / length : 0;
            clearTime_ += Step;
            offLineTime_ += offLine > 0.3f ? Step : 0;
            // Off the carriageway: over the kerb, on a pavement or a verge.
            if (frame_ % 10 == 0) {
                // Each sample stands for ten steps, which Report multiplies back in when it gives
                // seconds.
                ++kerbSamples_;
                if (!layout_.Roads.OnCarriageway(Flat(body.Position()))) {
                    ++offKerb_;
                    const Engine::Vec3 at = body.Position();
                    ++offKerbBy_[size_t(OffKerbPlaceAt(layout_.Roads, Flat(at)))];
                    // Places are gathered in squares of 10 m, keyed by their rounded middle: x 47
                    // goes to 50 and x -12 to -10. Without this nearly every sample would be a
                    // place of its own and no spot would stand out.
                    ++offKerbPlaces_[{int(std::round(at.x / 10)) * 10, int(std::round(at.z / 10)) * 10}];
                }
            }
            // The speed at which it came into a sharp turn, as it took the next link.
            if (watch.LinkTo != driver->ToPoint()) {
                // Both directions have length 1, so a dot product below 0.5 means a turn of more
                // than 60 degrees. The old direction is that of the last step on a clear road, so
                // a link taken while blocked is compared once the road is clear again.
                const Engine::Vec2 next = glm::length(flatLane) > 0 ? glm::normalize(flatLane) : flatLane;
                if (watch.LinkTo >= 0 && glm::dot(watch.Lane, next) < 0.5f) {
                    ++sharpTurns_;
                    // The cruise is in km/h and the body's speed in m/s, hence the 3.6: 5 m/s
                    // against a cruise of 36 km/h is a share of 0.5.
                    sharpTurnShare_ +=
                        Engine::Math::Length(car->MainRigidbody()->Velocity()) / (driver->CruiseVel() / 3.6f);
                }
                watch.LinkTo = driver->ToPoint();
            }
            // Stored after the turn has been judged, as that needs the direction of the link
            // before. A lane of no length leaves the last good direction in place.
            if (length > 0) watch.Lane = flatLane / length;
            // Weighted by time, so that dividing by the clear time in Report gives the average
            // share over the time driven and not over the cars.
            cruiseShare_ +=
                Step * Engine::Math::Length(car->MainRigidbody()->Velocity()) / (driver->CruiseVel() / 3.6f);
        }
        // The distance to the roads is costly; it is looked at twice a second.
        if (frame_ % 30 == 0) offRoad_[car] = DistanceToRoads(roads, body.Position()) > OffRoad;
        double unused = 0;
        // Between looks the last answer is used again. A car that came out since the last look has
        // none yet and counts as on the road.
        Count(unused, watch.OffRun, watch.OffLongest, !watch.Caused && offRoad_[car]);
        // The height of the body's up direction is 1 when it stands upright, 0 on its side and -1
        // on its roof, so one threshold covers both ways of lying.
        Count(unused, watch.RoofRun, watch.RoofLongest, !watch.Caused && body.Up().y < LyingOver);
    }
    // Erasing gives back the next entry, so the iterator is moved on by hand only when the entry
    // stays.
    for (auto it = cars_.begin(); it != cars_.end();)
        if (std::find(present.begin(), present.end(), it->first) == present.end()) {
            gone_.push_back(it->second);
            offRoad_.erase(it->first);
            it = cars_.erase(it);
        } else {
            ++it;
        }
    const int vehicles = int(traffic_.SpawnedVehicles().size()), people = int(traffic_.SpawnedNpcs().size());
    mostVehicles_ = std::max(mostVehicles_, vehicles);
    mostPeople_ = std::max(mostPeople_, people);
    if (vehicles > traffic_.MaxCountVehicles) ++overCapFrames_;
    WatchPeople();
    WatchPursuits();
    // The traffic's own counters are held against the length of its lists; a difference means a
    // slot was taken or freed without its car or person.
    if (traffic_.currentVehicleCount != vehicles || traffic_.currentPedestrianCount != people) ++slotMismatchFrames_;
    // Raised last, so that every check in this step, those of the people included, works with the
    // same frame number.
    ++frame_;
}

// A record lives only while its car is on its way: without a path, leaving, or within 30 m of the
// hero, the car loses it and starts anew later. So standing beside the hero is not taken for being
// held up on the road.
void TourWatch::WatchPursuits() {
    const Engine::Vec3 hero = run_.Hero().GetTransform().Position();
    for (const auto& ref : traffic_.SpawnedVehicles()) {
        Game::Vehicle::DrivableVehicle* car = ref.Get();
        Game::Autopilot* pilot = car ? car->Owner().GetInChildren<Game::Autopilot>(true) : nullptr;
        const Engine::NavAgent* agent = pilot ? pilot->NavMeshAgent.Get() : nullptr;
        const Engine::Vec3 at = car ? car->GetTransform().Position() : Engine::Vec3(0);
        const bool onItsWay = agent && pilot->IsWorking() && !pilot->Leaving() && pilot->CrewGoesForTheHero() &&
                              agent->HasPath() && Apart(at, hero) > ChaseNear;
        if (!onItsWay) {
            // Also reached with an empty reference; no record is ever kept under a null key, so
            // the erase then does nothing.
            pursuits_.erase(car);
            continue;
        }
        PursuitWatch& watch = pursuits_[car];
        watch.Now += Step;
        chaseTime_ += Step;
        const Engine::Vec3 corner = agent->SteeringTarget();
        // Smaller moves leave the stored corner as it is, so a slow drift adds up against the old
        // place until it passes 1.5 m and counts as new.
        if (Apart(corner, watch.Corner) > CornerJump) {
            // Looks for a path that flips between two corners. If the corner goes from A to B at
            // 10.0 s and comes within 1 m of A at 10.4 s, that is one jump back; the same return
            // at 11.5 s is taken as an ordinary change.
            if (watch.Now - watch.LastJump < CornerBackWithin && Apart(corner, watch.Before) < CornerBack)
                ++cornerJumpsBack_;
            // The old corner has to be saved before it is overwritten, or the next comparison
            // would be of the new corner with itself.
            watch.Before = watch.Corner;
            watch.Corner = corner;
            watch.LastJump = watch.Now;
        }
        // The car is measured from where its hold began, not from the step before. One creeping
        // straight on at 0.5 m/s needs some 6 s to get clear of the 3 m, so its hold grows to
        // about that and then starts again.
        if (Apart(at, watch.HeldAt) > HeldReach) {
            watch.HeldAt = at;
            watch.Held = 0;
        } else {
            watch.Held += Step;
            if (watch.Held > longestHeld_) longestHeld_ = watch.Held, longestHeldAt_ = watch.HeldAt;
        }
    }
}

// Runs inside Watch before the frame number rises. It first matches the records to the people
// present, then closes those of the people gone, and only then judges the cap, since that test
// needs to know who came and who left in the same step.
void TourWatch::WatchPeople() {
    const int cap = traffic_.MaxCountPedestrians;
    const Game::SectorManager* sectors = Game::SectorManager::Exists() ? &Game::SectorManager::Instance() : nullptr;
    std::vector<const Engine::Object*> present;
    int outOfCars = 0, brought = 0;
    for (const auto& ref : traffic_.SpawnedNpcs()) {
        Game::BaseNPC* npc = ref.Get();
        if (!npc) continue;
        present.push_back(npc);
        // The pavements put their people under the traffic; a walker out of a car stands under the car, then
        // on his own. The pool hands the same objects out again, so a change of kind is a new person.
        const bool fromPavement = npc->GetTransform().Parent() == &traffic_.GetTransform();
        auto [at, isNew] = people_.try_emplace(npc);
        PersonWatch& person = at->second;
        // The two flags are opposites for a person who has stayed the same kind, so being equal
        // shows the change. The one before counts as having left in this step, just as if the
        // object had vanished from the list.
        if (!isNew && person.OutOfCar == fromPavement) {
            gonePeople_.push_back(person);
            person = PersonWatch{};
            isNew = true;
            ++leftNow_;
        }
        if (isNew) {
            person.Name = npc->Owner().Name();
            person.OutOfCar = !fromPavement;
            // Only arrivals from the pavements are added, as they are the ones the cap is meant to
            // hold back.
            brought += fromPavement;
            walkersOut_ += person.OutOfCar;
        }
        person.Seen += Step;
        person.Where = npc->GetTransform().Position();
        // Standing there he is sent back at his next check, once a second; knocked down, he first gets up.
        double unused = 0;
        // Without a sector manager nobody counts as outside.
        Count(unused, person.OutsideRun, person.OutsideLongest, sectors && !sectors->IsInActiveSector(person.Where));
        outOfCars += person.OutOfCar;
    }
    for (auto it = people_.begin(); it != people_.end();)
        if (std::find(present.begin(), present.end(), it->first) == present.end()) {
            gonePeople_.push_back(it->second);
            it = people_.erase(it);
            ++leftNow_;
        } else {
            ++it;
        }
    // With nobody gone in this frame the count stood at or over the cap through its tick too.
    if (brought > 0 && leftNow_ == 0 && peopleBefore_ >= cap) ++broughtOverCap_;
    // Empty references are left out, unlike in the list lengths used by Watch.
    const int people = int(present.size());
    // Walkers out of cars may lift the number over the cap, but by no more than their own count.
    // With a cap of 20 and 23 people, two of them out of cars, one is unexplained and the frame is
    // counted.
    if (people - cap > outOfCars) ++overCapNotWalkers_;
    Count(peopleOver_, peopleOverRun_, peopleOverLongest_, people > cap);
    mostOver_ = std::max(mostOver_, people - cap);
    // Written anew at each step while the present spell is the longest so far, so it ends up
    // describing the last step of the record spell. The test against zero matters before the first
    // spell, when both times are 0 and would pass as equal.
    if (peopleOverRun_ > 0 && peopleOverRun_ >= peopleOverLongest_) {
        peopleOverWho_ = fmt::format("from {:.0f} s:", double(frame_) * double(Step) - peopleOverRun_);
        const Engine::Vec3 hero = run_.Hero().GetTransform().Position();
        for (const auto& npc : traffic_.SpawnedNpcs())
            if (npc)
                peopleOverWho_ += fmt::format(
                    " [{}{}{} {}, {:.0f} m off]", npc->Owner().Name(),
                    people_[npc.Get()].OutOfCar ? " out of a car" : "",
                    npc->StatusNpc && npc->StatusNpc->Faction == Game::Faction::Police ? " of the police" : "",
                    ControllerName(*npc), Engine::Math::Distance(npc->GetTransform().Position(), hero));
    }
    // Kept for the next step's test, which asks how full the streets were before anyone came.
    peopleBefore_ = people;
    leftNow_ = 0;
}

// The district picks the slot directly, two to each district, on foot first: district 3 at the
// wheel uses slot 7. It therefore has to be a valid index here, though Watch accepts a negative
// one.
void TourWatch::CountView(int district, bool driving) {
    // Noted before the early returns, since Watch needs it at every step and not just at those
    // sampled.
    driving_ = driving;
    if (frame_ % ViewEvery != 0) return;
    if (!Engine::Camera::Main()) return;
    auto inView = [](Engine::Vec3 at) { return InCameraView(at, ViewRange); };
    int cars = 0, people = 0;
    for (const auto& car : traffic_.SpawnedVehicles())
        if (car && car.Get() != heroCar_.Get() && inView(car->GetTransform().Position())) ++cars;
    // Everyone standing in the city counts, not only those the traffic put out.
    for (Game::HumanoidStatusNPC* npc : run_.Runtime().GetWorld().FindAll<Game::HumanoidStatusNPC>())
        if (!npc->IsDead() && npc->IsActiveAndEnabled() && inView(npc->GetTransform().Position())) ++people;
    ViewCount& count = views_[size_t(district) * 2 + (driving ? 1 : 0)];
    ++count.Samples;
    count.Cars += cars;
    count.People += people;
    // Adds one for a sample with at least one car, whatever their number, so the report can tell
    // streets with a few cars all the time from those with many now and then.
    count.WithCar += cars > 0;
    count.WithPerson += people > 0;
}

// Takes the seconds from the last call until a new police car came, negative for none, and returns
// the number of faults. Car limits bring a fault for each car and limit broken, while the frame
// counters bring one each however many frames they hold.
int TourWatch::Report(double policeAfter) {
    // Cars still out at the end are judged like those that left. This comes before the loop, which
    // keeps a pointer into the list that adding to it later could leave dangling.
    for (auto& [car, watch] : cars_) gone_.push_back(watch);
    cars_.clear();
    int faults = 0;
    double stood = 0, seen = 0, longestQueue = 0;
    const CarWatch* longestQueued = nullptr;
    for (const CarWatch& watch : gone_) {
        stood += watch.Stood;
        seen += watch.Seen;
        const std::string where = watch.District >= 0 ? Name(watch.District) : std::string("?");
        // Called once for each limit broken, so one car may add several faults.
        auto fault = [&](const char* what, double seconds) {
            ++faults;
            std::fprintf(stderr, "tour: %s (spawned in %s) %s for %.0f s, last at (%.0f, %.0f, %.0f)\n",
                         watch.Name.c_str(), where.c_str(), what, seconds, watch.Where.x, watch.Where.y, watch.Where.z);
        };
        // The longest single stand is judged, not the sum: many short stops at 10 s each pass,
        // however long they are together.
        if (watch.StoodLongest > JamLimit) {
            fault("stood on a clear road", watch.StoodLongest);
            std::fprintf(stderr, "tour:   %s\n", watch.Stance.c_str());
        }
        if (watch.OffLongest > OffRoadLimit) fault("was off the road", watch.OffLongest);
        if (watch.QueuedLongest > QueueLimit) {
            fault("waited in a queue", watch.QueuedLongest);
            std::fprintf(stderr, "tour:   %s\n", watch.Queue.c_str());
        }
        if (watch.QueuedLongest > longestQueue) longestQueue = watch.QueuedLongest, longestQueued = &watch;
        if (watch.RoofLongest > RoofLimit) fault("lay on its roof or side", watch.RoofLongest);
    }
    std::fprintf(stderr,
                 "tour: on a clear road cars kept %.0f%% of their cruising speed on average and were off their "
                 "lane's line by more than 0.3 m %.0f%% of the time\n",
                 clearTime_ > 0 ? 100 * cruiseShare_ / clearTime_ : 0.0,
                 clearTime_ > 0 ? 100 * offLineTime_ / clearTime_ : 0.0);
    std::fprintf(stderr,
                 "tour: they were off the carriageway %.1f%% of the time and came into turns sharper than 60 "
                 "degrees at %.0f%% of their cruise (%ld turns)\n",
                 kerbSamples_ > 0 ? 100.0 * double(offKerb_) / double(kerbSamples_) : 0.0,
                 sharpTurns_ > 0 ? 100 * sharpTurnShare_ / double(sharpTurns_) : 0.0, sharpTurns_);
    for (size_t place = 0; place < std::size(OffKerbPlaceNames); ++place)
        std::fprintf(stderr, "tour:   off the carriageway %s: %.1f%% of the time\n", OffKerbPlaceNames[place],
                     kerbSamples_ > 0 ? 100.0 * double(offKerbBy_[place]) / double(kerbSamples_) : 0.0);
    for (int driving = 0; driving < 2; ++driving) {
        std::vector<float>& distances = spawnDistances_[driving];
        // The median and the share below need at least one distance.
        if (distances.empty()) continue;
        std::sort(distances.begin(), distances.end());
        // Finds the first distance of 150 m or more, so its position is the number below. For 90,
        // 140, 150 and 200 that is two, or 50%, and the median printed is the third, 150, the
        // upper of the middle two.
        const auto within = std::lower_bound(distances.begin(), distances.end(), 150.0f);
        std::fprintf(stderr,
                     "tour: %s, cars came out %.0f m from the camera at the median, %.0f%% within 150 m (%zu)\n",
                     driving ? "at the wheel" : "on foot", distances[distances.size() / 2],
                     100.0 * double(within - distances.begin()) / double(distances.size()), distances.size());
    }
    // The count stands first in the pair so that plain ordering sorts by it; going through the
    // list in reverse puts the worst places in front.
    std::vector<std::pair<long, std::pair<int, int>>> places;
    for (const auto& [place, count] : offKerbPlaces_) places.push_back({count, place});
    std::sort(places.rbegin(), places.rend());
    for (size_t k = 0; k < std::min<size_t>(places.size(), 6); ++k)
        std::fprintf(stderr, "tour:   off the carriageway near (%d, %d): %.0f s\n", places[k].second.first,
                     places[k].second.second, double(places[k].first) * 10 * Step);
    std::fprintf(stderr,
                 "tour: %zu cars watched, %.0f%% of their time standing on a clear road; %ld times a car went "
                 "round something standing in its lane\n",
                 gone_.size(), seen > 0 ? 100 * stood / seen : 0.0, wentRound_);
    std::fprintf(stderr,
                 "tour: at most %d cars (cap %d) and %d people (cap %d); %d frames with cars over their cap, people "
                 "over theirs for %.0f s in all and %.0f s at most; %d frames with slot counts that differ from the "
                 "lists\n",
                 mostVehicles_, traffic_.MaxCountVehicles, mostPeople_, traffic_.MaxCountPedestrians, overCapFrames_,
                 peopleOver_, peopleOverLongest_, slotMismatchFrames_);
    faults += overCapFrames_ > 0;
    // All the records are in the list before the loop takes a pointer to one of them.
    for (auto& [npc, person] : people_) gonePeople_.push_back(person);
    people_.clear();
    const PersonWatch* longestOutside = nullptr;
    double longestWalker = 0;
    for (const PersonWatch& person : gonePeople_) {
        // The first person is taken even with a time of 0, so the pointer is empty only if nobody
        // was seen at all.
        if (!longestOutside || person.OutsideLongest > longestOutside->OutsideLongest) longestOutside = &person;
        if (person.OutOfCar) longestWalker = std::max(longestWalker, person.Seen);
    }
    std::fprintf(stderr,
                 "tour: people were over their cap by %d at most; %d walkers got out of cars, the longest stayed "
                 "%.0f s; %d frames in which the pavements brought one at or over the cap, %d in which more were "
                 "over it than walkers out of cars; the longest anyone stayed outside the active sectors was "
                 "%.1f s\n",
                 mostOver_, walkersOut_, longestWalker, broughtOverCap_, overCapNotWalkers_,
                 longestOutside ? longestOutside->OutsideLongest : 0.0);
    std::fprintf(stderr, "tour: %d people left to make room for walkers out of cars, %d of them in view\n",
                 traffic_.PeopleMadeRoom(), traffic_.PeopleMadeRoomInView());
    if (!peopleOverWho_.empty())
        std::fprintf(stderr, "tour:   the longest time over the cap, at its end %s\n", peopleOverWho_.c_str());
    faults += broughtOverCap_ > 0;
    faults += overCapNotWalkers_ > 0;
    // Any time over the cap is a fault, even if walkers out of cars explain it; the two counters
    // above tell which kind it was.
    faults += peopleOver_ > 0;
    if (longestOutside && longestOutside->OutsideLongest > OutsideLimit) {
        ++faults;
        std::fprintf(stderr, "tour:   %s%s was counted outside the active sectors, last at (%.0f, %.0f, %.0f)\n",
                     longestOutside->Name.c_str(), longestOutside->OutOfCar ? " (out of a car)" : "",
                     longestOutside->Where.x, longestOutside->Where.y, longestOutside->Where.z);
    }
    faults += slotMismatchFrames_ > 0;
    std::fprintf(stderr, "tour: the longest wait of a car in a queue was %.0f s\n", longestQueue);
    // A queue over the limit printed what held it with its fault; a shorter one is still worth knowing.
    if (longestQueued && !longestQueued->Queue.empty() && longestQueue <= QueueLimit)
        std::fprintf(stderr, "tour:   %s\n", longestQueued->Queue.c_str());
    std::fprintf(stderr, "tour: %d civilian cars turned off out of sight to leave their slots to the police\n",
                 traffic_.CarsGivenWayToPolice());
    std::fprintf(stderr, "tour: %d explosions, %d cars taken, %d chases; the hero died %d times\n", explosions,
                 carjackings, chases, deaths);
    std::fprintf(stderr,
                 "tour: police cars were on their way to the hero for %.0f s; their next corner jumped back %ld "
                 "times (%.2f a second), and the longest one stood held was %.1f s, at (%.0f, %.0f)\n",
                 chaseTime_, cornerJumpsBack_, chaseTime_ > 0 ? double(cornerJumpsBack_) / chaseTime_ : 0.0,
                 longestHeld_, longestHeldAt_.x, longestHeldAt_.z);
    // A negative time means it did not happen. The arrival is tested first: a car after 20 s in a
    // chase that ended after 40 s is reported as having come. A chase that ended within the wait
    // with no car in that time is no fault either.
    for (size_t d = 0; d < policeCame.size(); ++d) {
        if (policeCame[d] >= 0 && policeCame[d] <= PoliceWait) {
            std::fprintf(stderr, "tour:   the chase in %s brought a police car after %.1f s\n", Name(int(d)).c_str(),
                         policeCame[d]);
            continue;
        }
        if (callEnded[d] >= 0 && callEnded[d] <= PoliceWait) {
            std::fprintf(stderr, "tour:   the chase in %s ended after %.1f s, before a police car came\n",
                         Name(int(d)).c_str(), callEnded[d]);
            continue;
        }
        ++faults;
        std::fprintf(stderr, "tour:   the chase in %s brought no police car within %.0f s\n", Name(int(d)).c_str(),
                     PoliceWait);
    }
    // Negative means the slots were not freed while the run waited for it.
    if (policeLeft < 0) {
        ++faults;
        std::fprintf(stderr, "tour: %d police slots were still held %.0f s after the hero left the last chase\n",
                     traffic_.currentCopsVehicleCount, PoliceLeave);
    } else {
        std::fprintf(stderr, "tour: the police of the last chase freed their slots %.1f s after he left them\n",
                     policeLeft);
    }
    if (policeAfter < 0 || policeAfter > PoliceWait) {
        ++faults;
        std::fprintf(stderr,
                     "tour: no new police car came at the last call within %.0f s (%d police slots held, %d of %d "
                     "vehicle slots)",
                     PoliceWait, traffic_.currentCopsVehicleCount, traffic_.currentVehicleCount,
                     traffic_.MaxCountVehicles);
        // Tells a car that came too late from none at all; both are the same single fault.
        if (policeAfter > 0)
            std::fprintf(stderr, "; one came after %.0f s\n", policeAfter);
        else
            std::fprintf(stderr, "; none within %.0f s\n", PoliceGiveUp);
        // What holds the slots, and where the sectors round the hero end.
        Game::SectorManager* sectors = Game::SectorManager::Exists() ? &Game::SectorManager::Instance() : nullptr;
        const Game::Character::CameraManager* camera = Game::Character::CameraManager::Instance();
        std::fprintf(stderr, "tour:   %zu active sectors round the hero\n",
                     sectors ? sectors->GetAllActiveSectors().size() - 1 : 0);
        std::fprintf(stderr,
                     "tour:   police standing %.1f, %d stars, a quota of %d, %d robot car slots held, the camera "
                     "%.1f m up\n",
                     Game::FactionsManager::Instance().GetPlayerRelationsValue(Game::Faction::Police),
                     traffic_.currStarsCount, traffic_.maxCopsVehicle, traffic_.currentTransformersCount,
                     sectors ? sectors->DynamicWorldCenter().y : 0.0f);
        for (const auto& car : traffic_.SpawnedVehicles()) {
            if (!car) continue;
            const auto* driver = car->Owner().GetInChildren<Game::TrafficDriver>(true);
            const Engine::Vec3 at = car->GetTransform().Position();
            std::fprintf(stderr, "tour:   %s at (%.0f, %.0f)%s%s%s%s%s%s\n", car->Owner().Name().c_str(), at.x, at.z,
                         car.Get() == heroCar_.Get() ? ", the hero's" : "",
                         car->Owner().GetInChildren<Game::Autopilot>(true) ? ", police" : "",
                         driver && driver->Vehicle() && driver->RoadBlocked() ? ", blocked" : "",
                         driver && driver->GoingRound() ? ", going round" : "",
                         sectors && !sectors->IsInActiveSector(at) ? ", out of the sectors" : "",
                         camera && camera->IsInCameraFrustrum(at) ? ", in view" : "");
        }
    } else {
        std::fprintf(stderr, "tour: a new police car came %.1f s after the last call\n", policeAfter);
    }
    std::fprintf(stderr, "tour: in view (within %.0f m)      on foot: cars  people  | at the wheel: cars  people\n",
                 ViewRange);
    for (size_t d = 0; d < layout_.Description.Districts.size(); ++d) {
        const ViewCount& walk = views_[d * 2];
        const ViewCount& drive = views_[d * 2 + 1];
        // A district not visited in one of the two ways has no samples, and shows 0 rather than
        // dividing by them.
        auto share = [](int part, int all) { return all > 0 ? 100.0 * part / all : 0.0; };
        auto mean = [](double sum, int all) { return all > 0 ? sum / all : 0.0; };
        std::fprintf(
            stderr, "tour:   %-10s mean %4.1f %5.1f, some %3.0f%% %3.0f%%  |  mean %4.1f %5.1f, some %3.0f%% %3.0f%%\n",
            Name(int(d)).c_str(), mean(walk.Cars, walk.Samples), mean(walk.People, walk.Samples),
            share(walk.WithCar, walk.Samples), share(walk.WithPerson, walk.Samples), mean(drive.Cars, drive.Samples),
            mean(drive.People, drive.Samples), share(drive.WithCar, drive.Samples),
            share(drive.WithPerson, drive.Samples));
    }
    return faults;
}

// Finds the cars in touch with the hero's while it moves. Without a hero's car, or with one that
// stands, the list is empty, so cars waiting behind him at rest are still judged. The same car may
// be listed several times, once for each collider touched, which does no harm to a search.
std::vector<const Engine::SceneObject*> TourWatch::PushedByHero() const {
    std::vector<const Engine::SceneObject*> touched;
    Game::Vehicle::DrivableVehicle* mine = heroCar_.Get();
    const Engine::RigidBody* body = mine ? mine->MainRigidbody() : nullptr;
    if (!body || Engine::Math::Length(body->Velocity()) < StandingSpeed) return touched;
    static const Engine::LayerMask cars = Engine::Layers::Mask({"BigDynamic", "Vehicle"});
    // Room for 32 colliders for each box of the hero's car, used again for the next box.
    std::array<Engine::Ref<Engine::Collider>, 32> found;
    for (const Engine::BoxCollider* box : mine->Owner().GetAllInChildren<Engine::BoxCollider>()) {
        if (box->IsTrigger()) continue;
        // The box is tested where it now stands and turned, grown by 0.15 m on each side: one 2 m
        // wide reaches 1.15 m from its middle. Bodies in contact rest side by side rather than
        // overlap, so the bare box could miss them.
        const Engine::Transform& at = box->GetTransform();
        const int count = Engine::Physics::OverlapBox(at.TransformPoint(box->Center()),
                                                      box->Size() * 0.5f + Engine::Vec3(TouchMargin), at.Rotation(),
                                                      found, cars, Engine::TriggerInteraction::Ignore);
        for (int k = 0; k < count; ++k) {
            const Engine::Collider* collider = found[size_t(k)].Get();
            const auto* other =
                collider ? collider->Owner().GetInParent<Game::Vehicle::DrivableVehicle>(true) : nullptr;
            // The grown box also meets the hero's own colliders, so his car has to be sorted out.
            if (other && other != mine) touched.push_back(&other->Owner());
        }
    }
    return touched;
}

// Follows a queue from the given car to its head and writes down each link: the car, what its
// driver meets, and then the first of those with a traffic driver of its own, from which it goes
// on.
std::string TourWatch::HeldBy(const Game::Vehicle::DrivableVehicle& car) const {
    std::string chain = fmt::format("at {:.0f} s in", double(frame_) * double(Step));
    std::vector<const Engine::SceneObject*> seen;
    const Engine::SceneObject* at = &car.Owner();
    // Cars can wait for one another in a ring: with A held by B and B by A, the walk stops as A
    // comes up again. Twelve cars are the most it follows, which bounds the length of the note.
    while (at && std::find(seen.begin(), seen.end(), at) == seen.end() && seen.size() < 12) {
        seen.push_back(at);
        const auto* driver = at->GetInChildren<Game::TrafficDriver>(true);
        const Engine::Vec3 where = at->GetTransform().Position();
        const auto* body = at->Get<Engine::RigidBody>();
        chain += fmt::format(" {} at ({:.1f}, {:.1f}, {:.1f}) {:.1f} m/s{}{}{}", at->Name(), where.x, where.y, where.z,
                             body ? Engine::Math::Length(body->Velocity()) : 0.0f,
                             heroCar_ && at == &heroCar_->Owner() ? " (the hero's)" : "",
                             driver && driver->Vehicle() ? fmt::format(" lane {} of {}->{}", driver->Line(),
                                                                       driver->FromPoint(), driver->ToPoint())
                                                         : std::string(driver ? " (no driver)" : ""),
                             driver && driver->Vehicle() && driver->GoingRound() ? " going round" : "");
        // The head of the queue, or a car nobody drives: there is nothing further to follow.
        if (!driver || !driver->Vehicle() || driver->Meeting().empty()) break;
        const Engine::SceneObject* next = nullptr;
        chain += " meets";
        for (const auto& thing : driver->Meeting())
            if (thing) {
                const Engine::Vec3 p = thing->GetTransform().Position();
                const auto* itsBody = thing->Get<Engine::RigidBody>();
                chain += fmt::format(" [{} on {} at ({:.1f}, {:.1f}, {:.1f}) {:.1f} m/s]", thing->Name(),
                                     Engine::Layers::Name(thing->Layer()), p.x, p.y, p.z,
                                     itsBody ? Engine::Math::Length(itsBody->Velocity()) : 0.0f);
                if (const auto* prop = thing->Get<Game::PseudoDynamicObject>())
                    chain += prop->OwnRigidbody() ? " knocked loose" : " at its post";
                if (const auto* npc = thing->GetInChildren<Game::BaseNPC>(true)) {
                    chain += fmt::format(" {}", ControllerName(*npc));
                    if (const auto* walker =
                            dynamic_cast<const Game::SimpleHumanoidController*>(npc->CurrentController()))
                        chain += fmt::format(" {} to ({:.1f}, {:.1f}){}", walker->IsMoving() ? "on its way" : "stopped",
                                             walker->MovePoint.x, walker->MovePoint.z,
                                             walker->SensorAllowsMoving() ? "" : ", something in its way");
                    if (const auto* armed =
                            dynamic_cast<const Game::SmartHumanoidController*>(npc->CurrentController())) {
                        const Game::HitEntity* enemy = armed->EnemyTarget();
                        // In the order of the state's numeric values; the clamp below keeps a
                        // value outside the four from reading past the table.
                        constexpr const char* States[] = {"idle", "on his round", "after", "running from"};
                        chain +=
                            fmt::format(" {}{}{}", States[std::clamp(int(armed->CurrentActionState()), 0, 3)],
                                        enemy ? fmt::format(" {} {:.0f} m off", enemy->Owner().Name(),
                                                            Engine::Math::Distance(enemy->GetTransform().Position(), p))
                                              : std::string(" nobody"),
                                        armed->GoesBackToDummyLogic() ? ", going back to his quiet ways" : "");
                    }
                }
                // The first driven car met carries the chain on. Until one is found, a car without
                // a driver gets a note on why it stands there, as it may be the cause of the whole
                // queue.
                if (!next && thing->GetInChildren<Game::TrafficDriver>(true)) next = thing.Get();
                if (!next) chain += Unattended(*thing);
            }
        chain += ";";
        // With no driven car among the things met this is null, and the loop ends.
        at = next;
    }
    return chain;
}

// Gives an empty text for anything that is not a car, so it can be added to the note without a
// test. The car's own record is the source, so a car Watch has none for is named as not of the
// traffic.
std::string TourWatch::Unattended(const Engine::SceneObject& thing) const {
    const auto* car = thing.Get<Game::Vehicle::DrivableVehicle>();
    if (!car) return {};
    const auto it = cars_.find(car);
    if (it == cars_.end()) return " (not a car of the traffic)";
    if (thing.GetInChildren<Game::Autopilot>(true)) return " (under its autopilot)";
    return it->second.DriverLeft.empty() ? " (nobody at its wheel)" : " (" + it->second.DriverLeft + ")";
}

// The stopwatch behind the limits. With three steps true, one false and two true, the total is
// five steps, the run two and the longest three. The longest is raised while the run goes on, so a
// run still open when the report is made counts in full.
void TourWatch::Count(double& total, double& run, double& longest, bool now) {
    if (now) {
        total += Step;
        run += Step;
        longest = std::max(longest, run);
    } else {
        run = 0;
    }
}

} // namespace DevTool
