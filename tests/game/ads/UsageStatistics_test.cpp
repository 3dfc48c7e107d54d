/*
 * Tests usage reporting from its parts up to the whole: the text helpers, the frame counters, the
 * count of hours since the first game, and then the controller that sends all of this as events.
 * The UsageReports tests set up a world with Begin, let simulated seconds pass and compare the
 * names in the order they were sent. Begin replaces the world but leaves the profile alone, so
 * calling it twice in a test plays a second run of the game over the same stored data.
 */
#include "support/RecordedEvents.h"
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ads/AnalyticsController.h"
#include "game/ads/UsageStatistics.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/values/PlayerInfoManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Game;
using namespace Game::Analytics;

namespace {

TEST(UsageTexts, MilestonesAndRangesReadAsTheServiceExpects) {
    EXPECT_EQ(ShortNumber(999), "999");
    // Thousands are cut off, not rounded: 1500 gives 1k, not 2k.
    EXPECT_EQ(ShortNumber(1500), "1k");
    EXPECT_EQ(ShortNumber(50000), "50k");
    // Up to and including 60 the text stays in minutes. Above that it is whole hours, cut down: 61
    // gives 1H, and 150 / 60 gives 2H.
    EXPECT_EQ(TimeText(60), "60M");
    EXPECT_EQ(TimeText(61), "1H");
    EXPECT_EQ(TimeText(150), "2H");
    const std::vector<int> bounds{0, 15, 30, 45, 60};
    EXPECT_EQ(RangeText(bounds, 50), "45-60");
    EXPECT_EQ(RangeText(bounds, 30), "15-30") << "the first pair that holds it";
    EXPECT_EQ(RangeText(bounds, 75), "60+");
    // A value below the first bound fits no pair either, so it falls through to the same closing
    // text as one above the last bound.
    EXPECT_EQ(RangeText(bounds, -3), "60+");
    EXPECT_EQ(RangeText({}, 10), "");
}

TEST(FrameCounters, FramesSortIntoNormalAndSpikesAroundTheRunningMean) {
    FPSCountersController steady;
    // Equal frames keep the mean at their own length, so all 120 lie within the bounds and count
    // as normal.
    for (int i = 0; i < 120; ++i) steady.AddFrame(1.0f / 60);
    steady.AddFrame(0); // a paused frame
    EXPECT_EQ(steady.NormalFPS.HitsCount, 120);
    EXPECT_EQ(steady.NormalFPS.GetFPS(), 60);
    EXPECT_NEAR(steady.MovingAverageFPS(), 60, 1) << "paused frames leave the mean alone";
    EXPECT_EQ(steady.SpikeFPS.GetFPS(), 0);
    EXPECT_EQ(steady.GetPercentageFPSAtUpperBound(), 0) << "no spike, no excess";

    // After nine frames of 10 ms, a frame of t ms makes the mean 9 + t/10; 1.4 times that is t = 14.65.
    auto tenth = [](float milliseconds) {
        FPSCountersController counters;
        for (int i = 0; i < 9; ++i) counters.AddFrame(0.01f);
        counters.AddFrame(milliseconds / 1000);
        return counters;
    };
    // With t = 14.6 the mean is 10.46 ms and the bound 1.4 * 10.46 = 14.644 ms, so the frame stays
    // just below it.
    EXPECT_EQ(tenth(14.6f).SpikeFPS.HitsCount, 0) << "just inside the upper bound is normal";
    // With t = 14.7 the mean is 10.47 ms and the bound 14.658 ms. The frame is 0.042 ms over,
    // about 0.3 percent of the bound, which comes out as 0 in whole percent.
    FPSCountersController spiked = tenth(14.7f);
    EXPECT_EQ(spiked.SpikeFPS.HitsCount, 1);
    EXPECT_EQ(spiked.GetPercentageFPSAtUpperBound(), 0) << "a hair above the bound is under one percent";
    // The mean here is 9.2 ms and the 2 ms frame lands in neither counter, which leaves the nine
    // 10 ms frames. Both calls build their own counters from the same frames, so the two counts
    // can be added.
    EXPECT_EQ(tenth(2).NormalFPS.HitsCount + tenth(2).SpikeFPS.HitsCount, 9) << "far below the mean: not counted";
}

TEST(Retention, TheFirstGameIsRememberedAndTheHoursSinceNameTheEvent) {
    Testing::TemporaryProfile profile;
    using Type = RetentionChecker::RetentionUniqueEventType;
    const int64_t first = 1'800'000'000;
    RetentionChecker checker;
    EXPECT_EQ(checker.HoursFromTheFirstGame(first + 1800), 0) << "the first call stores its own time";
    RetentionChecker later; // another run reads the stored date
    // The hours run from the time the first checker stored, first + 1800, and not from first
    // itself. The difference is 24 * 3600 s, so 24 hours.
    EXPECT_EQ(later.HoursFromTheFirstGame(first + 1800 + 24 * 3600), 24);
    EXPECT_EQ(later.UniqueEvent(0), Type::day0);
    EXPECT_EQ(later.UniqueEvent(2), Type::none);
    EXPECT_EQ(later.UniqueEvent(24), Type::day1);
    EXPECT_EQ(later.UniqueEvent(336), Type::week1);
    // One hour past 336 already gives none: the event belongs to that hour and does not stay on
    // afterwards.
    EXPECT_EQ(later.UniqueEvent(337), Type::none);
}

class UsageReports : public Testing::WorldTest {
protected:
    void Begin() {
        // The old world must be gone before the next is made; a plain assignment would build the
        // new one while the old one still existed.
        world.reset();
        world = std::make_unique<Engine::World>();
        world->Clock().RealSource = nullptr;
        Testing::RecordedEvents::HandIn(sent);
        auto& controller = Engine::SceneObject::Create("UsageStatistics").Add<AnalyticsController>();
        controller.NormalFPSRanges = {0, 15, 30, 45, 60};
        controller.SpikeFPSRanges = {0, 10, 20};
        controller.SpikePercentageRanges = {0, 25, 50, 100};
        // Cleared last, so that anything sent while the controller was being created stays out of
        // the comparison.
        sent.clear();
    }
    std::vector<std::string> sent;
    // Not touched by Begin: the stored frame rates and the date of the first game pass from one
    // run to the next within a test.
    Testing::TemporaryProfile profile;
};

TEST_F(UsageReports, TheFirstBatchComesAfterTwentySecondsAndTheFrameRateIsMeasuredOnce) {
    Begin();
    Seconds(19.9f);
    EXPECT_TRUE(sent.empty());
    Seconds(0.2f);
    // RecordedEvents joins event, value name and value with underscores. The batch opens and
    // closes with the 20sec event and gives the retention day on both sides of the alive event.
    const std::vector<std::string> first{"T_TInGame_20sec", "T_Retention_day0", "T_Session_alive", "T_Retention_day0",
                                         "T_TInGame_20sec"};
    EXPECT_EQ(sent, first);
    Seconds(40.5f);
    // A steady 60 sits on the upper end of 45-60 and belongs to it. Without spikes the other two
    // values are 0, which falls in the first pair of their ranges.
    const std::vector<std::string> rates{"P_FNormal_45-60", "P_FSpike_0-10", "P_FPercent_0-25"};
    ASSERT_EQ(sent.size(), first.size() + rates.size());
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 5, sent.end()), rates);

    // The next run reports the stored rates straight after its first batch.
    Begin();
    // No further 40 s are needed this time: the rates are expected within the first 20.1 s because
    // the profile still holds them.
    Seconds(20.1f);
    ASSERT_EQ(sent.size(), first.size() + rates.size());
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 5, sent.end()), rates);
}

