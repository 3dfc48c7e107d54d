// Where the city keeps its parked vehicles: every respawner under "Vehicles" holds a vehicle of the list, on
// land, out of every building, off the street props and clear of every other parked vehicle, so that what it
// brings back has room to stand and be walked round.

#include "../city/IslandArt.h"

#include "art/city/PropMeshes.h"
#include "art/vehicles/VehicleList.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/JsonFull.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Art;
using namespace Art::Vehicles;
using Engine::Json;

struct Parked {
    std::string Name, Model;
    Vec2 At{0};
    float Yaw = 0;    ///< degrees
    Vec2 Centre{0};   ///< of the footprint, in the vehicle's own frame (x across, y along)
    Vec2 HalfSize{0}; ///< of the footprint
    Vec2 Doors[2]{};  ///< where the driver stands to get in on the left and on the right, in its own frame
    /// A point of the vehicle's own frame in the world.
    Vec2 World(Vec2 local) const {
        float s = std::sin(Yaw * Math::Deg2Rad), c = std::cos(Yaw * Math::Deg2Rad);
        return At + Vec2(local.x * c + local.y * s, -local.x * s + local.y * c);
    }
    /// A point of the footprint in the world, `u` and `v` from -1 to 1 across and along it.
    Vec2 Corner(float u, float v) const { return World(Centre + Vec2(u * HalfSize.x, v * HalfSize.y)); }
};

constexpr float HeroWidth = 0.7f; ///< his capsule across, and a hand's width to spare

/// How far a point on the ground lies outside a street prop's collider.
float ClearanceFromProp(const City::StreetProp& prop, Vec2 q) {
    const Vec3 half = City::InfoOf(prop.Kind).Half;
    float s = std::sin(prop.Heading * Math::Deg2Rad), c = std::cos(prop.Heading * Math::Deg2Rad);
    Vec2 d = q - Vec2(prop.Position.x, prop.Position.z);
    Vec2 local(d.x * c - d.y * s, d.x * s + d.y * c);
    return glm::length(glm::max(glm::abs(local) - Vec2(half.x, half.z), Vec2(0)));
}

std::vector<Parked> ParkedVehicles() {
    std::vector<Parked> found;
    const Json* vehicles = Engine::Assets::ReadJson("templates/vehicles/Vehicles");
    if (!vehicles) {
        ADD_FAILURE() << "no vehicles in the city";
        return found;
    }
    const Json::json_pointer prefabAt("/components/ObjectRespawner/ObjectPrefab/template");
    for (const auto& [name, child] : vehicles->at("children").items()) {
        if (!child.contains(prefabAt)) continue; // the garage's respawner is handed its vehicle in play
        std::string error;
        const Json* resolved = Engine::Templates::Resolved(child.at(prefabAt).get<std::string>(), &error);
        if (!resolved) {
            ADD_FAILURE() << name << ": " << error;
            continue;
        }
        Parked p;
        p.Name = name;
        p.Model = resolved->at(Json::json_pointer("/components/VehicleRig/Model")).get<std::string>();
        p.At = {child.at("position")[0].get<float>(), child.at("position")[2].get<float>()};
        p.Yaw = child.contains("rotation") ? child.at("rotation")[1].get<float>() : 0.0f;
        VehicleModel model = BuildVehicle(p.Model);
        Engine::Bounds bounds = model.Distant.ComputeBounds();
        p.Doors[0] = {model.Points.EnterLeft.x, model.Points.EnterLeft.z};
        p.Doors[1] = {model.Points.EnterRight.x, model.Points.EnterRight.z};
        p.Centre = {bounds.Center().x, bounds.Center().z};
        p.HalfSize = {bounds.Size().x * 0.5f, bounds.Size().z * 0.5f};
        found.push_back(p);
    }
    return found;
}

TEST(Parking, EveryParkedVehicleHasRoomToStandAndBeWalkedRound) {
    const City::CityLayout& layout = Testing::IslandLayout();
    std::vector<Parked> parked = ParkedVehicles();
    EXPECT_GT(parked.size(), 10u);
    for (size_t i = 0; i < parked.size(); ++i) {
        const Parked& p = parked[i];
        SCOPED_TRACE(p.Name);
        EXPECT_FALSE(BuildVehicle(p.Model).Parts.empty()) << p.Model << " is not a model of the list";
        // The footprint, sampled about half a metre apart.
        for (float u = -1; u <= 1.01f; u += 0.25f)
            for (float v = -1; v <= 1.01f; v += 0.125f) {
                Vec2 q = parked[i].Corner(u, v);
                ASSERT_TRUE(layout.OnLand(q)) << q.x << ", " << q.y << " is in the water";
                ASSERT_FALSE(layout.BuildingAt(q)) << q.x << ", " << q.y << " is inside a building";
                for (const City::StreetProp& prop : layout.Props)
                    // A lamp or a bin on the pavement leaves the hero room to pass between it and the car's flank.
                    ASSERT_GT(ClearanceFromProp(prop, q), HeroWidth)
                        << "a street prop (kind " << int(prop.Kind) << ") at " << prop.Position.x << ", "
                        << prop.Position.z << " stands too close to " << q.x << ", " << q.y;
                for (size_t j = 0; j < parked.size(); ++j) {
                    if (j == i) continue;
                    const Parked& o = parked[j];
                    // In the other's frame, outside its footprint.
                    float s = std::sin(o.Yaw * Math::Deg2Rad), c = std::cos(o.Yaw * Math::Deg2Rad);
                    Vec2 d = q - o.At;
                    Vec2 local = Vec2(d.x * c - d.y * s, d.x * s + d.y * c) - o.Centre;
                    ASSERT_FALSE(std::abs(local.x) < o.HalfSize.x && std::abs(local.y) < o.HalfSize.y)
                        << "it stands in " << o.Name;
                }
            }
    }
}

// The hero walks to the door on his side and stands there while it opens: a bin or a lamp on that spot
// leaves him pressed against it until his walk gives up and drops him into the seat.
TEST(Parking, NothingStandsWhereTheDriverWaitsAtEitherDoor) {
    const City::CityLayout& layout = Testing::IslandLayout();
    for (const Parked& p : ParkedVehicles()) {
        SCOPED_TRACE(p.Name);
        for (Vec2 door : p.Doors) {
            Vec2 q = p.World(door);
            EXPECT_TRUE(layout.OnLand(q)) << q.x << ", " << q.y << " is in the water";
            EXPECT_FALSE(layout.BuildingAt(q)) << q.x << ", " << q.y << " is inside a building";
            for (const City::StreetProp& prop : layout.Props)
                EXPECT_GT(ClearanceFromProp(prop, q), HeroWidth / 2 + 0.1f)
                    << "a street prop (kind " << int(prop.Kind) << ") at " << prop.Position.x << ", " << prop.Position.z
                    << " stands at the door at " << q.x << ", " << q.y;
        }
    }
}

} // namespace
