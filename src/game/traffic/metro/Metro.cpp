#include "game/traffic/metro/Metro.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ads/AdsManager.h"
#include "game/framework/sectors/SectorManager.h"
#include "game/framework/stash/StashManager.h"
#include "game/interface/map/MetroMarkForMiniMap.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/metro/Cutscene.h"
#include "game/traffic/metro/MetroManager.h"
#include "game/vehicles/DrivableVehicle.h"

#include <algorithm>
#include <array>

namespace Game::Metro {

static const bool metroRegistered = Engine::Register<Metro>();

namespace {
constexpr size_t MostObstructive = 64; ///< colliders looked at in the box: the stairwell's own, and the vehicles'
}

void Metro::Describe(Engine::Fields& fields) {
    fields.Add("EnterPoint", &Metro::EnterPoint)
        .Add("MainEnterCutsceneManager", &Metro::MainEnterCutsceneManager)
        .Add("MainExitCutsceneManager", &Metro::MainExitCutsceneManager)
        .Add("MetroMark", &Metro::MetroMark)
        .Add("DeathBox", &Metro::DeathBox);
}

void Metro::OnWake() {
    if (!MetroMark) MetroMark = GetInChildren<MetroMarkForMiniMap>(true);
}

void Metro::OnStart() { MetroManager::Instance().RegisterMetro(*this); }

void Metro::OnTriggerStay(Engine::Collider& other) {
    auto* player = other.GetInParent<Character::Player>(true);
    if (!player) return;
    auto* hub = Character::PlayerInteractionsManager::Instance();
    if (player->IsFlying() || (hub && hub->IsInVehicle())) return;
    if (player->GetTransform().Position().y - GetTransform().Position().y >= MetroHight) {
        m_WaitForStreet = false;
        return;
    }
    // Taken in again where the last walk gave up, he would be walked at the same obstacle for good.
    if (m_WaitForStreet) return;
    MetroManager::Instance().GetInMetro();
}

void Metro::EnterInMetro(std::function<void()> callback) {
    MetroManager::Instance().CurrentMetro = this;
    if (!MainEnterCutsceneManager) {
        if (callback) callback();
        return;
    }
    MainEnterCutsceneManager->Init(std::move(callback), [station = Engine::Ref<Metro>(this)] {
        if (station) station->GaveUpWalk();
    });
}

void Metro::ExitMetroCallback() {
    MetroManager& manager = MetroManager::Instance();
    manager.InMetro = false;
    manager.ComingUp = false;
}

void Metro::GaveUpWalk() {
    ExitMetroCallback();
    m_WaitForStreet = true;
}

void Metro::ExitFromMetro() {
    AdsManager::ShowFullscreenAd([](AdsResult) {});
    MetroManager& manager = MetroManager::Instance();
    manager.CurrentMetro = this;
    manager.TerminusMetro = nullptr;
    manager.ComingUp = true;
    if (auto* hub = Character::PlayerInteractionsManager::Instance(); hub && EnterPoint)
        hub->TeleportPlayerToPosition(*EnterPoint);
    RepeopleStreetsStillAwake();
    auto out = [station = Engine::Ref<Metro>(this)] {
        if (station) station->ExitMetroCallback();
    };
    if (MainExitCutsceneManager)
        MainExitCutsceneManager->Init(out, [station = Engine::Ref<Metro>(this)] {
            if (station) station->GaveUpWalk();
        });
    else
        out();
}

// Underground, the men of the awake sectors went back to the pools, but the sectors stayed awake, and a mark
// places its man only as its sector wakes. The sectors round this exit that the sector manager will not wake
// again, being awake already, get their men back now, before he walks up into them; the others wake as the
// sector manager follows him here.
void Metro::RepeopleStreetsStillAwake() {
    StashManager* stash = StashManager::Instance();
    if (!stash || !stash->Started() || !SectorManager::Exists() || !EnterPoint) return;
    const SectorManager& sectors = SectorManager::Instance();
    const std::vector<int> active = sectors.GetAllActiveSectors();
    std::vector<int> awake;
    for (int sector : sectors.GetAroundSectors(sectors.GetSector(EnterPoint->Position())))
        if (std::find(active.begin(), active.end(), sector) != active.end()) awake.push_back(sector);
    stash->PlaceMenAgain(awake);
}

void Metro::RemoveObstructive() {
    const Engine::Transform& frame = GetTransform();
    std::array<Engine::Ref<Engine::Collider>, MostObstructive> found;
    int count = Engine::Physics::OverlapBox(frame.TransformPoint(DeathBox.Center), DeathBox.Extents, frame.Rotation(),
                                            found, Engine::LayerMask::All(), Engine::TriggerInteraction::Ignore);
    m_ObstructiveRigids.clear();
    for (int i = 0; i < count; ++i) {
        Engine::RigidBody* body = found[size_t(i)] ? found[size_t(i)]->AttachedBody() : nullptr;
        if (body && std::find(m_ObstructiveRigids.begin(), m_ObstructiveRigids.end(),
                              Engine::Ref<Engine::RigidBody>(body)) == m_ObstructiveRigids.end())
            m_ObstructiveRigids.push_back(body);
    }
    for (Engine::Ref<Engine::RigidBody>& body : m_ObstructiveRigids)
        if (body)
            if (auto* vehicle = body->GetInParent<Vehicle::DrivableVehicle>(true)) vehicle->DestroyVehicle();
}

} // namespace Game::Metro
