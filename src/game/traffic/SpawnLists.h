#pragma once
// What the traffic spawns: weighted choices of templates, vehicle lists with the driver that drives them,
// the police lists by wanted star, the driver model per car, and the pedestrian weight markers that decide
// which people walk each sector.

#include "engine/scene/Component.h"
#include "game/framework/BaseListScriptable.h"
#include "game/vehicles/DrivableVehicle.h"

#include <string>
#include <utility>
#include <vector>

namespace Game {

struct Chance {
    Engine::Ref<Engine::SceneObject> Prefab;
    float Percent = 0;
    static void Describe(Engine::Fields& fields) {
        fields.Add("Prefab", &Chance::Prefab).Add("Percent", &Chance::Percent);
    }
};

/// Templates with percentages; they need not add up to 100 until normalised.
struct PrefabDistribution {
    std::vector<Chance> Chances;
    static void Describe(Engine::Fields& fields) { fields.Add("Chances", &PrefabDistribution::Chances); }

    Engine::SceneObject* GetRandomPrefab() const;
    PrefabDistribution& Normalize();
    static PrefabDistribution AverageDistribution(const std::vector<const PrefabDistribution*>& distributions);
    static PrefabDistribution
    AverageDistanceDistribution(const std::vector<std::pair<const PrefabDistribution*, float>>& byDistance);
    std::string GetStatusForLog() const;
};

/// Vehicle templates to draw from.
struct CarList {
    std::vector<Engine::Ref<Vehicle::DrivableVehicle>> m_Details;
    static void Describe(Engine::Fields& fields) { fields.Add("m_Details", &CarList::m_Details); }
    int Count() const { return int(m_Details.size()); }
    Vehicle::DrivableVehicle* GetRandomVehicle() const;
};

/// Vehicles and the driver template that drives them.
struct SpawnVehicleList {
    Engine::Ref<Engine::SceneObject> m_AutoPilotPrefab;
    CarList m_VehicleList;
    static void Describe(Engine::Fields& fields) {
        fields.Add("m_AutoPilotPrefab", &SpawnVehicleList::m_AutoPilotPrefab)
            .Add("m_VehicleList", &SpawnVehicleList::m_VehicleList);
    }
};

/// Entry k serves wanted star k + 1.
struct CopsSpawnLists {
    std::vector<SpawnVehicleList> m_Details;
    static void Describe(Engine::Fields& fields) { fields.Add("m_Details", &CopsSpawnLists::m_Details); }
    const SpawnVehicleList* GetListByStar(int stars) const;
};

struct VehicleDistribution {
    Engine::Ref<Vehicle::DrivableVehicle> Vehicle;
    PrefabDistribution Distribution;
    static void Describe(Engine::Fields& fields) {
        fields.Add("Vehicle", &VehicleDistribution::Vehicle).Add("Distribution", &VehicleDistribution::Distribution);
    }
};

/// Which driver model sits in which car.
class VehicleDriversWeight : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::SceneObject> DefaultDriver;
    std::vector<VehicleDistribution> VehicleDistributions;

    Engine::SceneObject* GetVehicleDriver(const Vehicle::DrivableVehicle* vehicleTemplate) const;
};

/// A marker whose position decides the sectors its people walk.
class CivilianWeightObject : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    bool IsDebug = false;
    PrefabDistribution Distribution;
};

} // namespace Game
