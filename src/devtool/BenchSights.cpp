// The "sights" bench: what a player on foot sees of the city's life, district by district. The hero walks the
// pavements of each district from a few spots in turn, with the camera behind him, at the density given by
// --count (3 to 10; the highest unless given). Arriving at a spot is a jump, so a spot's counts begin only once
// he has walked into another sector and the traffic has had time to come round him there, as it would round
// someone who walked there. Then, every 15 frames for --frames frames, it
// counts the traffic cars, the parked cars (every other car in the street that nobody drives) and the live people
// inside the camera's picture, within 120 m and not behind the ground or a building, and those within 120 m
// whichever way the camera looks; of these, how many lay outside the picture, how many behind the ground and how
// many behind a building, how many of the traffic cars stood still, and each spot's own share; and how often
// someone was seen within 40 m, near enough to be seen along the street he walks. Drawn, it writes
// screenshots/sights_<District>.png halfway through the counts of the one spot it then walks in each district.

#include "devtool/Bench.h"
#include "devtool/BenchReport.h"
#include "devtool/BenchWorld.h"
#include "devtool/StreetView.h"

#include "art/city/CityLayout.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/framework/quality/QualityManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/player/DontGoThroughThings.h"
#include "game/player/Player.h"
#include "game/traffic/RoadMap.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace DevTool {

namespace {

constexpr float Step = Engine::Time::FixedStep;
constexpr double TrafficSettle = 14; ///< seconds: traffic starts 10 s after loading, then fills in
constexpr float JogSpeed = 3;        ///< m/s along the pavements
constexpr double SectorWait = 90;    ///< seconds a spot may take to walk into another sector
constexpr double ComeRound = 20;     ///< seconds the traffic gets to fill the sectors round him there
constexpr float ViewRange = 120;     ///< metres within which a car or person counts as in view
constexpr float StreetRange = 40;    ///< metres within which a person in view is seen in the street he walks
constexpr int ViewEvery = 15;        ///< frames between counts
constexpr int SpotsPerDistrict = 5;
constexpr float Standing = 1;     ///< m/s below which a car counts as standing (at a light, in a queue)
constexpr float CameraReach = 15; ///< metres: a camera farther from the hero is not looking over his shoulder

struct Sights {
    int Samples = 0, WithCar = 0, WithParked = 0, WithEither = 0, WithPerson = 0, WithPersonClose = 0;
    int Astray = 0; ///< counts left out because the camera was not with the hero
    double Cars = 0, Parked = 0, People = 0, CarsNear = 0, ParkedNear = 0, PeopleNear = 0;
    /// Of the bodies within range, how many stood in each relation to the camera (by `Sight`).
    double CarSights[SightCount] = {}, PersonSights[SightCount] = {};
    /// Of the cars within range, how many stood still: a queue is seen from one street at most.
    double CarsStanding = 0;
};

/// The bodies within range, whichever way they stood to the camera.
double Near(const double (&sights)[SightCount]) {
    double near = 0;
    for (int sight = int(Sight::OutOfFrame); sight < SightCount; ++sight) near += sights[sight];
    return near;
}

/// The share of the bodies within range that stood `sight` to the camera.
double ShareOf(const double (&sights)[SightCount], Sight sight) {
    const double near = Near(sights);
    return near > 0 ? 100.0 * sights[int(sight)] / near : 0.0;
}

bool IsTrafficCar(const Game::TrafficManager& traffic, const Game::Vehicle::DrivableVehicle& car) {
    for (const auto& spawned : traffic.SpawnedVehicles())
        if (spawned.Get() == &car) return true;
    return false;
}

/// Whether the sectors awake are just those round the viewer, as when he walks.
bool SectorsSettled(Game::SectorManager& sectors) {
    std::vector<int> active = sectors.GetAllActiveSectors(), around = sectors.GetAroundSectors(sectors.ViewerSector());
    std::sort(active.begin(), active.end());
    active.erase(std::unique(active.begin(), active.end()), active.end());
    std::sort(around.begin(), around.end());
    return active == around;
}

} // namespace

