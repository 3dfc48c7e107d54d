/*
 * Keeps the list of stations and carries the player from street to map to street. Stations add
 * themselves through RegisterMetro; GetInMetro hands the current one a callback, and when its
 * entry is over EnteredMetro calms the police, enlarges the map and opens the panel. TakeTheSubway
 * or ExitMetro then passes control to a station's ExitFromMetro, and it is the station that clears
 * InMetro at the end.
 */
#include "game/traffic/metro/MetroManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/FactionsManager.h"
#include "game/framework/Registered.h"
#include "game/interface/map/MiniMap.h"
#include "game/interface/menus/UIGame.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/traffic/metro/Metro.h"
#include "game/traffic/metro/MetroPanel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Game::Metro {

static const bool metroManagerRegistered = Engine::Register<MetroManager>({.WakeOrder = -50});

void MetroManager::Describe(Engine::Fields& fields) {
    fields.Add("MetroPanel", &MetroManager::MetroPanel);
    fields.Operation("GetInMetro", &MetroManager::GetInMetro)
        .Operation("TakeTheSubway", &MetroManager::TakeTheSubway)
        .Operation("ExitMetro", &MetroManager::ExitMetro);
}

// Callers that can do without a manager ask InstanceExists first, as MetroPanel::OnEnable does.
MetroManager& MetroManager::Instance() {
    MetroManager* manager = Registered<MetroManager>().Get();
    if (!manager) throw std::runtime_error("Metro Manager not find");
    return *manager;
}

bool MetroManager::InstanceExists() { return Registered<MetroManager>().Get() != nullptr; }

void MetroManager::OnWake() {
    Registered<MetroManager>() = this;
    slowUpdate = SlowUpdateProc([this] { HideFarButton(); }, SlowUpdateProcTime);
}

void MetroManager::OnDestroy() {
    // Compared first, so that destroying an old manager does not unregister a newer one that has
    // woken since.
    if (Registered<MetroManager>().Get() == this) Registered<MetroManager>() = nullptr;
}

void MetroManager::OnStart() {
    auto* hub = Character::PlayerInteractionsManager::Instance();
    if (!hub) return;
    if (Character::Player* body = hub->Player()) player = &body->GetTransform();
    getInButton = hub->GetInMetroButton;
}

void MetroManager::RegisterMetro(Metro& station) {
    if (std::find(Metros.begin(), Metros.end(), Engine::Ref<Metro>(&station)) == Metros.end())
        Metros.push_back(&station);
}

void MetroManager::Approach(Metro& station) {
    CurrentMetro = &station;
    if (getInButton && !InMetro) getInButton->SetActive(true);
}

// This only hides the button; showing it is left to Approach. CurrentMetro is kept, so the station
// can still be entered by its stairs.
void MetroManager::HideFarButton() {
    if (!player || !CurrentMetro || !getInButton) return;
    if (Engine::Math::Distance(player->Position(), CurrentMetro->GetTransform().Position()) > DistanceToDisableButton)
        getInButton->SetActive(false);
}

void MetroManager::GetInMetro() {
    // A station's trigger calls this repeatedly while the player stands in it, so calls after the
    // first must do nothing.
    if (InMetro || !CurrentMetro) return;
    if (getInButton) getInButton->SetActive(false);
    // A station without an entry cutscene calls back at once, so EnteredMetro may have run before
    // InMetro is set below.
    CurrentMetro->EnterInMetro([manager = Engine::Ref<MetroManager>(this)] {
        if (manager) manager->EnteredMetro();
    });
    InMetro = true;
}

void MetroManager::EnteredMetro() {
    ChangePoliceRelationOnEnter();
    if (MiniMap* map = MiniMap::Instance()) map->ChangeMapSize(true);
    if (MetroPanel) MetroPanel->Open();
}

void MetroManager::ChangePoliceRelationOnEnter() {
    FactionsManager& factions = FactionsManager::Instance();
    // Two points of standing make a star and fractions are dropped: -5 gives 2 stars and is
    // calmed, -6 gives 3 and is left alone.
    int stars = int(std::abs(factions.GetPlayerRelationsValue(Faction::Police)) / 2);
    if (stars < 1 || stars > MaxCopStarsToLostAttention) return;
    factions.ChangePlayerRelations(Faction::Police, PoliceCalming);
    factions.ChangePlayerRelations(Faction::Police, PoliceCalming);
}

void MetroManager::TakeTheSubway() {
    if (!CurrentMetro || !TerminusMetro) return;
    // The panel paused the game when it opened, and the exit cutscene needs it running.
    if (UI::UIGame* game = UI::UIGame::Instance()) game->Resume();
    TerminusMetro->ExitFromMetro();
}

void MetroManager::ExitMetro() {
    if (CurrentMetro) CurrentMetro->ExitFromMetro();
}

} // namespace Game::Metro
