// The city's traffic in the running game: nothing moves for the first ten seconds, then cars and people
// appear one at a time, far from the camera and within the density caps, and every car cruises at its own
// share of its top speed.

#include "StreetsPlaytest.h"

#include "art/city/CityLayout.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/npc/Walkers.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/traffic/TrafficDriver.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleType.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>

using namespace Engine;
using namespace Testing;
using Game::TrafficDriver;
using Game::TrafficManager;

namespace {

class TrafficPlaytest : public StreetsPlaytest {
protected:
    TrafficManager& Traffic() {
        TrafficManager* traffic = TrafficManager::Instance();
        EXPECT_NE(traffic, nullptr);
        return *traffic;
    }
    std::vector<TrafficDriver*> Drivers() {
        std::vector<TrafficDriver*> drivers;
        for (const auto& vehicle : Traffic().SpawnedVehicles())
            if (vehicle)
                if (auto* driver = vehicle->Owner().GetInChildren<TrafficDriver>(true); driver && driver->Vehicle())
                    drivers.push_back(driver);
        return drivers;
    }
    static float Speed(TrafficDriver& driver) { return Math::Length(driver.Vehicle()->MainRigidbody()->Velocity()); }
    /// A car at speed on its lane's line and heading along it, not held; `lane` is its lane's way. One still
    /// turning out of a crossing is not: such a car drove at the corner where a test set the hero down.
    static bool DrivingOnItsLine(TrafficDriver& driver, Vec3& lane) {
        lane = driver.LaneEnd() - driver.LaneStart();
        lane = Math::Normalize(Vec3(lane.x, 0, lane.z));
        const Vec3 toEnd = driver.LaneEnd() - driver.Vehicle()->GetTransform().Position();
        const Vec3 heading = driver.Vehicle()->GetTransform().Forward();
        return Speed(driver) > 3 && !driver.RoadBlocked() &&
               Math::Length(Math::Cross(Vec3(toEnd.x, 0, toEnd.z), lane)) < 0.5f &&
               Math::Dot(Math::Normalize(Vec3(heading.x, 0, heading.z)), lane) > 0.97f;
    }
    /// A long link with a lane each way, away from the lights, in the sectors round the hero: its two points, or
    /// -1 and -1.
    std::pair<int, int> LongTwoWayLinkNearHero() {
        TrafficManager& traffic = Traffic();
        const Game::RoadMap& roads = *traffic.m_RoadMapCars;
        auto nearALight = [](Vec3 at) {
            for (const Game::TrafficLight* light : World::Current().FindAll<Game::TrafficLight>())
                if (Math::Distance(light->GetTransform().Position(), at) < 25) return true;
            return false;
        };
        const Vec3 hero = player->GetTransform().Position();
        int from = -1, to = -1;
        float best = Math::Infinity;
        for (int a = 0; a < int(roads.Count()); ++a)
            for (const Game::RoadMapLink& link : roads[a].links) {
                const int b = link.index;
                if (TrafficManager::LinkLanes(roads, a, b) != 1 || TrafficManager::LinkLanes(roads, b, a) != 1)
                    continue;
                Vec3 start, end;
                traffic.CalcTargetPoint(roads, a, b, 1, start, end);
                const Vec3 middle = (start + end) * 0.5f;
                const float away = Math::Distance(Vec3(middle.x, 0, middle.z), Vec3(hero.x, 0, hero.z));
                if (Math::Distance(start, end) > 30 && away > 25 && away < best && !nearALight(middle))
                    best = away, from = a, to = b;
            }
        return {from, to};
    }
    /// The driver's car set at rest on the lane from road point `from` to `to`, `back` metres before the lane's
    /// start, and sent along it.
    void SendAlong(TrafficDriver& driver, int from, int to, float back) {
        TrafficManager& traffic = Traffic();
        const Game::RoadMap& roads = *traffic.m_RoadMapCars;
        Game::Vehicle::DrivableVehicle& car = *driver.Vehicle();
        Vec3 start, target;
        traffic.CalcTargetPoint(roads, from, to, 1, start, target);
        car.MainRigidbody()->SetVelocity(Vec3(0));
        car.MainRigidbody()->SetAngularVelocity(Vec3(0));
        const Vec3 way = Math::Normalize(Vec3(target.x - start.x, 0, target.z - start.z));
        car.GetTransform().SetPose(OnGround(start - way * back) + Vec3(0, 0.6f, 0), Math::LookRotation(way));
        driver.Init(roads, car.MainRigidbody(), driver.InitialPoint.Get(), from, to, 1);
    }
    /// The car nearest the hero that no driver of the traffic drives: the one he came in, at the start.
    Game::Vehicle::DrivableVehicle* NearestParkedCar() const {
        Game::Vehicle::DrivableVehicle* parked = nullptr;
        const Vec3 hero = player->GetTransform().Position();
        for (auto* vehicle : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
            if (vehicle->GetVehicleType() == Game::Vehicle::VehicleType::Car && vehicle->Owner().ActiveInHierarchy() &&
                !vehicle->Owner().GetInChildren<TrafficDriver>(true) &&
                (!parked || Math::Distance(vehicle->GetTransform().Position(), hero) <
                                Math::Distance(parked->GetTransform().Position(), hero)))
                parked = vehicle;
        return parked;
    }
    /// The T-junction in Depot where the side street from the east meets the avenue at 60 degrees, the avenue's
    /// next point to the north, the light of the traffic coming down the avenue into the junction, and `cars`
    /// cars of the traffic, the only ones left, with the hero on the pavement by the junction.
    struct DepotJunction {
        int junction = -1, north = -1;
        Game::TrafficLight* light = nullptr;
        std::vector<Ref<TrafficDriver>> drivers;
    };
    DepotJunction AtDepotJunction(int cars) {
        StartInWorld({960, 540}, 0.5);
        TrafficManager& traffic = Traffic();
        PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch({-352, 0, -25})].Point);
        // The hero only watches the crossing, for minutes. Set upon there and killed, he woke at the hospital, far
        // off, and the crossing's sectors went to sleep with its light.
        player->Immortal = true;
        EXPECT_TRUE(RunUntil([&] { return int(Drivers().size()) >= cars; }, std::chrono::seconds(40)));
        traffic.ChangeTrafficDensity(cars);
        DepotJunction depot;
        for (TrafficDriver* driver : Drivers())
            if (int(depot.drivers.size()) < cars) depot.drivers.emplace_back(driver);
        for (const auto& car : std::vector(traffic.SpawnedVehicles()))
            if (car && std::none_of(depot.drivers.begin(), depot.drivers.end(),
                                    [&](const auto& driver) { return driver->Vehicle() == car.Get(); }))
                Game::PoolManager::Instance().ReturnToPool(&car->Owner());
        depot.junction = traffic.FindClosestRoadPointFullSearch({-341.3f, 0, -40.7f});
        depot.north = traffic.FindClosestRoadPointFullSearch({-341.5f, 0, -20});
        EXPECT_EQ((*traffic.m_RoadMapCars)[depot.junction].links.size(), 3u);
        // The light stands in the sectors round the hero, which are in by now.
        for (auto* found : Game().GetWorld().FindAll<Game::TrafficLight>())
            if (Math::Distance(found->GetTransform().Position(), Vec3(-345.1f, 0, -35.8f)) < 2) depot.light = found;
        EXPECT_NE(depot.light, nullptr);
        return depot;
    }
};

TEST_F(TrafficPlaytest, TrafficWaitsTenSecondsThenFillsTheStreetsFarFromTheCameraWithinTheCaps) {
    StartInWorld({1280, 720}, 0.5);
    TrafficManager& traffic = Traffic();
    ASSERT_LT(Time::LevelTime(), 9.0);
    ASSERT_TRUE(RunUntil([&] { return Time::LevelTime() > 9.5; }, std::chrono::seconds(15)));
    EXPECT_FALSE(traffic.Awaked());
    EXPECT_TRUE(traffic.SpawnedVehicles().empty());
    EXPECT_TRUE(traffic.SpawnedNpcs().empty());

    // Watch every new car and person as it appears: where it stands against the camera, and how many came
    // in one half-second tick.
    std::set<const Object*> seenCars, seenPeople;
    float nearestCar = 1e9f, nearestPerson = 1e9f;
    int mostCarsInATick = 0, mostPeopleInATick = 0, overCap = 0;
    double tickStart = Time::LevelTime();
    int carsThisTick = 0, peopleThisTick = 0;
    Game::SectorManager& sectors = Game::SectorManager::Instance();
    auto watch = [&] {
        if (Time::LevelTime() - tickStart >= TrafficManager::TickPeriod) {
            tickStart = Time::LevelTime();
            carsThisTick = peopleThisTick = 0;
        }
        const Vec3 eye = sectors.DynamicWorldCenter();
        for (const auto& car : traffic.SpawnedVehicles())
            if (car && seenCars.insert(car.Get()).second) {
                nearestCar = std::min(nearestCar, Math::Distance(car->GetTransform().Position(), eye));
                mostCarsInATick = std::max(mostCarsInATick, ++carsThisTick);
            }
        for (const auto& npc : traffic.SpawnedNpcs())
            if (npc && seenPeople.insert(npc.Get()).second) {
                nearestPerson = std::min(nearestPerson, Math::Distance(npc->GetTransform().Position(), eye));
                mostPeopleInATick = std::max(mostPeopleInATick, ++peopleThisTick);
            }
        if (int(traffic.SpawnedVehicles().size()) > traffic.MaxCountVehicles ||
            int(traffic.SpawnedNpcs().size()) > traffic.MaxCountPedestrians)
            ++overCap;
        return false;
    };
    RunUntil(watch, std::chrono::seconds(25));
    EXPECT_TRUE(traffic.Awaked());
    EXPECT_GE(seenCars.size(), 3u) << "cars came";
    EXPECT_GE(seenPeople.size(), 3u) << "people came";
    EXPECT_EQ(overCap, 0);
    EXPECT_LE(mostCarsInATick, 1);
    EXPECT_LE(mostPeopleInATick, 1);
    EXPECT_GT(nearestCar, 95.0f) << "a car appeared in front of the camera";
    EXPECT_GT(nearestPerson, 95.0f) << "a person appeared in front of the camera";
    EXPECT_EQ(traffic.MaxCountVehicles, Game::QualityManager::CountVehicles());

    // Every car cruises at its own share of its top speed.
    Screenshot("traffic_street");

    // Cars wait at the red lights of the crossings.
    std::vector<Game::TrafficLight*> lights;
    for (SceneObject* root : player->Owner().GetScene()->Roots())
        for (Game::TrafficLight* light : root->GetAllInChildren<Game::TrafficLight>()) lights.push_back(light);
    ASSERT_GT(lights.size(), 10u);
    auto stopBoxAhead = [&](TrafficDriver& driver) -> Game::TrafficLight* {
        const Transform& car = driver.Vehicle()->GetTransform();
        for (Game::TrafficLight* light : lights)
            for (size_t k = 0; k < light->GetTransform().ChildCount(); ++k) {
                const SceneObject& child = light->GetTransform().Child(k).Owner();
                if (child.Name() != "StopBox" || !child.ActiveInHierarchy()) continue;
                const Vec3 to = child.GetTransform().Position() - car.Position();
                if (Math::Length(to) < 9 && Math::Dot(to, car.Forward()) > 0) return light;
            }
        return nullptr;
    };
    Game::TrafficLight* waitedAt = nullptr;
    RunUntil(
        [&] {
            for (TrafficDriver* driver : Drivers())
                if (Speed(*driver) < 0.3f && driver->RoadBlocked())
                    if (Game::TrafficLight* light = stopBoxAhead(*driver)) waitedAt = light;
            return waitedAt != nullptr;
        },
        std::chrono::seconds(40));
    ASSERT_NE(waitedAt, nullptr) << "no car ever stood at a red light";
    EXPECT_NE(waitedAt->CurrentColor(), Game::TrafficLightColor::Green);
    // Stand at the crossing where the car waits.
    player->GetTransform().SetPosition(waitedAt->GetTransform().Position() - waitedAt->GetTransform().Forward() * 6.0f +
                                       Vec3(0, 0.5f, 0));
    Seconds(1.5);
    Screenshot("traffic_crossing");
    for (TrafficDriver* driver : Drivers()) {
        const float top = driver->Vehicle()->MaxSpeed;
        EXPECT_GE(driver->CruiseVel(), top * 0.2f - 0.01f);
        EXPECT_LE(driver->CruiseVel(), std::min(top * 0.39f, 100.0f) + 0.01f);
    }
}

} // namespace

