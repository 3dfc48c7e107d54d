// The police and the city's drivers in the running game: a wanted hero brings a police car that chases him,
// stops beside him and lets its officer out; a hero who takes an occupied car pulls its driver out and drives
// away while the driver takes over on foot.

#include "StreetsPlaytest.h"

#include "art/characters/PersonRagdoll.h"
#include "art/city/CityBake.h"
#include "art/city/CityDescription.h"
#include "art/city/Geometry2D.h"

#include "engine/core/Log.h"
#include "engine/input/InputRegistry.h"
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
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/RangeWeaponProjectile.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/AutoPilotGunController.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/DummyDriver.h"
#include "game/traffic/PoliceSiren.h"
#include "game/traffic/TrafficDriver.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DestroyedCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/Tank.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

using namespace Engine;
using namespace Testing;
using Game::Autopilot;
using Game::DummyDriver;
using Game::TrafficDriver;
using Game::TrafficManager;

namespace {

float Flat(Vec3 a, Vec3 b) { return Math::Length(Vec3(a.x - b.x, 0, a.z - b.z)); }

// Fills every pavement slot with walkers on the points 15-60 m from `at`, in place of the traffic's own: those
// come out a sector or more away, and one walking out of the sectors round the hero frees his slot at any moment.
void FillThePavementsNear(TrafficManager& traffic, Vec3 at) {
    for (const Ref<Game::BaseNPC>& npc : std::vector(traffic.SpawnedNpcs()))
        if (npc) Game::PoolManager::Instance().ReturnToPool(&npc->Owner());
    const Game::RoadMap& pavements = *traffic.m_RoadMapPedestrian;
    std::vector<std::pair<float, int>> near;
    for (int point = 0; point < pavements.Count(); ++point)
        if (const float d = Flat(pavements[point].Point, at); d > 15 && d < 60) near.emplace_back(d, point);
    std::sort(near.begin(), near.end());
    for (const auto& [d, point] : near) {
        if (int(traffic.SpawnedNpcs().size()) >= traffic.MaxCountPedestrians) break;
        // The tick counts what it spawns; a walker put out here is counted the same way.
        if (traffic.SpawnPedestrtianAtPoint(point)) traffic.TakePedestrianSlot(nullptr);
    }
}

// The lane whose centre line runs nearest the point, among every lane of every link of the road map: its way.
struct NearestLane {
    Vec3 way{0};
    float off = Math::Infinity;
    int from = -1, to = -1;
};
NearestLane LaneAt(const TrafficManager& traffic, Vec3 at) {
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    NearestLane best;
    for (int from = 0; from < int(roads.Count()); ++from)
        for (const Game::RoadMapLink& link : roads[from].links)
            for (int lane = 1; lane <= TrafficManager::LinkLanes(roads, from, link.index); ++lane) {
                Vec3 start, end;
                traffic.CalcTargetPoint(roads, from, link.index, lane, start, end);
                const Vec2 a(start.x, start.z), b(end.x, end.z), p(at.x, at.z);
                const float length = glm::length(b - a);
                if (length < 0.1f) continue;
                const Vec2 along = (b - a) / length;
                const float t = std::clamp(glm::dot(p - a, along), 0.0f, length);
                const float off = glm::length(p - (a + along * t));
                if (off < best.off) best = {Vec3(along.x, 0, along.y), off, from, link.index};
            }
    return best;
}

class PolicePlaytest : public StreetsPlaytest {
protected:
    TrafficManager& Traffic() { return *TrafficManager::Instance(); }
    float Standing() { return Game::FactionsManager::Instance().GetPlayerRelationsValue(Game::Faction::Police); }
    /// Makes the hero wanted at this standing, as a crime does.
    void Wanted(float standing) {
        auto& factions = Game::FactionsManager::Instance();
        factions.ChangePlayerRelations(Game::Faction::Police, standing + 1 - Standing());
        factions.CommitedACrime();
    }
    /// Keeps the hero wanted while a test waits for the police, as a hero on a spree does: a crime whenever his
    /// grudge has worn down below a star. Left alone it wears off in 25 s, before most police cars get to him,
    /// and a police car leaves a hero who got away alone.
    void StayWanted() {
        if (Standing() > -Game::PlayerRelations::OneStarWeight) Wanted(-Game::PlayerRelations::OneStarWeight);
    }
    /// The road point whose lane starts nearest `at`, within 3 m, running within about 18° of `heading` (any way for
    /// none), and the point the lane runs to; -1 for none.
    std::pair<int, int> LaneStartingAt(Vec3 at, Vec3 heading = Vec3(0)) {
        const Game::RoadMap& roads = *Traffic().m_RoadMapCars;
        std::pair<int, int> found{-1, -1};
        float nearest = 3;
        for (int p = 0; p < int(roads.Count()); ++p)
            for (const Game::RoadMapLink& link : roads[p].links)
                for (int lane = 1; lane <= TrafficManager::LinkLanes(roads, p, link.index); ++lane) {
                    Vec3 start, end;
                    Traffic().CalcTargetPoint(roads, p, link.index, lane, start, end);
                    if (Flat(start, at) < nearest &&
                        (heading == Vec3(0) ||
                         Math::Dot(Math::Normalize(Vec3(end.x - start.x, 0, end.z - start.z)), heading) > 0.95f))
                        nearest = Flat(start, at), found = {p, link.index};
                }
        return found;
    }
    /// Asks the traffic a dozen times for a police car at road point `point`, hands each one it gives to `watch`
    /// (with its count) and then back; and at the end sees that one is sent from elsewhere all the same.
    void EachPoliceCarOutAt(int point, const std::function<void(Ref<Game::Vehicle::DrivableVehicle>&, int)>& watch) {
        TrafficManager& traffic = Traffic();
        int cars = 0;
        for (int tries = 0; tries < 12; ++tries) {
            Wanted(-2);
            Frames(1);
            if (!traffic.SpawnVehicleAtPoint(point)) continue;
            ++traffic.currentVehicleCount; // as the traffic counts what it puts out; handing it back counts it off
            Ref<Game::Vehicle::DrivableVehicle> car(traffic.SpawnedVehicles().back().Get());
            if (car->Owner().GetInChildren<Autopilot>(true)) watch(car, ++cars);
            if (car) Game::PoolManager::Instance().ReturnToPool(&car->Owner());
        }
        RecordProperty("police cars out at the point", cars);
        Wanted(-2);
        EXPECT_TRUE(RunUntil([&] { return Chasing() != nullptr; }, std::chrono::seconds(10)))
            << "no police car came from elsewhere";
    }
    /// The autopilot of a police car now chasing the hero, if one is.
    Autopilot* Chasing() {
        Autopilot* pilot = nullptr;
        for (const auto& car : Traffic().SpawnedVehicles())
            if (auto* found = car ? car->Owner().GetInChildren<Autopilot>(true) : nullptr; found && found->IsWorking())
                pilot = found;
        return pilot;
    }
    /// The parked car nearest the hero, more than `beyond` and less than 60 m from him, if there is one.
    Game::Vehicle::DrivableVehicle* NearestParkedCar(float beyond = 0) {
        Game::Vehicle::DrivableVehicle* parked = nullptr;
        float nearest = 60;
        for (auto* car : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
            if (car->Owner().ActiveInHierarchy() && !car->DummyDriver.Get() &&
                !car->Owner().GetInChildren<TrafficDriver>(true) && car->GetVehicleStatus())
                if (const float d = Flat(car->GetTransform().Position(), player->GetTransform().Position());
                    d < nearest && d > beyond)
                    nearest = d, parked = car;
        return parked;
    }
    /// Steps into the parked car nearest the hero, within 60 m, and returns it.
    Ref<Game::Vehicle::DrivableVehicle> GetIntoTheNearestParkedCar() {
        Game::Vehicle::DrivableVehicle* parked = NearestParkedCar();
        EXPECT_NE(parked, nullptr) << "no parked car near the hero";
        if (parked) GetInto(*parked);
        return Ref<Game::Vehicle::DrivableVehicle>(parked);
    }
    /// Puts the car on the link, `along` metres from its start, facing and running along it at `speed`.
    static void PlaceOn(const Link& link, Game::Vehicle::DrivableVehicle& car, float along, float speed) {
        PlaceAt(car, link.start + link.way * along, link.way, speed);
    }
    /// The car on the ground at `at`, heading `way` at `speed`.
    static void PlaceAt(Game::Vehicle::DrivableVehicle& car, Vec3 at, Vec3 way, float speed) {
        RigidBody& body = *car.MainRigidbody();
        body.GetTransform().SetPose(OnGround(at) + Vec3(0, 0.6f, 0), Math::LookRotation(way));
        body.SetVelocity(way * speed);
        body.SetAngularVelocity(Vec3(0));
    }
    /// The hero at the wheel of the nearest parked car with three stars on him, the first police car out for him
    /// and a clear link near him. Its driver lets go of the wheel: on its own it brakes short of a car it catches
    /// up with, and what a test of a ram weighs is the blow itself.
    void AtTheWheelWithAPoliceCarOut(Ref<Game::Vehicle::DrivableVehicle>& mine,
                                     Ref<Game::Vehicle::DrivableVehicle>& police, Link& link) {
        ASSERT_NO_FATAL_FAILURE(AtTheWheelByAClearLink(mine, link));
        Wanted(-6);
        Autopilot* pilot = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (pilot = Chasing()) != nullptr; }, std::chrono::seconds(25)))
            << "no police car came";
        police = pilot->Vehicle();
        pilot->DeInit();
    }
    /// In the world, the hero at the wheel of the nearest parked car, and the nearest link longer than `longer`
    /// with no car parked on its lane.
    void AtTheWheelByAClearLink(Ref<Game::Vehicle::DrivableVehicle>& mine, Link& link, float longer = 26) {
        StartInWorld({960, 540}, 0.5);
        ASSERT_NO_FATAL_FAILURE(mine = GetIntoTheNearestParkedCar());
        ASSERT_TRUE(mine && SeatedIn(*mine));
        link = NearestLink(mine->GetTransform().Position(),
                           [&](const Link& at) { return at.length > longer && !ParkedOnTheLane(at, 0); });
        ASSERT_GE(link.from, 0) << "no clear link near the hero";
    }
    /// Two stars on the hero, and the first police car set out for him.
    void WantedUntilAPoliceCarComes(Autopilot*& pilot) {
        Wanted(-2);
        ASSERT_TRUE(RunUntil([&] { return (pilot = Chasing()) != nullptr; }, std::chrono::seconds(25)))
            << "no police car came";
    }
    /// The first police car that comes for the hero, its officer and the officer's fight.
    struct OfficerOut {
        Ref<Autopilot> chase;
        Ref<Game::HumanoidStatusNPC> officer;
        Ref<Game::SmartHumanoidController> fighter;
    };
    /// Two stars kept on the hero until an officer of the first police car that comes is out and after him.
    void UntilAnOfficerIsAfterTheHero(OfficerOut& out) {
        Autopilot* pilot = nullptr;
        ASSERT_NO_FATAL_FAILURE(WantedUntilAPoliceCarComes(pilot));
        out.chase = pilot;
        auto* players = Game::Character::PlayerManager::Instance();
        ASSERT_TRUE(RunUntil(
            [&] {
                StayWanted();
                if (!out.chase) return true;
                auto* officer = dynamic_cast<Game::HumanoidStatusNPC*>(out.chase->InstanceDriver());
                auto* fighter = officer && officer->NPC()
                                    ? dynamic_cast<Game::SmartHumanoidController*>(officer->NPC()->CurrentController())
                                    : nullptr;
                out.officer = officer;
                out.fighter = fighter;
                return fighter && fighter->HasPersonalTarget(*players->PlayerAsTarget());
            },
            std::chrono::seconds(100)))
            << "no officer got out after the hero";
        ASSERT_TRUE(out.chase && out.fighter && out.officer);
    }
    /// In the world with two stars on the hero, and the first police car that set out for him.
    void UntilAPoliceCarSetsOut(Ref<Autopilot>& chase, Ref<Game::Vehicle::DrivableVehicle>& car) {
        StartInWorld({960, 540}, 0.5);
        Autopilot* pilot = nullptr;
        ASSERT_NO_FATAL_FAILURE(WantedUntilAPoliceCarComes(pilot));
        chase = pilot;
        car = pilot->Vehicle();
    }
    /// In the world with two stars on the hero, the first police car come all the way to him, and its officer on
    /// foot 4 s later.
    void UntilAnOfficerIsOut(Ref<Autopilot>& chase, Ref<Game::Vehicle::DrivableVehicle>& car,
                             Ref<Game::BaseNPC>& walker) {
        StartInWorld({960, 540}, 0.5);
        Autopilot* pilot = nullptr;
        ASSERT_NO_FATAL_FAILURE(WantedUntilAPoliceCarComes(pilot));
        chase = pilot;
        car = pilot->Vehicle();
        ASSERT_TRUE(RunUntil(
            [&] {
                StayWanted();
                return !chase || !car || chase->DriverExit;
            },
            std::chrono::seconds(100)))
            << "the police car never caught up";
        ASSERT_TRUE(chase && car);
        Seconds(4);
        ASSERT_TRUE(chase && car);
        auto* officer = dynamic_cast<Game::HumanoidStatusNPC*>(chase->InstanceDriver());
        ASSERT_NE(officer, nullptr) << "nobody got out";
        walker = officer->NPC();
    }
    /// A car of the traffic with its driver in his seat, sent at 8 m/s onto the link nearest the hero that runs
    /// long enough for him to stop it, clear of parked cars and lights: the test drives it where it chose, not where
    /// the traffic happened to have it.
    void SendAnOccupiedCar(Ref<TrafficDriver>& driver, Link& link) {
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const auto& car : Traffic().SpawnedVehicles())
                    if (auto* found = car ? car->Owner().GetInChildren<TrafficDriver>(true) : nullptr;
                        found && found->Vehicle() && car->DummyDriver && car->DummyDriver->HaveDriver())
                        driver = found;
                return bool(driver);
            },
            std::chrono::seconds(40)))
            << "no occupied car came out";
        link = NearestLink(player->GetTransform().Position(), [](const Link& at) {
            return at.length > RunToStopForTheHero && !ParkedOnTheLane(at, 0) &&
                   !NearALight(at.start + at.way * 24.0f, 15);
        });
        ASSERT_GE(link.from, 0) << "no long link near the hero";
        SendOnto(*driver, link, 1, 3, 8);
    }
    /// Shoots dead the officer nearest the hero, within 40 m.
    void KillTheNearestOfficer() {
        Game::HitEntity* officer = nullptr;
        float nearest = 40;
        for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>()) {
            Game::HitEntity* status = npc->StatusNpc.Get();
            if (!status || status->Dead || !npc->Owner().ActiveInHierarchy() ||
                status->Faction != Game::Faction::Police)
                continue;
            const float d = Flat(status->GetTransform().Position(), player->GetTransform().Position());
            if (d < nearest) nearest = d, officer = status;
        }
        ASSERT_NE(officer, nullptr) << "no officer on the square";
        officer->OnHit(Game::DamageType::Bullet, player.Get(), 1e5f, officer->GetTransform().Position(), Math::Forward,
                       0);
    }
    /// Once the coming car is within 28 m, the hero turns to watch it and the picture is taken, once.
    void PictureWhenNear(const Game::Vehicle::DrivableVehicle& car, bool& pictured, const char* name) {
        if (pictured || Flat(car.GetTransform().Position(), player->GetTransform().Position()) >= 28) return;
        Face(car.GetTransform().Position());
        Frames(2);
        Screenshot(name);
        pictured = true;
    }
    /// Whether a wall or the ground stands between the eye and a car's roof at `at`.
    static bool BehindAWall(Vec3 eye, Vec3 at) {
        RaycastHit hit;
        return Physics::Linecast(eye, at + Vec3(0, 1, 0), hit,
                                 Layers::Mask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"}),
                                 TriggerInteraction::Ignore);
    }
    /// Whether the camera shows a car at `at`: in the picture, within `reach` and not behind a block.
    static bool InTheCamerasView(Vec3 at, float reach) {
        const Game::Character::CameraManager* camera = Game::Character::CameraManager::Instance();
        const Vec3 eye = camera->ViewCamera->GetTransform().Position();
        return Math::Distance(at, eye) < reach && camera->IsInCameraFrustrum(at) && !BehindAWall(eye, at);
    }
    /// How far the door of the car's close-up part stands open, in degrees; 0 without the part.
    static float DoorOpen(const Game::Vehicle::DrivableVehicle& car, const std::string& door) {
        float most = 0;
        for (auto* part : car.Owner().GetAllInChildren<Game::Vehicle::CarSpecific>(false))
            if (SceneObject* found = part->Owner().Find("Model/" + door))
                most = std::max(most, Math::Angle(found->GetTransform().LocalRotation(), Math::Identity));
        return most;
    }
    /// Every warning that a clip's event found no taker, from now until the fixture ends.
    void HearUntakenClipEvents() { Log::SetSink(&PolicePlaytest::HeardUntaken, &untakenClipEvents); }
    void TearDown() override {
        Log::SetSink(nullptr, nullptr);
        StreetsPlaytest::TearDown();
    }
    std::vector<std::string> untakenClipEvents;

private:
    static void HeardUntaken(LogLevel level, std::string_view line, void* context) {
        if (level == LogLevel::Warning && line.find("takes the clip event") != std::string_view::npos)
            static_cast<std::vector<std::string>*>(context)->emplace_back(line);
    }
};