TEST_F(UsageReports, LaterBatchesFollowEveryFiveMinutes) {
    Begin();
    Seconds(20.1f);
    Seconds(41); // the frame rates go out at 40 s of counting
    const size_t before = sent.size();
    // 20.1 + 41 + 258.5 = 319.6 s, just short of the 320 s at which the second batch is due. The
    // extra second below goes past it.
    Seconds(258.5f);
    EXPECT_EQ(sent.size(), before) << "nothing more until 300 s after the first batch";
    Seconds(1);
    EXPECT_EQ(sent.size(), before + 3) << "alive, the retention day and the closing 20sec";
    EXPECT_EQ(sent.back(), "T_TInGame_20sec");
}

TEST_F(UsageReports, EveryBatchRepeatsTheMilestonesReachedAndWhetherThePlayerCameBack) {
    struct Case {
        int hoursSinceTheFirstGame;
        std::vector<std::string> retention;
    };
    for (const Case& c :
         {Case{24, {"T_Retention_userReturn", "T_Retention_day1"}}, Case{2, {}}, Case{0, {"T_Retention_day0"}}}) {
        SCOPED_TRACE(c.hoursSinceTheFirstGame);
        Begin();
        auto* controller = world->Find<AnalyticsController>();
        // The stored totals decide which steps count as reached: 1500 received passes 500 and 1000
        // but not 2000, 1200 spent passes 1000 but not 5000, and 61 minutes pass 30, 60 and 61 but
        // not 150.
        controller->ReceivedMoneyEventsValues = {500, 1000, 2000};
        controller->SpentMoneyEventsValues = {1000, 5000};
        controller->TimeInGameEventsValues = {30, 60, 61, 150};
        using Character::PlayerInfoManager;
        using Character::PlayerInfoType;
        // A player back after an hour: the totals come from the profile. The shop keeps what was spent as a
        // negative total.
        BaseProfile::StoreValue(1500, PlayerInfoManager::KeyOf(PlayerInfoType::TotalReceivedMoney));
        BaseProfile::StoreValue(-1200, PlayerInfoManager::KeyOf(PlayerInfoType::TotalSpentMoney));
        BaseProfile::StoreValue(61, PlayerInfoManager::KeyOf(PlayerInfoType::TotalTimeInGame));
        // Created after the totals are stored, since it takes them from the profile.
        Engine::SceneObject::Create("PlayerValues").Add<PlayerInfoManager>();
        const int64_t now = world->Clock().WallClockStart;
        // The extra 60 s put the first game a little beyond the whole hour. With the 20 s played,
        // the 24-hour case is 24 h and 80 s old, which still counts as 24.
        BaseProfile::StoreValue(now - int64_t(c.hoursSinceTheFirstGame) * 3600 - 60,
                                Analytics::RetentionChecker::DateOfTheFirstGameKey);
        Seconds(20.1f);

        std::vector<std::string> expected{"T_TInGame_20sec"};
        expected.insert(expected.end(), c.retention.begin(), c.retention.end());
        for (const char* milestone : {"M_MReceived_500", "M_MReceived_1k", "M_MSpent_1k", "T_TInGame_30M",
                                      "T_TInGame_60M", "T_TInGame_1H", "T_Session_alive"})
            expected.push_back(milestone);
        // The retention events come again after the alive event. For 2 hours the list is empty, so
        // nothing appears in either place.
        expected.insert(expected.end(), c.retention.begin(), c.retention.end());
        expected.push_back("T_TInGame_20sec");
        // Stops the test here if too few events came; the range built below would otherwise reach
        // past the end of sent.
        ASSERT_GE(sent.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + std::ptrdiff_t(expected.size())), expected);
    }
}

} // namespace
