#include "game/framework/stash/StashManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/combat/areas/EffectArea.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/traffic/TrafficLight.h"

#include <algorithm>

namespace Game {

static const bool stashManagerRegistered = Engine::Register<StashManager>({.WakeOrder = -70}) &&
                                           Engine::Register<StashHelper>() && Engine::Register<CityObject>();

void StashManager::Describe(Engine::Fields& fields) {
    fields.Add("RootCity", &StashManager::RootCity).Add("ObjectsToManage", &StashManager::ObjectsToManage);
    fields.Operation("UpdateObjects", &StashManager::UpdateObjects);
}

StashManager* StashManager::Instance() { return RegisteredOrFound<StashManager>(); }

void StashManager::OnWake() {
    if (!Registered<StashManager>()) Registered<StashManager>() = this;
}

void StashManager::OnDestroy() {
    if (Registered<StashManager>().Get() == this) Registered<StashManager>().Reset();
}

void StashManager::OnStart() {
    // The city builds its props when the scene loads, so they are gathered now rather than listed beforehand.
    UpdateObjects();
    SectorManager& sectors = SectorManager::Instance();
    std::vector<int> active = sectors.GetAllActiveSectors();
    for (auto& entry : ObjectsToManage) {
        Engine::SceneObject* object = entry.Get();
        if (!object) continue;
        int sector = sectors.GetSector(object->GetTransform().Position());
        objectsMap_[sector].push_back(object);
        object->SetActive(std::find(active.begin(), active.end(), sector) != active.end());
    }
    sectors.AddOnLeaveListener(*this, [](const std::vector<int>& list) { BaseNPC::SendBackFromSectors(list); });
    sectors.AddOnActivateListener(*this, [this](const std::vector<int>& list) { Wake(list); });
    sectors.AddOnDeactivateListener(*this, [this](const std::vector<int>& list) { Sleep(list); });
    ObjectsToManage.clear();
    started_ = true;
    StockRespawnersPools(sectors, active);
}

// The respawners out of reach placed nobody at load, so their pools hold only what the first copies left: the
// first step into a new block would make its people while the game runs, and the refills queued as the block
// round the player took its people would follow, a copy every 0.6 s for the first half minute of play. The
// pools are stocked now instead, while the city loads: each template of a respawner in reach, and of a man's
// respawner in the ring of sectors a step wakes, with as many copies as that ring has men of it and never fewer
// than a refill makes (so that the refills already queued find their pools stocked and make nothing). The
// ring's pick-ups are left to be made as they come: they are cheap beside a man, and would only hold memory.
void StashManager::StockRespawnersPools(const SectorManager& sectors, const std::vector<int>& active) {
    if (!PoolManager::Exists()) return;
    std::vector<int> ring;
    for (int sector : active)
        for (int around : sectors.GetAroundSectors(sector))
            if (std::find(active.begin(), active.end(), around) == active.end() &&
                std::find(ring.begin(), ring.end(), around) == ring.end())
                ring.push_back(around);
    // In the order the stash filed them, so that a load makes its copies in the same order every time.
    std::vector<std::pair<Engine::SceneObject*, int>> wanted;
    auto gather = [&](const std::vector<int>& list, int each) {
        for (int sector : list)
            if (auto found = objectsMap_.find(sector); found != objectsMap_.end())
                for (auto& object : found->second)
                    if (ObjectRespawner* respawner = object ? object->Get<ObjectRespawner>() : nullptr)
                        if (Engine::SceneObject* prefab = respawner->ObjectPrefab.Get();
                            prefab && (each == 0 || respawner->ObjectType == RespawnedObjectType::Entity)) {
                            auto same = std::find_if(wanted.begin(), wanted.end(),
                                                     [&](const auto& entry) { return entry.first == prefab; });
                            if (same == wanted.end()) same = wanted.insert(wanted.end(), {prefab, 0});
                            same->second += each;
                        }
    };
    gather(active, 0);
    gather(ring, 1);
    PoolManager& pools = PoolManager::Instance();
    for (auto& [prefab, count] : wanted) pools.StockVacant(*prefab, std::max(count, PoolManager::RefillSize));
}

// A sector switched on wakes some sixty objects: its people come from the pools, its parked cars are placed, its
// lights and props join the physics. The three sectors of a step into a new block took a frame several times the
// usual one, so they are switched on a few objects a fixed step, the nearest to the viewer first. A block away,
// they are all on in a few tenths of a second, long before he gets there. A jump across the city (a load, the
// hospital, the metro) wakes a whole block behind its fade, whose men must stand at their marks as it shows: that
// is switched on at once. Sectors put to sleep are switched off at once: their men have just gone back to the
// pools that the sectors waking draw on, and a mark left awake there without its man would wait for nobody.
void StashManager::Wake(const std::vector<int>& sectors) {
    SectorManager& grid = SectorManager::Instance();
    const int from = grid.ViewerSector(); // the listeners hear of a change before the grid takes it
    const int to = grid.GetSector(grid.DynamicWorldCenter());
    if (from < 0 || to < 0 || grid.DistanceInSectors(from, to) > 1.5f) {
        std::erase_if(switching_, [&](const Switching& entry) {
            return std::find(sectors.begin(), sectors.end(), entry.Sector) != sectors.end();
        });
        SectorsToUnstash(sectors);
        return;
    }
    for (int sector : sectors) {
        auto queued = std::find_if(switching_.begin(), switching_.end(),
                                   [&](const Switching& entry) { return entry.Sector == sector; });
        if (queued == switching_.end()) switching_.push_back({sector});
    }
}

void StashManager::Sleep(const std::vector<int>& sectors) {
    std::erase_if(switching_, [&](const Switching& entry) {
        return std::find(sectors.begin(), sectors.end(), entry.Sector) != sectors.end();
    });
    SectorsToStash(sectors);
}

void StashManager::OnFixedStep() {
    size_t budget = SwitchedInAStep;
    while (budget > 0 && !switching_.empty()) {
        auto next = switching_.begin();
        if (const int viewer = SectorManager::Exists() ? SectorManager::Instance().ViewerSector() : -1; viewer >= 0) {
            const SectorManager& grid = SectorManager::Instance();
            next = std::min_element(switching_.begin(), switching_.end(), [&](const Switching& a, const Switching& b) {
                return grid.DistanceInSectors(viewer, a.Sector) < grid.DistanceInSectors(viewer, b.Sector);
            });
        }
        auto found = objectsMap_.find(next->Sector);
        const size_t count = found == objectsMap_.end() ? 0 : found->second.size();
        const size_t end = std::min(count, next->Done + budget);
        for (size_t i = next->Done; i < end; ++i)
            if (Engine::SceneObject* object = found->second[i].Get()) object->SetActive(true);
        budget -= end - next->Done;
        next->Done = end;
        if (end >= count) switching_.erase(next);
    }
}

void StashManager::ToggleSectorsObjects(const std::vector<int>& sectors, bool active) {
    for (int sector : sectors) {
        auto found = objectsMap_.find(sector);
        if (found == objectsMap_.end()) continue;
        for (auto& object : found->second)
            if (object) object->SetActive(active);
    }
}

void StashManager::PlaceMenAgain(const std::vector<int>& sectors) {
    for (int sector : sectors)
        if (auto found = objectsMap_.find(sector); found != objectsMap_.end())
            for (auto& object : found->second)
                if (ObjectRespawner* respawner = object ? object->Get<ObjectRespawner>() : nullptr)
                    respawner->PlaceManAgain();
}

std::vector<Engine::SceneObject*> StashManager::SectorObjects(int sector) const {
    std::vector<Engine::SceneObject*> objects;
    if (auto found = objectsMap_.find(sector); found != objectsMap_.end())
        for (auto& object : found->second)
            if (object) objects.push_back(object.Get());
    return objects;
}

void StashManager::UpdateObjects() {
    std::vector<Engine::SceneObject*> collected;
    if (RootCity) {
        for (CityObject* prop : RootCity->GetAllInChildren<CityObject>()) collected.push_back(&prop->Owner());
        for (PseudoDynamicObject* prop : RootCity->GetAllInChildren<PseudoDynamicObject>())
            collected.push_back(&prop->Owner());
    }
    const Engine::World& world = Engine::World::Current();
    for (ObjectRespawner* respawner : world.FindAll<ObjectRespawner>()) collected.push_back(&respawner->Owner());
    for (TrafficLight* light : world.FindAll<TrafficLight>()) collected.push_back(&light->Owner());
    for (EffectArea* area : world.FindAll<EffectArea>()) collected.push_back(&area->Owner());
    size_t before = 0;
    for (auto& kept : ObjectsToManage) {
        if (!kept) continue;
        ++before;
        std::erase(collected, kept.Get());
    }
    std::erase_if(ObjectsToManage, [](const Engine::Ref<Engine::SceneObject>& entry) { return !entry; });
    for (Engine::SceneObject* object : collected)
        if (std::find_if(ObjectsToManage.begin(), ObjectsToManage.end(),
                         [&](const auto& entry) { return entry.Get() == object; }) == ObjectsToManage.end())
            ObjectsToManage.push_back(object);
    Engine::Log::Info("{}: {} objects added, {} managed", DebugName(), ObjectsToManage.size() - before,
                      ObjectsToManage.size());
}

void StashHelper::Describe(Engine::Fields& fields) { fields.Operation("UpdateObjects", &StashHelper::UpdateObjects); }

void StashHelper::UpdateObjects() {
    if (StashManager* manager = Get<StashManager>()) manager->UpdateObjects();
}

} // namespace Game
