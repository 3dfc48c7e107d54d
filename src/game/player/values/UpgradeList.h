#pragma once
// The tables of the upgradeable stats: for each stat, its value at each number of spent points, and the
// bonus that equipped items add on top. Also the stat icons and the tabs of the upgrade screen.

#include "engine/ui/IconCode.h"
#include "game/framework/BaseListScriptable.h"
#include "game/player/values/StatsList.h"

#include <string>
#include <vector>

namespace Game::Character::Stats {

struct StatsMas {
    std::string name; ///< for display only
    StatsList stat = StatsList::none;
    std::vector<float> values = std::vector<float>(6);
    int SpentPoints = 0;
    float bonusvalue = 0; ///< what equipped items add

    static void Describe(Engine::Fields& fields) {
        fields.Add("name", &StatsMas::name)
            .Add("stat", &StatsMas::stat)
            .Add("values", &StatsMas::values)
            .Add("SpentPoints", &StatsMas::SpentPoints)
            .Add("bonusvalue", &StatsMas::bonusvalue);
    }

    /// The most points the stat can take.
    int MaxPoints() const { return int(values.size()) - 1; }
    /// The value at the spent points, kept within the table, plus the items' bonus.
    float ActualValue() const;
};

class UpgradeList : public BaseListScriptable<StatsMas> {
public:
    /// The first record of the stat, or null.
    StatsMas* GetStatMas(StatsList stat);
    void ResetBonusValues();
};

/// A bonus that an item gives to one stat.
struct StatAttribute {
    StatsList statType = StatsList::none;
    float value = 0;

    static void Describe(Engine::Fields& fields) {
        fields.Add("statType", &StatAttribute::statType).Add("value", &StatAttribute::value);
    }
    StatsList StatType() const { return statType; }
    float GetStatValue() const { return value; }
};

struct StatIcon {
    Engine::IconCode icon;
    StatsList statType = StatsList::none;
    std::string statShowName;
    float statMinBonusValue = 0;
    float statMaxBonusValue = 0;

    static void Describe(Engine::Fields& fields) {
        fields.Add("icon", &StatIcon::icon)
            .Add("statType", &StatIcon::statType)
            .Add("statShowName", &StatIcon::statShowName)
            .Add("statMinBonusValue", &StatIcon::statMinBonusValue)
            .Add("statMaxBonusValue", &StatIcon::statMaxBonusValue);
    }
    Engine::IconCode Icon() const { return icon; }
    StatsList StatType() const { return statType; }
    const std::string& ShowedName() const { return statShowName; }
    float StatMinBonusValue() const { return statMinBonusValue; }
    float StatMaxBonusValue() const { return statMaxBonusValue; }
};

class StatIconList : public BaseListScriptable<StatIcon> {
public:
    /// The first record of the stat, or an empty one (no icon, no name).
    StatIcon GetDefinition(StatsList stat) const;
};

/// One tab of the upgrade screen: its icon and its stats in order.
class UpgradeGroup : public BaseListScriptable<StatsList> {
public:
    Engine::IconCode m_Icon;

    static void Describe(Engine::Fields& fields) {
        BaseListScriptable<StatsList>::Describe(fields);
        fields.Add("m_Icon", &UpgradeGroup::m_Icon);
    }
};

} // namespace Game::Character::Stats