namespace {

TEST_F(TrafficPlaytest, CarsReachTheirCruiseAndWaitForTheHeroStandingInTheirLane) {
    StartInWorld({640, 360}, 0.5);
    TrafficManager& traffic = Traffic();
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked() && Drivers().size() >= 3; }, std::chrono::seconds(40)));

    // Over twenty seconds, longer than a red light lasts, every car that has had a clear road for a few seconds
    // gets near its own cruising speed (one held at a red light all but a moment has had no chance to).
    std::map<TrafficDriver*, float> topRatio, clearFor;
    RunUntil(
        [&] {
            for (TrafficDriver* driver : Drivers())
                if (driver->CruiseVel() > 0 && !driver->RoadBlocked()) {
                    clearFor[driver] += Engine::Time::Delta();
                    topRatio[driver] = std::max(topRatio[driver], Speed(*driver) / (driver->CruiseVel() / 3.6f));
                }
            return false;
        },
        std::chrono::seconds(20));
    std::map<TrafficDriver*, float> best;
    for (const auto& [driver, ratio] : topRatio)
        if (clearFor[driver] >= 3) best[driver] = ratio;
    ASSERT_GE(best.size(), 2u);
    float sum = 0;
    for (const auto& [driver, ratio] : best) sum += ratio;
    EXPECT_GT(sum / float(best.size()), 0.9f) << "cars settle below their cruising speed";

    // The hero steps into the lane of a car with a long way ahead of it: a car of the traffic sent at speed
    // onto a long link near him, clear of parked cars, with no traffic light near him to stop it first.
    const Link link = NearestLink(player->GetTransform().Position(), [](const Link& at) {
        return at.length > RunToStopForTheHero && !ParkedOnTheLane(at, 0) && !NearALight(at.start + at.way * 24.0f, 15);
    });
    ASSERT_GE(link.from, 0) << "no long link near the hero";
    Ref<TrafficDriver> watched(Drivers().front());
    SendOnto(*watched, link, 1, 3, 8);
    // A second on the way, it looks as far ahead as a car at its speed does, and he steps in just where its look
    // reaches: a car that had sped up to its cruise ran into him from a fixed 12 m, too near for it to stop.
    Seconds(1);
    ASSERT_TRUE(watched->Vehicle()) << "the car was taken away";
    const Vec3 lane = link.way;
    StepInFrontOf(*watched, lane);
    const Vec3 spot = player->GetTransform().Position();
    ASSERT_TRUE(RunUntil([&] { return !watched->Vehicle() || Speed(*watched) < 0.3f; }, std::chrono::seconds(6)));
    ASSERT_TRUE(watched->Vehicle()) << "the car was taken away";
    ASSERT_LT(Speed(*watched), 0.3f) << "the car never stopped for the hero";
    // Standing, its box shrinks to its shortest: it edges up to him, but stops short of him and stays. Kept
    // as long as it was at speed, the box held the car as far off as it had reached, and a walker the car had
    // stopped for on a crossing never left it.
    auto gap = [&] {
        Vec3 to = player->GetTransform().Position() - watched->GetTransform().Position();
        return Math::Length(Vec3(to.x, 0, to.z));
    };
    float closest = 1e9f;
    RunUntil(
        [&] {
            if (watched->Vehicle()) closest = std::min(closest, gap());
            return false;
        },
        std::chrono::seconds(6));
    ASSERT_TRUE(watched->Vehicle()) << "the car was taken away";
    EXPECT_GT(closest, 0.8f) << "the car's nose came within " << closest << " m of the hero";
    EXPECT_LT(gap(), TrafficDriver::MinTriggerSize + 1) << "the car stood off as far as its box reached at speed";
    EXPECT_LT(Speed(*watched), 0.3f) << "the car did not stand for the hero";

    // Stepping aside lets it go.
    const Vec3 side = Vec3(-lane.z, 0, lane.x);
    player->GetTransform().SetPosition(OnGround(spot + side * 8.0f) + Vec3(0, 0.05f, 0));
    EXPECT_TRUE(RunUntil([&] { return watched->Vehicle() && Speed(*watched) > 1; }, std::chrono::seconds(3)))
        << "the car never pulled away";
}

} // namespace

namespace {

// A car that has run off its lane with its nose against a wall, which its trigger does not meet, gets nowhere
// pushing on: it backs off and drives on round the wall.
TEST_F(TrafficPlaytest, ACarWithItsNoseAgainstAWallBacksOffAndDrivesOn) {
    StartInWorld({640, 360}, 0.5);
    // Many cars, so that one is soon found on a long straight link wherever the traffic happens to come out.
    Game::QualityManager::SetCountVehicles(10);
    // Three metres to the right of its line, turned 35 degrees further right, a wall a hand's breadth ahead
    // that leaves its lane clear; and nothing there that its trigger meets, as a bin on the pavement.
    auto placing = [](TrafficDriver& driver, Vec3& start, Vec3& heading, Vec3& lane) {
        lane = driver.LaneEnd() - driver.LaneStart();
        lane = Math::Normalize(Vec3(lane.x, 0, lane.z));
        const Vec3 right(lane.z, 0, -lane.x);
        start = driver.Vehicle()->GetTransform().Position() + right * 3.0f;
        const float turn = 35 * Math::Deg2Rad;
        heading = Math::Normalize(lane * std::cos(turn) + right * std::sin(turn));
    };
    const LayerMask meets = Layers::Mask({"Player", "Character", "BigDynamic", "SmallDynamic", "Vehicle", "Ragdoll",
                                          TrafficDriver::PseudoObstaclesLayerName});
    auto clear = [&](TrafficDriver& driver) {
        Vec3 start, heading, lane;
        placing(driver, start, heading, lane);
        std::array<Ref<Collider>, 16> found;
        const int count = Physics::OverlapBox(start + heading * 2.0f + Vec3(0, 1, 0), {2.5f, 1.5f, 4.5f},
                                              Math::LookRotation(heading), found, meets);
        for (int k = 0; k < count; ++k)
            if (found[size_t(k)] && !found[size_t(k)]->GetTransform().IsChildOf(driver.Vehicle()->GetTransform()))
                return false;
        return true;
    };
    TrafficDriver* found = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (TrafficDriver* driver : Drivers())
                if (Speed(*driver) > 3 &&
                    Math::Distance(driver->Vehicle()->GetTransform().Position(), driver->LaneEnd()) > 30 &&
                    !driver->RoadBlocked() && clear(*driver))
                    found = driver;
            return found != nullptr;
        },
        std::chrono::seconds(40)))
        << "no car drove a long link";
    Ref<TrafficDriver> driver(found);
    Game::Vehicle::DrivableVehicle& car = *found->Vehicle();
    Vec3 start, heading, lane;
    placing(*found, start, heading, lane);
    const Vec3 right(lane.z, 0, -lane.x);
    car.MainRigidbody()->SetVelocity(Vec3(0));
    car.MainRigidbody()->SetAngularVelocity(Vec3(0));
    car.GetTransform().SetPose(start, Math::LookRotation(heading));
    SceneObject& wall = SceneObject::Create("Wall");
    wall.SetLayer(Layers::FromName("SimpleStaticObject"));
    const Vec3 across(heading.z, 0, -heading.x);
    wall.GetTransform().SetPosition(start + heading * 3.0f + across * 1.0f + Vec3(0, 1, 0));
    wall.GetTransform().SetForward(heading);
    wall.Add<BoxCollider>().SetSize({4, 2.5f, 0.5f});
    player->GetTransform().SetPosition(OnGround(start - lane * 14.0f + right * 4.0f) + Vec3(0, 0.05f, 0));

    // It meets the wall and stands against it, pushing, its road clear.
    Seconds(2);
    ASSERT_TRUE(driver && driver->IsControlled && !driver->RoadBlocked());
    ASSERT_LT(Speed(*driver), 0.3f) << "the wall did not hold the car";
    const Vec3 stood = car.GetTransform().Position();
    ASSERT_LT(Math::Distance(stood, start), 1.5f);
    // Then it gets out and drives on, round the wall.
    EXPECT_TRUE(RunUntil(
        [&] { return driver && Math::Distance(car.GetTransform().Position(), stood) > 10 && Speed(*driver) > 2; },
        std::chrono::seconds(20)))
        << "the car stays against the wall, " << Math::Distance(car.GetTransform().Position(), stood)
        << " m from where it met it" << (driver && driver->RoadBlocked() ? ", blocked" : "") << ", at "
        << (driver ? Speed(*driver) : -1) << " m/s";
}

