#pragma once
// Switches the city's near-only objects with their sectors: static props, props that turn physical,
// respawners. They are filed once, by the sector they stand in, and from then on switched on when their
// sector wakes and off when it sleeps, so that outside the active sectors they cost nothing.

#include "engine/scene/Component.h"

#include <map>
#include <vector>

namespace Game {

class SectorManager;

/// Marks a static prop of the city that exists only while its sector is active.
class CityObject : public Engine::Component {};

class StashManager : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> RootCity;
    std::vector<Engine::Ref<Engine::SceneObject>> ObjectsToManage; ///< filed at start, then let go

    static void Describe(Engine::Fields& fields);

    /// The registered manager, else the first in the loaded scenes; null when there is none.
    static StashManager* Instance();

    void SectorsToUnstash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, true); }
    void SectorsToStash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, false); }
    void ToggleSectorsObjects(const std::vector<int>& sectors, bool active);
    /// Objects switched on in one fixed step as the grid wakes sectors.
    static constexpr size_t SwitchedInAStep = 16;
    /// Sectors the grid woke whose objects are not all on yet.
    size_t SectorsToSwitch() const { return switching_.size(); }
    /// The men's marks of these awake sectors whose men went back get them again.
    void PlaceMenAgain(const std::vector<int>& sectors);
    /// Gathers what the scene has to manage into ObjectsToManage, keeping what is listed already.
    void UpdateObjects();

    /// The objects filed under a sector (−1: outside the grid).
    std::vector<Engine::SceneObject*> SectorObjects(int sector) const;
    /// Whether it has filed its objects and switched them with their sectors.
    bool Started() const { return started_; }

private:
    void OnWake() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnDestroy() override;
    void Wake(const std::vector<int>& sectors);
    void Sleep(const std::vector<int>& sectors);
    void StockRespawnersPools(const SectorManager& sectors, const std::vector<int>& active);

    std::map<int, std::vector<Engine::Ref<Engine::SceneObject>>> objectsMap_;
    struct Switching {
        int Sector;
        size_t Done = 0; ///< of the sector's objects, in the order filed
    };
    std::vector<Switching> switching_;
    bool started_ = false;
};

/// The tool beside the manager that rebuilds its list.
class StashHelper : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    void UpdateObjects();
};

} // namespace Game