TEST_F(PolicePlaytest, TwoStarsBringAPoliceCarThatStopsBesideTheStandingHeroAndLetsItsOfficerOut) {
    StartInWorld({960, 540}, 0.5);
    ASSERT_NE(TrafficManager::Instance(), nullptr);
    // Every police car and its driver wait in their pools from the load on, so the step that puts the first one
    // down makes no copies.
    Game::PoolManager& pools = Game::PoolManager::Instance();
    for (const Game::SpawnVehicleList& list : Traffic().m_CopsSpawnList.m_Details) {
        ASSERT_TRUE(list.m_AutoPilotPrefab);
        EXPECT_EQ(pools.VacantCount(list.m_AutoPilotPrefab->Name()), 2u) << list.m_AutoPilotPrefab->Name();
        for (const auto& car : list.m_VehicleList.m_Details)
            EXPECT_EQ(pools.VacantCount(car->Owner().Name()), 2u) << car->Owner().Name();
    }
    // Wanted before the traffic starts, so the first car to come is the police's.
    Wanted(-2);
    ASSERT_FLOAT_EQ(Standing(), -2);

    Autopilot* pilot = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (pilot = Chasing()) != nullptr; }, std::chrono::seconds(25)))
        << "no police car came";
    Ref<Autopilot> chase(pilot);
    Ref<Game::Vehicle::DrivableVehicle> car(pilot->Vehicle());
    EXPECT_EQ(Traffic().currentCopsVehicleCount, 1);
    EXPECT_GT(Flat(car->GetTransform().Position(), player->GetTransform().Position()), 95.0f);
    EXPECT_FLOAT_EQ(pilot->CruiseVel(), car->MaxSpeed);
    ASSERT_NE(car->DummyDriver.Get(), nullptr) << "the police car came without its officer";

    // Its lights alternate every half second while it comes.
    auto* siren = car->Owner().Get<Game::PoliceSiren>();
    ASSERT_NE(siren, nullptr);
    // The siren starts once the officer is found in his seat.
    ASSERT_TRUE(RunUntil([&] { return siren->Working(); }, std::chrono::seconds(3))) << "the siren never started";
    int changes = 0;
    bool last = siren->RedLightOn();
    RunUntil(
        [&] {
            if (siren->RedLightOn() != last) ++changes, last = siren->RedLightOn();
            return false;
        },
        std::chrono::milliseconds(2100));
    EXPECT_TRUE(siren->Working());
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 5);

    // The hero stands still; the car comes all the way and stops beside him.
    bool pictured = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!chase || !car) return true;
            StayWanted();
            PictureWhenNear(*car, pictured, "police_chase");
            return chase->DriverExit;
        },
        std::chrono::seconds(100)))
        << "the police car never caught up";
    ASSERT_TRUE(chase && car);
    // Measured from where the car reckons its way, its navigation agent at the front bumper.
    const Vec3 reckonedFrom =
        chase->NavMeshAgent ? chase->NavMeshAgent->GetTransform().Position() : car->GetTransform().Position();
    EXPECT_LT(Flat(reckonedFrom, player->GetTransform().Position()), chase->MaxDistanceToDrop);
    EXPECT_LT(Math::Length(car->MainRigidbody()->Velocity()), 2.0f);

    // The officer swings the driver's door open to get out, and it shuts behind him; his getting out plays the
    // hero's clip, whose calls nobody on an officer takes, and none is sent to him.
    HearUntakenClipEvents();
    Seconds(1);
    ASSERT_TRUE(chase && car);
    EXPECT_GT(DoorOpen(*car, "FrontLeftDoor"), 40.0f) << "the officer got out through a shut door";
    EXPECT_LT(DoorOpen(*car, "FrontRightDoor"), 1.0f);
    Face(car->GetTransform().Position());
    Frames(2);
    Screenshot("police_door_open");

    // 2.8 s later the officer is out on foot and the siren is quiet.
    Seconds(2.2);
    ASSERT_TRUE(chase && car);
    auto* officer = dynamic_cast<Game::HumanoidStatusNPC*>(chase->InstanceDriver());
    ASSERT_NE(officer, nullptr) << "nobody got out";
    EXPECT_EQ(officer->Faction, Game::Faction::Police);
    EXPECT_FALSE(officer->NPC()->GetTransform().IsChildOf(car->GetTransform()));
    EXPECT_FALSE(siren->Working());
    EXPECT_EQ(car->DummyDriver.Get(), nullptr);
    Face(car->GetTransform().Position());
    Frames(20);
    Screenshot("police_officer_out");
    EXPECT_EQ(untakenClipEvents, std::vector<std::string>{});
    // The officer on foot holds the police slot now; the car no longer does, so its return frees nothing.
    EXPECT_EQ(Traffic().currentCopsVehicleCount, 1);
    EXPECT_TRUE(chase->SlotHeldByDriver());

    // On his feet, he goes after a hero out of his pistol's reach: the hero steps 25 m back along the street the
    // car came by, and the officer walks at least 5 m of the way towards him.
    Ref<Game::BaseNPC> walker(officer->NPC());
    ASSERT_TRUE(walker && walker->NPCAnimator);
    EXPECT_TRUE(walker->NPCAnimator->GetCurrentStateInfo(0).IsTag("Grounded")) << "he is still in his seat's pose";
    PutHeroAt(car->GetTransform().Position() - car->GetTransform().Forward() * 25.0f);
    const float apart = Flat(walker->GetTransform().Position(), player->GetTransform().Position());
    EXPECT_GT(apart, 16.0f);
    float nearest = apart;
    RunUntil(
        [&] {
            if (!walker) return true;
            StayWanted();
            nearest = std::min(nearest, Flat(walker->GetTransform().Position(), player->GetTransform().Position()));
            return nearest < apart - 5;
        },
        std::chrono::seconds(15));
    EXPECT_LT(nearest, apart - 5) << "the officer stood still " << apart << " m from the hero";
}

// Whether the flat segment a-b runs through the footprint of a box collider, its sides drawn in by `inset`.
bool CrossesFootprint(Vec3 a, Vec3 b, const BoxCollider& box, float inset) {
    const Transform& frame = box.GetTransform();
    const Vec3 from = frame.InverseTransformPoint(a) - box.Center(), to = frame.InverseTransformPoint(b) - box.Center();
    const Vec2 half = Vec2(box.Size().x, box.Size().z) * 0.5f - inset;
    float enter = 0, leave = 1;
    for (int axis : {0, 2}) {
        const float start = from[axis], step = to[axis] - from[axis], extent = half[axis / 2];
        if (std::fabs(step) < 1e-6f) {
            if (std::fabs(start) > extent) return false;
            continue;
        }
        float t0 = (-extent - start) / step, t1 = (extent - start) / step;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0), leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// An officer out of his car plans his way on foot round it, not through it: the hero steps out of his pistol's
// reach on the car's far side, and the officer's way and walk go round the car to him.
TEST_F(PolicePlaytest, AnOfficerOnFootGoesRoundTheCarHeGotOutOfToAHeroBeyondIt) {
    Ref<Autopilot> chase;
    Ref<Game::Vehicle::DrivableVehicle> car;
    Ref<Game::BaseNPC> walker;
    ASSERT_NO_FATAL_FAILURE(UntilAnOfficerIsOut(chase, car, walker));
    ASSERT_TRUE(walker && car->GetVehicleSource() && car->GetVehicleSource()->SourceCollider());
    const BoxCollider& box = *car->GetVehicleSource()->SourceCollider();

    // Straight across the car from him, 18-24 m off, on ground a person can walk.
    const Vec3 from = walker->GetTransform().Position(), centre = box.GetTransform().TransformPoint(box.Center());
    Vec3 across = centre - from;
    across = Math::Normalize(Vec3(across.x, 0, across.z));
    std::optional<Vec3> beyond;
    for (float turn : {0.0f, 10.0f, -10.0f, 20.0f, -20.0f})
        for (float reach : {18.0f, 21.0f, 24.0f}) {
            const Vec3 way = Math::AngleAxis(turn, Math::Up) * across, spot = centre + way * reach;
            const auto ground = Navigation::SamplePosition(spot, 1.0f);
            if (!beyond && ground && Flat(ground->Position, spot) < 0.5f && CrossesFootprint(from, spot, box, 0.2f))
                beyond = ground->Position;
        }
    ASSERT_TRUE(beyond) << "no walkable ground across the car from the officer";
    PutHeroAt(*beyond);
    Face(centre);

    const float apart = Flat(walker->GetTransform().Position(), player->GetTransform().Position());
    auto* fighting = dynamic_cast<Game::SmartHumanoidController*>(walker->CurrentController());
    ASSERT_NE(fighting, nullptr);
    const float reach = fighting->RangeAttackDistance;
    ASSERT_GT(apart, reach + 2) << "the hero stands out of the officer's pistol's reach";
    float nearest = apart;
    int ways = 0;
    std::string through;
    RunUntil(
        [&] {
            if (!walker || !car) return true;
            StayWanted();
            nearest = std::min(nearest, Flat(walker->GetTransform().Position(), player->GetTransform().Position()));
            auto* fighter = dynamic_cast<Game::SmartHumanoidController*>(walker->CurrentController());
            if (fighter && fighter->Agent && fighter->Agent->HasPath()) {
                ++ways;
                const std::vector<Vec3> corners = fighter->Agent->Path().Corners;
                for (size_t i = 1; i < corners.size() && through.empty(); ++i)
                    if (CrossesFootprint(corners[i - 1], corners[i], box, 0.2f))
                        through = "corner " + std::to_string(i) + " of " + std::to_string(corners.size());
            }
            return nearest < reach;
        },
        std::chrono::seconds(25));
    EXPECT_GT(ways, 0) << "the officer planned no way to the hero";
    EXPECT_EQ(through, "") << "the officer's way runs through his car";
    // He walks until the hero is in his pistol's reach, and there stops to fire.
    EXPECT_LT(nearest, reach) << "the officer got no nearer than " << nearest << " m of " << apart << " m";
    Face(walker ? walker->GetTransform().Position() : centre);
    Frames(2);
    Screenshot("police_officer_round_his_car");
}

// The car an officer has left keeps its hole in the walking ground when he brushes it as he squeezes out along
// its flank: shoved a hand's breadth, it still stands there, and a way planned in that half second must not run
// through it. Pushed on by more than a nudge, it no longer cuts the ground where it stood.
TEST_F(PolicePlaytest, ThePoliceCarLeftStandingKeepsItsHoleWhenItsOfficerShovesIt) {
    Ref<Autopilot> chase;
    Ref<Game::Vehicle::DrivableVehicle> car;
    Ref<Game::BaseNPC> walker;
    ASSERT_NO_FATAL_FAILURE(UntilAnOfficerIsOut(chase, car, walker));
    ASSERT_TRUE(RunUntil([&] { return !car || car->CarvesWalkingGround(); }, std::chrono::seconds(2)) && car)
        << "the car he left cuts no hole";
    RigidBody& body = *car->MainRigidbody();
    const Vec3 shove = Math::Normalize(Vec3(car->GetTransform().Right().x, 0, car->GetTransform().Right().z));
    body.SetPosition(body.GetTransform().Position() + shove * 0.15f);
    int lapsed = 0;
    RunUntil(
        [&] {
            if (car && !car->CarvesWalkingGround()) ++lapsed;
            return !car;
        },
        std::chrono::seconds(1));
    ASSERT_TRUE(car);
    EXPECT_EQ(lapsed, 0) << "its hole closed for " << lapsed << " frames after a 15 cm shove";

    body.SetPosition(body.GetTransform().Position() + shove * 1.5f);
    Frames(2);
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->CarvesWalkingGround()) << "a car moved 1.5 m still cuts its old hole";
}

// An officer on foot goes round a car the city parked at the kerb between him and the hero, all along his way,
// rather than walking up to it and stepping aside at the last moment: the cars parked along the streets stand
// in no hole of the walking ground, only a car somebody drove does.
TEST_F(PolicePlaytest, AnOfficerOnFootGoesRoundACarParkedBetweenHimAndTheHero) {
    Ref<Autopilot> chase;
    Ref<Game::Vehicle::DrivableVehicle> car;
    Ref<Game::BaseNPC> walker;
    ASSERT_NO_FATAL_FAILURE(UntilAnOfficerIsOut(chase, car, walker));
    auto* fighting = walker ? dynamic_cast<Game::SmartHumanoidController*>(walker->CurrentController()) : nullptr;
    ASSERT_TRUE(fighting && fighting->Agent);

    // The parked car nearest him with walkable ground a step behind it and the hero's spot beyond its front.
    const float reach = fighting->RangeAttackDistance;
    const BoxCollider* parked = nullptr;
    Vec3 behind, beyond;
    float nearest = 80;
    for (auto* vehicle : World::Current().FindAll<Game::Vehicle::DrivableVehicle>()) {
        if (vehicle == car.Get() || !vehicle->Owner().ActiveInHierarchy() || vehicle->DummyDriver ||
            vehicle->Owner().GetInChildren<TrafficDriver>(true) || !vehicle->GetVehicleSource() ||
            !vehicle->GetVehicleSource()->SourceCollider() ||
            Navigation::AreaAt(vehicle->GetTransform().Position()) != NavAreas::FromName(Art::City::ParkedCarArea))
            continue;
        const BoxCollider& box = *vehicle->GetVehicleSource()->SourceCollider();
        const Transform& frame = box.GetTransform();
        const Vec3 centre = frame.TransformPoint(box.Center());
        const Vec3 along = Math::Normalize(Vec3(frame.Forward().x, 0, frame.Forward().z));
        const float length = box.Size().z * 0.5f;
        for (float sign : {1.0f, -1.0f}) {
            const auto from = Navigation::SamplePosition(centre - along * sign * (length + 1.5f), 0.6f);
            const auto to = Navigation::SamplePosition(centre + along * sign * (length + reach + 4), 0.6f);
            const float d = Flat(centre, walker->GetTransform().Position());
            if (from && to && d < nearest && CrossesFootprint(from->Position, to->Position, box, 0.2f)) {
                nearest = d, parked = &box, behind = from->Position, beyond = to->Position;
                break;
            }
        }
    }
    ASSERT_NE(parked, nullptr) << "no parked car near the officer";
    walker->GetTransform().SetPosition(behind);
    ASSERT_TRUE(fighting->Agent->Warp(behind));
    PutHeroAt(beyond);
    Face(parked->GetTransform().Position());

    float closest = Flat(behind, beyond);
    std::string through;
    bool touched = false, pictured = false;
    RunUntil(
        [&] {
            if (!walker) return true;
            StayWanted();
            const Vec3 at = walker->GetTransform().Position();
            closest = std::min(closest, Flat(at, player->GetTransform().Position()));
            touched = touched || CrossesFootprint(at, at, *parked, -0.2f);
            if (!pictured && Flat(at, parked->GetTransform().TransformPoint(parked->Center())) < 3.5f) {
                Face(at);
                Frames(1);
                Screenshot("police_officer_round_a_parked_car");
                pictured = true;
            }
            auto* fighter = dynamic_cast<Game::SmartHumanoidController*>(walker->CurrentController());
            if (fighter && fighter->Agent && fighter->Agent->HasPath()) {
                const std::vector<Vec3> corners = fighter->Agent->Path().Corners;
                for (size_t i = 1; i < corners.size() && through.empty(); ++i)
                    if (CrossesFootprint(corners[i - 1], corners[i], *parked, 0.2f))
                        through = "corner " + std::to_string(i) + " of " + std::to_string(corners.size());
            }
            return closest < reach;
        },
        std::chrono::seconds(20));
    EXPECT_EQ(through, "") << "the officer's way runs through the parked car";
    EXPECT_FALSE(touched) << "the officer walked into the parked car";
    EXPECT_LT(closest, reach) << "the officer got no nearer than " << closest << " m";
    EXPECT_TRUE(pictured) << "the officer never came past the parked car";
}

// Officers who get out beside a hero standing on the square shoot him, not the cars they got out of: out of his
// reach, or with their car between him and their pistol, they walk to where they can hit him.
TEST_F(PolicePlaytest, OfficersOutOfTheirCarsOnTheSquareShootTheHeroAndNotTheirCars) {
    StartInWorld({960, 540}, 0.5);
    Wanted(-6);
    // What they take from him, summed: a minute of them may kill him, and he gets up again whole.
    float taken = 0;
    player->DamageEvent.Add([&](float damage, Game::HitEntity*) { taken += damage; });
    RunUntil(
        [&] {
            if (Standing() > -6) Wanted(-6);
            return false;
        },
        std::chrono::seconds(60));
    EXPECT_GT(taken, 20.0f) << "a minute of the police barely hurt him";
}