// A car that comes out of a turn askew, its box reaching across the centre line, drives on past a car standing at
// its light in the oncoming lane, which is not in its way; a car standing in its own lane it waits for. On a bend
// two cars waited for each other so, the one for the other across the line and that one for the first's nose,
// for over a minute.
TEST_F(TrafficPlaytest, ACarDrivesOnPastACarStandingInTheOncomingLaneButWaitsForOneInItsOwn) {
    StartInWorld({640, 360}, 0.5);
    Game::QualityManager::SetCountVehicles(10);
    TrafficManager& traffic = Traffic();
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked() && Drivers().size() >= 2; }, std::chrono::seconds(40)));
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    const auto [from, to] = LongTwoWayLinkNearHero();
    ASSERT_GE(from, 0) << "no long two-way link near the hero";
    Vec3 start, end, oncomingStart, oncomingEnd;
    traffic.CalcTargetPoint(roads, from, to, 1, start, end);
    traffic.CalcTargetPoint(roads, to, from, 1, oncomingStart, oncomingEnd);
    const Vec3 way = Math::Normalize(Vec3(end.x - start.x, 0, end.z - start.z)), left(-way.z, 0, way.x);
    const Vec3 at = start + way * 6.0f;
    // Where its line and the oncoming one lie abreast of a point along the link.
    auto onLine = [&](Vec3 a, Vec3 b, Vec3 near) {
        const Vec3 along = Math::Normalize(b - a);
        return a + along * Math::Dot(near - a, along);
    };
    const struct {
        const char* where;
        Vec3 standing;
        bool waits;
    } rows[] = {
        {"in the oncoming lane", onLine(oncomingStart, oncomingEnd, at + way * 5.0f), false},
        {"in its own lane", at + way * 6.0f, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        std::vector<TrafficDriver*> drivers = Drivers();
        ASSERT_GE(drivers.size(), 2u);
        Ref<TrafficDriver> driver(drivers[0]), other(drivers[1]);
        auto pose = [&](TrafficDriver& whose, Vec3 where, Vec3 heading) {
            Game::Vehicle::DrivableVehicle& car = *whose.Vehicle();
            car.MainRigidbody()->SetVelocity(Vec3(0));
            car.MainRigidbody()->SetAngularVelocity(Vec3(0));
            car.GetTransform().SetPose(OnGround(where) + Vec3(0, 0.6f, 0), Math::LookRotation(heading));
        };
        // The other car stands, its brakes on, as at a red light (and long enough after it came out that its
        // start, which sets it off at its cruise, is over).
        Seconds(1.2);
        ASSERT_TRUE(driver && other);
        pose(*other, row.standing, -way);
        other->DisableControll();
        // This one is turned toward the oncoming lane, as coming out of a turn, so that its box reaches across.
        const float turn = 20 * Math::Deg2Rad;
        pose(*driver, at, way * std::cos(turn) + left * std::sin(turn));
        driver->Init(roads, driver->Vehicle()->MainRigidbody(), driver->InitialPoint.Get(), from, to, 1);
        Game::Vehicle::DrivableVehicle& car = *driver->Vehicle();
        // Standing, before it sets off at its cruise a second after it starts, its box reaches the other car.
        bool waited = false;
        for (int frame = 0; frame < 50 && driver; ++frame) {
            Frames(1);
            waited = waited || (driver && driver->RoadBlocked());
        }
        EXPECT_EQ(waited, row.waits);
        Seconds(3);
        ASSERT_TRUE(driver && other);
        const float along = Math::Dot(car.GetTransform().Position() - at, way);
        const float gap = Math::Dot(other->Vehicle()->GetTransform().Position() - at, way) - along;
        if (row.waits)
            EXPECT_GT(gap, 4.0f) << "it drove on into the car in its lane";
        else
            EXPECT_GT(along, 12.0f) << "it waited for the car in the oncoming lane"
                                    << (driver->RoadBlocked() ? ", blocked" : "");
    }
}

// A car that drives into a dead end turns round at its end and comes back out, on the asphalt all the way: in a
// street six metres wide its turn took it over the far kerb. Where there is a turning head it turns in that; where
// the street runs out onto the beach without one, it turns in steps within the street.
TEST_F(TrafficPlaytest, ACarThatDrivesIntoADeadEndTurnsRoundInItsHeadAndKeepsToTheRoad) {
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    const Art::City::CityLayout city = Art::City::BuildLayout(description);
    ASSERT_FALSE(city.Roads.Heads.empty());
    // The round end of each dead end tried: two turning heads, and of the ends by the beach that have none, if any,
    // the longest street and the shortest (where a car once wedged itself stepping round a stub off a crossing).
    struct End {
        int node;
        Vec2 centre, into;
        float radius;
    };
    std::vector<End> ends;
    for (const Art::City::TurningHead& head : {city.Roads.Heads.front(), city.Roads.Heads.back()})
        ends.push_back({head.Node, head.Centre, head.Into, head.Radius});
    std::vector<std::pair<float, int>> bare;
    for (size_t n = 0; n < city.Roads.Nodes.size(); ++n) {
        if (city.Roads.Incident[n].size() != 1 || city.Roads.HeadAt(int(n)) ||
            Art::City::DistanceToPolygonEdge(city.Roads.Nodes[n], description.Coast) > description.BeachWidth + 12)
            continue;
        const Art::City::RoadEdge& edge = city.Roads.Edges[size_t(city.Roads.Incident[n][0])];
        if (!edge.Bridge) bare.emplace_back(city.Roads.Length(edge), int(n));
    }
    std::sort(bare.begin(), bare.end());
    std::vector<int> tried;
    if (!bare.empty()) tried.push_back(bare.back().second);
    if (bare.size() > 1) tried.push_back(bare.front().second);
    for (const int end : tried) {
        const Art::City::RoadEdge& edge = city.Roads.Edges[size_t(city.Roads.Incident[size_t(end)][0])];
        const Vec2 at = city.Roads.Nodes[size_t(end)];
        ends.push_back(
            {end, at, glm::normalize(city.Roads.Nodes[size_t(city.Roads.Other(edge, end))] - at), edge.HalfWidth});
    }
    StartInWorld({1280, 720}, 0.5);
    TrafficManager& traffic = Traffic();
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked() && !Drivers().empty(); }, std::chrono::seconds(40)));
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    for (const End& head : ends) {
        const Vec2 endAt = city.Roads.Nodes[size_t(head.node)];
        SCOPED_TRACE(::testing::Message() << "the dead end at " << endAt.x << ", " << endAt.y);
        const int end = traffic.FindClosestRoadPointFullSearch(Vec3(endAt.x, 0, endAt.y));
        ASSERT_EQ(roads[end].links.size(), 1u);
        const int before = roads[end].links[0].index;
        // The hero on the pavement down the street, looking at the end.
        const Vec2 into = head.into, left(-into.y, into.x);
        const Vec3 watch(head.centre.x + into.x * 16 + left.x * 5, 0, head.centre.y + into.y * 16 + left.y * 5);
        PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(watch)].Point);
        const Vec3 look = Vec3(head.centre.x, 0, head.centre.y) - player->GetTransform().Position();
        player->GetTransform().SetRotation(Math::LookRotation(Math::Normalize(Vec3(look.x, 0, look.z))));
        Game::Character::CameraManager::Instance()->GetCurrentCameraMode()->Reset();
        Seconds(3); // the sectors round him come in
        // A car of the traffic, put on the lane that leads into the dead end.
        Ref<TrafficDriver> driver(Drivers().front());
        Game::Vehicle::DrivableVehicle& car = *driver->Vehicle();
        SendAlong(*driver, before, end, 2.0f);
        Ref<Game::Vehicle::DrivableVehicle> held(&car);

        int frames = 0, off = 0;
        bool turned = false, pictured = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (!driver || !held) return true;
                const Vec3 at = car.GetTransform().Position();
                ++frames;
                // Where the street into the end leaves a bend, the car is set down off the kerb 2 m before its lane.
                off += glm::length(Vec2(at.x, at.z) - head.centre) < 30 && !city.Roads.OnCarriageway({at.x, at.z});
                turned = turned || driver->FromPoint() == end;
                if (turned && !pictured && glm::length(Vec2(at.x, at.z) - head.centre) < head.radius * 0.5f) {
                    pictured = true;
                    Screenshot("traffic_dead_end_turn_" + std::to_string(head.node));
                }
                return turned && glm::length(Vec2(at.x, at.z) - head.centre) > head.radius + 6;
            },
            std::chrono::seconds(60)))
            << "the car never came back out of the dead end, " << (turned ? "though it turned" : "it never turned");
        ASSERT_TRUE(driver && held) << "the car left the traffic";
        EXPECT_TRUE(turned);
        EXPECT_EQ(off, 0) << "off the carriageway for " << off << " of " << frames << " frames";
    }
}

// The quay road runs on round the island's south-east tip into the shore drive, where both once stopped at a turning
// head twenty metres apart: a car sent up the quay road's last leg drives through on the asphalt and comes out at
// the shore drive's crossing with the harbour avenue.
TEST_F(TrafficPlaytest, ACarUpTheQuayRoadDrivesOnRoundTheTipIntoTheShoreDrive) {
    Art::City::CityDescription description;
    ASSERT_TRUE(Art::City::CityDescription::Load("city/Island", description));
    const Art::City::CityLayout city = Art::City::BuildLayout(description);
    StartInWorld({1280, 720}, 0.5);
    TrafficManager& traffic = Traffic();
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked() && !Drivers().empty(); }, std::chrono::seconds(40)));
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    // From the quay road's crossing with the harbour street, on up its last leg to the north-east.
    const int from = traffic.FindClosestRoadPointFullSearch({262.2f, 0, -250.1f});
    int to = -1;
    for (const Game::RoadMapLink& link : roads[from].links)
        if (roads[link.index].Point.x > roads[from].Point.x + 1 && roads[link.index].Point.z > roads[from].Point.z + 1)
            to = link.index;
    ASSERT_GE(to, 0) << "no way up the quay road from " << roads[from].Point.x << ", " << roads[from].Point.z;
    // The hero on the promenade by the bend, out of harm's way while he watches.
    PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch({296, 0, -214})].Point);
    player->Immortal = true;
    Seconds(3); // the sectors round him come in
    Ref<TrafficDriver> driver(Drivers().front());
    Game::Vehicle::DrivableVehicle& car = *driver->Vehicle();
    SendAlong(*driver, from, to, 0);
    Ref<Game::Vehicle::DrivableVehicle> held(&car);

    const Vec2 crossing{307.5f, -150};
    int frames = 0, off = 0;
    bool pictured = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!driver || !held) return true;
            const Vec3 at = car.GetTransform().Position();
            ++frames;
            off += !city.Roads.OnCarriageway({at.x, at.z}, 0.5f);
            if (!pictured && at.z > -200) {
                pictured = true;
                Screenshot("traffic_round_the_tip");
            }
            return glm::length(Vec2(at.x, at.z) - crossing) < 12;
        },
        std::chrono::seconds(60)))
        << "the car never came round into the shore drive";
    ASSERT_TRUE(driver && held) << "the car left the traffic";
    EXPECT_EQ(off, 0) << "off the carriageway for " << off << " of " << frames << " frames";
}

} // namespace

