/*
 * Covers the money side of the interface: exchange arithmetic, the local clock behind cooldowns
 * and daily bonuses, the exchange panel, and what reaches the saved profile. The arithmetic is
 * tested on a bare processor, and the panel tests then drive the same processor through a slider
 * and a button. Tests that save read the profile back by key, because a value held by the player's
 * manager does not prove that it was stored. Panels are wired while inactive and activated last.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/shop/economy/DailyBonusesManager.h"
#include "game/interface/shop/economy/Exchange.h"
#include "game/interface/shop/economy/TimeManager.h"
#include "game/player/values/PlayerInfoManager.h"

#include <ctime>

using namespace Engine;
using namespace Game;
using Character::PlayerInfoManager;

namespace {

struct StepCase {
    int currencyCount, rate, wanted, steps;
};

// Steps are rounded up, so 950 at 100 a step needs 10. The currency count changes what a step
// costs, not how many are needed. In the largest case 306,714,286 steps of 7 give 2,147,000,002,
// which still fits an int. Zero and negative wishes need no steps.
TEST(ExchangeCurrencyTest, TheStepsForAWantedOutputAlwaysCoverIt) {
    const StepCase cases[] = {
        {1, 100, 950, 10}, {1, 100, 1000, 10}, {3, 100, 950, 10},
        {1, 100, 0, 0},    {1, 100, -5, 0},    {1, 7, 2'147'000'000, 306'714'286},
    };
    for (const StepCase& c : cases) {
        ExchangeConfig config;
        config.currencyCount = c.currencyCount;
        config.rate = c.rate;
        ExchangeCurrency processor;
        processor.m_Config = &config;
        int steps = processor.GetCurrencyForSpecificOutCurrencyNumber(c.wanted);
        EXPECT_EQ(steps, c.steps) << c.currencyCount << " " << c.rate << " " << c.wanted;
        // SetCurrency takes currency rather than steps: with a count of 3, ten steps are paid with
        // 30.
        processor.SetCurrency(steps * c.currencyCount);
        EXPECT_GE(int64_t(processor.GetExchangeCurrency()), int64_t(std::max(c.wanted, 0))) << "the steps pay for it";
    }
    ExchangeConfig config;
    config.currencyCount = 3;
    config.rate = 2'000'000'000;
    ExchangeCurrency processor;
    processor.m_Config = &config;
    // Eight units at three a step make two whole steps, with two units left over. Two steps at
    // this rate would give 4,000,000,000, beyond the range of an int.
    processor.SetCurrency(8);
    EXPECT_EQ(processor.Steps(), 2) << "whole steps only";
    EXPECT_EQ(processor.GetExchangeCurrency(), INT32_MAX) << "a large rate times the steps is clamped, not wrapped";
    processor.SetCurrency(-3);
    EXPECT_EQ(processor.Steps(), 0);
}

class TimeManagerTest : public Testing::WorldTest {
protected:
    /// The local wall clock at a time of 10 March 2030.
    void SetLocal(int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = 2030 - 1900;
        // Months count from zero in tm, so 2 is March. The day below is an offset from the 10th,
        // and day 1 is therefore the 11th.
        local.tm_mon = 2;
        local.tm_mday = 10 + day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative value lets mktime work out whether daylight saving applies on that date.
        local.tm_isdst = -1;
        // The real time already elapsed is taken off, so that start plus elapsed time gives the
        // wanted moment now.
        world->Clock().WallClockStart = int64_t(std::mktime(&local)) - int64_t(Time::Real());
    }
};

TEST_F(TimeManagerTest, ANewDayBeginsAtLocalMidnightAndCooldownsCountWholeSeconds) {
    world->Clock().RealSource = nullptr;
    SetLocal(0, 23, 59, 0);
    // Taken a minute before the day ends, so a start at the beginning of the 10th is held against
    // times late that day and at the next midnight.
    int64_t taken = TimeManager::TodayMidnight();
    EXPECT_LE(taken, TimeManager::Now());
    SetLocal(0, 23, 59, 59);
    EXPECT_FALSE(TimeManager::AnotherDay(taken)) << "the same date";
    SetLocal(1, 0, 0, 0);
    EXPECT_TRUE(TimeManager::AnotherDay(taken)) << "midnight starts the next";
    EXPECT_EQ(TimeManager::Now() - taken, int64_t(86400) * TimeManager::TicksPerSecond);

    int64_t start = TimeManager::Now();
    EXPECT_TRUE(TimeManager::OnCoolDown(start, 600));
    EXPECT_EQ(TimeManager::RemainingCooldawn(start, 600), 600);
    // This is 601 seconds after the start at midnight, one past the cooldown of 600, hence the -1
    // below.
    SetLocal(1, 0, 10, 1);
    EXPECT_FALSE(TimeManager::OnCoolDown(start, 600));
    EXPECT_EQ(TimeManager::RemainingCooldawn(start, 600), -1) << "negative once over";

    // A damaged profile may hold any start; the far ends of the range read as the far past and future.
    EXPECT_TRUE(TimeManager::OnCoolDown(INT64_MAX, 600));
    // The gap to such a start does not fit the int that is returned, so the result stops at the
    // limit on its own side instead of wrapping round.
    EXPECT_EQ(TimeManager::RemainingCooldawn(INT64_MAX, 600), INT32_MAX);
    EXPECT_FALSE(TimeManager::OnCoolDown(INT64_MIN, 600));
    EXPECT_EQ(TimeManager::RemainingCooldawn(INT64_MIN, 600), INT32_MIN);
    EXPECT_TRUE(TimeManager::AnotherDay(INT64_MIN));
    EXPECT_FALSE(TimeManager::AnotherDay(INT64_MAX));
}

/// The shop's money panel with its slider and buttons, 100 money a gem.
class ExtendedExchangeTest : public Testing::WorldTest {
protected:
    // Creates the player's values first, since the tests set gems and money through them, then
    // builds the panel inactive so that it wakes with processor, slider and button in place.
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject::Create("Managers").Add<PlayerInfoManager>();
        config.rate = 100;
        processor.m_Config = &config;
        panel = &SceneObject::Create("Money");
        panel->SetActive(false);
        exchange = &panel->Add<ExtendedExchangeController>();
        slider = &SceneObject::Create("Slider", &panel->GetTransform()).Add<Ui::Slider>();
        button = &SceneObject::Create("ExchangeAndBuy", &panel->GetTransform()).Add<Ui::Button>();
        exchange->m_Processor = &processor;
        exchange->m_ExchangeSlider = slider;
        exchange->m_ExtendedButton = button;
    }
    // Cost and callback are set before activation, because opening the panel is what moves the
    // slider to its aim.
    void Open(int cost) {
        exchange->SetTargetCost(cost);
        exchange->SetOnExchangeEvent([this] { ++bought; });
        panel->SetActive(true);
    }

    Testing::TemporaryProfile profile;
    ExchangeConfig config;
    ExchangeCurrency processor;
    SceneObject* panel = nullptr;
    ExtendedExchangeController* exchange = nullptr;
    Ui::Slider* slider = nullptr;
    Ui::Button* button = nullptr;
    int bought = 0;
};

TEST_F(ExtendedExchangeTest, ThePanelAimsAtTheMissingMoneyAndForgetsTheAimOnceMovedOff) {
    PlayerInfoManager::SetGems(20);
    PlayerInfoManager::SetMoney(50);
    Open(950);
    // The cost given is taken as the money still missing. The 50 already owned is not subtracted,
    // or nine gems would have been enough.
    EXPECT_EQ(slider->Value(), 10) << "ten gems cover 950";
    EXPECT_EQ(exchange->OutCurrency(), 1000);
    EXPECT_TRUE(exchange->ExtendedButtonShown());
    slider->Set(8);
    EXPECT_FALSE(exchange->ExtendedButtonShown()) << "two steps off the aim";
    // Passing close to the aim on both sides does not bring the button back once it has been
    // hidden.
    slider->Set(9);
    slider->Set(11);
    EXPECT_FALSE(exchange->ExtendedButtonShown()) << "only reopening aims again";

    panel->SetActive(false);
    Open(950);
    EXPECT_TRUE(exchange->ExtendedButtonShown());
    // Ten gems are paid from 20 and 1000 money is added to the 50. The purchase callback is a
    // separate call after the exchange.
    exchange->Exchange();
    exchange->DoOnExchangeEvent();
    EXPECT_EQ(PlayerInfoManager::Gems(), 10);
    EXPECT_EQ(PlayerInfoManager::Money(), 1050);
    EXPECT_EQ(bought, 1);
    // A fall in gems never saves itself: the exchange saves what it paid with what it got.
    EXPECT_EQ(BaseProfile::ResolveValue(std::string("GemsPlayerInfo"), 0), 10);
    EXPECT_EQ(BaseProfile::ResolveValue(std::string("MoneyPlayerInfo"), 0), 1050);

    panel->SetActive(false);
    // Five gems buy at most 500, short of the 950 asked.
    PlayerInfoManager::SetGems(5);
    Open(950);
    EXPECT_FALSE(exchange->ExtendedButtonShown()) << "five gems cannot cover it";
    exchange->DoOnExchangeEvent();
    EXPECT_EQ(bought, 1) << "and nothing is bought";
}

// A day's bonus is kept in the profile together with what it paid, although a few hundred in money is less
// than the player's values wait for before they save themselves.
class DailyBonusTest : public Testing::WorldTest {
protected:
    Testing::TemporaryProfile profile;
};

TEST_F(DailyBonusTest, TakingTheBonusSavesTheMoneyItPaidWithTheSpentDay) {
    SceneObject::Create("Values").Add<PlayerInfoManager>();
    PlayerInfoManager::SetMoney(1000);
    // Stores 1000 as the baseline. The 1300 read at the end must then come from a save made while
    // the bonus was taken.
    PlayerInfoManager::Instance().SaveAllInfoValues();
    auto& bonuses = SceneObject::Create("Bonuses").Add<DailyBonusesManager>();
    // The first bonus pays 300 in money. A second one exists, so the index can move on to 1.
    bonuses.Bonuses = {DailyBonus{{}, 300, 0, 0}, DailyBonus{{}, 0, 5, 0}};
    bonuses.ProceedCurrentBonus();
    EXPECT_EQ(BaseProfile::ResolveValue(std::string("BonusIndex"), 0), 1);
    EXPECT_EQ(BaseProfile::ResolveValue(std::string("MoneyPlayerInfo"), 0), 1300) << "the money is saved with the day";
}

// The bonus panel is found in the scene when first asked for; showing it empties its content of the lines shown
// before and adds none, leaving its line template where it is.
TEST_F(DailyBonusTest, ShowingTheBonusPanelOnlyEmptiesItsContent) {
    SceneObject& panel = SceneObject::Create("BonusPanel");
    auto& manager = panel.Add<BonusInfoPanelManager>();
    SceneObject& content = SceneObject::Create("Content", &panel.GetTransform());
    for (const char* name : {"Line1", "Line2", "Line3"}) SceneObject::Create(name, &content.GetTransform());
    SceneObject& line = SceneObject::Create("Line", &panel.GetTransform());
    manager.InfoPrimitivePrefab = &line;
    manager.ContentContainer = &content.GetTransform();
    ASSERT_EQ(BonusInfoPanelManager::Instance(), &manager);

    BonusInfoPanelManager::Instance()->ShowInfo({{"500", {}}, {"5", {}}}, true);
    // Read without running a frame in between, so the old lines must leave the container within
    // the call itself.
    EXPECT_EQ(content.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(panel.GetTransform().ChildCount(), 2u) << "the content and the line template stay";
}

} // namespace
