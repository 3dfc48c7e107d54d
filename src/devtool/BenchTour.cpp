// The "tour" bench: the real world scene at the highest traffic density, the hero touring every district in
// turn. In each he walks the pavements, starts a chase in which cars near him blow up, takes a car from its
// driver and drives on through the streets with the police behind him. All the while every car the traffic
// put out is watched: how long it stood while its road was clear, how long it was off the road network or on
// its roof without a cause, and whether the counts kept within their caps. At the end the police are called
// once more and must still come. It also counts the cars and people a player has in view, district by
// district, on foot and at the wheel. Any fault it saw makes it fail.

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"
#include "devtool/BenchWorld.h"
#include "devtool/StreetDriver.h"
#include "devtool/StreetView.h"
#include "devtool/TourWatch.h"

#include "art/city/CityLayout.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/framework/quality/QualityManager.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/menus/UniversalYesNoPanel.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/quests/QwestTriggers.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/FastSpawnArea.h"
#include "game/traffic/RoadMap.h"
#include "game/traffic/TrafficDriver.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/VehicleStatus.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace DevTool {

namespace {

constexpr float Step = Engine::Time::FixedStep;
constexpr double TrafficSettle = 14;   ///< seconds: traffic starts 10 s after loading, then fills in
constexpr float WalkSpeed = 1.6f;      ///< m/s along the pavements
constexpr float Reach = 45;            ///< metres around the hero in which cars blow up
constexpr float BlastKeepOff = 10;     ///< metres from the hero inside which no car is blown up
constexpr int ExplosionEvery = 60 * 4; ///< frames, during a chase

/// The point of the map inside the district nearest to its middle, or -1.
constexpr float RobotAreaKeepOff = 60; ///< metres the walk keeps its start from where robot cars come at once

/// The road point nearest the middle of the district, and far enough from the areas where robot cars come at
/// once that the walk from it stays out of them. Walking by the harbour's quay, the hero drew the three robot cars
/// the game allows, which keep the police away while they are out, and the robots beat him to death, standing
/// still through the chase, before any police car could come.
int DistrictPoint(const Game::RoadMap& map, const Art::City::CityLayout& layout, int district,
                  const std::vector<Engine::Bounds>& robotAreas) {
    Engine::Vec2 middle(0);
    const auto& area = layout.Description.Districts[size_t(district)].Area;
    for (Engine::Vec2 corner : area) middle += corner / float(area.size());
    int best = -1;
    float bestDistance = 1e9f;
    for (int i = 0; i < map.Count(); ++i) {
        if (map[i].links.empty() || layout.DistrictAt(Flat(map[i].Point)) != district) continue;
        const Engine::Vec3 p = map[i].Point;
        if (std::any_of(robotAreas.begin(), robotAreas.end(), [&](const Engine::Bounds& robots) {
                return p.x > robots.Min.x - RobotAreaKeepOff && p.x < robots.Max.x + RobotAreaKeepOff &&
                       p.z > robots.Min.z - RobotAreaKeepOff && p.z < robots.Max.z + RobotAreaKeepOff;
            }))
            continue;
        float distance = glm::length(Flat(map[i].Point) - middle);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

/// Back from the hospital, he says no to the question it asks and plays on; left open, it kept him out of every
/// car for the rest of the tour.
void AnswerHospital() {
    if (Game::UI::UniversalYesNoPanel* question = Game::UI::UniversalYesNoPanel::Instance();
        question && question->IsShown())
        question->NoClick();
}

/// Whether a hero put down at `spot` stands in a golden light that is waiting to start its quest.
bool InAQuestStart(const Engine::World& world, Engine::Vec3 spot) {
    constexpr float HeroRadius = 0.5f; // metres, about the hero's capsule
    for (Game::QwestStart* start : world.FindAll<Game::QwestStart>())
        if (const auto* trigger = start->Get<Engine::Collider>()) {
            Engine::Bounds reach = trigger->WorldBounds();
            if (spot.x > reach.Min.x - HeroRadius && spot.x < reach.Max.x + HeroRadius &&
                spot.z > reach.Min.z - HeroRadius && spot.z < reach.Max.z + HeroRadius)
                return true;
        }
    return false;
}

void SetPoliceStanding(float standing) {
    Game::FactionsManager& factions = Game::FactionsManager::Instance();
    factions.ChangePlayerRelations(Game::Faction::Police,
                                   standing - factions.GetPlayerRelationsValue(Game::Faction::Police));
}

/// The police cars out now.
std::vector<const Engine::Object*> PoliceCars(Game::TrafficManager& traffic) {
    std::vector<const Engine::Object*> cars;
    for (const auto& car : traffic.SpawnedVehicles())
        if (car && car->Owner().GetInChildren<Game::Autopilot>(true)) cars.push_back(car.Get());
    return cars;
}

void Shoot(Engine::Runtime& runtime, const std::string& folder, const std::string& name) {
    Engine::Graphics* graphics = runtime.GetGraphics();
    if (!graphics || folder.empty()) return;
    std::filesystem::create_directories(folder);
    graphics->Capture(1).WritePng(folder + "/" + name + ".png");
}

} // namespace

int RunTourBench(const BenchOptions& options, BenchReport& report) {
    const std::optional<Art::City::CityLayout> island = IslandLayout("tour");
    if (!island) return 1;
    const Art::City::CityLayout& layout = *island;
    std::unique_ptr<WorldRun> run = WorldRun::Start("tour", options, report);
    if (!run) return 1;
    Engine::Runtime& runtime = run->Runtime();
    Game::Character::Player& hero = run->Hero();
    Engine::World& world = runtime.GetWorld();
    Game::TrafficManager* traffic = Game::TrafficManager::Instance();
    if (!traffic || !traffic->m_RoadMapCars || !traffic->m_RoadMapPedestrian || !Game::FactionsManager::Exists())
        return run->Fail("the world lacks traffic or police");
    Game::QualityManager::SetCountPedestrians(Game::QualityManager::MaxCountPedestrians);
    Game::QualityManager::SetCountVehicles(Game::QualityManager::MaxCountVehicles);
    const Game::RoadMap& roads = *traffic->m_RoadMapCars;
    const Game::RoadMap& pavements = *traffic->m_RoadMapPedestrian;
    const std::string shots = options.Draw ? "screenshots" : "";

    TourWatch tour(*run, *traffic, layout);
    const int districts = int(layout.Description.Districts.size());
    const int leg = std::max(60 * 30, options.Frames / districts);
    for (int frame = 0; frame < int(TrafficSettle * 60); ++frame) runtime.Frame(Step);
    bool heroDead = false;
    std::vector<Engine::Bounds> robotAreas;
    for (const Game::FastSpawnArea* area : world.FindAll<Game::FastSpawnArea>())
        for (const Engine::Collider* box : area->Owner().GetAllInChildren<Engine::Collider>())
            robotAreas.push_back(box->WorldBounds());
    for (int district = 0; district < districts; ++district) {
        const int at = DistrictPoint(roads, layout, district, robotAreas);
        if (at < 0) {
            std::fprintf(stderr, "tour: %s has no road\n", tour.Name(district).c_str());
            continue;
        }
        run->GetOut();
        SetPoliceStanding(0);
        // On foot along the pavements, the first third of the leg; a chase with cars blowing up in the second.
        const int onFoot = leg / 3, chase = leg / 6;
        PavementWalk walk(pavements, traffic->FindClosestPedestrianPointFullSearch(roads[at].Point),
                          run->Seed() + uint64_t(district), WalkSpeed);
        hero.GetTransform().SetPosition(
            pavements[traffic->FindClosestPedestrianPointFullSearch(roads[at].Point)].Point + Engine::Vec3(0, 0.1f, 0));
        // From the call on, the first police car that was not out the frame before answers it.
        tour.policeCame.push_back(-1);
        std::vector<const Engine::Object*> lastFrame;
        tour.callEnded.push_back(-1);
        auto answered = [&](int frame) {
            tour.deaths += hero.IsDead() && !heroDead;
            heroDead = hero.IsDead();
            AnswerHospital();
            const bool waiting = frame > onFoot && tour.policeCame.back() < 0 && tour.callEnded.back() < 0;
            // A death calms the police; the call is over then, answered or not.
            if (waiting && (hero.IsDead() ||
                            Game::FactionsManager::Instance().GetPlayerRelationsValue(Game::Faction::Police) >= 0))
                tour.callEnded.back() = (frame - onFoot) * double(Step);
            else if (waiting)
                for (const Engine::Object* car : PoliceCars(*traffic))
                    if (std::find(lastFrame.begin(), lastFrame.end(), car) == lastFrame.end())
                        tour.policeCame.back() = (frame - onFoot) * double(Step);
            lastFrame.clear();
            for (const auto& car : traffic->SpawnedVehicles()) lastFrame.push_back(car.Get());
        };
        for (int frame = 0; frame < onFoot + chase; ++frame) {
            if (frame < onFoot) walk.Step(hero.GetTransform());
            if (frame == onFoot) {
                SetPoliceStanding(Game::PlayerRelations::HostileRelationsTreshold / 2);
                ++tour.chases;
            }
            if (frame > onFoot && frame % ExplosionEvery == 0) {
                // Not one beside him: the blast of the car next to him killed a hero the gang had hurt on his walk,
                // before any police car could come.
                const Engine::Vec3 heroAt = hero.GetTransform().Position();
                auto* car =
                    Nearest<Game::Vehicle::VehicleStatus>(world, heroAt, Reach, [&](Game::Vehicle::VehicleStatus& v) {
                        return !v.IsDead() &&
                               Engine::Math::Distance(v.GetTransform().Position(), heroAt) > BlastKeepOff;
                    });
                if (car) {
                    car->OnHit(Game::DamageType::Explosion, nullptr, 1e6f, car->GetTransform().Position(),
                               Engine::Vec3(0), 0);
                    ++tour.explosions;
                }
            }
            if (frame == onFoot / 2) Shoot(runtime, shots, "tour_" + tour.Name(district) + "_walk");
            runtime.Frame(Step);
            answered(frame);
            tour.Watch(district);
            tour.CountView(district, false);
        }
        // Takes the nearest traffic car from its driver and drives on for the rest of the leg. Not one that an
        // explosion of the chase left on its side: nobody gets into that, and a hero left on foot beside the
        // chase kept its officers, and their slots, round him past the last call. Nor one whose door spot lies
        // in a golden light: put down there, the hero starts its quest, whose dialogue holds the game.
        Game::Vehicle::DrivableCar* taken = nullptr;
        float nearest = 1e9f;
        for (const auto& ref : traffic->SpawnedVehicles())
            if (auto* car = dynamic_cast<Game::Vehicle::DrivableCar*>(ref.Get());
                car && car->GetTransform().Up().y >= TourWatch::LyingOver && car->VehiclePoints.EnterPoint(0) &&
                !InAQuestStart(world, WorldRun::DoorSpot(*car)))
                if (auto* driver = car->Owner().GetInChildren<Game::TrafficDriver>(true); driver && driver->Vehicle())
                    if (float d =
                            Engine::Math::Distance(car->GetTransform().Position(), hero.GetTransform().Position());
                        d < nearest) {
                        nearest = d;
                        taken = car;
                    }
        int frame = onFoot + chase;
        if (taken) {
            tour.SetHeroCar(taken);
            Engine::Ref<Game::Vehicle::DrivableCar> held(taken);
            if (run->GetIn(*taken, [&] {
                    if (held && held->MainRigidbody()) held->MainRigidbody()->SetVelocity(Engine::Vec3(0));
                }))
                ++tour.carjackings;
        }
        auto* hub = Game::Character::PlayerInteractionsManager::Instance();
        // What kept him out: the get-in button hidden, and the panel the menus show.
        std::string why;
        if (taken && hub && !hub->IsInVehicle()) {
            auto* deaths = Game::Character::PlayerDieManager::Instance();
            const Engine::Animator* panel =
                deaths && deaths->Links.MenuManager ? deaths->Links.MenuManager->CurrentPanel() : nullptr;
            const Game::Vehicle::DrivableVehicle* offered = hub->LastDrivableVehicle.Get();
            why = fmt::format(" (dead {}, get-in button shown {} for {}, the menus show {})", hero.IsDead(),
                              hub->GetInVehicleButton && hub->GetInVehicleButton->ActiveInHierarchy(),
                              offered == taken ? std::string("it")
                              : offered        ? offered->Owner().Name()
                                               : std::string("nothing"),
                              panel ? panel->Owner().Name() : std::string("nothing"));
        }
        std::fprintf(stderr, "tour: %s: %zu cars and %zu people out; %s%s\n", tour.Name(district).c_str(),
                     traffic->SpawnedVehicles().size(), traffic->SpawnedNpcs().size(),
                     !taken                      ? "no traffic car to take"
                     : hub && hub->IsInVehicle() ? "took a car from its driver"
                                                 : "could not get into the nearest car",
                     why.c_str());
        if (hub && hub->IsInVehicle() && taken) {
            Engine::Ref<Game::Vehicle::DrivableCar> car(taken);
            StreetDriver driver(runtime, roads,
                                traffic->FindClosestRoadPointFullSearch(taken->GetTransform().Position()),
                                run->Seed() + uint64_t(district));
            for (; frame < leg && car && hub->IsInVehicle(); ++frame) {
                driver.Steer(car->GetTransform(), car->Speed());
                if (frame == (onFoot + chase + leg) / 2) SetPoliceStanding(0);
                if (frame == (onFoot + chase + leg) / 2 + 60 * 5)
                    Shoot(runtime, shots, "tour_" + tour.Name(district) + "_drive");
                runtime.Frame(Step);
                answered(frame);
                tour.Watch(district);
                tour.CountView(district, true);
            }
            driver.Release();
        }
        for (; frame < leg; ++frame) {
            runtime.Frame(Step);
            answered(frame);
            tour.Watch(district);
            tour.CountView(district, false);
        }
    }
    // The last call: after every chase, carjacking and explosion the police must still come. A police car
    // still out from an earlier chase proves nothing; only one put out after the call counts. A car is new when
    // it was not among the traffic the frame before (the pool hands the same objects out again). The police of
    // the last chase are still out round him, and while they fill the quota of the call no new car may come:
    // the call is made back in the first district, once they have left and freed their slots.
    run->GetOut();
    SetPoliceStanding(0);
    if (const int first = DistrictPoint(roads, layout, 0, robotAreas); first >= 0)
        hero.GetTransform().SetPosition(
            pavements[traffic->FindClosestPedestrianPointFullSearch(roads[first].Point)].Point +
            Engine::Vec3(0, 0.1f, 0));
    int waited = 0;
    for (; waited < int(TourWatch::PoliceLeave * 60) && traffic->currentCopsVehicleCount > 0; ++waited) {
        AnswerHospital();
        runtime.Frame(Step);
        tour.Watch(0);
    }
    tour.policeLeft = traffic->currentCopsVehicleCount > 0 ? -1 : waited * double(Step);
    SetPoliceStanding(Game::PlayerRelations::HostileRelationsTreshold / 2);
    double policeAfter = -1;
    auto present = [&] {
        std::vector<const Engine::Object*> cars;
        for (const auto& car : traffic->SpawnedVehicles()) cars.push_back(car.Get());
        return cars;
    };
    std::vector<const Engine::Object*> before = present();
    int left = 0, came = 0;
    for (int frame = 0; frame < int(TourWatch::PoliceGiveUp * 60) && policeAfter < 0; ++frame) {
        AnswerHospital();
        runtime.Frame(Step);
        tour.Watch(0);
        for (const Engine::Object* car : PoliceCars(*traffic))
            if (std::find(before.begin(), before.end(), car) == before.end()) policeAfter = frame * double(Step);
        const std::vector<const Engine::Object*> now = present();
        for (const Engine::Object* car : before) left += std::find(now.begin(), now.end(), car) == now.end();
        for (const Engine::Object* car : now) came += std::find(before.begin(), before.end(), car) == before.end();
        before = now;
    }
    std::fprintf(stderr, "tour: while the last call waited %d cars went back and %d came out\n", left, came);
    report.Vehicles = double(traffic->currentVehicleCount);
    report.Characters = double(traffic->currentPedestrianCount);
    return tour.Report(policeAfter) > 0 ? 1 : 0;
}

} // namespace DevTool
