// The "street" bench: the real world scene at its stored density, the hero at the wheel of a taxi, driving
// on through the city's road map at town speed with the keys a player would press. It shows what a frame of
// ordinary play costs: traffic and people spawning around a moving viewer, physics, animation and drawing.

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"
#include "devtool/BenchWorld.h"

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

constexpr float TownSpeed = 40;      ///< km/h the driver keeps to on the straight
constexpr float TurnSpeed = 15;      ///< km/h through a turn
constexpr float TurnError = 20;      ///< degrees of heading error that make a turn
constexpr float SteerDeadZone = 4;   ///< degrees of heading error left alone
constexpr float PointReached = 9;    ///< metres from a road point at which the next one is aimed for
constexpr double TrafficSettle = 14; ///< seconds: traffic starts 10 s after loading, then fills in

/// Drives the seated hero along the road map with key presses: W to keep town speed, A or D towards the next
/// point, choosing at each crossing a way that does not turn back.
class StreetDriver {
public:
    StreetDriver(Engine::Runtime& runtime, const Game::RoadMap& map, int start, uint64_t seed)
        : runtime_(runtime), map_(map), random_(seed), from_(start), to_(Next(start, -1)) {}

    void Steer(const Engine::Transform& car, float speed) {
        if (to_ < 0) return;
        Engine::Vec3 target = map_[to_].Point;
        Engine::Vec3 flat = target - car.Position();
        flat.y = 0;
        if (glm::length(flat) < PointReached) {
            int next = Next(to_, from_);
            from_ = to_;
            to_ = next;
            return;
        }
        Engine::Vec3 forward = car.Forward();
        // Positive: the point lies to the right of the bonnet.
        float error = std::atan2(glm::cross(forward, flat).y, glm::dot(forward, flat)) * Engine::Math::Rad2Deg;
        // A point behind: keep turning the way already chosen rather than swap sides at every frame.
        if (std::abs(error) > 150 && (a_ || d_)) error = a_ ? -std::abs(error) : std::abs(error);
        // Stuck against something with the throttle open: back off for a moment, steering the other way.
        stuck_ = w_ && std::abs(speed) < 2 ? stuck_ + Engine::Time::FixedStep : 0;
        if (stuck_ > 2) reversing_ = 1.5f;
        if (reversing_ > 0) {
            reversing_ -= Engine::Time::FixedStep;
            Set("W", false);
            Set("S", reversing_ > 0);
            Set("A", error >= 0);
            Set("D", error < 0);
            return;
        }
        float wanted = std::abs(error) > TurnError ? TurnSpeed : TownSpeed;
        Set("W", speed < wanted);
        Set("S", speed > wanted + 8);
        Set("A", error < -SteerDeadZone);
        Set("D", error > SteerDeadZone);
    }

private:
    int Next(int at, int cameFrom) {
        const auto& links = map_[at].links;
        std::vector<int> ways;
        for (const auto& link : links)
            if (link.index != cameFrom) ways.push_back(link.index);
        if (ways.empty())
            for (const auto& link : links) ways.push_back(link.index);
        if (ways.empty()) return -1;
        return ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(random_)];
    }

    void Set(const char* key, bool down) {
        bool& held = key[0] == 'W' ? w_ : key[0] == 'S' ? s_ : key[0] == 'A' ? a_ : d_;
        if (held == down) return;
        held = down;
        runtime_.Events().Push(Engine::PlatformEvent::KeyEvent(key, down));
    }

    Engine::Runtime& runtime_;
    const Game::RoadMap& map_;
    std::mt19937_64 random_;
    int from_, to_;
    bool w_ = false, s_ = false, a_ = false, d_ = false;
    float stuck_ = 0, reversing_ = 0; ///< seconds
};

} // namespace

int RunStreetBench(const BenchOptions& options, BenchReport& report) {
    std::unique_ptr<WorldRun> run = WorldRun::Start("street", options, report);
    if (!run) return 1;
    Engine::Runtime& runtime = run->Runtime();
    Game::Character::Player& hero = run->Hero();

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
    // Gets in as a player does: a step from the driver's door, the get-in key.
    Engine::Vec3 door = car->VehiclePoints.EnterPoint(0)->Position() - car->GetTransform().Right() * 2.0f;
    hero.GetTransform().SetPose({door.x, car->GetTransform().Position().y, door.z},
                                Engine::Math::LookRotation(car->GetTransform().Right()));
    bool seated = false;
    for (int frame = 0; frame < 60 * 12 && !seated; ++frame) {
        if (frame % 120 == 60) runtime.Events().Push(Engine::PlatformEvent::KeyEvent("F", true));
        if (frame % 120 == 62) runtime.Events().Push(Engine::PlatformEvent::KeyEvent("F", false));
        runtime.Frame(Engine::Time::FixedStep);
        seated = hub->IsInVehicle() && car->Controller() && !hub->MovePlayerToVehicle;
    }
    if (!seated) return run->Fail("the hero never got into the taxi");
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
