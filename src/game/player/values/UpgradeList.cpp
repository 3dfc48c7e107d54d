/*
 * Registers the stat tables as assets and finds their records with a scan from the front, so when
 * a stat is listed twice the earlier record wins.
 */
#include "game/player/values/UpgradeList.h"

#include <algorithm>

namespace Game::Character::Stats {

static const bool upgradeListRegistered = Engine::RegisterAsset<UpgradeList>() &&
                                          Engine::RegisterAsset<StatIconList>() &&
                                          Engine::RegisterAsset<UpgradeGroup>();

float StatsMas::ActualValue() const {
    if (values.empty()) return bonusvalue;
    // With six values MaxPoints is 5, so 7 spent points read values[5] and -1 reads values[0]. The
    // empty check above keeps the upper bound from being -1.
    return values[size_t(std::clamp(SpentPoints, 0, MaxPoints()))] + bonusvalue;
}

StatsMas* UpgradeList::GetStatMas(StatsList stat) {
    for (StatsMas& record : m_Details)
        if (record.stat == stat) return &record;
    return nullptr;
}

void UpgradeList::ResetBonusValues() {
    for (StatsMas& record : m_Details) record.bonusvalue = 0;
}

StatIcon StatIconList::GetDefinition(StatsList stat) const {
    for (const StatIcon& record : m_Details)
        if (record.statType == stat) return record;
    return {};
}

} // namespace Game::Character::Stats