// Police cars come out on a lane of the street and face along it, as the rest of the traffic does, not across the
// street; where their way turns back from the lane they face the other way along it.
TEST_F(PolicePlaytest, EveryPoliceCarComesOutOnALaneFacingAlongItsStreet) {
    StartInWorld({960, 540}, 0.5);
    TrafficManager& traffic = Traffic();
    for (int spawn = 0; spawn < 6; ++spawn) {
        if (Standing() > -2) Wanted(-2);
        Ref<Autopilot> pilot;
        ASSERT_TRUE(RunUntil([&] { return bool(pilot = Ref<Autopilot>(Chasing())); }, std::chrono::seconds(40)))
            << "police car " << spawn + 1 << " never came";
        Game::Vehicle::DrivableVehicle& car = *pilot->Vehicle();
        const Vec3 at = car.GetTransform().Position(), facing = car.GetTransform().Forward();
        const NearestLane lane = LaneAt(traffic, at);
        SCOPED_TRACE(::testing::Message() << "police car " << spawn + 1 << " at " << at.x << ", " << at.z);
        EXPECT_LT(lane.off, 1.5f) << "off its lane";
        // Along its street, either way: where its way turns back from the lane, it faces the other way.
        const float angle = Math::Angle(Math::Normalize(Vec3(facing.x, 0, facing.z)), lane.way);
        EXPECT_LT(std::min(angle, 180 - angle), 20.0f)
            << "facing " << facing.x << ", " << facing.z << " on the lane " << lane.from << " -> " << lane.to
            << " that runs " << lane.way.x << ", " << lane.way.z;
        Game::PoolManager::Instance().ReturnToPool(&car.Owner());
    }
}

// The pavements are full when the hero takes the car: the driver on foot takes someone else's place, and the
// city never counts more people than its cap.
TEST_F(PolicePlaytest, TakingAnOccupiedCarPullsItsDriverOutWhoTakesOverOnFootAndTheHeroDrivesOff) {
    StartInWorld({960, 540}, 0.5);
    TrafficManager& traffic = *TrafficManager::Instance();
    // A car of the traffic with its driver in his seat, sent onto a long link near the hero, clear of parked cars
    // and lights, and stopped by the hero stepping into its lane. Waiting for the traffic to bring one, a car still
    // coming round the corner onto its link headed across the lane and drove past him, and one just outside the
    // sectors round him, kept only while the camera saw it, went back to the traffic as he came.
    Ref<TrafficDriver> driver;
    Link link;
    ASSERT_NO_FATAL_FAILURE(SendAnOccupiedCar(driver, link));
    Seconds(1);
    ASSERT_TRUE(driver && driver->Vehicle()) << "the car was taken away";
    Ref<Game::Vehicle::DrivableVehicle> car(driver->Vehicle());
    Ref<DummyDriver> seated(car->DummyDriver.Get());
    StepInFrontOf(*driver, link.way);
    ASSERT_TRUE(
        RunUntil([&] { return car && Math::Length(car->MainRigidbody()->Velocity()) < 0.3f; }, std::chrono::seconds(6)))
        << "the car never stopped for the hero";
    const float standing = Standing();
    const int cap = traffic.MaxCountPedestrians;
    // Every frame from the tap on: how many people the city counts, and how many it did just before the driver
    // got out.
    int peopleBefore = -1, mostPeople = 0;
    auto countPeople = [&] {
        const int people = int(traffic.SpawnedNpcs().size());
        mostPeople = std::max(mostPeople, people);
        if (seated && !seated->InitedStatusNPC()) peopleBefore = people;
        return people;
    };

    StandBeside(*car, 0.8f);
    Game::Character::CameraManager::Instance()->GetCurrentCameraMode()->Reset();
    Frames(2);
    Screenshot("driver_seated");
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, std::chrono::seconds(2)));
    FillThePavementsNear(traffic, player->GetTransform().Position());
    ASSERT_EQ(int(traffic.SpawnedNpcs().size()), cap) << "the pavements near him did not fill";
    Tap("GetInButton");
    ASSERT_TRUE(RunUntil([&] { return countPeople() >= 0 && SeatedIn(*car); }, std::chrono::seconds(10)))
        << "the hero never sat in";
    EXPECT_EQ(car->Owner().GetInChildren<TrafficDriver>(true), nullptr) << "the city's driver still drives";
    // The hero swings the driver's door open as he takes the seat.
    float door = 0;
    RunUntil(
        [&] {
            countPeople();
            door = std::max(door, DoorOpen(*car, "FrontLeftDoor"));
            return door > 40;
        },
        std::chrono::seconds(2));
    EXPECT_GT(door, 40.0f) << "the driver's door stayed shut";
    Screenshot("door_open_taking_car");

    // The driver is out beside the car, still held by his exit; after three seconds he stands on his own.
    Game::HumanoidStatusNPC* walker = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            countPeople();
            walker = seated ? seated->InitedStatusNPC() : nullptr;
            return walker && !seated->HaveDriver();
        },
        std::chrono::seconds(2)))
        << "nobody was pulled out";
    Ref<Game::BaseNPC> person(walker->NPC());
    ASSERT_EQ(peopleBefore, cap) << "the pavements were not full as he got out";
    RunUntil([&] { return countPeople() < 0; }, std::chrono::duration<double>(0.8));
    Screenshot("carjacking");
    ASSERT_TRUE(person);
    EXPECT_TRUE(person->NPCRigidbody->IsKinematic()) << "the exit let go of the driver early";
    const auto& counted = traffic.SpawnedNpcs();
    EXPECT_TRUE(std::any_of(counted.begin(), counted.end(), [&](const auto& npc) { return npc.Get() == person.Get(); }))
        << "the driver on foot is not counted among the people";
    RunUntil([&] { return countPeople() < 0; }, std::chrono::duration<double>(2.6));
    EXPECT_LE(mostPeople, cap) << "the driver on foot stood over the cap";
    ASSERT_TRUE(person);
    EXPECT_FALSE(person->NPCRigidbody->IsKinematic());
    EXPECT_EQ(person->GetTransform().Parent(), nullptr);
    EXPECT_EQ(person->CurrentControllerType(), Game::BaseNPC::NPCControllerType::Smart);
    EXPECT_FLOAT_EQ(Standing(), standing - 1) << "pulling a driver out is a crime";
    EXPECT_EQ(car->DummyDriver.Get(), nullptr);

    // And the car is the hero's.
    HoldKey("W", 3);
    ASSERT_TRUE(car);
    EXPECT_GT(Math::Length(car->MainRigidbody()->Velocity()), 4.0f) << "the car would not drive off";
    EXPECT_GT(Flat(car->GetTransform().Position(), person->GetTransform().Position()), 8.0f);
}

// The nearest that a way comes to a body of water, in metres; 0 once it is over the water.
float NearestToWater(const Engine::NavPath& way, const std::vector<Vec2>& water) {
    float nearest = Math::Infinity;
    for (size_t i = 1; i < way.Corners.size(); ++i) {
        const Vec3 a = way.Corners[i - 1], b = way.Corners[i];
        const int samples = 1 + int(Flat(a, b) / 0.1f);
        for (int k = 0; k <= samples; ++k) {
            const Vec3 p = a + (b - a) * (float(k) / float(samples));
            const Vec2 at(p.x, p.z);
            nearest = std::min(
                nearest, Art::City::PointInPolygon(at, water) ? 0.0f : Art::City::DistanceToPolygonEdge(at, water));
        }
    }
    return nearest;
}

// The share of a way, metre by metre, that runs over the carriageways.
float ShareOnTheRoads(const Engine::NavPath& way) {
    const int road = Engine::NavAreas::FromName(Art::City::RoadArea);
    int on = 0, all = 0;
    for (size_t i = 1; i < way.Corners.size(); ++i) {
        const Vec3 a = way.Corners[i - 1], b = way.Corners[i];
        const int samples = 1 + int(Flat(a, b));
        for (int k = 0; k < samples; ++k, ++all)
            on += Engine::Navigation::AreaAt(a + (b - a) * (float(k) / float(samples))) == road;
    }
    return all > 0 ? float(on) / float(all) : 0.0f;
}

// The canal's bed is water on the walking ground. Walkers wade across it, but a police car plans its way over a
// bridge, since in the canal it would drown. Round the canal's tip a walker passes by the edge, while a car keeps
// more than its width from it: one that cuts the corner there would go over. A police car that lands in the canal
// all the same drowns there: it stops chasing and stands on its brakes, its officer floats out, and nobody gets
// out of it on foot, nor is anyone left counted among the people in the streets for him.
TEST_F(PolicePlaytest, APoliceCarPlansItsWayClearOfTheCanalAndDrownsWhenItLandsInIt) {
    StartInWorld({960, 540}, 0.5);
    Wanted(-2);
    Ref<Autopilot> pilot;
    ASSERT_TRUE(RunUntil([&] { return bool(pilot = Chasing()); }, std::chrono::seconds(25))) << "no police car came";
    ASSERT_TRUE(pilot->NavMeshAgent);
    const int water = Engine::NavAreas::FromName("Water");
    ASSERT_GE(water, 0);
    EXPECT_EQ(Engine::Navigation::AreaAt({-136, -3, 80}), water) << "the canal's bed is not water";
    const Engine::NavPath across =
        Engine::Navigation::FindPath({-156, 0, 80}, {-116, 0, 80}, pilot->NavMeshAgent->AreaMask);
    ASSERT_TRUE(across.Found());
    EXPECT_EQ(across.Status, Engine::NavPathStatus::Complete);
    for (Vec3 corner : across.Corners) EXPECT_GT(corner.y, -1.0f) << "the way dips into the canal";
    const Engine::NavPath walking = Engine::Navigation::FindPath({-156, 0, 80}, {-116, 0, 80});
    float lowest = 0;
    for (Vec3 corner : walking.Corners) lowest = std::min(lowest, corner.y);
    EXPECT_LT(lowest, -1.5f) << "walkers wade across here; only a car keeps out of the water";

    Art::City::CityDescription island;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", island));
    const std::vector<Vec2>* canal = nullptr;
    for (const auto& inland : island.Water)
        if (Art::City::PointInPolygon({-136, 80}, inland)) canal = &inland;
    ASSERT_NE(canal, nullptr);
    const Vec3 west{-152, 0, 121}, east{-120, 0, 121};
    const Engine::NavPath roundTheTip = Engine::Navigation::FindPath(west, east, pilot->NavMeshAgent->AreaMask);
    ASSERT_EQ(roundTheTip.Status, Engine::NavPathStatus::Complete);
    EXPECT_GT(NearestToWater(roundTheTip, *canal), Art::City::WatersideWidth - 0.5f) << "a car's way hugs the edge";
    EXPECT_LT(NearestToWater(Engine::Navigation::FindPath(west, east), *canal), 1.0f)
        << "a walker's way comes close, or wades";
    // Across Old Town to the hero's start, a car keeps to the streets, where a walker takes the pavements.
    const Vec3 oldTown{-275, 0, 135}, start{-20, 0, 40};
    const Engine::NavPath drive =
        Engine::Navigation::FindPath(oldTown, start, pilot->NavMeshAgent->AreaMask, pilot->NavMeshAgent->AreaCosts);
    ASSERT_EQ(drive.Status, Engine::NavPathStatus::Complete);
    EXPECT_GT(ShareOnTheRoads(drive), 0.6f);
    EXPECT_LT(ShareOnTheRoads(Engine::Navigation::FindPath(oldTown, start, pilot->NavMeshAgent->AreaMask)), 0.3f);

    Ref<Game::Vehicle::DrivableVehicle> car(pilot->Vehicle());
    ASSERT_TRUE(car && car->DummyDriver && car->DummyDriver->HaveDriver());
    Ref<DummyDriver> officer(car->DummyDriver.Get());
    car->MainRigidbody()->SetVelocity(Vec3(0));
    car->MainRigidbody()->SetPosition({-136, -3.5f, 60}); // over the canal's bed, its surface at -1.2
    ASSERT_TRUE(
        RunUntil([&] { return !car || !pilot || (car->DeepInWater && !pilot->IsWorking()); }, std::chrono::seconds(2)))
        << "the police car chases on under the water";
    ASSERT_TRUE(car && pilot && officer);
    EXPECT_FALSE(pilot->DriverExit) << "nobody gets out on foot under the water";
    EXPECT_FALSE(officer->HaveDriver()) << "the officer is still in his seat";
    EXPECT_EQ(car->CurrentDriver.Get(), nullptr);
    // He floats out as a body that cannot get up; nobody is left out of sight holding a pedestrian slot for him.
    for (const auto& npc : Traffic().SpawnedNpcs())
        EXPECT_TRUE(!npc || npc->Owner().ActiveInHierarchy()) << npc->Owner().Name() << " is counted out of sight";
    Seconds(1);
    ASSERT_TRUE(car && pilot);
    EXPECT_FALSE(pilot->IsWorking());
    for (Engine::PhysicsWheel* wheel : car->AllWheels()) {
        EXPECT_EQ(wheel->MotorTorque, 0);
        EXPECT_EQ(wheel->BrakeTorque, Autopilot::BrakeTorque);
    }
    const Vec3 sunk = car->GetTransform().Position();
    EXPECT_LT(sunk.y, -2.5f) << "on the canal's bed";
    Seconds(1);
    ASSERT_TRUE(car);
    EXPECT_LT(Flat(car->GetTransform().Position(), sunk), 0.5f) << "the drowned car drives on";
}

// A city driver sits with the health of the person he is: shot through the window he lives through the blows that
// leave him some of it, and the one that takes the last of it kills him in his seat. The police count the blows
// as one crime and the kill as another. He slumps there and his car rolls to a stop. The hero who gets in then
// pulls the body out by the door's corpse point, where it falls as a ragdoll 1.7 s later; a dead man is not
// counted among the people in the streets.
TEST_F(PolicePlaytest, ADriverShotDeadSlumpsInHisSeatHisCarRollsToAStopAndHeFallsOutWhenTheHeroGetsIn) {
    StartInWorld({960, 540}, 0.5);
    TrafficManager& traffic = Traffic();
    Ref<TrafficDriver> driver;
    Link link;
    ASSERT_NO_FATAL_FAILURE(SendAnOccupiedCar(driver, link));
    Ref<Game::Vehicle::DrivableVehicle> car(driver->Vehicle());
    Ref<DummyDriver> seated(car->DummyDriver.Get());
    ASSERT_TRUE(seated->DriverStatus && seated->DriverNPC);
    Ref<Game::DriverStatus> status(seated->DriverStatus.Get());
    const auto* person = seated->DriverNPC->GetInChildren<Game::BaseStatusNPC>(true);
    ASSERT_NE(person, nullptr);
    const float health = person->Health.Max;
    ASSERT_GT(health, 0);
    EXPECT_FLOAT_EQ(status->Health.Current, health) << "he sits down unhurt";

    // Three blows of 30 leave a driver of 100 with 10; the fourth kills him.
    const float blow = health * 0.3f;
    const Vec3 at = status->GetTransform().Position();
    for (int hit = 1; hit <= 3; ++hit) {
        status->OnHit(Game::DamageType::Bullet, player.Get(), blow, at, Vec3(0), 0);
        ASSERT_TRUE(status && !status->Dead) << "killed by blow " << hit;
        EXPECT_FALSE(seated->DriverDead);
        EXPECT_FLOAT_EQ(Standing(), -1) << "the blows on one man are one crime";
    }
    EXPECT_NEAR(status->Health.Current, health * 0.1f, 0.01f);
    EXPECT_TRUE(car->Owner().GetInChildren<TrafficDriver>(true)) << "a wounded driver drives on";
    status->OnHit(Game::DamageType::Bullet, player.Get(), blow, at, Vec3(0), 0);
    ASSERT_TRUE(seated && car);
    EXPECT_TRUE(seated->DriverDead);
    EXPECT_FLOAT_EQ(Standing(), -2) << "the police count the kill as well";
    // Calm again, so that no police car comes to the rest of the scene.
    Game::FactionsManager::Instance().ChangePlayerRelations(Game::Faction::Police, Game::Relations::Neutral);
    EXPECT_TRUE(seated->HaveDriver()) << "the dead driver stays in his seat";
    EXPECT_EQ(car->Owner().GetInChildren<TrafficDriver>(true), nullptr) << "nobody drives the car any more";
    // Nobody drives it: no torque is left on its wheels and it rolls to a stop on its brakes.
    const float speedAtShot = Math::Length(car->MainRigidbody()->Velocity());
    Seconds(3);
    ASSERT_TRUE(car && seated && car->DummyDriver.Get() == seated.Get()) << "the car went with its dead driver";
    for (Engine::PhysicsWheel* wheel : car->AllWheels()) {
        EXPECT_EQ(wheel->MotorTorque, 0);
        EXPECT_GT(wheel->BrakeTorque, 0);
    }
    EXPECT_LT(Math::Length(car->MainRigidbody()->Velocity()), speedAtShot * 0.7f) << "the car is not slowing";
    EXPECT_TRUE(RunUntil([&] { return !car || Math::Length(car->MainRigidbody()->Velocity()) < 0.2f; },
                         std::chrono::seconds(6)))
        << "the car rolls on from " << speedAtShot << " m/s";
    ASSERT_TRUE(car && seated);
    EXPECT_TRUE(seated->HaveDriver()) << "the dead driver stays in his seat";
    // Behind the car, on its own lane: beside it a house may stand.
    PutHeroAt(car->GetTransform().Position() - car->GetTransform().Forward() * 7.0f);
    Face(car->GetTransform().Position());
    Seconds(0.5);
    Screenshot("driver_shot_dead");

    StandBeside(*car, 0.8f);
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return hub->GetInVehicleButton->ActiveInHierarchy(); }, std::chrono::seconds(2)));
    Frames(1);
    Tap("GetInButton");
    Game::HumanoidStatusNPC* pulled = nullptr;
    ASSERT_TRUE(
        RunUntil([&] { return seated && (pulled = seated->InitedStatusNPC()) != nullptr; }, std::chrono::seconds(10)))
        << "the dead driver was not pulled out";
    const double out = Time::LevelTime();
    Ref<SceneObject> body(&pulled->NPC()->Owner());
    // The pavements go on bringing people and taking them away meanwhile, so the count is checked against the
    // people who hold its places: the dead driver holds none, and none was freed for him.
    const auto holdsAPlace = [&] {
        for (const auto& npc : traffic.SpawnedNpcs())
            if (npc && &npc->Owner() == body.Get()) return true;
        return false;
    };
    EXPECT_FALSE(holdsAPlace()) << "the dead driver took a pedestrian's place";
    Frames(2);
    const auto& exits = car->VehiclePoints.EnterFromPositions;
    ASSERT_GE(exits.size(), 5u);
    ASSERT_TRUE(body);
    EXPECT_LT(Math::Distance(body->GetTransform().Position(), exits[4]->Position()), 0.1f)
        << "he left by another door point than the corpse's";
    ASSERT_TRUE(RunUntil([&] { return !body || !body->ActiveInHierarchy(); }, std::chrono::seconds(4)))
        << "the body never fell";
    EXPECT_NEAR(Time::LevelTime() - out, DummyDriver::CorpseFallAnimationLength, 0.1);
    EXPECT_EQ(traffic.currentPedestrianCount, int(traffic.SpawnedNpcs().size()))
        << "a dead driver took or gave back a pedestrian's place";
    Seconds(0.3);
    Screenshot("dead_driver_falls_out");
}

