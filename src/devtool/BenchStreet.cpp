// The "street" bench: the real world scene at its stored density, the hero at the wheel of a taxi, driving
// on through the city's road map at town speed with the keys a player would press. It shows what a frame of
// ordinary play costs: traffic and people spawning around a moving viewer, physics, animation and drawing.

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"
#include "devtool/BenchWorld.h"
#include "devtool/StreetDriver.h"

#include "engine/platform/EventQueue.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/RoadMap.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/VehicleSpecific.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace DevTool {

namespace {

constexpr double TrafficSettle = 14; ///< seconds: traffic starts 10 s after loading, then fills in

} // namespace

int RunStreetBench(const BenchOptions& options, BenchReport& report) {
    std::unique_ptr<WorldRun> run = WorldRun::Start("street", options, report);
    if (!run) return 1;
    Engine::Runtime& runtime = run->Runtime();

    Game::TrafficManager* traffic = Game::TrafficManager::Instance();
    auto* hub = Game::Character::PlayerInteractionsManager::Instance();
    if (!traffic || !traffic->m_RoadMapCars || !hub) return run->Fail("the world lacks traffic");
    // The taxi parked near the start; the drive begins at the road point nearest to it.
    Game::Vehicle::DrivableCar* car = nullptr;
    for (Game::Vehicle::DrivableCar* found : runtime.GetWorld().FindAll<Game::Vehicle::DrivableCar>())
        if (found->VehicleSpecificPrefab && found->VehicleSpecificPrefab->Name == Game::Vehicle::VehicleList::Taxi)
            car = found;
    if (!car) return run->Fail("no taxi is parked in the world");
    const Game::RoadMap& roads = *traffic->m_RoadMapCars;
    int start = traffic->FindClosestRoadPointFullSearch(car->GetTransform().Position());
    if (start < 0 || roads[start].links.empty()) return run->Fail("no road near the taxi");
    runtime.Frame(Engine::Time::FixedStep);
    if (!run->GetIn(*car)) return run->Fail("the hero never got into the taxi");
    StreetDriver driver(runtime, roads, start, run->Seed());

    Engine::Vec3 last = car->GetTransform().Position();
    double driven = 0;
    MeasureFrames(
        runtime, report, options.Draw, int(TrafficSettle * 60), options.Frames,
        [&](int) { driver.Steer(car->GetTransform(), car->Speed()); },
        [&] {
            report.Vehicles += double(traffic->currentVehicleCount) / options.Frames;
            report.Characters += double(traffic->currentPedestrianCount) / options.Frames;
            driven += glm::length(car->GetTransform().Position() - last);
            last = car->GetTransform().Position();
        });
    std::fprintf(stderr, "street: drove %.0f m in %.0f s%s\n", driven, options.Frames / 60.0,
                 hub->IsInVehicle() ? "" : ", and was no longer at the wheel at the end");
    return 0;
}

} // namespace DevTool
