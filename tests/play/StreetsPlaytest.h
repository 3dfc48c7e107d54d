#pragma once
// A play test of the traffic that sets up its own street: it finds a link near the hero that fits what it needs
// and sends a car of the traffic onto it, rather than waiting for the traffic's own course to bring one.

#include "WorldPlaytest.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/traffic/TrafficDriver.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cmath>

namespace Testing {

class StreetsPlaytest : public WorldPlaytest {
protected:
    /// True when a traffic light stands within `reach` of the point.
    static bool NearALight(Engine::Vec3 at, float reach) {
        for (const Game::TrafficLight* light : Engine::World::Current().FindAll<Game::TrafficLight>())
            if (Engine::Math::Distance(light->GetTransform().Position(), at) < reach) return true;
        return false;
    }
    /// Puts out every light within `reach` of the point, those in sectors still asleep too: they would wake as
    /// the hero comes near and hold the cars there at red.
    static void PutOutLights(Engine::Vec3 at, float reach) {
        for (Game::TrafficLight* light : Engine::World::Current().FindAll<Game::TrafficLight>(true))
            if (Engine::Math::Distance(light->GetTransform().Position(), at) < reach) light->Owner().SetActive(false);
    }
    /// A link of the road map and the way along lane 1 of it.
    struct Link {
        int from = -1, to = -1;
        Engine::Vec3 start, end, way;
        float length = 0;
    };
    /// The run of link a car sent onto it needs to be stopped by the hero stepping into its lane: set down 3 m in
    /// at 8 m/s, a second later it has come some 10 m, at no more than 11 m/s, and the hero steps in where its look
    /// reaches at that speed, up to 14 m further on. That is some 27 m in, and 34 m leaves the car's length and more
    /// before the link's end, where it would turn away from him.
    static constexpr float RunToStopForTheHero = 34;
    /// The link nearest `near` whose lane 1 lies in the sectors round the hero all along and that `fits`. A test
    /// that sends a car there drives it where it chose, not where the traffic happened to be.
    template <class Fits>
    static Link NearestLink(Engine::Vec3 near, Fits fits) {
        Game::TrafficManager& traffic = *Game::TrafficManager::Instance();
        const Game::RoadMap& roads = *traffic.m_RoadMapCars;
        const Game::SectorManager& sectors = Game::SectorManager::Instance();
        Link best;
        float nearest = Engine::Math::Infinity;
        for (int from = 0; from < roads.Count(); ++from)
            for (const Game::RoadMapLink& next : roads[from].links) {
                Link link{from, next.index};
                traffic.CalcTargetPoint(roads, from, link.to, 1, link.start, link.end);
                const Engine::Vec3 run(link.end.x - link.start.x, 0, link.end.z - link.start.z);
                link.length = Engine::Math::Length(run);
                if (link.length < 1) continue;
                link.way = run / link.length;
                const Engine::Vec3 middle = (link.start + link.end) * 0.5f;
                const float d = Engine::Math::Distance(middle, near);
                if (d >= nearest || !sectors.IsInActiveSector(link.start) || !sectors.IsInActiveSector(link.end) ||
                    !sectors.IsInActiveSector(middle) || !fits(link))
                    continue;
                nearest = d, best = link;
            }
        return best;
    }
    /// Sends the car onto lane `line` of the link, `along` metres from the lane's start, driving at `speed`.
    static void SendOnto(Game::TrafficDriver& driver, const Link& link, int line, float along, float speed) {
        Engine::RigidBody& car = *driver.Vehicle()->MainRigidbody();
        driver.Init(*Game::TrafficManager::Instance()->m_RoadMapCars, &car, nullptr, link.from, link.to, line);
        const Engine::Vec3 lane = Engine::Math::Normalize(
            Engine::Vec3(driver.LaneEnd().x - driver.LaneStart().x, 0, driver.LaneEnd().z - driver.LaneStart().z));
        car.GetTransform().SetPose(OnGround(driver.LaneStart() + lane * along) + Engine::Vec3(0, 0.6f, 0),
                                   Engine::Math::LookRotation(lane));
        car.SetVelocity(lane * speed);
        car.SetAngularVelocity(Engine::Vec3(0));
    }
    /// The hero steps into the lane `lane` of the driver's car, facing it, just where its look ahead reaches at
    /// its speed now: nearer than that, a car at its cruise could not stop short of him.
    void StepInFrontOf(Game::TrafficDriver& driver, Engine::Vec3 lane) {
        const float speed = Engine::Math::Length(driver.Vehicle()->MainRigidbody()->Velocity());
        const float reach =
            std::max(speed * Game::TrafficDriver::CollideTriggerSpeedCoef, Game::TrafficDriver::MinTriggerSize);
        const Engine::Vec3 spot = OnGround(driver.GetTransform().Position() + lane * (reach + 0.5f));
        player->GetTransform().SetPosition(spot + Engine::Vec3(0, 0.05f, 0));
        player->GetTransform().SetRotation(Engine::Math::LookRotation(-lane));
    }
    /// True when a car nobody drives stands on or beside lane 1 of the link, `from` metres from its start on.
    static bool ParkedOnTheLane(const Link& link, float from) {
        for (auto* vehicle : Engine::World::Current().FindAll<Game::Vehicle::DrivableVehicle>()) {
            if (!vehicle->Owner().ActiveInHierarchy() || vehicle->Owner().GetInChildren<Game::TrafficDriver>(true))
                continue;
            const Engine::Vec3 d = vehicle->GetTransform().Position() - link.start;
            const float along = Engine::Math::Dot(Engine::Vec3(d.x, 0, d.z), link.way);
            const float aside =
                std::abs(Engine::Math::Dot(Engine::Vec3(d.x, 0, d.z), Engine::Vec3(link.way.z, 0, -link.way.x)));
            if (along > from - 3 && along < link.length + 3 && aside < 2.5f) return true;
        }
        return false;
    }
    /// True when a car nobody drives, other than `but`, stands within `reach` of the point.
    static bool NearAParkedCar(Engine::Vec3 at, float reach, const Game::Vehicle::DrivableVehicle* but = nullptr) {
        for (auto* vehicle : Engine::World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
            if (vehicle != but && vehicle->Owner().ActiveInHierarchy() &&
                !vehicle->Owner().GetInChildren<Game::TrafficDriver>(true) &&
                Engine::Math::Distance(vehicle->GetTransform().Position(), at) < reach)
                return true;
        return false;
    }
};

} // namespace Testing