// A police car shot to a wreck while it still chases takes its officer with it, as any car takes its driver: he
// never stands up in his seat to be laid by the blast inside the hull the wreck takes over, where the physics
// either shoots the body out at hundreds of metres a second or leaves it thrashing for the wreck's 5 s.
TEST_F(PolicePlaytest, APoliceCarShotToAWreckWhileItChasesTakesItsOfficerWithItAndLeavesNoBodyInTheHull) {
    Ref<Autopilot> chase;
    Ref<Game::Vehicle::DrivableVehicle> car;
    ASSERT_NO_FATAL_FAILURE(UntilAPoliceCarSetsOut(chase, car));
    auto keepAlive = [&] { player->Health.Current = player->Health.Max; };
    ASSERT_TRUE(RunUntil(
        [&] {
            StayWanted();
            keepAlive();
            return !car || chase->DriverExit ||
                   Flat(car->GetTransform().Position(), player->GetTransform().Position()) < 30;
        },
        std::chrono::seconds(100)))
        << "the police car never came near";
    ASSERT_TRUE(car && !chase->DriverExit && car->DummyDriver && car->DummyDriver->HaveDriver())
        << "the officer got out before the car came near";
    ASSERT_GT(Math::Length(car->MainRigidbody()->Velocity()), 3) << "the police car is not driving";
    const Vec3 at = car->GetTransform().Position();
    car->GetVehicleStatus()->OnHit(Game::DamageType::Bullet, player.Get(), 1e6f, at, Vec3(0), 0);
    keepAlive();
    EXPECT_FALSE(car && car->Owner().ActiveInHierarchy()) << "the car was not blown up";

    Game::Vehicle::DestroyedCar* wreck = nullptr;
    for (auto* found : World::Current().FindAll<Game::Vehicle::DestroyedCar>())
        if (found->Owner().ActiveInHierarchy() && Math::Distance(found->GetTransform().Position(), at) < 3)
            wreck = found;
    ASSERT_NE(wreck, nullptr) << "no wreck where the police car was";
    Ref<Game::Vehicle::DestroyedCar> kept(wreck);
    SceneObject* hull = wreck->Owner().Find("Body");
    const BoxCollider* box = hull ? hull->Get<BoxCollider>() : nullptr;
    ASSERT_NE(box, nullptr);
    int inside = 0;
    float fastest = 0;
    int frames = 0;
    while (kept && kept->Owner().ActiveInHierarchy()) {
        Frames(1);
        keepAlive();
        if (!kept || !kept->Owner().ActiveInHierarchy()) break;
        const Transform& frame = hull->GetTransform();
        for (RigidBody* part : World::Current().FindAll<RigidBody>()) {
            if (!part->Owner().ActiveInHierarchy() || !part->Owner().GetInParent<Art::Characters::PersonRagdoll>(true))
                continue;
            const Vec3 local = frame.InverseTransformPoint(part->GetTransform().Position()) - box->Center();
            const Vec3 half = box->Size() * 0.5f;
            if (Math::Length(local) > 8) continue;
            fastest = std::max(fastest, Math::Length(part->Velocity()));
            if (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z) ++inside;
        }
        // The hero turns to the wreck, and the picture is taken once the camera has come round.
        if (++frames == 2) Face(kept->GetTransform().Position());
        if (frames == 45) Screenshot("police_car_wrecked_while_chasing");
    }
    EXPECT_EQ(inside, 0) << "body parts lay inside the wreck's hull (counted a frame each)";
    EXPECT_LT(fastest, 60) << "a body near the wreck was flung at " << fastest << " m/s";
}

// The police keep coming however their cars went: one blown up while its officer gets out, one the hero takes
// after its officer has got out (and keeps through the calming of the police), one blown up while it still
// chases. Once the hero has gone far away every police slot is free, and the next crime brings a police car.
TEST_F(PolicePlaytest, AfterChasesCarjackingsAndExplosionsThePoliceStillCome) {
    StartInWorld({960, 540}, 0.5);
    TrafficManager& traffic = Traffic();
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    ASSERT_NE(hub, nullptr);
    // The police's fire is not what this is about: the hero lives through it.
    auto keepAlive = [&] { player->Health.Current = player->Health.Max; };
    // A police car now chasing the hero, which is not `other`. It comes into the city as full as it is: the
    // civilian cars make room for it.
    auto comes = [&](const Game::Vehicle::DrivableVehicle* other) {
        Ref<Autopilot> found;
        EXPECT_TRUE(RunUntil(
            [&] {
                keepAlive();
                for (const auto& car : traffic.SpawnedVehicles())
                    if (auto* pilot = car ? car->Owner().GetInChildren<Autopilot>(true) : nullptr;
                        pilot && pilot->IsWorking() && car.Get() != other &&
                        car->GetVehicleStatus()->Faction == Game::Faction::Police)
                        found = pilot;
                return bool(found);
            },
            std::chrono::seconds(40)))
            << "no police car came";
        return found;
    };
    // The hero stands still, wanted, until a police car has come and stopped beside him to let its officer out.
    // With two called, the one that set out first need not be the first there.
    auto stopsForHim = [&] {
        std::vector<Ref<Autopilot>> chasing;
        Ref<Autopilot> stopped;
        RunUntil(
            [&] {
                keepAlive();
                StayWanted();
                for (const auto& car : traffic.SpawnedVehicles())
                    if (auto* pilot = car ? car->Owner().GetInChildren<Autopilot>(true) : nullptr;
                        pilot && pilot->IsWorking() && car->GetVehicleStatus()->Faction == Game::Faction::Police &&
                        std::find(chasing.begin(), chasing.end(), Ref<Autopilot>(pilot)) == chasing.end())
                        chasing.emplace_back(pilot);
                for (const Ref<Autopilot>& pilot : chasing)
                    if (pilot && pilot->DriverExit) stopped = pilot;
                return bool(stopped);
            },
            std::chrono::seconds(100));
        return stopped;
    };
    auto blowUp = [&](Game::Vehicle::DrivableVehicle& car) {
        // Far enough from the blast for the hero to live through it, and on a pavement: not in a canal or a house.
        const Vec3 clear = car.GetTransform().Position() + car.GetTransform().Right() * 40.0f;
        PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(clear)].Point);
        car.GetVehicleStatus()->OnHit(Game::DamageType::Explosion, nullptr, 1e6f, car.GetTransform().Position(),
                                      Vec3(0), 0);
        Seconds(2);
    };

    // Blown up while the officer is getting out.
    const Vec3 square = player->GetTransform().Position();
    Wanted(-2);
    ASSERT_TRUE(comes(nullptr));
    Ref<Autopilot> first = stopsForHim();
    ASSERT_TRUE(first) << "the first police car never stopped for the hero";
    Ref<Game::Vehicle::DrivableVehicle> car(first->Vehicle());
    Seconds(1);
    ASSERT_TRUE(car);
    blowUp(*car);
    // Where the blast left him depends on where the first car stopped, which the people about change: from some of
    // those spots the next cars' way runs along the canal or through a tight corner, which is not what is tried
    // here. He waits on the square where he started, where the police come as they come for a new hero.
    PutHeroAt(square);

    // Taken by the hero once its officer is out; calming the police leaves the hero in it.
    Wanted(-4);
    ASSERT_TRUE(comes(nullptr));
    Ref<Autopilot> second = stopsForHim();
    ASSERT_TRUE(second) << "the second police car never stopped for the hero";
    car = Ref<Game::Vehicle::DrivableVehicle>(second->Vehicle());
    Seconds(3.5);
    ASSERT_TRUE(car);
    keepAlive();
    // Where it stopped beside a car parked at the kerb, that one can lie nearer the hero at its door: it goes,
    // so that the hero steps into the police car and not the parked one.
    const auto& driven = traffic.SpawnedVehicles();
    for (auto* parked : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
        if (parked != car.Get() && std::find(driven.begin(), driven.end(), Ref(parked)) == driven.end() &&
            Math::Distance(parked->GetTransform().Position(), car->GetTransform().Position()) < 8)
            Game::PoolManager::Instance().ReturnToPool(&parked->Owner());
    GetInto(*car, 1.2f); // the other car of the pair stops close by
    ASSERT_TRUE(SeatedIn(*car));
    EXPECT_FALSE(second && second->IsWorking()) << "the police's driver still drives the hero's car";
    traffic.CalmDownCops();
    Frames(5);
    ASSERT_TRUE(car) << "calming the police took the hero's car away";
    EXPECT_TRUE(SeatedIn(*car));
    ASSERT_TRUE(RunUntil([&] { return hub->IsPossibleGetOut(); }, std::chrono::seconds(5)));
    hub->GetOutOfVehicle();
    ASSERT_TRUE(RunUntil([&] { return !hub->IsInVehicle(); }, std::chrono::seconds(5)));
    const Game::Vehicle::DrivableVehicle* taken = car.Get();

    // Blown up while it still chases, its officer at the wheel. The officers who got out earlier may still hold
    // their slots, so the quota is three cars.
    Wanted(-6);
    Ref<Autopilot> third = comes(taken);
    ASSERT_TRUE(third);
    Ref<Game::Vehicle::DrivableVehicle> chasing(third->Vehicle());
    ASSERT_FALSE(third->DriverExit);
    blowUp(*chasing);

    // Far away, calm again: every police slot comes free as the police left behind go. A police car keeps after
    // the hero however calm the police are, and one called by the three stars may still be on its way: it would
    // follow him and let its officer out beside him, who then rightly holds his slot. The calm sends such cars
    // home first, as the end of a fight does.
    Game::FactionsManager::Instance().ChangePlayerRelations(Game::Faction::Police, -Standing());
    traffic.CalmDownCops();
    const Vec3 here = player->GetTransform().Position();
    const Vec3 away = here + Vec3(here.x > 0 ? -380.0f : 380.0f, 0, 0);
    PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(away)].Point);
    EXPECT_TRUE(RunUntil([&] { return traffic.currentCopsVehicleCount == 0; }, std::chrono::seconds(30)))
        << traffic.currentCopsVehicleCount << " police slots are still held far from every police car and officer";

    // And the next crime brings them.
    Wanted(-2);
    EXPECT_TRUE(comes(nullptr));
}

// Round a hero who stands still, the city's ten cars circulate in the sectors round him and few leave them.
// Wanted, he still gets the police at once: a civilian car far away and out of sight gives its slot up, and the
// cars never go over their cap. Only a car outside the sectors round him may go in view, by the car's own check.
TEST_F(PolicePlaytest, AWantedHeroStandingStillInAFullCityStillGetsThePoliceAtOnce) {
    StartInWorld({960, 540}, 0.5);
    TrafficManager& traffic = Traffic();
    Game::SectorManager& sectors = Game::SectorManager::Instance();
    const Game::Character::CameraManager* camera = Game::Character::CameraManager::Instance();
    Game::QualityManager::SetCountVehicles(10);
    ASSERT_TRUE(RunUntil([&] { return traffic.currentVehicleCount >= 10; }, std::chrono::seconds(60)))
        << "the city never filled: " << traffic.currentVehicleCount << " cars";
    for (const auto& car : traffic.SpawnedVehicles())
        ASSERT_TRUE(car && !car->Owner().GetInChildren<Autopilot>(true)) << "a chasing car before the crime";
    // The rule is for a city with a car that can go unseen; wherever the traffic drives, one soon is.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& car : traffic.SpawnedVehicles()) {
                const TrafficDriver* driver = car ? car->Owner().GetInChildren<TrafficDriver>(true) : nullptr;
                if (!driver || !driver->IsControlled) continue;
                const Vec3 at = car->GetTransform().Position();
                if (!camera->IsInCameraFrustrum(at) &&
                    Math::Distance(at, sectors.DynamicWorldCenter()) > sectors.DynamicSectorSize())
                    return true;
            }
            return false;
        },
        std::chrono::seconds(60)))
        << "no car ever drove far and out of sight";

    // Where each car was last seen, whether the camera saw it then (in the picture, not far down the street nor
    // behind a block), and whether it was in the sectors round him.
    auto seen = [](Vec3 at) { return InTheCamerasView(at, 250); };
    struct Sight {
        Vec3 at;
        bool inView, inSectors;
    };
    std::map<const Object*, Sight> last;
    int over = 0;
    auto look = [&] {
        std::map<const Object*, Sight> now;
        for (const auto& car : traffic.SpawnedVehicles())
            if (car) {
                const Vec3 at = car->GetTransform().Position();
                now[car.Get()] = {at, seen(at), sectors.IsInActiveSector(at)};
            }
        for (const auto& [car, sight] : last)
            if (!now.contains(car)) {
                EXPECT_GT(Flat(sight.at, sectors.DynamicWorldCenter()), 0.95f * sectors.SectorSize)
                    << "a car vanished near the hero";
                EXPECT_FALSE(sight.inView && sight.inSectors) << "a car vanished in view in the sectors round him";
            }
        over += int(now.size()) > traffic.MaxCountVehicles;
        last = std::move(now);
    };
    look();
    Wanted(-2);
    Ref<Autopilot> chase;
    ASSERT_TRUE(RunUntil(
        [&] {
            look();
            return bool(chase = Chasing());
        },
        std::chrono::seconds(4)))
        << "no police car came into the full city";
    // And it gets through the traffic to him.
    Ref<Game::Vehicle::DrivableVehicle> car(chase->Vehicle());
    bool pictured = false;
    EXPECT_TRUE(RunUntil(
        [&] {
            look();
            if (!chase || !car) return true;
            StayWanted();
            PictureWhenNear(*car, pictured, "police_in_a_full_city");
            return chase->DriverExit;
        },
        std::chrono::seconds(100)))
        << "the police car never got to the hero";
    EXPECT_TRUE(chase && car) << "the police car went before it got to him";
    EXPECT_EQ(over, 0) << "cars over their cap";
}

// A wanted hero's police car comes out at a spawn point even where something stands on its lanes toward him:
// on the way drawn for it. Giving such a point up, it left a hero waiting for the next free one, and in a chase
// in the Harbour he was dead before any police car came.
TEST_F(PolicePlaytest, APoliceCarComesOutOnAnotherWayWhereItsLanesTowardTheHeroAreTaken) {
    StartInWorld({960, 540}, 0.5);
    TrafficManager& traffic = Traffic();
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    const Vec3 hero = player->GetTransform().Position();
    // The nearest point of a straight street 40 m or more from him, its two links running opposite ways, where
    // nothing stands on the first lane of either yet.
    const float radius = 4.6f; // a police car's length, which the traffic keeps clear where it puts one out
    auto clear = [&](int p, int to) {
        Vec3 start, end;
        traffic.CalcTargetPoint(roads, p, to, 1, start, end);
        return !Physics::CheckSphere(start, radius, traffic.CollisionDetectionLayes);
    };
    int point = -1, toward = -1, other = -1;
    float nearest = Math::Infinity;
    for (int p = 0; p < int(roads.Count()); ++p) {
        const std::vector<Game::RoadMapLink>& links = roads[p].links;
        if (links.size() != 2 || roads[p].LineCount < 1) continue;
        const Vec3 at = roads[p].Point, a = roads[links[0].index].Point, b = roads[links[1].index].Point;
        const float d = Flat(at, hero);
        if (d < 40 || d > nearest || Math::Dot(Math::Normalize(a - at), Math::Normalize(b - at)) > -0.95f ||
            !clear(p, links[0].index) || !clear(p, links[1].index))
            continue;
        nearest = d, point = p;
        toward = TrafficManager::ChaseDestinationPoint(roads, p, hero);
        other = links[0].index == toward ? links[1].index : links[0].index;
    }
    ASSERT_GE(point, 0) << "no straight street near the hero";
    const Vec3 from = roads[point].Point;
    for (int lane = 1; lane <= TrafficManager::LinkLanes(roads, point, toward); ++lane) {
        Vec3 start, end;
        traffic.CalcTargetPoint(roads, point, toward, lane, start, end);
        SceneObject& crate = SceneObject::Create("Crate");
        crate.SetLayer(Layers::FromName("BigDynamic"));
        crate.GetTransform().SetPosition(OnGround(start + Math::Normalize(end - start) * 4.3f) + Vec3(0, 0.5f, 0));
        crate.Add<BoxCollider>().SetSize(Vec3(0.3f));
    }
    Frames(1);
    ASSERT_FALSE(clear(point, toward));
    ASSERT_TRUE(clear(point, other)) << "the crates took the other way too";
    Wanted(-2);
    Frames(1);
    // The way it draws may be the one toward him, taken too; the next try draws again.
    Game::Vehicle::DrivableVehicle* car = nullptr;
    for (int tries = 0; tries < 12 && !car; ++tries)
        if (traffic.SpawnVehicleAtPoint(point)) car = traffic.SpawnedVehicles().back().Get();
    ASSERT_NE(car, nullptr) << "no car came out at the point";
    EXPECT_NE(car->Owner().GetInChildren<Autopilot>(true), nullptr) << "a car came out, but not a police car";
    const Vec3 away = Math::Normalize(Vec3(roads[other].Point.x - from.x, 0, roads[other].Point.z - from.z));
    EXPECT_GT(Math::Dot(car->GetTransform().Forward(), away), 0.9f) << "it came out, but not on the other way";
}

