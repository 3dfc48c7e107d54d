/*
 * Draws spawn templates by weight and blends several weight lists into one. Weights are relative:
 * a draw scales to their sum, so a list works before or after normalising. Blending by distance
 * scales normalised copies, then merges them by template. Choosing a driver finds the car's entry,
 * draws from its weights and falls back to a default. Draws share the Traffic random stream, so an
 * added or dropped draw shifts later ones.
 */
#include "game/traffic/SpawnLists.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/framework/GameManager.h"
#include "game/framework/Registered.h"
#include "game/traffic/DummyDriver.h"
#include "game/vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Game {

static const bool spawnListsRegistered =
    Engine::Register<VehicleDriversWeight>() && Engine::Register<CivilianWeightObject>();

Engine::SceneObject* PrefabDistribution::GetRandomPrefab() const {
    if (Chances.empty()) return nullptr;
    float total = 0;
    for (const Chance& chance : Chances) total += chance.Percent;
    const float r = Engine::Random::Shared(Engine::RandomStream::Traffic).Range(0.0f, total);
    float s = 0;
    for (const Chance& chance : Chances) {
        // Weights 30, 50 and 20 with r = 45: 45 is not below 30, but is below 80, so the second is
        // taken.
        if (r < s + chance.Percent) return chance.Prefab.Get();
        s += chance.Percent;
    }
    // Reached when every weight is zero or rounding leaves r at the very end of the sum.
    return Chances.back().Prefab.Get();
}

PrefabDistribution& PrefabDistribution::Normalize() {
    float total = 0;
    for (const Chance& chance : Chances) total += chance.Percent;
    if (total <= 0) return *this;
    // Rounds to two decimals, so the sum can miss 100: three equal weights become 33.33 each,
    // 99.99 together.
    for (Chance& chance : Chances) chance.Percent = std::nearbyint(100 / total * chance.Percent * 100) / 100;
    return *this;
}

PrefabDistribution
PrefabDistribution::AverageDistribution(const std::vector<const PrefabDistribution*>& distributions) {
    PrefabDistribution result;
    for (const PrefabDistribution* distribution : distributions)
        for (const Chance& chance : distribution->Chances) {
            // Entries with the same template are summed, so each template appears once in the
            // result.
            auto same = std::find_if(result.Chances.begin(), result.Chances.end(),
                                     [&](const Chance& c) { return c.Prefab.Get() == chance.Prefab.Get(); });
            if (same != result.Chances.end())
                same->Percent += chance.Percent;
            else
                result.Chances.push_back(chance);
        }
    return result.Normalize();
}

PrefabDistribution PrefabDistribution::AverageDistanceDistribution(
    const std::vector<std::pair<const PrefabDistribution*, float>>& byDistance) {
    float a = 0;
    for (const auto& [distribution, distance] : byDistance) a += 1 / distance;
    std::vector<PrefabDistribution> copies;
    for (const auto& [distribution, distance] : byDistance) {
        PrefabDistribution copy = *distribution;
        copy.Normalize();
        for (Chance& chance : copy.Chances) {
            // Nearer lists count for more: distances 10 and 30 give shares of 0.75 and 0.25.
            // Distances must be above zero.
            chance.Percent = (1 / distance) * (1 / a) * chance.Percent;
            // The cut comes before merging, so small shares of one template in several lists are
            // dropped one by one.
            if (chance.Percent < 0.1f) chance.Percent = 0;
        }
        copies.push_back(std::move(copy));
    }
    std::vector<const PrefabDistribution*> inputs;
    // Pointers are taken only once copies has stopped growing, as growth could move its elements.
    for (const PrefabDistribution& copy : copies) inputs.push_back(&copy);
    return AverageDistribution(inputs).Normalize();
}

std::string PrefabDistribution::GetStatusForLog() const {
    std::string text;
    for (const Chance& chance : Chances)
        text += fmt::format("{}% - {}\n", chance.Percent, chance.Prefab ? chance.Prefab->Name() : std::string());
    return text;
}

Vehicle::DrivableVehicle* CarList::GetRandomVehicle() const {
    if (m_Details.empty()) return nullptr;
    return m_Details[size_t(Engine::Random::Shared(Engine::RandomStream::Traffic).Range(0, Count()))].Get();
}

const SpawnVehicleList* CopsSpawnLists::GetListByStar(int stars) const {
    if (m_Details.empty()) return nullptr;
    // Stars below 1 get the first list and stars beyond the end the last: with three lists, star 5
    // gets index 2.
    return &m_Details[size_t(std::clamp(stars - 1, 0, int(m_Details.size()) - 1))];
}

void VehicleDriversWeight::Describe(Engine::Fields& fields) {
    fields.Add("DefaultDriver", &VehicleDriversWeight::DefaultDriver)
        .Add("VehicleDistributions", &VehicleDriversWeight::VehicleDistributions);
}

Engine::SceneObject* VehicleDriversWeight::GetVehicleDriver(const Vehicle::DrivableVehicle* vehicleTemplate) const {
    for (const VehicleDistribution& entry : VehicleDistributions) {
        if (entry.Vehicle.Get() != vehicleTemplate) continue;
        // A drawn template that is nobody at the wheel gives way to the default driver.
        if (Engine::SceneObject* driver = entry.Distribution.GetRandomPrefab(); driver && driver->Get<DummyDriver>())
            return driver;
        // Only the first entry for a vehicle counts; later duplicates are not tried.
        break;
    }
    if (GameManager::ShowDebugs())
        Engine::Log::Info("Driver for '{}' not find", vehicleTemplate ? vehicleTemplate->Owner().Name() : "");
    return DefaultDriver.Get();
}

void CivilianWeightObject::Describe(Engine::Fields& fields) {
    fields.Add("IsDebug", &CivilianWeightObject::IsDebug).Add("Distribution", &CivilianWeightObject::Distribution);
}

} // namespace Game
