#include "game/player/cheats/CheatManager.h"

#include "engine/platform/Device.h"
#include "game/combat/EntityManager.h"
#include "game/damage/HitEntity.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/StatsManager.h"

namespace Game::Character::Cheats {

static const bool registered = Engine::Register<CheatManager>();

void CheatManager::Describe(Engine::Fields& fields) {
    fields.Add("cheatPanel", &CheatManager::cheatPanel)
        .Add("expForAdd", &CheatManager::expForAdd)
        .Add("healthForAdd", &CheatManager::healthForAdd)
        .Add("moneyForAdd", &CheatManager::moneyForAdd)
        .Add("GemsForAdd", &CheatManager::GemsForAdd);
    fields.Operation("AddExperience", &CheatManager::AddExperience)
        .Operation("AddHealth", &CheatManager::AddHealth)
        .Operation("ResetStamina", &CheatManager::ResetStamina)
        .Operation("AddMoney", &CheatManager::AddMoney)
        .Operation("AddGems", &CheatManager::AddGems)
        .Operation("GetWeapon", &CheatManager::GetWeapon);
}

void CheatManager::OnWake() {
    if (auto* panel = cheatPanel.Get()) panel->SetActive(Engine::Device::IsDevelopmentBuild());
}

void CheatManager::AddExperience() {
    if (auto* levels = Stats::LevelManager::Instance()) levels->AddExperience(expForAdd, false);
}

void CheatManager::AddHealth() {
    if (HitEntity* player = EntityManager::Instance().CurrentPlayer())
        player->Health.Setup(float(healthForAdd), float(healthForAdd));
}

void CheatManager::ResetStamina() {
    if (Stats::StatsManager* stats = Stats::StatsManager::Instance()) stats->stamina.Set(stats->stamina.Max);
}

void CheatManager::AddMoney() { PlayerInfoManager::SetMoney(int64_t(PlayerInfoManager::Money()) + moneyForAdd); }

void CheatManager::AddGems() { PlayerInfoManager::SetGems(int64_t(PlayerInfoManager::Gems()) + GemsForAdd); }

void CheatManager::GetWeapon() { AddMoney(); }

} // namespace Game::Character::Cheats
