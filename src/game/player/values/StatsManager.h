#pragma once
// The player's upgradeable stats: reads the points spent on each from the profile, answers the player's
// current value of any stat, and keeps the stamina stat sized from its stat, refilling in a set time.

#include "engine/core/Object.h"
#include "game/damage/CharacterStat.h"
#include "game/player/values/StatsList.h"
#include "game/player/values/UpgradeList.h"

namespace Game::Character::Stats {

class StatsManager {
public:
    static constexpr const char* DefaultUpgradeList = "Config/UpgradeList";

    int TimeForFullStaminaRegeneration = 60; ///< seconds from empty to full
    CharacterStat stamina{"Stamina", 100, 0};
    Engine::Ref<UpgradeList> upgradeValues; ///< the shared table when unset

    static void Describe(Engine::Fields& fields) {
        fields.Add("TimeForFullStaminaRegeneration", &StatsManager::TimeForFullStaminaRegeneration)
            .Add("stamina", &StatsManager::stamina)
            .Add("upgradeValues", &StatsManager::upgradeValues);
    }

    StatsManager() = default;
    StatsManager(const StatsManager& other);
    StatsManager& operator=(const StatsManager& other);
    ~StatsManager();

    /// The first stats initialised that still exist; null before.
    static StatsManager* Instance();
    /// Points spent on a stat, from the profile (0 when none are stored).
    static int GetStat(StatsList stat);
    /// Stores the points and re-reads them into the registered stats.
    static void SaveStat(StatsList stat, int value);
    static std::string KeyOf(StatsList stat);

    void Init();
    void UpdateSpentPoints();
    /// Resizes stamina from its stat, its current value kept or reset to the new maximum.
    void UpdateStats(bool resetCurrent);
    /// The record's value at its spent points plus item bonuses; 0 for a stat the table lacks.
    float GetPlayerStat(StatsList stat);
    /// The table the values are read from; worn items write their bonuses into it.
    UpgradeList* Values();
};

} // namespace Game::Character::Stats