// A police car comes out at its full 100 km/h. The traffic once put one down on the bank street 12 m before the
// bend round the tip of the canal, on its way to the hero on the start square: it could not brake for the bend,
// ran into the kerb at 83 km/h, stopped dead there and lost seconds backing round. Asked for police cars there,
// the point gives none on that lane, and any car it gives drives off without knocking into anything.
TEST_F(PolicePlaytest, APoliceCarComesOutOnlyWhereItCanBrakeForTheBendAhead) {
    StartInWorld({960, 540}, 0.5);
    const Vec3 hero = player->GetTransform().Position(), beforeTheBend(-125.5f, 0, 136), along(0, 0, -1);
    const auto [point, toward] = LaneStartingAt(beforeTheBend, along);
    ASSERT_GE(point, 0) << "no lane starts on the bank street before the bend";
    ASSERT_EQ(TrafficManager::ChaseDestinationPoint(*Traffic().m_RoadMapCars, point, hero), toward)
        << "the way to the hero no longer runs round the bend";

    EachPoliceCarOutAt(point, [&](Ref<Game::Vehicle::DrivableVehicle>& car, int count) {
        const Vec3 at = car->GetTransform().Position(), facing = car->GetTransform().Forward();
        SCOPED_TRACE(::testing::Message() << "police car " << count << " out at " << at.x << ", " << at.z << " facing "
                                          << facing.x << ", " << facing.z);
        EXPECT_LT(Math::Dot(facing, along), 0.95f) << "it came out on the lane that runs into the bend";
        // Braking hard takes off about 10 m/s each second, 25 at the most; knocking into the kerb at the bend took
        // off 23 m/s in a single step.
        float speed = Math::Length(car->MainRigidbody()->Velocity()), hardest = 0;
        double then = Time::LevelTime();
        RunUntil(
            [&] {
                if (!car) return true;
                const float now = Math::Length(car->MainRigidbody()->Velocity());
                const double time = Time::LevelTime();
                if (time > then) hardest = std::max(hardest, float((speed - now) / (time - then)));
                speed = now, then = time;
                return false;
            },
            std::chrono::seconds(3));
        EXPECT_LT(hardest, 100.0f) << "it knocked into something as it drove off";
    });
}

// The hero a few steps from the start, where he punched two walkers. The traffic put a police car out 170 m north,
// on a street whose way on the ground turns off 25 m ahead down a street the road map does not have: it came out at
// 80 km/h, overran the turn, stuck on the corner beyond, and was no nearer him when his star ran out. Any police car
// that comes out there now gets well on its way to him.
TEST_F(PolicePlaytest, APoliceCarComesOutOnlyWhereItCanTakeTheBendsOfItsWayAhead) {
    StartInWorld({960, 540}, 0.5);
    PutHeroAt({1.1f, 0, 42.7f});
    const Vec3 hero = player->GetTransform().Position();
    const int point = LaneStartingAt({55.6f, 0, 199.3f}).first;
    ASSERT_GE(point, 0) << "no lane starts on the street north of the start square";

    EachPoliceCarOutAt(point, [&](Ref<Game::Vehicle::DrivableVehicle>& car, int count) {
        const Vec3 at = car->GetTransform().Position(), facing = car->GetTransform().Forward();
        const float from = Flat(at, hero);
        float closest = from;
        RunUntil(
            [&] {
                StayWanted();
                if (!car) return true;
                closest = std::min(closest, Flat(car->GetTransform().Position(), hero));
                return false;
            },
            std::chrono::seconds(10));
        // Driven as it goes on its way, it covers 100 m in ten seconds with the bends.
        EXPECT_LT(closest, from - 50) << "police car " << count << " out at " << at.x << ", " << at.z << " facing "
                                      << facing.x << ", " << facing.z << " came no nearer than " << closest << " m";
    });
}

// A police car that stops by the hero with its driver's door against a wall or a bench cannot let its officer out
// there. It drives on a few metres and tries again. Where it had stopped by the point it makes for, just ahead of
// him, it stood there with its officer shut in until its stuck recovery happened to move it, 11 s later. Along a
// wall longer than the car, a few metres on its door was still against the wall: it pulls away from it.
struct DoorWall {
    const char* name;
    float length; ///< metres of wall along the car's side
};

void PrintTo(const DoorWall& row, std::ostream* out) { *out << row.name; }

class DoorAgainstAWallPlaytest : public PolicePlaytest, public testing::WithParamInterface<DoorWall> {};

TEST_P(DoorAgainstAWallPlaytest, APoliceCarStoppedWithItsDoorAgainstAWallDrivesOnAndLetsItsOfficerOut) {
    StartInWorld({960, 540}, 0.5);
    Wanted(-2);
    Ref<Autopilot> chase;
    ASSERT_TRUE(RunUntil([&] { return bool(chase = Chasing()); }, std::chrono::seconds(25))) << "no police car came";
    ASSERT_TRUE(chase->Root() && chase->NavMeshAgent);
    // Put its bumper, where it reckons from, on the point it makes for, five metres ahead of the hero, with the
    // car across his way and the wall at its left side.
    const Transform& hero = player->GetTransform();
    const Vec3 ahead = Math::Normalize(Vec3(hero.Forward().x, 0, hero.Forward().z));
    const Vec3 across(ahead.z, 0, -ahead.x);
    const Vec3 point = OnGround(hero.Position() + ahead * float(Autopilot::TargetForwardShift));
    RigidBody& body = *chase->Root();
    body.GetTransform().SetRotation(Math::LookRotation(across));
    body.GetTransform().SetPosition(point + Vec3(0, 0.3f, 0));
    const Vec3 bumper = chase->NavMeshAgent->GetTransform().Position() - body.Position();
    body.GetTransform().SetPosition(point + Vec3(0, 0.3f, 0) - Vec3(bumper.x, 0, bumper.z));
    body.SetVelocity(Vec3(0));
    body.SetAngularVelocity(Vec3(0));
    const Game::Vehicle::VehicleSpecific* specific = chase->Vehicle()->VehicleSpecificPrefab.Get();
    const float halfWidth = specific ? specific->MaxWidth / 2 : 1;
    SceneObject& wall = SceneObject::Create("Wall");
    wall.SetLayer(Layers::FromName("SimpleStaticObject"));
    const Vec3 left = -Math::Normalize(Vec3(body.GetTransform().Right().x, 0, body.GetTransform().Right().z));
    // One longer than the car runs on ahead of it from its tail.
    const float onAhead = std::max(0.0f, GetParam().length / 2 - 2.5f);
    wall.GetTransform().SetPose(OnGround(body.Position() + left * (halfWidth + 0.45f) + across * onAhead) +
                                    Vec3(0, 0.6f, 0),
                                Math::LookRotation(across));
    wall.Add<BoxCollider>().SetSize({0.3f, 1.2f, GetParam().length});
    Frames(1);
    Vec3 offset(0);
    ASSERT_TRUE(chase->Vehicle()->IsDoorBlockedOffset(chase->DropPassengersBlockingLayer, *player, offset, true))
        << "the wall does not block the door";

    // The door is tried every two seconds; driving on takes about as long.
    EXPECT_TRUE(RunUntil([&] { return !chase || chase->DriverExit; }, std::chrono::seconds(6)))
        << "the officer never got out; the car stands "
        << (chase && chase->Root() ? Math::Distance(chase->Root()->Position(), point) : -1)
        << " m from where it was put";
    ASSERT_TRUE(chase);
    EXPECT_LT(Flat(chase->NavMeshAgent->GetTransform().Position(), hero.Position()), chase->MaxDistanceToDrop);
}

INSTANTIATE_TEST_SUITE_P(Police, DoorAgainstAWallPlaytest,
                         testing::Values(DoorWall{"BenchLongWall", 2.5f}, DoorWall{"LongWall", 20}),
                         [](const auto& row) { return std::string(row.param.name); });

// A police car feels what stands just ahead of its bumper with its front sensors, and a post beside either of its
// front doors with the blocking sensor of that side, which keeps it from turning into the post. Laid out from its
// bumper as if from its middle, the front sensors began two metres ahead of the car and the blocking pair only
// past its nose, and a police car stood wedged against a lamp post by its flank.
TEST_F(PolicePlaytest, APoliceCarFeelsWhatIsJustAheadOfItsBumperAndBesideItsFrontDoors) {
    StartInWorld({960, 540}, 0.5);
    Wanted(-2);
    Ref<Autopilot> pilot;
    ASSERT_TRUE(RunUntil([&] { return bool(pilot = Chasing()); }, std::chrono::seconds(25))) << "no police car came";
    // Driving, so that its front sensors reach ahead.
    Seconds(1);
    ASSERT_TRUE(pilot && pilot->Vehicle() && pilot->Root() && pilot->IsWorking());
    ASSERT_GT(Math::Length(pilot->Root()->Velocity()), 3);
    const Game::Vehicle::DrivableVehicle& car = *pilot->Vehicle();
    const Transform* nose = car.VehiclePoints.TrafficDriverPosition.Get();
    ASSERT_TRUE(nose && car.VehicleSpecificPrefab);
    const Game::Vehicle::VehicleSpecific& shape = *car.VehicleSpecificPrefab;
    const Transform& body = car.GetTransform();
    const Vec3 bumper = nose->Position() + body.Up() * 0.5f;
    const Vec3 door = bumper - body.Forward() * (shape.MaxLength * 0.3f);
    const Vec3 aside = body.Right() * (shape.MaxWidth / 2 + 0.2f);
    auto felt = [&](Vec3 at) {
        std::set<Autopilot::Sensor> by;
        for (const Game::CollisionTrigger* sensor : pilot->Owner().GetAllInChildren<Game::CollisionTrigger>(true)) {
            const auto* box = sensor->Owner().Get<BoxCollider>();
            if (!box) continue;
            const Vec3 local = box->GetTransform().InverseTransformPoint(at) - box->Center();
            const Vec3 half = box->Size() * 0.5f;
            if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z)
                by.insert(sensor->SensorType);
        }
        return by;
    };
    const struct {
        const char* where;
        Vec3 at;
        Autopilot::Sensor by;
    } rows[] = {
        {"half a metre ahead of the bumper", bumper + body.Forward() * 0.5f, Autopilot::Sensor::Front},
        {"beside the right front door", door + aside, Autopilot::Sensor::RightBlocking},
        {"beside the left front door", door - aside, Autopilot::Sensor::LeftBlocking},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        const std::set<Autopilot::Sensor> by = felt(row.at);
        EXPECT_TRUE(by.contains(row.by)) << "felt by " << by.size() << " sensors, not the one meant to";
    }

    // Stopped, it still feels a wall a metre before its bumper, or before either corner of it. Grown with its
    // speed alone, its front sensors were nothing long at a standstill: nosed up to a wall in a narrow street,
    // it pushed at it on full throttle, blind to it.
    pilot->Root()->SetVelocity(Vec3(0));
    Frames(1);
    ASSERT_TRUE(pilot && pilot->IsWorking());
    const Vec3 ahead = nose->Position() + body.Up() * 0.5f + body.Forward() * 1.0f;
    const Vec3 corner = body.Right() * (shape.MaxWidth * 3 / 8);
    for (const auto& [where, at, sensor] :
         {std::tuple{"a metre before the bumper", ahead, Autopilot::Sensor::Front},
          std::tuple{"a metre before its right front corner", ahead + corner, Autopilot::Sensor::Right},
          std::tuple{"a metre before its left front corner", ahead - corner, Autopilot::Sensor::Left}}) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(felt(at).contains(sensor)) << "not felt standing still";
    }
}

// At five stars the police send a tank. Nobody gets into it while its officer drives; with the hero near
// and ahead of it, it fires its cannon at him.
TEST_F(PolicePlaytest, FiveStarsBringAPoliceTankThatNobodyTakesFromItsOfficerAndWhoseGunFiresAtANearHero) {
    StartInWorld({960, 540}, 0.5);
    Wanted(-10);
    ASSERT_FLOAT_EQ(Standing(), -10);
    Ref<Autopilot> pilot;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& car : Traffic().SpawnedVehicles())
                if (auto* found = car ? car->Owner().GetInChildren<Autopilot>(true) : nullptr;
                    found && found->IsWorking() && dynamic_cast<Game::Vehicle::DrivableTank*>(found->Vehicle()))
                    pilot = found;
            return bool(pilot);
        },
        std::chrono::seconds(25)))
        << "no tank came";
    Ref<Game::Vehicle::DrivableVehicle> tank(pilot->Vehicle());
    auto* gun = pilot->Owner().Get<Game::AutoPilotGunController>();
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->IsInit()) << "the chase started without mounting the gun";
    ASSERT_NE(gun->Launcher(), nullptr);
    EXPECT_TRUE(gun->Launcher()->GetTransform().IsChildOf(tank->GetTransform()));
    ASSERT_NE(tank->DummyDriver.Get(), nullptr) << "the tank came without its officer";
    EXPECT_FALSE(tank->IsAbleToEnter()) << "the hero could take a tank its officer drives";
    EXPECT_EQ(tank->GetVehicleStatus()->Faction, Game::Faction::Police);

    // The hero steps into its path, near and a little aside, his back to it (a car that has caught up lines up
    // with the way its target faces): the tank stops and its cannon fires.
    Seconds(1);
    ASSERT_TRUE(tank);
    const Transform& hull = tank->GetTransform();
    auto stepIntoItsPath = [&] {
        player->GetTransform().SetPosition(OnGround(hull.Position() + hull.Forward() * 14.0f + hull.Right() * 3.0f) +
                                           Vec3(0, 0.05f, 0));
        player->Get<RigidBody>()->SetVelocity(Vec3(0));
        player->GetTransform().SetRotation(
            Math::LookRotation(Math::Normalize(Vec3(hull.Forward().x, 0, hull.Forward().z))));
    };
    stepIntoItsPath();
    auto* launcher = gun->Launcher();
    // While the hero is not wanted the gun holds its fire, though he stands in its cone.
    auto& factions = Game::FactionsManager::Instance();
    factions.ChangePlayerRelations(Game::Faction::Police, -Standing());
    Seconds(2);
    ASSERT_TRUE(tank && gun->Launcher());
    EXPECT_FALSE(launcher->IsRecharging) << "the tank fired at a hero the police do not want";
    bool fired = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!tank || !gun->Launcher()) return true;
            Wanted(-10); // the police's attention keeps up
            // It was driving off from the hero nobody wanted: he keeps before it until it has pulled up.
            if (Math::Length(tank->MainRigidbody()->Velocity()) > 1) stepIntoItsPath();
            if (!fired && launcher->IsRecharging) {
                fired = true;
                // It fired at a hero near and ahead of it.
                const Vec3 to = player->GetTransform().Position() - launcher->GetTransform().Position();
                EXPECT_LT(Math::Length(to), Game::AutoPilotGunController::FireDistance);
                EXPECT_LT(Math::Angle(pilot->GetTransform().Forward(), to), Game::AutoPilotGunController::FireAngle);
            }
            return fired;
        },
        std::chrono::seconds(8)))
        << "the tank's gun never fired";
    Face(tank->GetTransform().Position());
    Frames(3);
    Screenshot("police_tank_fires");
    // Sent back, the tank takes its gun down with it.
    ASSERT_TRUE(tank);
    Game::PoolManager::Instance().ReturnToPool(&tank->Owner());
    EXPECT_FALSE(gun->IsInit());
    EXPECT_EQ(gun->Launcher(), nullptr);
}

// A new player's first crime on the start square: he kills an officer there, a car comes for him from wherever the
// traffic has it by then, and it gets to him by the streets. Coming round the tip of the canal it ran wide into the
// water; pressed by the cars parked at the kerb it was pushed in; and once off its way on the bank it headed
// straight for the hero, across the water.
// Each row: the seconds he waits before the kill, and the seconds the car has from the kill to come within 30 m.
// Sent from the dead end of a street that goes on off the road map, it came out facing away at full speed and
// lost twenty seconds turning round in the street's far end; turned round at the end of a street that runs on to a
// quay, it came out at full speed toward the canal and was in it a second later.
class OfficerKillPlaytest : public PolicePlaytest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(OfficerKillPlaytest, BringsAPoliceCarToTheHeroByTheStreets) {
    StartInWorld({960, 540}, 0.5);
    FaceDownTheStartStreet();
    const auto [wait, within] = GetParam();
    Seconds(wait);
    ASSERT_NO_FATAL_FAILURE(KillTheNearestOfficer());
    ASSERT_LE(Standing(), -1) << "the kill made the hero wanted";

