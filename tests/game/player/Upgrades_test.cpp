/*
 * Checks the upgrade screen from its tabs and rows down to the saved points. Choosing a group
 * rebuilds the rows for that tab, and pressing a row's raise button spends an upgrade point,
 * raises the saved stat and refreshes the row and the points label. The fixture sets up the player
 * values, the registered player and the stats before a test opens the screen. Row views belong to
 * the group being shown and must be fetched again after a change of group.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/combat/EntityManager.h"
#include "game/damage/HitEntity.h"
#include "game/interface/TabViewController.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/StatsManager.h"
#include "game/player/values/UpgradeManager.h"

using namespace Engine;
using namespace Game;
using namespace Game::Character;
using namespace Game::Character::Stats;

namespace {

class UpgradesTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ui::SetScreenSize({1920, 1080});
        SceneObject::Create("Values").Add<PlayerInfoManager>();
        HitEntity& player = SceneObject::Create("Player").Add<HitEntity>();
        EntityManager::Instance().RegisterPlayer(player);
        stats.Init();
    }
    UpgradeManager& Open() {
        SceneObject* screen = Ui::OpenScreen("Upgrades");
        EXPECT_NE(screen, nullptr);
        // Two frames pass before the manager is handed out, so the tests meet a screen that has
        // started and filled its rows.
        Frames(2);
        return *screen->Find("Panel")->Get<UpgradeManager>();
    }
    // Searches the rows of the current group and throws for a stat of another tab, since there
    // would be no view to return a reference to.
    static StatItemView& Row(UpgradeManager& screen, StatsList stat) {
        for (const auto& record : screen.Records())
            if (record.stat->stat == stat) return *record.view;
        throw std::runtime_error("no row");
    }
    static bool PlusShown(StatItemView& row) { return row.m_PlusBackground->Owner().ActiveSelf(); }

    // Declared before the stats, so the profile is in place when they are constructed and is still
    // there when they are destroyed.
    Testing::TemporaryProfile profile;
    StatsManager stats;
};

TEST_F(UpgradesTest, TheScreenShowsEachTabsStatsInOrderWithTheirNames) {
    UpgradeManager& screen = Open();
    ASSERT_EQ(screen.Records().size(), 6u);
    EXPECT_EQ(screen.Records()[0].stat->stat, StatsList::Health);
    EXPECT_EQ(screen.Records()[0].view->m_NameLabel->Content, "HEALTH");
    EXPECT_TRUE(screen.Records()[0].view->m_Icon->Icon);
    EXPECT_EQ(screen.m_TabButtonHolder->ChildCount(), 4u);
    screen.SetGroup(2);
    // The frame gives the rows of the previous tab time to leave the holder before its children
    // are counted.
    Frames(1);
    ASSERT_EQ(screen.Records().size(), 3u);
    EXPECT_EQ(screen.Records()[0].stat->stat, StatsList::BulletsDefence);
    EXPECT_EQ(screen.m_ContentHolder->ChildCount(), 3u) << "the last tab's rows are gone";
}

TEST_F(UpgradesTest, TheChosenTabEasesToTheSelectedColourAndSizeAndTheOthersBack) {
    UpgradeManager& screen = Open();
    TabViewController& tabs = *screen.m_TabController;
    // These lambdas look the tab up on each call, so they give the colour and scale of the current
    // frame and not a copy from the start.
    auto tab = [&](size_t i) -> SceneObject& { return screen.m_TabButtonHolder->Child(i).Owner(); };
    auto colour = [&](size_t i) { return *tab(i).Get<StatGroupButton>()->m_Background->Colour; };
    auto scale = [&](size_t i) { return tab(i).Get<Ui::RectTransform>()->Scale; };
    // Lets the easing of the first tab finish, so that the later checks measure the change to tab
    // 2 from a settled state.
    Seconds(1);
    EXPECT_NEAR(colour(0).g, tabs.m_ColorSelect.g, 0.01f);
    EXPECT_NEAR(scale(0), tabs.m_ScaleSelect, 0.01f);
    screen.SetGroup(2);
    Frames(1);
    EXPECT_GT(scale(2), tabs.m_ScaleNormal) << "on its way";
    EXPECT_LT(scale(2), tabs.m_ScaleSelect - 0.01f) << "not there at once";
    Seconds(1);
    EXPECT_NEAR(colour(2).g, tabs.m_ColorSelect.g, 0.01f);
    EXPECT_NEAR(scale(2), tabs.m_ScaleSelect, 0.01f);
    EXPECT_NEAR(colour(0).g, tabs.m_ColorNormal.g, 0.01f) << "the tab left eases back";
    EXPECT_NEAR(scale(0), tabs.m_ScaleNormal, 0.01f);
}

TEST_F(UpgradesTest, APointRaisesAStatUntilItsTableEndsAndWithoutPointsNothingCanBeRaised) {
    UpgradeManager& screen = Open();
    // The profile is fresh and holds no points, so each row must refuse in three ways at once: no
    // plus, a dead button and the colour for what cannot be raised.
    for (const auto& record : screen.Records()) {
        EXPECT_FALSE(PlusShown(*record.view));
        EXPECT_FALSE(record.view->m_RaiseButton->Interactable);
        EXPECT_EQ(record.view->m_PlusBackground->Colour, screen.m_ColorCanNotRaise);
    }
    PlayerInfoManager::SetUpgradePoints(9);
    // Chooses the tab that is already shown, so that its rows are set up with the nine points just
    // given.
    screen.SetGroup(0);
    StatItemView& health = Row(screen, StatsList::Health);
    EXPECT_TRUE(PlusShown(health));
    EXPECT_EQ(health.m_PlusBackground->Colour, screen.m_ColorCanRaise);
    // One press more than the table can take. Five presses cost a point each, 9 - 5 = 4, and the
    // sixth neither raises the stat nor costs a point.
    for (int press = 0; press < 6; ++press) health.m_RaiseButton->Click();
    EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 5) << "six values take five points";
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 4);
    EXPECT_FALSE(PlusShown(health));
    EXPECT_EQ(health.Progress(), 5);
    EXPECT_EQ(health.MaxProgress(), 5);
    EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 250);
    // Stamina can still be raised with the four points left, which shows that the health row lost
    // its plus to its full table and not to a lack of points.
    EXPECT_TRUE(PlusShown(Row(screen, StatsList::Stamina)));
    EXPECT_NE(screen.m_PointsLabel->Content.find("4"), std::string::npos);
    EXPECT_TRUE(screen.m_PointsLabel->Content.ends_with(" POINTS"));
    PlayerInfoManager::SetUpgradePoints(2);
    Row(screen, StatsList::Stamina).m_RaiseButton->Click();
    // The `>` in front pins the whole number: 2 - 1 = 1 passes, while a count such as 11 would
    // not.
    EXPECT_TRUE(screen.m_PointsLabel->Content.ends_with(">1</color> POINT")) << "one point, not one points";
}

} // namespace
