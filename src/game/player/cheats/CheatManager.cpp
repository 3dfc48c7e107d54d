/*
 * Turns presses on the developers' panel into direct changes to the running game. Describe exposes
 * the amounts and, by name, the handlers, which hold no state of their own between presses. A
 * handler that needs a manager, the player or the map's mark looks it up at the moment of the
 * press and changes nothing when it is absent.
 */
#include "game/player/cheats/CheatManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/scene/Layers.h"
#include "game/combat/EntityManager.h"
#include "game/damage/HitEntity.h"
#include "game/framework/GameManager.h"
#include "game/interface/map/MiniMap.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/StatsManager.h"
#include "game/quests/BaseTask.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"

namespace Game::Character::Cheats {

static const bool cheatManagerRegistered = Engine::Register<CheatManager>();

// The operation names are strings through which the handlers are looked up, so renaming a method
// here leaves its string to be kept or changed separately.
void CheatManager::Describe(Engine::Fields& fields) {
    fields.Add("cheatPanel", &CheatManager::cheatPanel)
        .Add("cheatButtons", &CheatManager::cheatButtons)
        .Add("expForAdd", &CheatManager::expForAdd)
        .Add("healthForAdd", &CheatManager::healthForAdd)
        .Add("moneyForAdd", &CheatManager::moneyForAdd)
        .Add("GemsForAdd", &CheatManager::GemsForAdd);
    fields.Operation("AddExperience", &CheatManager::AddExperience)
        .Operation("AddHealth", &CheatManager::AddHealth)
        .Operation("ResetStamina", &CheatManager::ResetStamina)
        .Operation("AddMoney", &CheatManager::AddMoney)
        .Operation("AddGems", &CheatManager::AddGems)
        .Operation("GetWeapon", &CheatManager::GetWeapon)
        .Operation("CompleteTask", &CheatManager::CompleteTask)
        .Operation("Teleport", &CheatManager::Teleport)
        .Operation("ToggleButtons", &CheatManager::ToggleButtons);
}

// The button group is closed in every build, while the panel itself follows the build type.
void CheatManager::OnWake() {
    if (auto* panel = cheatPanel.Get()) panel->SetActive(Engine::Device::IsDevelopmentBuild());
    if (auto* buttons = cheatButtons.Get()) buttons->SetActive(false);
}

void CheatManager::ToggleButtons() {
    if (auto* buttons = cheatButtons.Get()) buttons->SetActive(!buttons->ActiveSelf());
}

void CheatManager::AddExperience() {
    if (auto* levels = Stats::LevelManager::Instance()) levels->AddExperience(expForAdd, false);
}

// Passes the same number twice, so a second press sets the same values again instead of adding to
// them.
void CheatManager::AddHealth() {
    if (HitEntity* player = EntityManager::Instance().CurrentPlayer())
        player->Health.Setup(float(healthForAdd), float(healthForAdd));
}

void CheatManager::ResetStamina() {
    if (Stats::StatsManager* stats = Stats::StatsManager::Instance()) stats->stamina.Set(stats->stamina.Max);
}

// The balance is widened before the addition, so the sum cannot overflow an int: 2147483000 plus
// 1000000 reaches SetMoney as 2148483000.
void CheatManager::AddMoney() { PlayerInfoManager::SetMoney(int64_t(PlayerInfoManager::Money()) + moneyForAdd); }

void CheatManager::AddGems() { PlayerInfoManager::SetGems(int64_t(PlayerInfoManager::Gems()) + GemsForAdd); }

void CheatManager::GetWeapon() { AddMoney(); }

void CheatManager::CompleteTask() {
    GameEventManager* hub = GameEventManager::Instance();
    Qwest* marked = hub ? hub->MarkedQwest : nullptr;
    BaseTask* current = marked ? marked->GetCurrentTask() : nullptr;
    // A missing hub, no marked quest and a quest without a current task all end here, since each
    // null carries on to the next lookup.
    if (!current) {
        if (GameManager::ShowDebugs()) Engine::Log::Info("no marked qwest");
        return;
    }
    marked->MoveToTask(current->NextTask);
}

void CheatManager::Teleport() {
    MiniMap* map = MiniMap::Instance();
    Engine::SceneObject* mark = map ? map->UserMark.Get() : nullptr;
    if (!mark) return;
    // Triggers are passed through (a volume's top is no ground to stand on), and so is the map's own floor,
    // which lies under the city.
    Engine::LayerMask layers = Engine::LayerMask::All();
    // A negative layer number is skipped, leaving the mask as it was.
    for (int layer : {Engine::Layers::FromName("IgnoreRaycast"), MiniMap::MiniMapLayerNumber()})
        if (layer >= 0) layers = layers.Without(layer);
    Engine::RaycastHit hit;
    // The ray starts 1000 above the mark and runs straight down without limit, so the highest
    // surface below that start wins. With the mark at (40, 0, 25) and a roof at height 30, the
    // hero goes to (40, 30, 25), not to the street.
    if (!Engine::Physics::Raycast(mark->GetTransform().Position() + Engine::Vec3(0, 1000, 0), Engine::Vec3(0, -1, 0),
                                  hit, Engine::Physics::NoLimit, layers, Engine::TriggerInteraction::Ignore))
        return;
    if (auto* interactions = PlayerInteractionsManager::Instance()) interactions->TeleportPlayerToPosition(hit.Point);
}

} // namespace Game::Character::Cheats