    Ref<Autopilot> chase;
    bool drowned = false;
    const bool came = RunUntil(
        [&] {
            StayWanted(); // the way is measured, not the grudge, which wears off before the longer rows end
            if (!chase) chase = Chasing();
            Game::Vehicle::DrivableVehicle* car = chase ? chase->Vehicle() : nullptr;
            if (!car) return false;
            drowned = drowned || car->DeepInWater;
            return drowned || Flat(car->GetTransform().Position(), player->GetTransform().Position()) < 30;
        },
        std::chrono::seconds(within));
    ASSERT_TRUE(chase) << "no police car was sent";
    EXPECT_FALSE(drowned) << "the police car drove into the water";
    const Vec3 at = chase && chase->Vehicle() ? chase->Vehicle()->GetTransform().Position() : Vec3(0);
    EXPECT_TRUE(came && !drowned) << "the police car never reached the hero; it stands at " << at.x << ", " << at.z;
}

// A new player's first crime on the start square: he kills an officer there, and a car comes for him from wherever
// the traffic has it by then (the seconds he waited first), west of the canal or just round the corner. Rounding
// the tip of the canal it ran wide into the water; pressed by the cars parked at the kerb it was pushed in; and
// once off its way on the bank it headed straight for the hero, across the water.
INSTANTIATE_TEST_SUITE_P(AfterWaiting, OfficerKillPlaytest,
                         testing::Values(std::pair{5, 30}, std::pair{20, 30}, std::pair{45, 45}, std::pair{50, 45},
                                         std::pair{70, 45}, std::pair{74, 45}),
                         [](const auto& row) { return std::to_string(row.param.first) + "s"; });

// A police car dropped where its way runs through a gap too narrow for it, between two of a square's fittings, 105 m
// from the hero: nosed up there, it backed off straight and came forward straight into the same gap, over and
// over. And the car sent after the kill, put back where the traffic once put it (OldTown's far side, 350 m off,
// facing away from the hero at full speed): a frame later than the traffic put it, it turns round onto a way
// through that gap. And a car that has knocked into something on the bank by the canal's tip and stands facing
// the water, its way behind it: turning round on full lock, held straight by what stood at its flank, it drove
// on over the edge.
struct PoliceDrop {
    const char* name;
    int frames;
    Vec3 at, facing;
    float speed, within;
};

void PrintTo(const PoliceDrop& drop, std::ostream* out) { *out << drop.name; }

class DroppedPoliceCarChasePlaytest : public PolicePlaytest {
protected:
    /// Kills an officer on the start square and puts the car that the police send after the hero where `drop` says.
    void DropTheChasingCar(const PoliceDrop& drop, Ref<Autopilot>& chase) {
        StartInWorld({960, 540}, 0.5);
        FaceDownTheStartStreet();
        Seconds(5);
        ASSERT_NO_FATAL_FAILURE(KillTheNearestOfficer());
        ASSERT_TRUE(RunUntil([&] { return bool(chase = Chasing()); }, std::chrono::seconds(25)))
            << "no police car came";
        Frames(drop.frames);
        ASSERT_TRUE(chase && chase->Root());
        RigidBody& body = *chase->Root();
        const Vec3 facing = Math::Normalize(drop.facing);
        body.GetTransform().SetPosition(OnGround(drop.at) + Vec3(0, 0.3f, 0));
        body.GetTransform().SetRotation(Math::LookRotation(facing));
        body.SetVelocity(facing * drop.speed);
        body.SetAngularVelocity(Vec3(0));
    }
    /// The first `T` with a solid collider within `radius` of a point a metre above the ground at `at`.
    template <class T>
    static T* FirstNear(Vec3 at, float radius) {
        std::array<Ref<Collider>, 32> found;
        const int count = Physics::OverlapSphere(OnGround(at) + Vec3(0, 1, 0), radius, found);
        for (int i = 0; i < count; ++i)
            if (found[size_t(i)] && !found[size_t(i)]->IsTrigger())
                if (T* owner = found[size_t(i)]->Owner().GetInParent<T>()) return owner;
        return nullptr;
    }
    /// Runs the chase until `there` holds for where the car is (`at`, last), at most `limit`, and counts the
    /// seconds it stands, under 1 km/h.
    bool DriveUntil(const Ref<Autopilot>& chase, const std::function<bool(Vec3)>& there, std::chrono::seconds limit,
                    Vec3& at, double& standing) {
        return RunUntil(
            [&] {
                StayWanted();
                if (!chase || !chase->Root()) return true;
                at = chase->Root()->Position();
                if (Math::Length(chase->Root()->Velocity()) < 1 / 3.6f) standing += 1.0 / 60;
                return there(at);
            },
            limit);
    }
};

const PoliceDrop OldTownsFarSide{"OnOldTownsFarSideFacingAway", 1,     {-256.9f, 0, 294.0f},
                                 {-0.64f, 0, -0.77f},           27.8f, 60};

class DroppedPoliceCarPlaytest : public DroppedPoliceCarChasePlaytest,
                                 public testing::WithParamInterface<PoliceDrop> {};

TEST_P(DroppedPoliceCarPlaytest, GetsToTheHeroAfterAnOfficerKill) {
    const PoliceDrop& drop = GetParam();
    Ref<Autopilot> chase;
    ASSERT_NO_FATAL_FAILURE(DropTheChasingCar(drop, chase));

    bool drowned = false;
    const bool came = RunUntil(
        [&] {
            StayWanted();
            Game::Vehicle::DrivableVehicle* car = chase ? chase->Vehicle() : nullptr;
            if (!car) return false;
            drowned = drowned || car->DeepInWater;
            return drowned || Flat(car->GetTransform().Position(), player->GetTransform().Position()) < 30;
        },
        std::chrono::milliseconds(int(drop.within * 1000)));
    ASSERT_TRUE(chase && chase->Root()) << "the police car went before it got to him";
    const Vec3 at = chase->Root()->Position();
    EXPECT_FALSE(drowned) << "the police car drove into the water";
    EXPECT_TRUE(came && !drowned) << "the police car never reached the hero; it stands at " << at.x << ", " << at.z;
}

INSTANTIATE_TEST_SUITE_P(
    Dropped, DroppedPoliceCarPlaytest,
    testing::Values(PoliceDrop{"AtTheGapBetweenTwoFittingsOfASquare", 0, {-90.5f, 0, 120.4f}, {1, 0, -0.04f}, 3.0f, 28},
                    OldTownsFarSide,
                    PoliceDrop{"FacingTheCanalsTipItsWayBehindIt", 0, {-124.5f, 0, 123.6f}, {-1, 0, 0}, 2.5f, 35}),
    [](const auto& drop) { return std::string(drop.param.name); });

// The car from Old Town's far side turns south down the block's west street, and round the inside of the turn its
// front corner meets the building there, where none of its sensors reaches. It pushed there on full throttle, not
// moving, until the stuck recovery came three seconds later and shuttled it off in a crawl.
TEST_F(DroppedPoliceCarChasePlaytest, APoliceCarPushingOnTheSpotAgainstABuildingBacksOffWithinASecond) {
    Ref<Autopilot> chase;
    ASSERT_NO_FATAL_FAILURE(DropTheChasingCar(OldTownsFarSide, chase));
    double pushing = 0, longest = 0;
    int pushes = 0;
    Vec3 at{0}, longestAt{0};
    RunUntil(
        [&] {
            StayWanted();
            Game::Vehicle::DrivableVehicle* car = chase ? chase->Vehicle() : nullptr;
            if (!car || !chase->Root()) return true;
            const bool forward = std::ranges::all_of(car->AllWheels(), [](auto* w) { return w->MotorTorque > 0; });
            const bool still = Math::Length(chase->Root()->Velocity()) < 1 / 3.6f; // 1 km/h
            if (forward && still) {
                if (pushing == 0) at = chase->Root()->Position(), ++pushes;
                pushing += 1.0 / 60;
                if (pushing > longest) longest = pushing, longestAt = at;
            } else {
                pushing = 0;
            }
            return Flat(car->GetTransform().Position(), player->GetTransform().Position()) < 30;
        },
        std::chrono::seconds(int(OldTownsFarSide.within)));
    ASSERT_GT(pushes, 0) << "the car never stood pushing: the way no longer brings it against the building";
    EXPECT_LT(longest, 1) << "it pushed on the spot for " << longest << " s at " << longestAt.x << ", " << longestAt.z;
}

// Old Town's five-way crossing, on the way from the north-west to the start square: the way comes down the street
// from the north and bends west and then south again between a lamp and two posts that stand in the crossing. A car
// that came in fast ran onto the first post, and backing off from it met the lamp just behind it: it pushed there on
// the spot through each back-off and through the stuck recovery after them, and stood in the crossing for seven
// seconds before it got through.
TEST_F(DroppedPoliceCarChasePlaytest, APoliceCarTakesOldTownsFiveWayCrossingWithoutStopping) {
    const PoliceDrop above{"AboveTheFiveWayCrossing", 0, {-154.9f, 0, 257.2f}, {-0.13f, 0, -0.99f}, 55 / 3.6f, 0};
    Ref<Autopilot> chase;
    ASSERT_NO_FATAL_FAILURE(DropTheChasingCar(above, chase));
    const Vec3 crossing{-166, 0, 232};
    double through = 0, standing = 0;
    Vec3 at{0};
    const bool out = RunUntil(
        [&] {
            StayWanted();
            if (!chase || !chase->Root()) return true;
            at = chase->Root()->Position();
            through += 1.0 / 60;
            if (Flat(at, crossing) < 15 && Math::Length(chase->Root()->Velocity()) < 5 / 3.6f) standing += 1.0 / 60;
            return at.z < 212;
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(out) << "the police car is still about the crossing, at " << at.x << ", " << at.z;
    EXPECT_LT(through, 11) << "it took " << through << " s from the street above the crossing to the one below";
    EXPECT_LT(standing, 3) << "it stood " << standing << " s in the crossing";
}

// A man stands at his mark on the pavement by a lamp in Old Town, on the way the car sent after the kill takes
// along the kerb. The car eased off for him and stood at his back, its nose against him, until the stuck recovery
// came three seconds later; the recovery's shuttle, with the lamp just behind, cost three more. It goes round him at
// a walk.
TEST_F(DroppedPoliceCarChasePlaytest, APoliceCarGoesRoundAManStandingInItsWay) {
    const PoliceDrop kerb{"AlongTheKerbToTheMan", 0, {-114.6f, 0, 126.4f}, {0.28f, 0, -0.96f}, 5.5f, 0};
    const Vec3 mark{-112.5f, 0, 118.5f};
    Ref<Autopilot> chase;
    ASSERT_NO_FATAL_FAILURE(DropTheChasingCar(kerb, chase));
    const Game::BaseNPC* man = FirstNear<Game::BaseNPC>(mark, 1.5f);
    ASSERT_NE(man, nullptr) << "nobody stands at the mark by the lamp";
    const Vec3 stood = man->GetTransform().Position();
    double standing = 0;
    Vec3 at{0};
    const bool past = DriveUntil(
        chase, [&](Vec3 car) { return car.z < stood.z - 5; }, std::chrono::seconds(10), at, standing);
    ASSERT_TRUE(past) << "the police car is still by the man, at " << at.x << ", " << at.z;
    EXPECT_LT(standing, 1) << "it stood " << standing << " s at his back";
}

// The lamp by the man's mark, on the same way along the kerb: a car that came onto it at a crawl, the post just off
// its nose and its way straight on past it, was held on the brake by its front sensor and stood there until the
// stuck recovery, which reversed it and brought it forward into the same post. It backs off and gets round.
TEST_F(DroppedPoliceCarChasePlaytest, APoliceCarNosedUpToALampDeadAheadOnItsWayGetsRoundIt) {
    const Vec3 lampNear{-112.0f, 0, 121.4f}, along = Math::Normalize(Vec3(0.28f, 0, -0.96f));
    const Vec3 right(-along.z, 0, along.x);
    const PoliceDrop crawl{"ToTheLamp", 0, lampNear - along * 3.2f - right * 0.4f, along, 0.5f, 0};
    Ref<Autopilot> chase;
    ASSERT_NO_FATAL_FAILURE(DropTheChasingCar(crawl, chase));
    const Ref<Game::PseudoDynamicObject> lamp(FirstNear<Game::PseudoDynamicObject>(lampNear, 1));
    ASSERT_TRUE(lamp) << "no lamp stands by the kerb there";
    const Vec3 post = lamp->GetTransform().Position();
    double standing = 0;
    Vec3 at{0};
    const bool round = DriveUntil(
        chase,
        [&](Vec3 car) { return Flat(car, post) > 6 && Math::Dot(Vec3(car.x - post.x, 0, car.z - post.z), along) > 0; },
        std::chrono::seconds(5), at, standing);
    EXPECT_FALSE(lamp->AlreadyDynamic()) << "the car knocked the lamp loose: it no longer stands in the way";
    ASSERT_TRUE(round) << "the police car is still before the lamp, at " << at.x << ", " << at.z;
    EXPECT_LT(standing, 1.5) << "it stood " << standing << " s nosed up to the lamp";
}

} // namespace

namespace {

// A passer-by the hero knocks flying and who dies of the fall is his kill: the police count the blow and the
// death, one star. The fall's own hurts come from the ground, which nobody deals unless the thrower is named.
TEST_F(PolicePlaytest, APasserByKnockedFlyingWhoDiesOfTheFallCountsAsTheHerosKill) {
    StartInWorld();
    EmptyStreets();
    const Transform& hero = player->GetTransform();
    SceneObject& person = Game::PoolManager::Instance().GetFromPool(
        *Templates::Get("npc/Civilian1"), OnGround(hero.Position() + hero.Forward() * 6.0f), Math::Identity);
    auto* walker = person.Get<Game::HumanoidStatusNPC>();
    ASSERT_NE(walker, nullptr);
    Seconds(0.5);
    ASSERT_FLOAT_EQ(Standing(), 0);
    walker->OnHit(Game::DamageType::MeleeHit, player.Get(), 1, walker->GetTransform().Position(), hero.Forward(), 0);
    EXPECT_FLOAT_EQ(Standing(), -1) << "the blow is a crime";
    walker->Health.Current = 3; // the blow left him weak: the landing kills him
    SceneObject* ragdoll = nullptr;
    walker->ReplaceOnRagdoll(true, ragdoll);
    ASSERT_NE(ragdoll, nullptr);
    for (RigidBody* body : ragdoll->GetAllInChildren<RigidBody>())
        body->SetVelocity(hero.Forward() * 4.0f + Vec3(0, 10, 0));
    ASSERT_TRUE(RunUntil([&] { return walker->Dead; }, std::chrono::seconds(6))) << "the fall did not kill him";
    EXPECT_EQ(walker->LastHitOwner.Get(), player.Get()) << "the hero killed him";
    EXPECT_FLOAT_EQ(Standing(), -2) << "the police count the kill as well as the blow";
}

// A car the hero drives into someone knocks him down, and the blow is the hero's: the police count it, as they
// count a punch, whether the one knocked over is a passer-by or an officer on foot, at a crawl or at the speed the
// town's streets invite. A blow from the front at 40 km/h and more leaves a passer-by alive: half a star, as a
// crawl does, counted once however many of the car's parts meet him.
TEST_F(PolicePlaytest, SomeoneTheHerosCarKnocksOverIsHisVictim) {
    Ref<Game::Vehicle::DrivableVehicle> mine;
    Link link;
    ASSERT_NO_FATAL_FAILURE(AtTheWheelByAClearLink(mine, link));
    EmptyStreets();
    struct Run {
        const char* who;
        float kmh;
    };
    // The fast run goes first, while the lane is clear of bodies.
    for (const Run& run : {Run{"npc/Civilian1", 45}, Run{"npc/Civilian1", 15}, Run{"npc/Police1", 15}}) {
        SCOPED_TRACE(std::string(run.who) + " at " + std::to_string(int(run.kmh)) + " km/h");
        Game::FactionsManager::Instance().ChangePlayerRelations(Game::Faction::Police, Game::Relations::Neutral);
        SceneObject& body = Game::PoolManager::Instance().GetFromPool(
            *Templates::Get(run.who), OnGround(link.start + link.way * 14.0f), Math::LookRotation(-link.way));
        Ref<Game::HumanoidStatusNPC> person(body.Get<Game::HumanoidStatusNPC>());
        ASSERT_TRUE(person);
        Seconds(0.5);
        PlaceOn(link, *mine, 3, run.kmh / 3.6f);
        PressKey("W"); // driven at him: off the pedal the car would slow before it met him
        float atTheBlow = 0;
        const bool knocked = RunUntil(
            [&] {
                atTheBlow = Math::Length(mine->MainRigidbody()->Velocity()) * 3.6f;
                return !person || person->CurrentRagdoll() || person->Dead;
            },
            std::chrono::seconds(4));
        ReleaseKey("W");
        ASSERT_TRUE(knocked) << "the car never knocked him over";
        EXPECT_GT(atTheBlow, run.kmh * 0.75f) << "the car had all but stopped";
        Seconds(0.5);
        EXPECT_FLOAT_EQ(Standing(), -1) << "knocked over at " << atTheBlow << " km/h";
        Seconds(1.5);
    }
}

// Someone knocked over who is getting up in the road is still a person to the car that comes next, not a wall:
// the car keeps most of its speed, as it does on someone lying limp, and the blow knocks him down again.
TEST_F(PolicePlaytest, ACarMeetingSomeoneGettingUpKeepsItsSpeedAndKnocksHimDownAgain) {
    Ref<Game::Vehicle::DrivableVehicle> mine;
    Link link;
    ASSERT_NO_FATAL_FAILURE(AtTheWheelByAClearLink(mine, link));
    EmptyStreets();
    SceneObject& body = Game::PoolManager::Instance().GetFromPool(
        *Templates::Get("npc/Civilian1"), OnGround(link.start + link.way * 14.0f), Math::LookRotation(-link.way));
    Ref<Game::HumanoidStatusNPC> person(body.Get<Game::HumanoidStatusNPC>());
    ASSERT_TRUE(person);
    Seconds(0.5);
    PlaceOn(link, *mine, 3, 15 / 3.6f);
    PressKey("W");
    const bool knocked = RunUntil([&] { return !person || person->CurrentRagdoll(); }, std::chrono::seconds(4));
    ReleaseKey("W");
    ASSERT_TRUE(knocked) << "the car never knocked him over";
    ASSERT_TRUE(person && !person->Dead);

    // The car backs off; once he is on his way up, it comes at 45 km/h straight at where he lies.
    PlaceOn(link, *mine, 0, 0);
    Ref<Game::Combat::RagdollWakeUper> wakeUper(person->CurrentWakeUper());
    ASSERT_TRUE(wakeUper);
    ASSERT_TRUE(RunUntil([&] { return !wakeUper || wakeUper->CurrentState() == Game::Combat::RagdollState::Animated; },
                         std::chrono::seconds(10)))
        << "he never got up";
    ASSERT_TRUE(wakeUper && person->CurrentRagdoll());
    const Vec3 lies = person->CurrentRagdoll()->GetTransform().Position();
    PlaceAt(*mine, lies - link.way * 8.0f, link.way, 45 / 3.6f);
    PressKey("W");
    RigidBody& car = *mine->MainRigidbody();
    float slowest = 45;
    bool downAgain = false;
    const bool past = RunUntil(
        [&] {
            slowest = std::min(slowest, Math::Length(car.Velocity()) * 3.6f);
            downAgain = downAgain || !wakeUper || wakeUper->CurrentState() == Game::Combat::RagdollState::Ragdolled;
            return Math::Dot(car.Position() - lies, link.way) > 3;
        },
        std::chrono::seconds(3));
    ReleaseKey("W");
    EXPECT_TRUE(past) << "the car stood at " << Math::Dot(car.Position() - lies, link.way) << " m from him";
    EXPECT_GT(slowest, 30.0f) << "the car all but stopped on him";
    EXPECT_TRUE(downAgain) << "the car went through him and he stood on";
}

// Someone armed with nobody to fight stands where he is until he calms down, twelve seconds and more: a passer-by
// who fled into the street, or an officer whose hero drove off. In a lane he held up the cars behind him all that
// time; he walks onto the pavement to wait there, still armed, and the car he held up drives on.
TEST_F(PolicePlaytest, SomeoneArmedWithNobodyToFightStepsOutOfTheLaneAndTheCarHeHeldUpDrivesOn) {
    StartInWorld({640, 360}, 0.5);
    Ref<TrafficDriver> driver;
    Link link;
    SendAnOccupiedCar(driver, link);
    if (HasFatalFailure()) return;
    const Vec3 spot = OnGround(link.start + link.way * 30.0f);
    const int road = NavAreas::FromName(Art::City::RoadArea);
    ASSERT_EQ(Navigation::AreaAt(spot), road) << "the spot is not on the carriageway";
    SceneObject& body =
        Game::PoolManager::Instance().GetFromPool(*Templates::Get("npc/Civilian1"), spot, Math::LookRotation(link.way));
    Ref<Game::BaseNPC> person(body.Get<Game::BaseNPC>());
    ASSERT_TRUE(person);

    // He stands there quietly; the car comes up and waits for him.
    const auto along = [&](Vec3 at) { return Math::Dot(at - spot, link.way); };
    ASSERT_TRUE(RunUntil([&] { return !driver || !person || driver->RoadBlocked(); }, std::chrono::seconds(6)))
        << "the car never came up to him: it is " << (driver ? along(driver->Vehicle()->GetTransform().Position()) : 0)
        << " m along, he " << (person ? Flat(person->GetTransform().Position(), spot) : 0) << " m from where he stood";
    ASSERT_TRUE(driver && person);
    EXPECT_LT(along(driver->Vehicle()->GetTransform().Position()), 0.0f) << "the car went through him";

    // Now something frightens him, nobody he could fight: he takes up arms and looks about him.
    auto* armed =
        dynamic_cast<Game::SmartHumanoidController*>(person->ChangeController(Game::BaseNPC::NPCControllerType::Smart));
    ASSERT_NE(armed, nullptr);
    armed->InitBackToDummyLogic();
    Seconds(1);
    Face(spot);
    Frames(2);
    Screenshot("police_armed_in_the_lane");

    // Well before he calms down he is off the carriageway and the car is past where he stood.
    const bool cleared = RunUntil(
        [&] {
            return !driver || !person || !driver->Vehicle() ||
                   (along(driver->Vehicle()->GetTransform().Position()) > 6 &&
                    Navigation::AreaAt(person->GetTransform().Position()) != road);
        },
        std::chrono::seconds(10));
    ASSERT_TRUE(driver && person && driver->Vehicle()) << "the car or the person left the street";
    EXPECT_TRUE(cleared) << "he stands " << Flat(person->GetTransform().Position(), spot)
                         << " m from where he stood, the car " << along(driver->Vehicle()->GetTransform().Position())
                         << " m past it";
    EXPECT_EQ(person->CurrentController(), armed) << "he calmed down first: he was to step aside armed";
}

} // namespace

// A police car still on its way when the hero gets away (his stars gone) does not follow him about, siren going,
// nor stand beside him: its lights and siren go out, it drives off with its officer in his seat, and the city
// takes it off the map far away. The next crime, which earns him a star again, turns it back to him, siren
// going, and it lets its officer out on him.
TEST_F(PolicePlaytest, APoliceCarWhoseHeroGotAwayDrivesOffSilentAndTurnsBackAtHisNextCrime) {
    Ref<Autopilot> chase;
    Ref<Game::Vehicle::DrivableVehicle> car;
    ASSERT_NO_FATAL_FAILURE(UntilAPoliceCarSetsOut(chase, car));
    Ref<Game::PoliceSiren> siren(car->Owner().Get<Game::PoliceSiren>());
    ASSERT_TRUE(siren);
    auto distance = [&] { return Flat(car->GetTransform().Position(), player->GetTransform().Position()); };
    ASSERT_TRUE(RunUntil(
        [&] {
            StayWanted();
            return !chase || !car || (distance() < 60 && siren->Working());
        },
        std::chrono::seconds(100)))
        << "the police car never came near, siren going";
    ASSERT_TRUE(chase && car);
    Game::FactionsManager::Instance().ChangePlayerRelations(Game::Faction::Police, Game::Relations::Neutral);

    Seconds(1);
    ASSERT_TRUE(chase && car);
    EXPECT_FALSE(siren->Working()) << "its lights and siren go on for a hero the police no longer want";
    EXPECT_TRUE(chase->Leaving());
    const float from = distance();
    float nearest = from;
    RunUntil(
        [&] {
            if (chase && car) nearest = std::min(nearest, distance());
            return !chase || !car || chase->DriverExit || distance() > from + 40;
        },
        std::chrono::seconds(25));
    ASSERT_TRUE(chase && car) << "it was taken off the map in sight of the hero";
    EXPECT_FALSE(chase->DriverExit) << "its officer got out on a hero the police no longer want";
    EXPECT_GT(distance(), from + 40) << "it did not drive off";
    EXPECT_GT(nearest, chase->MaxDistanceToDrop) << "it came up to the hero first";
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);

    Wanted(-2);
    Seconds(1);
    ASSERT_TRUE(chase && car);
    EXPECT_TRUE(siren->Working()) << "it turned back to a wanted hero with its lights out";
    EXPECT_FALSE(chase->Leaving());
    RunUntil(
        [&] {
            StayWanted();
            return !chase || chase->DriverExit;
        },
        std::chrono::seconds(60));
    EXPECT_TRUE(chase && chase->DriverExit) << "it never came back to let its officer out on the wanted hero";
}