namespace {

// Cars and people come out round the camera wherever the hero has gone: not in the streets he has left.
// A car that turns at a crossing knows its way on before it gets there and slows for a sharp turn, as it does
// for a bend; one that goes straight across keeps its speed.
TEST_F(TrafficPlaytest, CarsSlowForASharpTurnAtACrossingButNotToGoStraightAcross) {
    StartInWorld({640, 360}, 0.5);
    TrafficManager& traffic = Traffic();
    Game::QualityManager::SetCountVehicles(10);
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    struct Approach {
        int to = -1;
        Vec3 way{0};
    };
    std::map<const TrafficDriver*, Approach> approach;
    // Of its cruise, what each car had on as it came out of a crossing into its next link.
    std::vector<float> turning, straight;
    RunUntil(
        [&] {
            for (TrafficDriver* driver : Drivers()) {
                Vec3 way = driver->LaneEnd() - driver->LaneStart();
                way.y = 0;
                if (Math::Length(way) < 0.1f || driver->CruiseVel() <= 0) continue;
                way = Math::Normalize(way);
                Approach& was = approach[driver];
                if (was.to >= 0 && was.to != driver->ToPoint() && roads[was.to].links.size() > 2 &&
                    !driver->RoadBlocked() && !driver->GoingRound()) {
                    const float share = Speed(*driver) / (driver->CruiseVel() / 3.6f);
                    const float turn = Math::Dot(was.way, way);
                    if (turn < 0.5f) turning.push_back(share); // sharper than 60 degrees
                    if (turn > 0.98f) straight.push_back(share);
                }
                was = {driver->ToPoint(), way};
            }
            return false;
        },
        std::chrono::seconds(60));
    auto mean = [](const std::vector<float>& shares) {
        float sum = 0;
        for (float share : shares) sum += share;
        return shares.empty() ? 0.0f : sum / float(shares.size());
    };
    ASSERT_GE(turning.size(), 3u) << "too few cars turned at a crossing";
    ASSERT_GE(straight.size(), 2u) << "too few cars went straight across";
    EXPECT_LT(mean(turning), 0.62f) << "cars take sharp turns at crossings near their cruise";
    EXPECT_GT(mean(straight), mean(turning) + 0.15f) << "cars slow to go straight across";
}

TEST_F(TrafficPlaytest, AfterTheHeroCrossesTownCarsAndPeopleComeOutOnlyAroundHim) {
    StartInWorld({640, 360}, 0.5);
    TrafficManager& traffic = Traffic();
    Game::QualityManager::SetCountVehicles(10);
    Game::QualityManager::SetCountPedestrians(10);
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked(); }, std::chrono::seconds(15)));
    Seconds(20);
    std::set<const Object*> seen;
    for (const auto& car : traffic.SpawnedVehicles()) seen.insert(car.Get());
    for (const auto& npc : traffic.SpawnedNpcs()) seen.insert(npc.Get());
    // Across town, far beyond the sectors round his start.
    const Vec3 here = player->GetTransform().Position();
    const Vec3 there = (*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(
                                                          here + Vec3(here.x > 0 ? -400.0f : 400.0f, 0, 0))]
                           .Point;
    player->GetTransform().SetPosition(there + Vec3(0, 0.1f, 0));
    player->Get<RigidBody>()->SetVelocity(Vec3(0));
    Game::SectorManager& sectors = Game::SectorManager::Instance();
    const double moved = Time::LevelTime();
    int cameOut = 0, farAway = 0;
    RunUntil(
        [&] {
            auto look = [&](const Object* thing, Vec3 at) {
                if (!seen.insert(thing).second) return;
                // The sectors round him come on a moment after he arrives.
                if (Time::LevelTime() - moved < 3) return;
                ++cameOut;
                if (!sectors.IsInActiveSector(at)) ++farAway;
            };
            for (const auto& car : traffic.SpawnedVehicles())
                if (car) look(car.Get(), car->GetTransform().Position());
            for (const auto& npc : traffic.SpawnedNpcs())
                if (npc) look(npc.Get(), npc->GetTransform().Position());
            return false;
        },
        std::chrono::seconds(25));
    EXPECT_GE(cameOut, 6) << "the traffic stopped coming";
    EXPECT_EQ(farAway, 0) << farAway << " of " << cameOut << " came out outside the sectors round the hero";
}

// A road point just inside the sectors round the hero can have lanes that start just outside them. A car put at
// such a lane's start was taken back within its first two seconds unless the camera saw it, and one that was
// seen drove on out there; every car comes out on a lane that starts inside the sectors.
TEST_F(TrafficPlaytest, CarsComeOutOnlyOnLanesThatStartInsideTheSectorsRoundTheHero) {
    StartInWorld({640, 360}, 0.5);
    TrafficManager& traffic = Traffic();
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked(); }, std::chrono::seconds(15)));
    Seconds(1);
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    const Game::SectorManager& sectors = Game::SectorManager::Instance();
    // The points inside the sectors with a lane that starts outside them.
    std::vector<int> edge;
    for (int p = 0; p < roads.Count(); ++p) {
        if (!sectors.IsInActiveSector(roads[p].Point)) continue;
        bool over = false;
        for (const Game::RoadMapLink& link : roads[p].links)
            for (int line = 1; line <= TrafficManager::LinkLanes(roads, p, link.index); ++line) {
                Vec3 start, end;
                traffic.CalcTargetPoint(roads, p, link.index, line, start, end);
                over = over || !sectors.IsInActiveSector(start);
            }
        if (over) edge.push_back(p);
    }
    ASSERT_FALSE(edge.empty()) << "no point on the sectors' edge";
    // Each is asked for a car many times over, as the traffic draws a lane and a way at random each time; every
    // car it gives is looked at where it comes out and handed back at once, so that the caps stay free.
    int cameOut = 0, outside = 0;
    for (const int p : edge)
        for (int k = 0; k < 12; ++k) {
            if (!traffic.SpawnVehicleAtPoint(p)) continue;
            ++traffic.currentVehicleCount;
            ++cameOut;
            Game::Vehicle::DrivableVehicle* car = traffic.SpawnedVehicles().back().Get();
            ASSERT_NE(car, nullptr);
            outside += !sectors.IsInActiveSector(car->GetTransform().Position());
            Game::PoolManager::Instance().ReturnToPool(&car->Owner());
        }
    EXPECT_GT(cameOut, 0) << "no car came out at the " << edge.size() << " points on the edge";
    EXPECT_EQ(outside, 0) << outside << " of " << cameOut << " cars came out outside the sectors round the hero";
}

} // namespace

