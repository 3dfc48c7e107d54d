/*
 * Checks the authored upgrade tables and the manager that turns spent points into stat values. The
 * point count saved in the profile picks an entry from a stat's value list, the record's bonus is
 * added to it, and the stamina's size and refill rate follow from the results. SaveStat is static
 * and refreshes whichever manager is registered, so Init has to run before a save can reach the
 * stamina.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "game/player/values/StatsManager.h"

using namespace Engine;
using namespace Game::Character::Stats;

namespace {

class StatsTest : public Testing::WorldTest {
protected:
    // Spent points are saved in the profile, so each test gets its own and starts with none spent.
    Testing::TemporaryProfile profile;
};

TEST_F(StatsTest, TheAuthoredTablesHoldSixValuesForEveryStatAndAnIconForTheShownOnes) {
    UpgradeList* list = Assets::Load<UpgradeList>(StatsManager::DefaultUpgradeList);
    ASSERT_NE(list, nullptr);
    for (StatsList stat : EnumValues<StatsList>()) {
        // `none` stands for no stat, so the table owes it no record.
        if (stat == StatsList::none) continue;
        StatsMas* record = list->GetStatMas(stat);
        ASSERT_NE(record, nullptr) << EnumName(stat);
        // Six values are the one for no points plus one for each of five points.
        EXPECT_EQ(record->values.size(), 6u) << EnumName(stat);
    }
    StatIconList* icons = Assets::Load<StatIconList>("Config/StatIconList");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->GetDefinition(StatsList::Health).ShowedName(), "Health");
    EXPECT_FALSE(icons->GetDefinition(StatsList::SpecialStat3).Icon());
    for (const std::string& tab : Assets::List("Config/Upgrades")) {
        UpgradeGroup* group = Assets::Load<UpgradeGroup>(tab);
        ASSERT_NE(group, nullptr) << tab;
        EXPECT_TRUE(group->m_Icon) << tab;
        // Icons are demanded for the stats that a group lists and not for the whole enum, since
        // SpecialStat3 has a definition without an icon.
        for (StatsList stat : group->m_Details) EXPECT_TRUE(icons->GetDefinition(stat).Icon()) << EnumName(stat);
    }
}

TEST_F(StatsTest, SpentPointsPickTheValueWithinTheTableAndItemsAddTheirBonus) {
    StatsManager stats;
    stats.Init();
    EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 100);
    StatsManager::SaveStat(StatsList::Health, 2);
    EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 150);
    // The bonus lives in the table's record, not in the manager: 150 + 7 = 157. It is reset before
    // the checks below, where it would otherwise be added to the 250 and the 100.
    stats.upgradeValues->GetStatMas(StatsList::Health)->bonusvalue = 7;
    EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 157);
    stats.upgradeValues->ResetBonusValues();

    // A count from a damaged profile stays within the table.
    StatsManager::SaveStat(StatsList::Health, 99);
    EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 250);
    StatsManager::SaveStat(StatsList::Health, -3);
    EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 100);

    UpgradeList empty;
    stats.upgradeValues = &empty;
    EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 0) << "a stat the table lacks";
}

TEST_F(StatsTest, StaminaIsSizedFromItsStatAndRefillsInTheSetTime) {
    StatsManager stats;
    stats.Init();
    EXPECT_FLOAT_EQ(stats.stamina.Max, 100);
    EXPECT_FLOAT_EQ(stats.stamina.Current, 100);
    stats.stamina.Set(10);
    stats.upgradeValues->GetStatMas(StatsList::Stamina)->bonusvalue = 20;
    // With false the current amount stays at 10 while the maximum grows to 100 + 20. The refill
    // rate follows the new maximum: 120 over 60 seconds is 2 per second.
    stats.UpdateStats(false);
    EXPECT_FLOAT_EQ(stats.stamina.Max, 120);
    EXPECT_FLOAT_EQ(stats.stamina.Current, 10);
    EXPECT_FLOAT_EQ(stats.stamina.RegenPerSecond, 2);
    // Sixty fixed steps make one second, so the stamina gains 2 and goes from 10 to 12.
    for (int i = 0; i < 60; ++i) stats.stamina.DoFixedUpdate();
    EXPECT_NEAR(stats.stamina.Current, 12, 1e-3);
    stats.upgradeValues->ResetBonusValues();

    // Points spent on the second wind quicken the refill by its factor: half again with all five.
    StatsManager::SaveStat(StatsList::StaminaRegeneration, 5);
    EXPECT_FLOAT_EQ(stats.stamina.RegenPerSecond, 100.0f / 60 * 1.5f);
    UpgradeList withoutIt;
    withoutIt.m_Details.push_back(*stats.upgradeValues->GetStatMas(StatsList::Stamina));
    stats.upgradeValues = &withoutIt;
    stats.UpdateStats(true);
    EXPECT_FLOAT_EQ(stats.stamina.RegenPerSecond, 100.0f / 60) << "a table without it refills in the set time";
}

TEST_F(StatsTest, TheRegisteredStatsGoWithTheirOwnerAndTheNextOnesTakeOver) {
    // The first manager is on the heap so that it can be destroyed in the middle of the test while
    // the second lives on.
    auto first = std::make_unique<StatsManager>();
    first->Init();
    EXPECT_EQ(StatsManager::Instance(), first.get());
    StatsManager second;
    // Init registers a manager when the place is free and leaves an earlier one alone. The second
    // is not promoted when the first goes: Instance is null until Init is called on it again.
    second.Init();
    EXPECT_EQ(StatsManager::Instance(), first.get());
    first.reset();
    EXPECT_EQ(StatsManager::Instance(), nullptr);
    second.Init();
    EXPECT_EQ(StatsManager::Instance(), &second);
    StatsManager::SaveStat(StatsList::Stamina, 1);
    EXPECT_FLOAT_EQ(second.stamina.Max, 120) << "saving re-reads the registered stats";
}

} // namespace