// An officer who got out of his car just before the hero's stars faded lets him go with them, on foot or in a
// car: the hero who got away is not shot at under a map with no star on it. Three stars' cars came one after
// another, the last letting its officer out at half a star; he went on shooting the hero in his seat for 15 s
// with no star left, from 40 health to 10.
class OfficerAtTheEndPlaytest : public PolicePlaytest, public testing::WithParamInterface<bool> {};

TEST_P(OfficerAtTheEndPlaytest, LetsTheHeroGoWithHisStars) {
    StartInWorld({960, 540}, 0.5);
    if (GetParam()) {
        ASSERT_NO_FATAL_FAILURE(GetIntoTheNearestParkedCar());
    }
    OfficerOut out; // wanted all the way, until the officer is out and after the hero
    ASSERT_NO_FATAL_FAILURE(UntilAnOfficerIsAfterTheHero(out));
    auto* players = Game::Character::PlayerManager::Instance();
    Ref<Game::SmartHumanoidController>& held = out.fighter;

    // The stars fade.
    Game::FactionsManager::Instance().ChangePlayerRelations(Game::Faction::Police, Game::Relations::Neutral);
    Seconds(1.5);
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->HasPersonalTarget(*players->PlayerAsTarget())) << "the officer still holds the hero";
    const float health = player->Health.Current;
    Seconds(10);
    EXPECT_FLOAT_EQ(player->Health.Current, health) << "he was shot at with no star left";
}

// The hero who goes on hitting an officer stays wanted for as long as that officer goes on after him: the stars
// faded twenty seconds into such a fight, the first blow's, and the officer stood at his side shooting on with
// none on the screen. The officer lets him go, and the stars fade, twenty seconds after the last blow.
TEST_F(PolicePlaytest, AHeroWhoKeepsHittingAnOfficerKeepsHisStarsAsLongAsTheOfficerIsAfterHim) {
    StartInWorld({960, 540}, 0.5);
    OfficerOut out;
    ASSERT_NO_FATAL_FAILURE(UntilAnOfficerIsAfterTheHero(out));
    auto* players = Game::Character::PlayerManager::Instance();
    Ref<Game::SmartHumanoidController>& held = out.fighter;
    Ref<Game::HumanoidStatusNPC>& hit = out.officer;
    // From no grudge at all, a blow every 4 s for half a minute: the first is the crime.
    Game::FactionsManager::Instance().ChangePlayerRelations(Game::Faction::Police, Game::Relations::Neutral);
    float nextBlow = 0, since = 0, starsUntil = 0;
    bool after = true;
    while (since < 30 || after) {
        if (since < 30 && since >= nextBlow) {
            ASSERT_TRUE(hit && !hit->Dead) << "the officer died of the blows";
            hit->OnHit(Game::DamageType::Bullet, player.Get(), 1, hit->GetTransform().Position(), Math::Forward, 0);
            nextBlow = since + 4;
        }
        player->Health.Current = player->Health.Max; // he is not to die of the officer's shots meanwhile
        Seconds(0.25);
        since += 0.25f;
        ASSERT_TRUE(held);
        after = held->HasPersonalTarget(*players->PlayerAsTarget());
        if (Standing() < 0) starsUntil = since;
        // He looks about him twice a second: a moment's lag behind the stars.
        if (after) {
            ASSERT_LT(since - starsUntil, 1) << since << " s into the fight: no star, the officer still after him";
        }
        ASSERT_LT(since, 80) << "the officer never let the hero go";
    }
    EXPECT_GE(Standing(), 0);
}

INSTANTIATE_TEST_SUITE_P(Police, OfficerAtTheEndPlaytest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) { return row.param ? "InACar" : "OnFoot"; });

// A police car that runs into the back of the hero's car at 45 km/h dents it; it does not take a third of its
// health. At that cost three rams set a taxi on fire with him in it, and no driving outlasted a chase: now he
// lives through five before his car starts to burn.
TEST_F(PolicePlaytest, APoliceCarRammingTheHerosCarAt45KmhDentsItAndFiveRamsLeaveItUnburnt) {
    Ref<Game::Vehicle::DrivableVehicle> mine, police;
    Link link;
    ASSERT_NO_FATAL_FAILURE(AtTheWheelWithAPoliceCarOut(mine, police, link));
    // The two on the lane, the police car 12 m behind him and coming on at 45 km/h.
    PlaceOn(link, *mine, 18, 0);
    PlaceOn(link, *police, 6, 45 / 3.6f);
    Game::Vehicle::VehicleStatus& status = *mine->GetVehicleStatus();
    const float full = status.Health.Current;
    ASSERT_TRUE(RunUntil([&] { return status.Health.Current < full; }, std::chrono::seconds(3)))
        << "the police car never hit the hero's car";
    Seconds(1);
    const float ram = full - status.Health.Current;
    EXPECT_LT(ram * 5, status.Health.Max * 0.75f) << "one ram cost " << ram << " of " << status.Health.Max;
    EXPECT_TRUE(SeatedIn(*mine));
}

// Let go of W at town speed, the hero's car slows as a car in gear does and stands within some 60 m: it neither
// rolls on down the street to the next crossing and past it, nor stops short as it does on the brake. With W
// held it keeps its speed.
TEST_F(PolicePlaytest, TheHerosCarLetGoOfAt50KmhStandsWithin60MAndWithWHeldKeepsItsSpeed) {
    StartInWorld({960, 540}, 0.5);
    EmptyStreets();
    Ref<Game::Vehicle::DrivableVehicle> mine;
    ASSERT_NO_FATAL_FAILURE(mine = GetIntoTheNearestParkedCar());
    ASSERT_TRUE(mine && SeatedIn(*mine));
    // A lane with 80 m clear ahead of its start, across the crossings too: nothing in the way at the height of
    // the car's bumper, on its middle and both its sides.
    constexpr float Run = 80;
    const Link link = NearestLink(mine->GetTransform().Position(), [&](const Link& at) {
        if (at.length < 20 || !Game::SectorManager::Instance().IsInActiveSector(at.start + at.way * Run)) return false;
        const Vec3 side(at.way.z, 0, -at.way.x);
        for (float aside : {-1.0f, 0.0f, 1.0f})
            if (Physics::Raycast(OnGround(at.start) + Vec3(0, 0.6f, 0) + side * aside, at.way, Run)) return false;
        return true;
    });
    ASSERT_GE(link.from, 0) << "no clear run of road near the hero";
    RigidBody& body = *mine->MainRigidbody();
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "W held" : "W let go");
        PlaceOn(link, *mine, 3, 50 / 3.6f);
        const Vec3 from = body.Position();
        if (held) {
            PressKey("W");
            Seconds(2);
            ReleaseKey("W");
            EXPECT_GT(Math::Length(body.Velocity()) * 3.6f, 48.0f) << "the car slowed under a held W";
            continue;
        }
        const bool stood = RunUntil([&] { return Math::Length(body.Velocity()) < 0.2f; }, std::chrono::seconds(12));
        const float rolled = Math::Distance(from, body.Position());
        std::printf("%s let go of at 50 km/h: %s after %.1f m\n", mine->Owner().Name().c_str(),
                    stood ? "stood" : "still rolling", rolled);
        EXPECT_TRUE(stood) << "still rolling at " << Math::Length(body.Velocity()) * 3.6f << " km/h after 12 s";
        EXPECT_LT(rolled, 60.0f);
        EXPECT_GT(rolled, 30.0f) << "it stopped as if braked";
    }
}

// What the hero's car takes from the street's solid things: a post clipped at 29 km/h, as a stranger clips one
// every few corners of a chase, costs a scrape, not a sixth of the car; a wall met head-on at 72 km/h still
// costs a fifth and more.
TEST_F(PolicePlaytest, TheHerosCarScrapesAPostAt29KmhAndIsHurtByAWallHeadOnAt72Kmh) {
    Ref<Game::Vehicle::DrivableVehicle> mine;
    Link link;
    ASSERT_NO_FATAL_FAILURE(AtTheWheelByAClearLink(mine, link));
    auto* controller = dynamic_cast<Game::Vehicle::CarController*>(mine->Controller());
    ASSERT_NE(controller, nullptr);
    SceneObject& thing = SceneObject::Create("StreetThing");
    thing.SetLayer(Layers::FromName("SimpleStaticObject"));
    auto& box = thing.Add<BoxCollider>();

    struct Crash {
        const char* what;
        Vec3 size;
        float kmh, least, most; // its cost, a share of the car's health
    };
    for (const Crash& crash : {Crash{"a post at 29 km/h", {0.3f, 3, 0.3f}, 29, 0, 0.12f},
                               Crash{"a wall head-on at 72 km/h", {6, 4, 0.5f}, 72, 0.2f, 0.6f}}) {
        SCOPED_TRACE(crash.what);
        Game::Vehicle::VehicleStatus& status = *mine->GetVehicleStatus();
        status.Repair(status.Health.Max);
        box.SetSize(crash.size);
        thing.GetTransform().SetPose(OnGround(link.start + link.way * 22.0f) + Vec3(0, crash.size.y / 2, 0),
                                     Math::LookRotation(link.way));
        PlaceOn(link, *mine, 6, crash.kmh / 3.6f);
        const float full = status.Health.Current;
        // Held at its speed by the throttle key up to the blow, as a driver does.
        bool throttle = false;
        const bool hit = RunUntil(
            [&] {
                HoldSpeed(*controller, crash.kmh, throttle);
                return status.Health.Current < full;
            },
            std::chrono::seconds(3));
        if (throttle) ReleaseKey("W");
        ASSERT_TRUE(hit) << "the car never hit it";
        Seconds(1);
        const float cost = (full - status.Health.Current) / status.Health.Max;
        EXPECT_GE(cost, crash.least) << "it cost " << full - status.Health.Current << " of " << status.Health.Max;
        EXPECT_LE(cost, crash.most) << "it cost " << full - status.Health.Current << " of " << status.Health.Max;
        thing.GetTransform().SetPosition(Vec3(0, -500, 0));
        ASSERT_TRUE(mine && SeatedIn(*mine));
    }
}