int RunSightsBench(const BenchOptions& options, BenchReport& report) {
    const std::optional<Art::City::CityLayout> island = IslandLayout("sights");
    if (!island) return 1;
    const Art::City::CityLayout& layout = *island;
    std::unique_ptr<WorldRun> run = WorldRun::Start("sights", options, report);
    if (!run) return 1;
    Engine::Runtime& runtime = run->Runtime();
    Game::Character::Player& hero = run->Hero();
    // The street gangs set on a passer-by at once, and a walker who never fights back was beaten to death and
    // woke at the hospital, in another district: the spot's counts then followed a camera flying after him. The
    // hero here only looks; the fights round him go on.
    hero.Immortal = true;
    Game::TrafficManager* traffic = Game::TrafficManager::Instance();
    if (!traffic || !traffic->m_RoadMapPedestrian || !Game::SectorManager::Exists())
        return run->Fail("the world lacks traffic");
    Game::SectorManager& sectors = Game::SectorManager::Instance();
    const int density =
        std::clamp(options.Count, Game::QualityManager::MinCountPedestrians, Game::QualityManager::MaxCountPedestrians);
    Game::QualityManager::SetCountPedestrians(density);
    Game::QualityManager::SetCountVehicles(density);
    const Game::RoadMap& pavements = *traffic->m_RoadMapPedestrian;
    for (int frame = 0; frame < int(TrafficSettle * 60); ++frame) runtime.Frame(Step);

    // Drawn, a run is for its pictures: one spot a district keeps it short.
    const int spotsPerDistrict = options.Draw ? 1 : SpotsPerDistrict;
    std::mt19937_64 random(run->Seed());
    const size_t districts = layout.Description.Districts.size();
    std::vector<Sights> sights(districts);
    std::vector<int> unsettled(districts);
    for (size_t district = 0; district < districts; ++district) {
        std::vector<int> spots;
        for (int i = 0; i < pavements.Count(); ++i)
            if (!pavements[i].links.empty() &&
                layout.DistrictAt({pavements[i].Point.x, pavements[i].Point.z}) == int(district))
                spots.push_back(i);
        std::shuffle(spots.begin(), spots.end(), random);
        spots.resize(std::min<size_t>(spots.size(), size_t(spotsPerDistrict)));
        for (int spot : spots) {
            hero.GetTransform().SetPosition(pavements[spot].Point + Engine::Vec3(0, 0.1f, 0));
            if (auto* body = hero.Get<Engine::RigidBody>()) body->SetVelocity(Engine::Vec3(0));
            // The guard against bodies passing through walls put a hero who had been off his feet on a hillside
            // back before the first hill or wall on the way, at the last spot; it and the sectors are told of
            // the jump, as the game's own moves of the hero tell them.
            if (auto* guard = hero.Get<Game::Character::DontGoThroughThings>())
                guard->SetPrevPostion(hero.GetTransform().Position());
            sectors.CentreJumpedTo(hero.GetTransform().Position());
            PavementWalk walk(pavements, spot, random(), JogSpeed);
            // A couple of sector updates for the jump to be seen, then on until he walks into another sector.
            const int arrived = [&] {
                for (int frame = 0; frame < 60 * 5; ++frame) {
                    walk.Step(hero.GetTransform());
                    runtime.Frame(Step);
                }
                return sectors.ViewerSector();
            }();
            int frame = 0;
            for (; frame < int(SectorWait * 60) && !(sectors.ViewerSector() != arrived && SectorsSettled(sectors));
                 ++frame) {
                walk.Step(hero.GetTransform());
                runtime.Frame(Step);
            }
            if (!SectorsSettled(sectors)) {
                ++unsettled[district];
                continue;
            }
            for (frame = 0; frame < int(ComeRound * 60); ++frame) {
                walk.Step(hero.GetTransform());
                runtime.Frame(Step);
            }
            Sights& seen = sights[district];
            const Sights before = seen;
            const bool shoot = options.Draw && seen.Samples == 0 && runtime.GetGraphics();
            for (frame = 0; frame < options.Frames; ++frame) {
                walk.Step(hero.GetTransform());
                runtime.Frame(Step);
                if (shoot && frame == options.Frames / 2) {
                    std::filesystem::create_directories("screenshots");
                    runtime.GetGraphics()->Capture(1).WritePng("screenshots/sights_" +
                                                               layout.Description.Districts[district].Name + ".png");
                }
                if (frame % ViewEvery != 0 || !Engine::Camera::Main()) continue;
                const Engine::Vec3 eye = Engine::Camera::Main()->GetTransform().Position();
                // What a camera left behind somewhere sees is not the street he walks.
                if (Engine::Math::Distance(eye, hero.GetTransform().Position()) > CameraReach) {
                    ++seen.Astray;
                    continue;
                }
                int cars = 0, people = 0, close = 0;
                for (const auto& car : traffic->SpawnedVehicles()) {
                    if (!car) continue;
                    const Engine::Vec3 at = car->GetTransform().Position();
                    const Sight sight = SightOf(at, ViewRange);
                    ++seen.CarSights[int(sight)];
                    if (sight != Sight::Far)
                        if (Engine::RigidBody* body = car->MainRigidbody())
                            seen.CarsStanding += Engine::Math::Length(body->Velocity()) < Standing;
                    cars += sight == Sight::Seen;
                    seen.CarsNear += Engine::Math::Distance(at, eye) < ViewRange;
                }
                // The parked cars: at the kerbs, in the yards, or left where someone got out.
                int parked = 0;
                for (Game::Vehicle::DrivableVehicle* car :
                     runtime.GetWorld().FindAll<Game::Vehicle::DrivableVehicle>()) {
                    if (car->Controller() || IsTrafficCar(*traffic, *car)) continue;
                    const Engine::Vec3 at = car->GetTransform().Position();
                    parked += SightOf(at, ViewRange) == Sight::Seen;
                    seen.ParkedNear += Engine::Math::Distance(at, eye) < ViewRange;
                }
                for (Game::HumanoidStatusNPC* npc : runtime.GetWorld().FindAll<Game::HumanoidStatusNPC>()) {
                    if (npc->IsDead() || !npc->IsActiveAndEnabled()) continue;
                    const Engine::Vec3 at = npc->GetTransform().Position();
                    const Sight sight = SightOf(at, ViewRange);
                    ++seen.PersonSights[int(sight)];
                    people += sight == Sight::Seen;
                    close += sight == Sight::Seen && Engine::Math::Distance(at, eye) < StreetRange;
                    seen.PeopleNear += Engine::Math::Distance(at, eye) < ViewRange;
                }
                ++seen.Samples;
                seen.Cars += cars;
                seen.Parked += parked;
                seen.People += people;
                seen.WithCar += cars > 0;
                seen.WithParked += parked > 0;
                seen.WithEither += cars + parked > 0;
                seen.WithPerson += people > 0;
                seen.WithPersonClose += close > 0;
            }
            // Each spot's own share, to tell a district's weak streets from its spread.
            const int samples = seen.Samples - before.Samples;
            if (samples > 0)
                std::fprintf(stderr,
                             "sights: %-10s spot (%.0f, %.0f): traffic %3.0f%%, parked %3.0f%%, either %3.0f%%, "
                             "people %3.0f%%, within %.0f m %3.0f%%\n",
                             layout.Description.Districts[district].Name.c_str(), pavements[spot].Point.x,
                             pavements[spot].Point.z, 100.0 * (seen.WithCar - before.WithCar) / samples,
                             100.0 * (seen.WithParked - before.WithParked) / samples,
                             100.0 * (seen.WithEither - before.WithEither) / samples,
                             100.0 * (seen.WithPerson - before.WithPerson) / samples, StreetRange,
                             100.0 * (seen.WithPersonClose - before.WithPersonClose) / samples);
        }
    }

    std::fprintf(stderr, "sights: density %d, %d spots a district, %.0f s counted at each\n", density, spotsPerDistrict,
                 options.Frames * double(Step));
    std::fprintf(stderr, "sights: %-10s %26s | %24s | %10s | %30s | %s\n", "", "traffic cars in view: mean, some",
                 "parked cars: mean, some", "either: some", "people: mean, some, within 40 m",
                 "within 120 m: traffic, parked, people");
    for (size_t district = 0; district < districts; ++district) {
        const Sights& seen = sights[district];
        auto mean = [&](double sum) { return seen.Samples > 0 ? sum / seen.Samples : 0.0; };
        auto share = [&](int part) { return seen.Samples > 0 ? 100.0 * part / seen.Samples : 0.0; };
        std::fprintf(stderr,
                     "sights: %-10s %26.1f %4.0f%% | %18.1f %4.0f%% | %11.0f%% | %14.1f %4.0f%% %9.0f%% | %21.1f %6.1f "
                     "%6.1f%s\n",
                     layout.Description.Districts[district].Name.c_str(), mean(seen.Cars), share(seen.WithCar),
                     mean(seen.Parked), share(seen.WithParked), share(seen.WithEither), mean(seen.People),
                     share(seen.WithPerson), share(seen.WithPersonClose), mean(seen.CarsNear), mean(seen.ParkedNear),
                     mean(seen.PeopleNear),
                     unsettled[district] > 0 ? " (a spot left out: he never walked into another sector)" : "");
        if (seen.Astray > 0)
            std::fprintf(stderr, "sights: %-10s %d counts left out: the camera was more than %.0f m from the hero\n",
                         layout.Description.Districts[district].Name.c_str(), seen.Astray, CameraReach);
    }
    // What keeps the bodies round him out of view: the picture's frame, the ground or the buildings; and how
    // many of the cars stand, since standing cars are bunched in queues that few streets see.
    std::fprintf(stderr, "sights: %-10s %42s | %36s\n", "", "cars within 120 m: unframed, ground, hidden, standing",
                 "people: unframed, ground, hidden");
    for (size_t district = 0; district < districts; ++district) {
        const Sights& seen = sights[district];
        const double carsNear = Near(seen.CarSights);
        std::fprintf(stderr, "sights: %-10s %25.0f%% %6.0f%% %6.0f%% %8.0f%% | %22.0f%% %6.0f%% %6.0f%%\n",
                     layout.Description.Districts[district].Name.c_str(), ShareOf(seen.CarSights, Sight::OutOfFrame),
                     ShareOf(seen.CarSights, Sight::BehindGround), ShareOf(seen.CarSights, Sight::Hidden),
                     carsNear > 0 ? 100.0 * seen.CarsStanding / carsNear : 0.0,
                     ShareOf(seen.PersonSights, Sight::OutOfFrame), ShareOf(seen.PersonSights, Sight::BehindGround),
                     ShareOf(seen.PersonSights, Sight::Hidden));
    }
    report.Vehicles = double(traffic->currentVehicleCount);
    report.Characters = double(traffic->currentPedestrianCount);
    return 0;
}

} // namespace DevTool