namespace {

// Something stands across a lane: a car the hero left, or a man standing about, who stays where he is. The cars
// behind it wait a while, then go round it by a free lane or the oncoming one, back onto their own lane after it,
// without leaving the road or touching it. With a car parked at the far kerb beside it, where the way round would
// have the car's far side over the parked one, it does not go round into that car.
struct GoingRound {
    const char* name;
    bool man;        ///< a man stands across the lane, else the hero's car
    bool farKerbCar; ///< a car stands parked at the far kerb beside it
};

void PrintTo(const GoingRound& row, std::ostream* out) { *out << row.name; }

class GoingRoundPlaytest : public TrafficPlaytest, public testing::WithParamInterface<GoingRound> {};

TEST_P(GoingRoundPlaytest, CarsGoRoundWhatStandsAcrossTheirLaneAndKeepToTheRoad) {
    const GoingRound& row = GetParam();
    const bool man = row.man;
    StartInWorld({640, 360}, 0.5);
    TrafficManager& traffic = Traffic();
    Game::QualityManager::SetCountVehicles(10);
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked() && !Drivers().empty(); }, std::chrono::seconds(40)));
    // The parked car nearest the hero is the one he left.
    Game::Vehicle::DrivableVehicle* parked = NearestParkedCar();
    ASSERT_NE(parked, nullptr);
    Ref<Game::Vehicle::DrivableVehicle> heroCar(parked);
    // A man standing about at his post, wherever that is: a walker of the pavements will not do, as his quiet
    // controller walks on.
    Ref<Game::BaseNPC> standing;
    if (man) {
        ASSERT_TRUE(RunUntil(
            [&] {
                for (Game::BaseNPC* npc : World::Current().FindAll<Game::BaseNPC>())
                    if (npc->Owner().ActiveInHierarchy() &&
                        npc->CurrentControllerType() == Game::BaseNPC::NPCControllerType::Simple &&
                        !dynamic_cast<Game::PedestrianHumanoidController*>(
                            npc->ChangeController(npc->CurrentControllerType())))
                        standing = npc;
                return bool(standing);
            },
            std::chrono::seconds(20)))
            << "nobody stands about";
    }
    // Another car nobody drives, to stand at the far kerb.
    Ref<Game::Vehicle::DrivableVehicle> kerbCar;
    if (row.farKerbCar)
        for (auto* vehicle : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
            if (vehicle != heroCar.Get() && vehicle->GetVehicleType() == Game::Vehicle::VehicleType::Car &&
                vehicle->Owner().ActiveInHierarchy() && !vehicle->Owner().GetInChildren<TrafficDriver>(true))
                kerbCar = vehicle;
    ASSERT_TRUE(!row.farKerbCar || kerbCar) << "no second parked car";

    // A street of one lane each way, over 32 m between its crossings, away from the cars parked at its kerbs,
    // its light ahead put out; a car of the traffic is sent onto it.
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    constexpr float Spot = 18;
    const Link link = NearestLink(player->GetTransform().Position(), [&](const Link& at) {
        const Vec3 spot = at.start + at.way * Spot;
        return at.length > 32 && TrafficManager::LinkLanes(roads, at.from, at.to) == 1 &&
               TrafficManager::LinkLanes(roads, at.to, at.from) == 1 && !NearAParkedCar(spot, 15, heroCar.Get());
    });
    ASSERT_GE(link.from, 0) << "no street of one lane each way near the hero";
    PutOutLights(link.end, 25);
    Ref<TrafficDriver> driver(Drivers().front());
    ASSERT_NE(driver->Vehicle(), heroCar.Get());
    SendOnto(*driver, link, 1, 3, 6);
    const Vec3 lane = link.way, start = driver->LaneStart();
    const Vec3 right(lane.z, 0, -lane.x);
    const float along = Spot;
    // Across its lane, left there by the hero, who stands on the pavement. Beside a car at the far kerb the car
    // stands further out, its end 2.65 m left of the lane's line, so that the way round it lies 0.9 m beyond the
    // oncoming lane's line.
    Vec3 across = OnGround(start + lane * along) + Vec3(0, man ? 0.05f : 0.6f, 0);
    RigidBody* body = man ? standing->NPCRigidbody.Get() : heroCar->MainRigidbody();
    ASSERT_NE(body, nullptr);
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
    Transform& left = man ? standing->GetTransform() : heroCar->GetTransform();
    left.SetPose(across, Math::LookRotation(right));
    if (row.farKerbCar) {
        float reach = -Math::Infinity;
        for (const BoxCollider* box : heroCar->Owner().GetAllInChildren<BoxCollider>())
            if (!box->IsTrigger())
                for (const Vec3& corner : box->WorldCorners())
                    reach = std::max(reach, Math::Dot(corner - start, -right));
        across -= right * (2.65f - reach);
        left.SetPose(across, Math::LookRotation(right));
    }
    // His post moves with him: he is handed his quiet controller afresh where he now stands.
    if (man) {
        standing->DeInitCurrentController();
        standing->ChangeController(Game::BaseNPC::NPCControllerType::Simple);
    }
    // The car at the far kerb, beside what stands, facing the oncoming way, its near side 0.1 m inside the kerb.
    Vec3 kerbAt;
    if (kerbCar) {
        const float spacer = TrafficManager::CalculateSpacerLineWidth(roads, link.from, link.to);
        const float farKerb = 2 * spacer + 1.5f * traffic.RoadLineSize;
        const Game::Vehicle::VehicleSpecific* its = kerbCar->VehicleSpecificPrefab.Get();
        const float halfWidth = its ? its->MaxWidth / 2 : 0.95f;
        kerbAt = OnGround(start + lane * along - right * (farKerb - 0.1f + halfWidth));
        RigidBody& kerbBody = *kerbCar->MainRigidbody();
        kerbBody.GetTransform().SetPose(kerbAt + Vec3(0, 0.6f, 0), Math::LookRotation(-lane));
        kerbBody.SetVelocity(Vec3(0));
        kerbBody.SetAngularVelocity(Vec3(0));
    }
    PutHeroAt(
        (*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(across + right * 8.0f)].Point);
    const Vec3 look = across - player->GetTransform().Position();
    player->GetTransform().SetRotation(Math::LookRotation(Math::Normalize(Vec3(look.x, 0, look.z))));
    Game::Character::CameraManager::Instance()->GetCurrentCameraMode()->Reset();

    // It stops for what stands, then goes round it within a fair time, the way round kept on the road: its centre
    // never beyond the kerb of the street it is on.
    auto overKerb = [&](const TrafficDriver& car) {
        const float spacer = TrafficManager::CalculateSpacerLineWidth(roads, car.FromPoint(), car.ToPoint());
        const int lanes = std::min(roads[car.FromPoint()].LineCount, roads[car.ToPoint()].LineCount);
        Vec3 way = car.LaneEnd() - car.LaneStart();
        way = Math::Normalize(Vec3(way.x, 0, way.z));
        const Vec3 p = car.Vehicle()->GetTransform().Position() - car.LaneStart();
        const float fromMiddle = Math::Dot(Vec3(p.x, 0, p.z), Vec3(way.z, 0, -way.x)) + spacer +
                                 (float(car.Line()) - 0.5f) * traffic.RoadLineSize;
        return std::abs(fromMiddle) - (spacer + float(lanes) * traffic.RoadLineSize);
    };
    bool stopped = false, wentRound = false, pictured = false;
    float widest = -1e9f, shoved = 0;
    double stoppedAt = 0;
    const bool past = RunUntil(
        [&] {
            if (!driver || !driver->Vehicle()) return true;
            const Vec3 p = driver->Vehicle()->GetTransform().Position() - start;
            if (driver->GoingRound()) widest = std::max(widest, overKerb(*driver));
            if (!pictured && driver->GoingRound() && Math::Dot(Vec3(p.x, 0, p.z), lane) > along - 2) {
                pictured = true;
                Screenshot("traffic_going_round");
            }
            if (!stopped && Speed(*driver) < 0.3f && driver->RoadBlocked())
                stopped = true, stoppedAt = Time::LevelTime();
            wentRound = wentRound || driver->GoingRound();
            if (kerbCar) {
                const Vec3 moved = kerbCar->GetTransform().Position() - kerbAt;
                shoved = std::max(shoved, Math::Length(Vec3(moved.x, 0, moved.z)));
            }
            // Beside the car at the far kerb there is no way round: it is watched for a while as it waits.
            if (kerbCar && stopped && Time::LevelTime() - stoppedAt > 25) return true;
            return Math::Dot(Vec3(p.x, 0, p.z), lane) > along + 8;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(driver && driver->Vehicle()) << "the car was taken away";
    EXPECT_TRUE(stopped) << "it did not stop for what stands across its lane";
    if (kerbCar) {
        ASSERT_TRUE(kerbCar) << "the car at the far kerb was taken away";
        EXPECT_LT(shoved, 0.2f) << "it drove into the car parked at the far kerb, " << shoved << " m";
        // Pulled out into that gap, it met the parked car and stood half across the oncoming lane for good.
        const Vec3 p = driver->Vehicle()->GetTransform().Position() - start;
        EXPECT_FALSE(wentRound) << "it went round into a way too narrow for it, and stands "
                                << Math::Dot(Vec3(p.x, 0, p.z), -right) << " m left of its lane's line";
        return;
    }
    EXPECT_TRUE(past) << "the car never got past what stands across its lane"
                      << (driver->RoadBlocked() ? ", it stands blocked" : "");
    EXPECT_TRUE(wentRound) << "it got past without going round";
    EXPECT_LT(Time::LevelTime() - stoppedAt, 40) << "it waited too long";
    EXPECT_LT(widest, 0) << "it left the road going round, " << widest << " m beyond the kerb";
    // Back on its own lane after.
    EXPECT_TRUE(RunUntil([&] { return !driver || !driver->GoingRound(); }, std::chrono::seconds(10)));
    if (!man) {
        EXPECT_TRUE(heroCar) << "the hero's car was taken away";
        return;
    }
    ASSERT_TRUE(standing) << "the man was taken away";
    EXPECT_EQ(standing->CurrentControllerType(), Game::BaseNPC::NPCControllerType::Simple) << "he was run into";
    EXPECT_LT(Math::Distance(Vec3(across.x, 0, across.z),
                             Vec3(standing->GetTransform().Position().x, 0, standing->GetTransform().Position().z)),
              0.5f)
        << "he was pushed aside";
}

INSTANTIATE_TEST_SUITE_P(Traffic, GoingRoundPlaytest,
                         testing::Values(GoingRound{"HerosCar", false, false}, GoingRound{"Man", true, false},
                                         GoingRound{"HerosCarBesideACarAtTheFarKerb", false, true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

namespace {

// A bin or a lamp post knocked loose into a lane just before a crossing, where a car cannot go round it and be back
// on its lane before the crossing: it stopped there, honking, until something else moved the prop, 38-51 s in the
// long drives through the city. It waits a moment, then creeps on into the prop and pushes it out of its way.
// And a car that has strayed into the far lane toward a lamp post at its post on the far pavement: stopped by it,
// it could neither go round it nor steer back to its lane, and stood there for good. And a car nobody drives,
// left in the lane there as a police car is by its officer: it stays for as long as the hero is near, and the
// cars behind it go round it into the crossing.
struct PropInTheWay {
    const char* name;
    const char* kind; ///< the name of the prop, or "Car" for a car left standing
    bool loose;
    float before = 7; ///< metres before the lane's end that a car left standing has its middle
};

void PrintTo(const PropInTheWay& row, std::ostream* out) { *out << row.name; }

class PropInTheWayPlaytest : public TrafficPlaytest, public testing::WithParamInterface<PropInTheWay> {
protected:
    /// True when a street runs on nearly straight from the crossing the car comes to: going on along it, the
    /// car gets back to its lane past what stands there, as anywhere along a street.
    static bool StraightOnAhead(const Game::RoadMap& roads, int from, int to) {
        const Vec3 end = roads[to].Point, here = end - roads[from].Point;
        for (const Game::RoadMapLink& link : roads[to].links) {
            const Vec3 on = roads[link.index].Point - end;
            if (link.index != from &&
                Math::Dot(Math::Normalize(Vec3(here.x, 0, here.z)), Math::Normalize(Vec3(on.x, 0, on.z))) >
                    std::cos(TrafficDriver::StraightOn * Math::Deg2Rad))
                return true;
        }
        return false;
    }
    /// Sends the car onto the link nearest the hero whose lane, in the active sectors all along, runs at least
    /// 32 m into a crossing, one with no street straight on when `turning`, and puts it on its lane 30 m before
    /// the end, driving.
    static bool RouteToACrossing(TrafficDriver& driver, Vec3 hero, bool turning) {
        const Game::RoadMap& roads = *TrafficManager::Instance()->m_RoadMapCars;
        const Link link = NearestLink(hero, [&](const Link& at) {
            return at.length >= 32 && roads[at.from].links.size() >= 2 && roads[at.to].links.size() >= 3 &&
                   !(turning && StraightOnAhead(roads, at.from, at.to)) && !ParkedOnTheLane(at, at.length - 30);
        });
        if (link.from < 0) return false;
        SendOnto(driver, link, 1, link.length - 30, 8);
        return true;
    }
};

TEST_P(PropInTheWayPlaytest, ACarGetsOnPastWhatStandsJustBeforeACrossing) {
    const PropInTheWay& row = GetParam();
    const std::string kind = row.kind;
    const bool leftCar = kind == "Car";
    StartInWorld({640, 360}, 0.5);
    TrafficManager& traffic = Traffic();
    Game::QualityManager::SetCountVehicles(10);
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    // A car of the traffic sent onto a lane 30 m before a crossing near the hero; the crossing's lights are put
    // out. Where the car left standing is met, there is no street straight on past the crossing: the cars behind
    // it have to go round it into their turn.
    ASSERT_TRUE(RunUntil([&] { return !Drivers().empty(); }, std::chrono::seconds(60))) << "no traffic";
    Ref<TrafficDriver> driver(Drivers().front());
    ASSERT_TRUE(RouteToACrossing(*driver, player->GetTransform().Position(), leftCar)) << "no crossing near the hero";
    const Vec3 lane = Math::Normalize(
        Vec3(driver->LaneEnd().x - driver->LaneStart().x, 0, driver->LaneEnd().z - driver->LaneStart().z));
    PutOutLights(driver->LaneEnd(), 25);
    const int from = driver->FromPoint();

    // The hero on the pavement by the crossing, watching the car come: looking away while the streets round him
    // came into play, he let the car go back to the traffic.
    const Vec3 right(lane.z, 0, -lane.x);
    const Vec3 spot = driver->LaneEnd() - lane * 8.0f + right * 8.0f;
    PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(spot)].Point);
    const Vec3 look = driver->Vehicle()->GetTransform().Position() - player->GetTransform().Position();
    player->GetTransform().SetRotation(Math::LookRotation(Math::Normalize(Vec3(look.x, 0, look.z))));
    Game::Character::CameraManager::Instance()->GetCurrentCameraMode()->Reset();

    // The car left standing is the one nearest him that nobody drives, on the lane's line, its middle 7 m before
    // the end of the lane; or 1.5 m before it, its nose in the crossing, as a police car its officer left at the
    // mouth of a short street held the cars behind it for most of a minute.
    if (leftCar) {
        Game::Vehicle::DrivableVehicle* parked = NearestParkedCar();
        ASSERT_NE(parked, nullptr);
        Ref<Game::Vehicle::DrivableVehicle> left(parked);
        // As a police car its officer has left, it still names as its driver someone who is no longer in it.
        for (const auto& npc : traffic.SpawnedNpcs())
            if (npc && npc->StatusNpc) left->CurrentDriver = npc->StatusNpc.Get();
        ASSERT_TRUE(left->CurrentDriver);
        RigidBody& body = *left->MainRigidbody();
        const Vec3 standsAt = OnGround(driver->LaneEnd() - lane * row.before);
        body.GetTransform().SetPose(standsAt + Vec3(0, 0.6f, 0), Math::LookRotation(lane));
        body.SetVelocity(Vec3(0));
        body.SetAngularVelocity(Vec3(0));
        bool stopped = false, wentRound = false;
        double stoppedAt = 0;
        const bool past = RunUntil(
            [&] {
                if (!driver || !driver->Vehicle() || !left) return true;
                if (!stopped && Speed(*driver) < 0.3f && driver->RoadBlocked())
                    stopped = true, stoppedAt = Time::LevelTime();
                wentRound = wentRound || driver->GoingRound();
                return driver->FromPoint() != from;
            },
            std::chrono::seconds(60));
        ASSERT_TRUE(driver && driver->Vehicle() && left) << "a car was taken away";
        EXPECT_TRUE(past) << "it never got past the car left standing"
                          << (driver->RoadBlocked() ? ", it stands blocked" : "");
        EXPECT_TRUE(stopped) << "it never stopped for the car left standing";
        EXPECT_TRUE(wentRound) << "it got past without going round";
        EXPECT_LT(Time::LevelTime() - stoppedAt, 20) << "it waited too long";
        const Vec3 shoved = left->GetTransform().Position() - standsAt;
        EXPECT_LT(Math::Length(Vec3(shoved.x, 0, shoved.z)), 0.5f) << "it shoved the car aside";
        return;
    }

    // The prop of that kind nearest him, knocked loose where it stands on the lane's line, 5 m before the end of
    // the lane; or at its post on the far pavement there, with the car put in the far lane heading for it.
    Game::PseudoDynamicObject* nearest = nullptr;
    for (auto* prop : World::Current().FindAll<Game::PseudoDynamicObject>())
        if (prop->Owner().ActiveInHierarchy() && prop->Owner().Name().rfind(kind, 0) == 0 &&
            (!nearest || Math::Distance(prop->GetTransform().Position(), player->GetTransform().Position()) <
                             Math::Distance(nearest->GetTransform().Position(), player->GetTransform().Position())))
            nearest = prop;
    ASSERT_NE(nearest, nullptr) << "no " << kind << " in the streets round the hero";
    Ref<Game::PseudoDynamicObject> prop(nearest);
    if (row.loose) {
        prop->ReplaceOnDynamic(Vec3(0), Vec3(0));
        ASSERT_NE(prop->OwnRigidbody(), nullptr);
        prop->GetTransform().SetPose(OnGround(driver->LaneEnd() - lane * 5.0f) + Vec3(0, 0.05f, 0),
                                     Math::LookRotation(right));
        prop->OwnRigidbody()->SetVelocity(Vec3(0));
    } else {
        const float width = traffic.RoadLineSize;
        const float spacer = TrafficManager::CalculateSpacerLineWidth(roads, driver->FromPoint(), driver->ToPoint());
        const int lanes = TrafficManager::LinkLanes(roads, driver->FromPoint(), driver->ToPoint());
        const float farKerb = 2 * spacer + (float(lanes) + float(driver->Line()) - 0.5f) * width;
        const Vec3 post = driver->LaneEnd() - lane * 8.0f - right * (farKerb + 0.6f);
        prop->GetTransform().SetPosition(OnGround(post));
        // Its nose 2 m short of the post, as close as a car's standing look-ahead reaches.
        const float turn = 25 * Math::Deg2Rad;
        const Vec3 heading = lane * std::cos(turn) - right * std::sin(turn);
        RigidBody& car = *driver->Vehicle()->MainRigidbody();
        car.GetTransform().SetPose(OnGround(post - heading * 4.3f) + Vec3(0, 0.3f, 0), Math::LookRotation(heading));
        car.SetVelocity(heading * 1.5f);
        car.SetAngularVelocity(Vec3(0));
    }

    // It stops for the prop, then gets on past it into the next link.
    bool stopped = false;
    double stoppedAt = 0;
    const bool past = RunUntil(
        [&] {
            if (!driver || !driver->Vehicle()) return true;
            if (!stopped && Speed(*driver) < 0.3f && driver->RoadBlocked())
                stopped = true, stoppedAt = Time::LevelTime();
            return driver->FromPoint() != from;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(driver && driver->Vehicle()) << "the car was taken away";
    EXPECT_TRUE(past) << "it never got past the " << kind << (driver->RoadBlocked() ? ", it stands blocked" : "");
    if (row.loose) {
        EXPECT_TRUE(stopped) << "it never stopped for the " << kind;
        EXPECT_LT(Time::LevelTime() - stoppedAt, 20) << "it waited too long";
    } else {
        EXPECT_EQ(prop->OwnRigidbody(), nullptr) << "it knocked the post over";
    }
}

INSTANTIATE_TEST_SUITE_P(Traffic, PropInTheWayPlaytest,
                         testing::Values(PropInTheWay{"KnockedBin", "Bin", true},
                                         PropInTheWay{"KnockedLamp", "Lamp", true},
                                         PropInTheWay{"LampAtItsPostOnTheFarPavement", "Lamp", false},
                                         PropInTheWay{"CarLeftInTheLane", "Car", false},
                                         PropInTheWay{"CarLeftWithItsNoseInTheCrossing", "Car", false, 1.5f}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

namespace {

// At a crossing of one-lane streets, a car turning right keeps off the corner's pavement and does not swing
// across into the oncoming lane, and one turning left joins its lane without cutting across the other.
TEST_F(TrafficPlaytest, CarsTurnAtNarrowCrossingsOnTheirOwnSideOfBothStreets) {
    StartInWorld({640, 360}, 0.5);
    TrafficManager& traffic = Traffic();
    Game::QualityManager::SetCountVehicles(10);
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    auto flat = [](Vec3 v) { return Math::Normalize(Vec3(v.x, 0, v.z)); };
    auto left = [](Vec3 v) { return Vec3(-v.z, 0, v.x); };
    // The narrow crossings, where every car's turn is watched, and those far enough apart that the hero standing
    // by one in turn brings out other cars round it.
    std::vector<int> narrows, crossings;
    for (int i = 0; i < roads.Count(); ++i) {
        if (roads[i].links.size() <= 2 || roads[i].LineCount != 1) continue;
        bool narrow = true;
        for (const Game::RoadMapLink& link : roads[i].links) narrow &= roads[link.index].LineCount == 1;
        if (!narrow) continue;
        narrows.push_back(i);
        bool far = true;
        for (int other : crossings) far &= Math::Distance(roads[other].Point, roads[i].Point) > 120;
        if (far) crossings.push_back(i);
    }
    ASSERT_GE(crossings.size(), 5u);
    // One car's way through one crossing, from the link it takes there until 15 m along it.
    struct Turn {
        int cross = -1;
        Vec3 in{0}, out{0};
        float side = 0;      ///< > 0 turning left
        float swing = -1e9f; ///< metres its middle came left of the next lane's line, past that lane's start
        float corner = 1e9f; ///< metres its middle kept from the inner kerb corner of a right turn, < 0 beyond it
    };
    std::map<const TrafficDriver*, std::pair<int, int>> link;
    std::map<const TrafficDriver*, Turn> turning;
    std::vector<Turn> rights, lefts;
    const float width = traffic.RoadLineSize; // line to kerb of a one-lane street
    size_t at = 0;
    double moved = -1e9;
    RunUntil(
        [&] {
            if (Time::LevelTime() - moved > 40) {
                moved = Time::LevelTime();
                const Vec3 spot = roads[crossings[at++ % crossings.size()]].Point;
                PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(spot)].Point);
            }
            for (TrafficDriver* driver : Drivers()) {
                auto& was = link[driver];
                const int cross = driver->FromPoint();
                if (was.second != driver->ToPoint()) {
                    turning.erase(driver);
                    if (was.second == cross && was.first >= 0 && std::count(narrows.begin(), narrows.end(), cross)) {
                        Turn turn{cross, flat(roads[cross].Point - roads[was.first].Point),
                                  flat(roads[driver->ToPoint()].Point - roads[cross].Point)};
                        turn.side = Math::Dot(turn.out, left(turn.in));
                        if (std::abs(turn.side) > 0.98f) turning[driver] = turn; // within 11 degrees of square
                    }
                    was = {driver->FromPoint(), driver->ToPoint()};
                }
                auto found = turning.find(driver);
                if (found == turning.end()) continue;
                Turn& turn = found->second;
                if (driver->GoingRound()) {
                    turning.erase(found);
                    continue;
                }
                Vec3 p = driver->Vehicle()->GetTransform().Position() - roads[cross].Point;
                p.y = 0;
                const float along = Math::Dot(p, turn.out);
                if (along >= width + traffic.OffsetFromCrossRoadPoint)
                    turn.swing = std::max(turn.swing, Math::Dot(p, left(turn.out)) + width / 2);
                // The kerb corner inside a right turn, where the two streets' kerbs meet, and how far the car's
                // middle stays out of the block beyond them. Where the streets do not cross square, their kerbs meet
                // further from the crossing than a lane's width each way if the turn is sharper, nearer if gentler.
                const Vec3 in = -left(turn.in), out = -left(turn.out);
                const Vec3 q = p - (in + out) * (width / (1 + Math::Dot(in, out)));
                const float u = Math::Dot(q, in), v = Math::Dot(q, out);
                // Outside the block, the nearer of its kerbs: back along the street it came by, on along the next.
                auto toKerb = [&](Vec3 way) { return Math::Length(q - way * std::max(Math::Dot(q, way), 0.0f)); };
                turn.corner = std::min(turn.corner, u >= 0 && v >= 0 ? -std::min(u, v)
                                                                     : std::min(toKerb(-turn.in), toKerb(turn.out)));
                if (along > 15) {
                    (turn.side < 0 ? rights : lefts).push_back(turn);
                    turning.erase(found);
                }
            }
            return rights.size() >= 8 && lefts.size() >= 8;
        },
        std::chrono::minutes(20));
    ASSERT_GE(rights.size(), 5u) << "too few cars turned right at a narrow crossing";
    ASSERT_GE(lefts.size(), 5u) << "too few cars turned left at a narrow crossing";
    // A car is 1.9 m wide: with its middle 0.95 m from the corner its side just clears the pavement. Cars
    // turning right keep their middles 0.9 m off on the whole and never closer than 0.6 m; each keeps its side
    // right of the street's line, its middle no more than 0.55 m left of its lane's.
    float corners = 0;
    for (const Turn& turn : rights) {
        corners += turn.corner;
        EXPECT_GT(turn.corner, 0.6f) << "a car turning right at " << roads[turn.cross].Point.x << ", "
                                     << roads[turn.cross].Point.z << " ran over the corner";
        EXPECT_LT(turn.swing, 0.55f) << "a car turning right at " << roads[turn.cross].Point.x << ", "
                                     << roads[turn.cross].Point.z << " swung across the street's line";
    }
    EXPECT_GT(corners / float(rights.size()), 0.9f) << "cars turning right keep too close to the corner";
    for (const Turn& turn : lefts)
        EXPECT_LT(turn.swing, 0.55f) << "a car turning left at " << roads[turn.cross].Point.x << ", "
                                     << roads[turn.cross].Point.z << " cut across the street's line";
}

} // namespace

namespace {

// Where a side street comes in at a slant, a car turning sharp right out of it swings wide, its nose into the
// far lane of the street it turns into. With a car standing there at the red light, or coming to it as the other
// swung out, each waited for the other for good, nose to nose: one to turn, the other to go on green. Both go on.
TEST_F(TrafficPlaytest, ACarTurningSharpRightAndTheCarAtTheLightInTheStreetItTurnsIntoBothGoOn) {
    const auto [junction, north, light, drivers] = AtDepotJunction(2);
    ASSERT_TRUE(light && drivers.size() == 2);
    TrafficManager& traffic = Traffic();
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    Ref<TrafficDriver> waiting(drivers[0]), turning(drivers[1]);
    // Metres before the end of its lane the car down the avenue starts: standing at the light, or coming to it.
    for (const float before : {5.0f, 18.0f, 28.0f}) {
        SCOPED_TRACE(::testing::Message() << "the car down the avenue " << before << " m before its light");
        // One car stands at the red light of the traffic coming down the avenue; the other comes down the side
        // street from the east and turns right into the avenue, northward. Its way on is its own draw: it is put
        // back until it takes that turn.
        const int east = traffic.FindClosestRoadPointFullSearch({-318.6f, 0, -29.9f});
        auto place = [&](TrafficDriver& driver, int from, int to, float back) {
            Vec3 start, end;
            traffic.CalcTargetPoint(roads, from, to, 1, start, end);
            const Vec3 way = Math::Normalize(Vec3(end.x - start.x, 0, end.z - start.z));
            Game::Vehicle::DrivableVehicle& car = *driver.Vehicle();
            car.GetTransform().SetPose(OnGround(end - way * back) + Vec3(0, 0.6f, 0), Math::LookRotation(way));
            car.MainRigidbody()->SetVelocity(Vec3(0));
            car.MainRigidbody()->SetAngularVelocity(Vec3(0));
            driver.Init(roads, car.MainRigidbody(), driver.InitialPoint.Get(), from, to, 1);
        };
        bool turned = false;
        for (int attempt = 0; attempt < 8 && !turned; ++attempt) {
            // At the start of its red, for the turning car to come while it lasts.
            const auto red = [&] { return light->CurrentColor() == Game::TrafficLightColor::Red; };
            ASSERT_TRUE(RunUntil([&] { return !red(); }, std::chrono::seconds(60)));
            ASSERT_TRUE(RunUntil(red, std::chrono::seconds(60)));
            place(*waiting, north, junction, before);
            place(*turning, east, junction, 12);
            // Once it stands at the end of its lane for the turn, the hero looks at the crossing.
            const auto standing = [&] {
                return red() && turning->Vehicle() &&
                       Math::Length(turning->Vehicle()->MainRigidbody()->Velocity()) < 0.2f &&
                       Math::Distance(turning->Vehicle()->GetTransform().Position(), roads[junction].Point) < 8;
            };
            ASSERT_TRUE(
                RunUntil([&] { return turning->FromPoint() == junction || standing(); }, std::chrono::seconds(60)));
            if (turning->FromPoint() != junction) {
                Face(roads[junction].Point);
                Frames(2);
                Screenshot("traffic_sharp_right_waits");
            }
            ASSERT_TRUE(RunUntil([&] { return turning->FromPoint() == junction; }, std::chrono::seconds(60)));
            turned = turning->ToPoint() == north;
        }
        ASSERT_TRUE(turned) << "the car from the side street never turned north";
        // Both are driven on, the one down the avenue past the crossing, the other up it.
        Ref<Game::Vehicle::DrivableVehicle> down(waiting->Vehicle()), up(turning->Vehicle());
        const auto driven = [&] {
            return down && up && waiting->Vehicle() == down.Get() && turning->Vehicle() == up.Get();
        };
        const auto where = [&](const Ref<Game::Vehicle::DrivableVehicle>& car) {
            std::ostringstream text;
            if (car) text << car->GetTransform().Position().x << ", " << car->GetTransform().Position().z;
            return text.str();
        };
        EXPECT_TRUE(RunUntil(
            [&] { return !driven() || (waiting->FromPoint() != north && up->GetTransform().Position().z > -20); },
            std::chrono::seconds(40)))
            << "the car at the light is at " << where(down) << ", the turning one at " << where(up);
        ASSERT_TRUE(driven()) << "a car left the traffic";
    }
}

} // namespace

namespace {

// Three cars in a crossing, each with its nose at the side of the next, each waiting for the one ahead: no two
// of them wait for each other, and they stood so for most of a minute. One of them backs off and all get away.
TEST_F(TrafficPlaytest, ThreeCarsInACrossingEachWaitingForTheNextAllGetAway) {
    const auto [junction, north, light, drivers] = AtDepotJunction(3);
    ASSERT_EQ(drivers.size(), 3u);
    TrafficManager& traffic = Traffic();
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    const Vec3 middle = roads[junction].Point;
    // A pinwheel about the middle of the crossing, for cars of an ordinary size: each car's nose is 0.7 m from
    // the side of the next, beside its middle.
    std::array<Vec3, 3> at, heading;
    for (int i = 0; i < 3; ++i) {
        const float turn = -float(i) * 120 * Math::Deg2Rad;
        const Vec3 x(std::cos(turn), 0, std::sin(turn)), z(-std::sin(turn), 0, std::cos(turn));
        at[size_t(i)] = middle + x * -1.6f + z * 1.5f;
        heading[size_t(i)] = x;
    }
    for (size_t i = 0; i < 3; ++i) {
        Game::Vehicle::DrivableVehicle& car = *drivers[i]->Vehicle();
        const Game::Vehicle::VehicleSpecific* size = car.VehicleSpecificPrefab.Get();
        ASSERT_TRUE(size && size->MaxLength <= 4.8f && size->MaxWidth <= 2.0f) << car.Owner().Name();
        // Each leaves the crossing by the street its nose is nearest to.
        int out = -1;
        float best = -2;
        for (const Game::RoadMapLink& link : roads[junction].links) {
            const Vec3 way =
                Math::Normalize(Vec3(roads[link.index].Point.x - middle.x, 0, roads[link.index].Point.z - middle.z));
            if (Math::Dot(way, heading[i]) > best) best = Math::Dot(way, heading[i]), out = link.index;
        }
        car.GetTransform().SetPose(OnGround(at[i]) + Vec3(0, 0.6f, 0), Math::LookRotation(heading[i]));
        car.MainRigidbody()->SetVelocity(Vec3(0));
        car.MainRigidbody()->SetAngularVelocity(Vec3(0));
        drivers[i]->Init(roads, car.MainRigidbody(), drivers[i]->InitialPoint.Get(), junction, out, 1);
    }
    const auto ringStands = [&] {
        for (size_t i = 0; i < 3; ++i) {
            const auto& met = drivers[i]->Meeting();
            const Game::Vehicle::DrivableVehicle* next = drivers[(i + 1) % 3]->Vehicle();
            if (!drivers[i]->RoadBlocked() || !next ||
                std::none_of(met.begin(), met.end(), [&](const auto& thing) { return thing.Get() == &next->Owner(); }))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(RunUntil(ringStands, std::chrono::seconds(3))) << "the three never stood waiting each for the next";
    Face(middle);
    Frames(2);
    Screenshot("traffic_ring_of_three");
    const auto away = [&] {
        for (size_t i = 0; i < 3; ++i)
            if (!drivers[i]->Vehicle() || Math::Distance(drivers[i]->Vehicle()->GetTransform().Position(), at[i]) < 8)
                return false;
        return true;
    };
    EXPECT_TRUE(RunUntil([&] { return away() || !drivers[0] || !drivers[1] || !drivers[2]; }, std::chrono::seconds(30)))
        << "the three still wait for each other in the crossing";
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(drivers[i] && drivers[i]->Vehicle()) << "a car left the traffic";
}

} // namespace

namespace {

// A car the hero left in the oncoming lane at the mouth of a street, a wheel over the middle line: a car turning
// into the street met its corner as it swung round and, with no room for it beyond that car, waited there for
// half a minute. It gets past within its own lane, without touching it.
TEST_F(TrafficPlaytest, ACarTurningIntoAStreetGetsPastACarLeftOverItsMiddleLine) {
    StartInWorld({640, 360}, 0.5);
    Game::QualityManager::SetCountVehicles(10);
    TrafficManager& traffic = Traffic();
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked() && !Drivers().empty(); }, std::chrono::seconds(40)));
    Game::Vehicle::DrivableVehicle* parked = NearestParkedCar();
    ASSERT_NE(parked, nullptr);
    Ref<Game::Vehicle::DrivableVehicle> left(parked);
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    const auto lanes = [&](int a, int b) { return TrafficManager::LinkLanes(roads, a, b); };
    // A T-junction of streets of one lane each way, its stem at least 30 m long and turned into to the right from
    // its bar; the junction's lights put out.
    int in = -1;
    const Link street = NearestLink(player->GetTransform().Position(), [&](const Link& at) {
        const auto& links = roads[at.from].links;
        if (links.size() != 3 || at.length < 30 || lanes(at.from, at.to) != 1 || lanes(at.to, at.from) != 1 ||
            NearAParkedCar(at.start, 20, left.Get()))
            return false;
        for (const Game::RoadMapLink& link : links) {
            const Vec3 coming = roads[at.from].Point - roads[link.index].Point;
            const Vec3 flat(coming.x, 0, coming.z);
            if (link.index == at.to || lanes(link.index, at.from) != 1 || Math::Length(flat) < 30 ||
                !Game::SectorManager::Instance().IsInActiveSector(roads[link.index].Point) ||
                Math::Dot(Math::Normalize(flat), Vec3(-at.way.z, 0, at.way.x)) < 0.95f)
                continue;
            in = link.index;
            return true;
        }
        return false;
    });
    ASSERT_GE(street.from, 0) << "no T-junction of streets of one lane each way near the hero";
    PutOutLights(roads[street.from].Point, 40);
    Link coming{in, street.from};
    traffic.CalcTargetPoint(roads, in, street.from, 1, coming.start, coming.end);
    coming.length = Math::Length(Vec3(coming.end.x - coming.start.x, 0, coming.end.z - coming.start.z));
    coming.way = Math::Normalize(Vec3(coming.end.x - coming.start.x, 0, coming.end.z - coming.start.z));

    // The car left parallel to the street in the oncoming lane just inside it, its near side 0.4 m over the middle
    // line into the lane of the cars turning in.
    const Vec3 way = street.way, leftOfWay(-way.z, 0, way.x);
    const Game::Vehicle::VehicleSpecific* size = left->VehicleSpecificPrefab.Get();
    const float halfWidth = size ? size->MaxWidth / 2 : 0.95f, halfLength = size ? size->MaxLength / 2 : 2.3f;
    const float middleLine =
        TrafficManager::CalculateSpacerLineWidth(roads, street.from, street.to) + traffic.RoadLineSize / 2;
    const Vec3 standsAt =
        OnGround(street.start + way * (halfLength + 0.2f) + leftOfWay * (middleLine - 0.4f + halfWidth));
    RigidBody& body = *left->MainRigidbody();
    body.GetTransform().SetPose(standsAt + Vec3(0, 0.6f, 0), Math::LookRotation(-way));
    body.SetVelocity(Vec3(0));
    body.SetAngularVelocity(Vec3(0));
    // A car of the traffic coming along the bar to the junction, sent again until it chooses to turn into the
    // stem; the hero watches from the far pavement.
    Ref<TrafficDriver> driver;
    for (TrafficDriver* each : Drivers())
        if (each->Vehicle() != left.Get()) driver = each;
    ASSERT_TRUE(driver);
    PutHeroAt((*traffic.m_RoadMapPedestrian)[traffic.FindClosestPedestrianPointFullSearch(standsAt + leftOfWay * 8.0f +
                                                                                          way * 6.0f)]
                  .Point);
    Face(standsAt);
    bool turnsIn = false;
    for (int attempt = 0; attempt < 8 && !turnsIn; ++attempt) {
        ASSERT_TRUE(driver && left) << "a car was taken away";
        SendOnto(*driver, coming, 1, std::max(coming.length - 25, 0.0f), 6);
        ASSERT_TRUE(RunUntil([&] { return !driver || driver->FromPoint() == street.from; }, std::chrono::seconds(20)))
            << "it never came to the junction";
        turnsIn = driver && driver->ToPoint() == street.to;
    }
    ASSERT_TRUE(turnsIn) << "it never turned into the street";

    bool stopped = false, wentRound = false, pictured = false;
    double stoppedAt = 0;
    float shoved = 0;
    const bool past = RunUntil(
        [&] {
            if (!driver || !driver->Vehicle() || !left) return true;
            const Vec3 moved = left->GetTransform().Position() - standsAt;
            shoved = std::max(shoved, Math::Length(Vec3(moved.x, 0, moved.z)));
            if (!stopped && Speed(*driver) < 0.3f && driver->RoadBlocked())
                stopped = true, stoppedAt = Time::LevelTime();
            if (!pictured && stopped && Time::LevelTime() - stoppedAt > 1) {
                pictured = true;
                Screenshot("traffic_past_a_car_over_the_middle_line");
            }
            wentRound = wentRound || driver->GoingRound();
            const Vec3 p = driver->Vehicle()->GetTransform().Position() - street.start;
            return driver->FromPoint() == street.from && Math::Dot(Vec3(p.x, 0, p.z), way) > 12;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(driver && driver->Vehicle() && left) << "a car was taken away";
    EXPECT_TRUE(stopped) << "it never stopped for the car left over the middle line";
    EXPECT_TRUE(past) << "it never got past the car left over the middle line"
                      << (driver->RoadBlocked() ? ", it stands blocked" : "");
    EXPECT_TRUE(wentRound) << "it got past without going round";
    EXPECT_LT(Time::LevelTime() - stoppedAt, 20) << "it waited too long";
    EXPECT_LT(shoved, 0.3f) << "it shoved the car left standing " << shoved << " m";
}

} // namespace

namespace {

// A car waited for a walker stopped in its lane, the walker for a second car standing across his way, and that
// car for the first, which does not meet it: none of them moved for good. One car backs off, the walker goes on
// and so do both cars.
TEST_F(TrafficPlaytest, ACarAWalkerStoppedForAnotherCarAndThatCarWaitingForTheFirstAllGetOn) {
    StartInWorld({640, 360}, 0.5);
    Game::QualityManager::SetCountVehicles(10);
    TrafficManager& traffic = Traffic();
    const auto walkers = [] {
        std::vector<Game::PedestrianHumanoidController*> found;
        for (auto* walker : World::Current().FindAll<Game::PedestrianHumanoidController>())
            if (walker->CurrentControlledNpc) found.push_back(walker);
        return found;
    };
    ASSERT_TRUE(RunUntil([&] { return traffic.Awaked() && Drivers().size() >= 2 && !walkers().empty(); },
                         std::chrono::seconds(40)));
    const Game::RoadMap& roads = *traffic.m_RoadMapCars;
    const auto [from, to] = LongTwoWayLinkNearHero();
    ASSERT_GE(from, 0) << "no long two-way link near the hero";
    Vec3 start, end;
    traffic.CalcTargetPoint(roads, from, to, 1, start, end);
    const Vec3 way = Math::Normalize(Vec3(end.x - start.x, 0, end.z - start.z)), left(-way.z, 0, way.x);
    const std::vector<TrafficDriver*> drivers = Drivers();
    Ref<TrafficDriver> first(drivers[0]), second(drivers[1]);
    Ref<Game::PedestrianHumanoidController> walker(walkers().front());
    Ref<Game::BaseNPC> person(walker->CurrentControlledNpc.Get());
    // The first car on its lane; the walker just before its nose, by its left corner, stepping across the street;
    // the second car pulling out square across the street toward the first car's side, its nose there and its
    // side in the walker's way.
    const Vec3 at = start + way * 10.0f, walking = at + way * 2.9f + left * 0.8f;
    const Vec3 across = -left, secondAt = at + way * 2.0f + left * 3.75f;
    const auto pose = [&](Game::Vehicle::DrivableVehicle& car, Vec3 where, Vec3 heading) {
        car.GetTransform().SetPose(OnGround(where) + Vec3(0, 0.6f, 0), Math::LookRotation(heading));
        car.MainRigidbody()->SetVelocity(Vec3(0));
        car.MainRigidbody()->SetAngularVelocity(Vec3(0));
    };
    pose(*first->Vehicle(), at, way);
    pose(*second->Vehicle(), secondAt, across);
    first->Init(roads, first->Vehicle()->MainRigidbody(), first->InitialPoint.Get(), from, to, 1);
    second->Init(roads, second->Vehicle()->MainRigidbody(), second->InitialPoint.Get(), from, to, 1);
    person->GetTransform().SetPose(OnGround(walking), Math::LookRotation(left));
    if (auto* body = person->NPCRigidbody.Get()) body->SetVelocity(Vec3(0));
    const auto meets = [](const TrafficDriver& driver, const SceneObject* thing) {
        const auto& met = driver.Meeting();
        return std::any_of(met.begin(), met.end(), [&](const auto& it) { return it.Get() == thing; });
    };
    const auto ringStands = [&] {
        if (walker) walker->SetMovePoint(walking + left * 8.0f);
        return first && second && walker && person && meets(*first, &person->Owner()) &&
               !meets(*first, &second->Vehicle()->Owner()) && meets(*second, &first->Vehicle()->Owner()) &&
               !walker->IsMoving() && !walker->SensorAllowsMoving();
    };
    const bool stood = RunUntil(ringStands, std::chrono::seconds(3));
    const auto what = [&](const TrafficDriver* driver) {
        std::ostringstream text;
        if (driver)
            for (const auto& thing : driver->Meeting())
                if (thing) text << thing->Name() << " ";
        return text.str();
    };
    ASSERT_TRUE(stood) << "the ring never stood: the first car meets " << what(first.Get()) << ", the second "
                       << what(second.Get())
                       << (walker && walker->SensorAllowsMoving() ? ", the walker's way is clear" : "");
    Face(walking);
    Frames(2);
    Screenshot("traffic_ring_with_walker");
    // He keeps to crossing the street: sent back along a way of the pavements from elsewhere in the town, he
    // would walk off for a reason of the test's making.
    const Vec3 walkerFrom = person->GetTransform().Position();
    const auto away = [&] {
        if (walker) walker->SetMovePoint(walking + left * 8.0f);
        return !first || !second || !person ||
               (Math::Distance(first->Vehicle()->GetTransform().Position(), at) > 10 &&
                Math::Distance(person->GetTransform().Position(), walkerFrom) > 2);
    };
    EXPECT_TRUE(RunUntil(away, std::chrono::seconds(30))) << "the cars and the walker still wait for each other";
    ASSERT_TRUE(first && second && first->Vehicle() && second->Vehicle()) << "a car left the traffic";
}

} // namespace

namespace {

// A red light holds the cars about to go into its crossing. A car already out of the crossing, even one that swung
// wide into the far lane turning into the street, drives over the stop box of that street's arriving lane; it
// stopped there nose to nose with the first car to come to the light, and the two stood for a minute.
TEST_F(TrafficPlaytest, ARedLightHoldsTheCarsComingToItsCrossingButNotACarLeavingIt) {
    const auto [junction, north, light, drivers] = AtDepotJunction(1);
    ASSERT_TRUE(light && drivers.size() == 1);
    const Game::RoadMap& roads = *Traffic().m_RoadMapCars;
    Ref<TrafficDriver> driver(drivers[0]);
    Ref<SceneObject> stopBox;
    for (size_t k = 0; k < light->GetTransform().ChildCount(); ++k)
        if (light->GetTransform().Child(k).Owner().Name() == "StopBox")
            stopBox = &light->GetTransform().Child(k).Owner();
    ASSERT_TRUE(stopBox);
    const Vec3 box = stopBox->GetTransform().Position();
    const Vec3 up = Math::Normalize(
        Vec3(roads[north].Point.x - roads[junction].Point.x, 0, roads[north].Point.z - roads[junction].Point.z));
    const struct {
        const char* what;
        int from, to;
        Vec3 heading;
        bool held;
    } rows[] = {
        {"coming down the avenue to the crossing", north, junction, -up, true},
        {"leaving the crossing up the avenue in the far lane", junction, north, up, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(
            RunUntil([&] { return light->CurrentColor() != Game::TrafficLightColor::Red; }, std::chrono::seconds(60)));
        ASSERT_TRUE(
            RunUntil([&] { return light->CurrentColor() == Game::TrafficLightColor::Red; }, std::chrono::seconds(60)));
        ASSERT_TRUE(driver && driver->Vehicle());
        // Its nose a metre short of the stop box, standing.
        Game::Vehicle::DrivableVehicle& car = *driver->Vehicle();
        car.MainRigidbody()->SetVelocity(Vec3(0));
        car.MainRigidbody()->SetAngularVelocity(Vec3(0));
        car.GetTransform().SetPose(OnGround(box - row.heading * 4.0f) + Vec3(0, 0.6f, 0),
                                   Math::LookRotation(row.heading));
        driver->Init(roads, car.MainRigidbody(), driver->InitialPoint.Get(), row.from, row.to, 1);
        bool metTheBox = false;
        for (int frame = 0; frame < 90 && driver && stopBox->ActiveInHierarchy(); ++frame) {
            Frames(1);
            if (driver)
                for (const auto& thing : driver->Meeting()) metTheBox = metTheBox || thing.Get() == stopBox.Get();
        }
        ASSERT_TRUE(driver && driver->Vehicle());
        EXPECT_EQ(metTheBox, row.held);
        const float gone =
            Math::Dot(driver->Vehicle()->GetTransform().Position() - (box - row.heading * 4.0f), row.heading);
        if (row.held)
            EXPECT_LT(gone, 2.0f) << "it ran the red";
        else
            EXPECT_GT(gone, 3.0f) << "it stood at the red behind it";
    }
}

} // namespace