// A knock never mends the hero's car. Met on its first touch while the car already pulls away from it, a wall
// or a car faces the contact the other way round; the blow was once taken signed and gave back what it should
// have cost, so a car rubbing past police cars in a chase could end up the better for it.
TEST_F(PolicePlaytest, AKnockMetWhileTheHerosCarPullsAwayNeverMendsIt) {
    Ref<Game::Vehicle::DrivableVehicle> mine, police;
    Link link;
    ASSERT_NO_FATAL_FAILURE(AtTheWheelWithAPoliceCarOut(mine, police, link));
    SceneObject& wall = SceneObject::Create("StreetThing");
    wall.SetLayer(Layers::FromName("SimpleStaticObject"));
    wall.Add<BoxCollider>().SetSize({4, 3, 0.5f});
    wall.GetTransform().SetPosition(Vec3(0, -500, 0));

    for (const bool byACar : {false, true}) {
        SCOPED_TRACE(byACar ? "a police car at his back" : "a wall at his back");
        PlaceOn(link, *mine, 12, 0);
        Frames(30);
        // His rear bumper, found from behind.
        const Vec3 forward = mine->GetTransform().Forward();
        const Vec3 behind = mine->GetTransform().Position() + Vec3(0, 0.7f, 0) - forward * 6.0f;
        RaycastHit rear;
        ASSERT_TRUE(Physics::Raycast(behind, forward, rear, 6, Layers::Mask({"BigDynamic"}))) << "no rear bumper";
        // What is at his back stands 10 cm into it, and the car is already moving off at 43 km/h.
        if (byACar) {
            PlaceOn(link, *police, 6, 0);
            Frames(10);
            RaycastHit front;
            const Vec3 from = rear.Point + Vec3(0, 0.3f, 0) - forward * 0.05f;
            ASSERT_TRUE(Physics::Raycast(from, -forward, front, 12) && front.Object() &&
                        front.Object()->GetInParent<Game::Vehicle::DrivableVehicle>(true) == police.Get())
                << "no front bumper on the police car";
            RigidBody& body = *police->MainRigidbody();
            body.GetTransform().SetPosition(body.GetTransform().Position() + forward * (front.Distance + 0.15f));
        } else {
            wall.GetTransform().SetPose(rear.Point - forward * 0.15f, Math::LookRotation(forward));
        }
        Game::Vehicle::VehicleStatus& status = *mine->GetVehicleStatus();
        status.Repair(status.Health.Max);
        status.Health.Current = status.Health.Max / 2;
        mine->MainRigidbody()->SetVelocity(forward * 12.0f);
        float most = status.Health.Current;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            most = std::max(most, status.Health.Current);
        }
        EXPECT_LE(most, status.Health.Max / 2) << "the knock mended his car to " << most << " of " << status.Health.Max;
        wall.GetTransform().SetPosition(Vec3(0, -500, 0));
        ASSERT_TRUE(mine && SeatedIn(*mine));
    }
}

// Whoever drives into the other is charged with the blow, and both cars are dented. A police car running into
// the back of the hero's car is no crime of his: charged for it, he stayed wanted for as long as they rammed him,
// and no chase could end. Running into a police car with its officer at the wheel is a crime.
TEST_F(PolicePlaytest, APoliceCarThatRamsTheHerosCarIsNoCrimeOfHisButHisRamIntoOneIs) {
    Ref<Game::Vehicle::DrivableVehicle> mine, police;
    Link link;
    ASSERT_NO_FATAL_FAILURE(AtTheWheelWithAPoliceCarOut(mine, police, link));
    ASSERT_TRUE(police->CurrentDriver) << "the police car has nobody at the wheel";

    struct Ram {
        const char* who;
        bool heroRams;
        float crimes;
    };
    for (const Ram& ram :
         {Ram{"the police car rams the hero", false, 0}, Ram{"the hero rams the police car", true, 1}}) {
        SCOPED_TRACE(ram.who);
        Game::Vehicle::DrivableVehicle& rammer = ram.heroRams ? *mine : *police;
        Game::Vehicle::DrivableVehicle& rammed = ram.heroRams ? *police : *mine;
        Wanted(-6); // afresh, so that his stars cannot begin to fade before the blow
        PlaceOn(link, rammed, 18, 0);
        PlaceOn(link, rammer, 6, 45 / 3.6f);
        Game::Vehicle::VehicleStatus &hit = *rammed.GetVehicleStatus(), &hitting = *rammer.GetVehicleStatus();
        const float hitWas = hit.Health.Current, hittingWas = hitting.Health.Current, standing = Standing();
        ASSERT_TRUE(RunUntil([&] { return hit.Health.Current < hitWas; }, std::chrono::seconds(3)))
            << "the two cars never met";
        Seconds(1);
        EXPECT_LT(hitting.Health.Current, hittingWas) << "the car that rammed came off undented";
        EXPECT_FLOAT_EQ(standing - Standing(), ram.crimes) << "standing " << standing << " -> " << Standing();
        ASSERT_TRUE(mine && police && SeatedIn(*mine));
    }
}

// Three stars on a hero at the wheel who keeps driving, round and round the square by the start, and does no more
// wrong than his car does to the police cars that ram it. They come for him, sirens going. Some 20 s after his
// last crime his stars start to fade, half a star a second, however close the police are, and once they are
// gone the police cars turn away from him. What the rams and the blasts of wrecked police cars cost his car is
// weighed on its own above: here he and his car are kept whole, so that only the escape decides.
TEST_F(PolicePlaytest, AHeroWhoKeepsDrivingAtThreeStarsGetsAwayTwentySecondsAfterHisLastCrimeAndThePoliceTurnAway) {
    Ref<Game::Vehicle::DrivableVehicle> car;
    Link link;
    ASSERT_NO_FATAL_FAILURE(AtTheWheelByAClearLink(car, link, 25));
    RigidBody& body = *car->MainRigidbody();
    body.GetTransform().SetPose(OnGround(link.start + link.way * 3.0f) + Vec3(0, 0.6f, 0),
                                Math::LookRotation(link.way));
    body.SetVelocity(Vec3(0));

    // Wheel to the right and some 30 km/h on the throttle; held up against something, he backs off it for a
    // moment with the wheel the other way.
    std::map<std::string, bool> held;
    auto hold = [&](const std::string& key, bool down) {
        if (held[key] == down) return;
        down ? PressKey(key) : ReleaseKey(key);
        held[key] = down;
    };
    float stuck = 0, backing = 0;
    auto drive = [&] {
        const float speed = Math::Dot(body.Velocity(), car->GetTransform().Forward());
        stuck = std::abs(speed) < 1 ? stuck + Time::Delta() : 0;
        if (stuck > 0.6f) backing = backing > 0 ? 0 : 1.2f, stuck = 0;
        backing = std::max(backing - Time::Delta(), 0.0f);
        hold("D", backing == 0);
        hold("A", backing > 0);
        hold("W", backing == 0 && speed < 8);
        hold("S", backing > 0);
        Frames(1);
    };

    Wanted(-6);
    double lastCrime = Time::LevelTime();
    float standing = Standing(), from = standing;
    double rising = -1; // when the standing began to recover, and from what
    std::set<const Autopilot*> came;
    bool chased = false;
    const double give = Time::LevelTime() + 150;
    auto keepWhole = [&] {
        player->Health.Current = player->Health.Max;
        if (auto* status = car ? car->GetVehicleStatus() : nullptr) status->Repair(status->Health.Max);
    };
    while (car && SeatedIn(*car) && Standing() < 0 && Time::LevelTime() < give) {
        drive();
        keepWhole();
        if (Standing() < standing - 0.25f) lastCrime = Time::LevelTime(), rising = -1;
        if (Standing() > standing + 0.25f && rising < 0) rising = Time::LevelTime(), from = standing;
        standing = Standing();
        for (const auto& police : Traffic().SpawnedVehicles())
            if (auto* pilot = police ? police->Owner().GetInChildren<Autopilot>(true) : nullptr;
                pilot && pilot->IsWorking()) {
                came.insert(pilot);
                auto* siren = police->Owner().Get<Game::PoliceSiren>();
                chased |= siren && siren->Working() &&
                          Flat(police->GetTransform().Position(), car->GetTransform().Position()) < 25;
            }
    }
    ASSERT_TRUE(car && SeatedIn(*car)) << "the police got him out of his car";
    EXPECT_GE(came.size(), 3u) << "three stars brought " << came.size() << " police cars";
    EXPECT_TRUE(chased) << "no police car came up to him, siren going";
    ASSERT_GE(Standing(), 0) << "his stars never faded";
    // A crime at the hostile bottom of the standing lowers it no further but makes the police wait again: the
    // wait is measured from the last crime seen, and is at least that long.
    EXPECT_GE(rising - lastCrime, Game::FactionsManager::PolliceAttentionTime)
        << "his stars began to fade " << rising - lastCrime << " s after his last crime";
    const double fading = Time::LevelTime() - rising, ticks = -from / Game::FactionsManager::PoliceRelationWarmingValue;
    EXPECT_NEAR(fading, ticks - 1, 1.5) << "from " << from << " his stars took " << fading << " s to fade";
    for (int i = 0; i < 60; ++i) drive(), keepWhole();
    for (const auto& police : Traffic().SpawnedVehicles())
        if (auto* pilot = police ? police->Owner().GetInChildren<Autopilot>(true) : nullptr;
            pilot && pilot->IsWorking()) {
            EXPECT_TRUE(pilot->Leaving()) << "a police car still chases the hero who got away";
        }
    for (const auto& [key, down] : held)
        if (down) ReleaseKey(key);
}

// An officer's pistol takes a hero who stands in the open at two stars from full health to nothing: shot after
// shot, slowly enough to run, but it does.
TEST_F(PolicePlaytest, AHeroWhoStandsInTheOpenAtTwoStarsIsShotDead) {
    StartInWorld({960, 540}, 0.5);
    Wanted(-4);
    EXPECT_TRUE(RunUntil(
        [&] {
            if (Standing() > -4) Wanted(-4);
            return player->Dead;
        },
        std::chrono::seconds(150)))
        << "two and a half minutes of the police left him " << player->Health.Current;
}

// A hero at two stars whom an officer has begun to shoot is not done for: he sprints to a parked car, keys held
// as a player holds them, gets in and drives off with most of his health.
TEST_F(PolicePlaytest, AHeroUnderAnOfficersFireRunsToAParkedCarAndDrivesOffAlive) {
    StartInWorld({960, 540}, 0.5);
    Wanted(-4);
    int hits = 0;
    player->DamageEvent.Add([&](float, Game::HitEntity*) { ++hits; });
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Standing() > -4) Wanted(-4);
            return hits >= 3;
        },
        std::chrono::seconds(90)))
        << "no officer shot him";
    const float health = player->Health.Current;
    Ref<Game::Vehicle::DrivableVehicle> car(NearestParkedCar(12));
    ASSERT_TRUE(car) << "no parked car 12-60 m from the hero";
    const float away = Flat(car->GetTransform().Position(), player->GetTransform().Position());
    PressKey("Left Shift");
    PressKey("W");
    const bool reached = RunUntil(
        [&] {
            Face(car->GetTransform().Position());
            return player->Dead || !car || Flat(car->GetTransform().Position(), player->GetTransform().Position()) < 4;
        },
        std::chrono::seconds(20));
    ReleaseKey("W");
    ReleaseKey("Left Shift");
    ASSERT_TRUE(reached && car) << "he never got to the car " << away << " m off";
    ASSERT_FALSE(player->Dead) << "shot dead on his way to the car";
    ASSERT_NO_FATAL_FAILURE(GetInto(*car));
    const Vec3 parkedAt = car->GetTransform().Position();
    PressKey("W");
    Seconds(8);
    ReleaseKey("W");
    EXPECT_FALSE(player->Dead);
    EXPECT_TRUE(car && SeatedIn(*car)) << "he was got out of his car";
    EXPECT_GT(car ? Flat(car->GetTransform().Position(), parkedAt) : 0, 20) << "he never drove off";
    EXPECT_GT(player->Health.Current, health * 0.6f)
        << "he got away with " << player->Health.Current << " of " << health;
}

// A stranger wanted with one star, standing where he would be: on the seafront, on Old Town's square, in a street
// up the hillside, in a city as thin as a slow phone's, three cars. The star lasts as long as the police's
// attention, some 21 s after his crime; the car sent for it must come within sight of him while it lasts, and
// drive off when it ends. On Old Town's square the three cars circled within a sector of him, none gave way to
// the police, and no car was sent at all. Left on the start square, where most strangers commit their first
// crime, the car sent from beyond the canal crawled through every bend of Old Town's streets and came after the
// star had ended.
struct StrangerSpot {
    const char* name;
    std::optional<Vec3> at; ///< none: where he starts
};

void PrintTo(const StrangerSpot& spot, std::ostream* out) { *out << spot.name; }

class OneStarPlaytest : public PolicePlaytest, public testing::WithParamInterface<StrangerSpot> {
protected:
    /// The autopilot of a police car now chasing the hero, not a robot car's.
    Autopilot* ChasingPolice() {
        for (const auto& car : Traffic().SpawnedVehicles())
            if (auto* found = car ? car->Owner().GetInChildren<Autopilot>(true) : nullptr;
                found && found->IsWorking() && !dynamic_cast<Game::TransformerAutopilot*>(found))
                return found;
        return nullptr;
    }
};

TEST_P(OneStarPlaytest, BringsAPoliceCarWithinSightWhileItLastsAndSendsItOffAfter) {
    StartInWorld({960, 540}, 0.5);
    const StrangerSpot& spot = GetParam();
    TrafficManager& traffic = Traffic();
    Game::QualityManager::SetCountVehicles(Game::QualityManager::MinCountVehicles);
    if (spot.at)
        PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(*spot.at)].Point);
    // The streets round him fill as they would round a stranger who walked here.
    Seconds(20);
    // In the picture as the camera stands, and in sight of the hero's eyes were he to turn.
    auto inView = [](Vec3 at) { return InTheCamerasView(at, 150); };
    auto inSight = [&](Vec3 at) {
        const Vec3 eye = player->GetTransform().Position() + Vec3(0, 1.6f, 0);
        return Math::Distance(at, eye) < 150 && !BehindAWall(eye, at);
    };
    const double crime = Time::LevelTime();
    Wanted(-2);
    Ref<Autopilot> chase;
    Ref<Game::Vehicle::DrivableVehicle> car;
    double sent = -1, near = -1, seen = -1, sighted = -1, starEnded = -1, turned = -1;
    float sentFrom = 0;
    RunUntil(
        [&] {
            const double t = Time::LevelTime() - crime;
            if (!chase)
                if (Autopilot* pilot = ChasingPolice()) {
                    chase = pilot, car = pilot->Vehicle(), sent = t;
                    sentFrom = Flat(car->GetTransform().Position(), player->GetTransform().Position());
                }
            if (car) {
                const Vec3 at = car->GetTransform().Position();
                if (near < 0 && Flat(at, player->GetTransform().Position()) < 40) near = t;
                if (seen < 0 && inView(at)) seen = t;
                if (sighted < 0 && inSight(at)) sighted = t;
                if (starEnded >= 0 && turned < 0 && chase && (chase->Leaving() || chase->DriverExit)) turned = t;
            }
            if (starEnded < 0 && Standing() > -Game::PlayerRelations::OneStarWeight) starEnded = t;
            return starEnded >= 0 && t > starEnded + 3;
        },
        std::chrono::seconds(40));
    std::printf("%s: sent %.1f s from %.0f m; within 40 m %.1f s; in view %.1f s; in sight %.1f s; star ended %.1f s; "
                "turned %.1f s\n",
                spot.name, sent, sentFrom, near, seen, sighted, starEnded, turned);
    ASSERT_GE(sent, 0) << "no police car was sent";
    EXPECT_TRUE(near >= 0 && near <= starEnded) << "the police car never came within 40 m while the star lasted";
    EXPECT_TRUE(sighted >= 0 && sighted <= starEnded)
        << "the police car never came into his sight while the star lasted";
    EXPECT_TRUE(!car || !chase || turned >= 0) << "the police car did not turn away when the star ended";
}

INSTANTIATE_TEST_SUITE_P(Police, OneStarPlaytest,
                         testing::Values(StrangerSpot{"OnTheStartSquare", std::nullopt},
                                         StrangerSpot{"OnTheSeafront", Vec3{278, 0, 15}},
                                         StrangerSpot{"OnOldTownsSquare", Vec3{-265, 0, 120}},
                                         StrangerSpot{"UpTheHillside", Vec3{0, 0, 280}}),
                         [](const auto& spot) { return std::string(spot.param.name); });
