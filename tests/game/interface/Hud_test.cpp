/*
 * Checks that on-screen values follow the state behind them. Money displays are told of changes by
 * the player's values, while power-up timers count down themselves and are corrected from their
 * power-up. A display needs one frame to start before it shows anything, and the timer panel picks
 * up or drops power-ups when Check is called.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/interface/hud/PlayerInfoDisplays.h"
#include "game/interface/hud/PowerUpTimers.h"
#include "game/interface/shop/GameItem.h"
#include "game/player/values/PlayerInfoManager.h"

#include <cmath>
#include <fmt/format.h>

using namespace Engine;
using namespace Game;
using Character::PlayerInfoManager;

namespace {

class HudTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject::Create("Managers").Add<PlayerInfoManager>();
    }
    // Puts text and display on one object, with the fields filled in before the first frame starts
    // it.
    PlayerIntInfoDisplay& Display(const char* prefix) {
        SceneObject& object = SceneObject::Create("Money");
        auto& text = object.Add<Ui::Text>();
        auto& display = object.Add<PlayerIntInfoDisplay>();
        display.InfoType = Character::PlayerInfoType::Money;
        display.TextLink = &text;
        display.m_Prefix = prefix;
        return display;
    }
    Testing::TemporaryProfile profile;
};

TEST_F(HudTest, AMoneyDisplayFollowsTheMoneyInTheShortFormatAndADestroyedOneIsLeftAlone) {
    PlayerInfoManager::SetMoney(500);
    PlayerIntInfoDisplay& display = Display("$");
    Frames(1);
    auto* text = display.TextLink.Get();
    EXPECT_EQ(text->Content, "$500") << "the value at the start";
    // No frame runs before the check, so the change must reach the text during the setter. 500 is
    // written in full, 12,300 shortened to 12.3k.
    PlayerInfoManager::SetMoney(12'300);
    EXPECT_EQ(text->Content, "$12.3k");

    Destroy(display.Owner());
    Frames(1);
    PlayerInfoManager::SetMoney(40); // a destroyed display must not be called
    EXPECT_EQ(PlayerInfoManager::Money(), 40);
}

TEST_F(HudTest, APowerUpTimerShowsMinutesThenSecondsAndGoesWithItsPowerUp) {
    // The timer is built as a template, and the panel makes its own copy from it. The test
    // therefore reads the item found under the panel, not this one.
    SceneObject& itemTemplate = world->CreateTemplateObject("Timer");
    auto& templateItem = itemTemplate.Add<PowerUpTimeStatusItem>();
    templateItem.TimerText = &SceneObject::Create("Time", &itemTemplate.GetTransform()).Add<Ui::Text>();
    SceneObject& panelObject = SceneObject::Create("PowerUps");
    auto& panel = panelObject.Add<PowerUpTimeStatusPanel>();
    panel.ContentContainer = &panelObject.GetTransform();
    panel.StatusItemPrefab = &itemTemplate;
    auto& powerUp = SceneObject::Create("Shield").Add<GameItemPowerUp>();
    powerUp.Duration = 120;
    powerUp.RemainingDuration = 75;
    powerUp.Activate();
    panel.Check();
    ASSERT_EQ(panel.TrackedCount(), 1u);
    auto* timer = panelObject.GetTransform().Child(0).Owner().Get<PowerUpTimeStatusItem>();
    ASSERT_NE(timer, nullptr);
    Frames(1);
    EXPECT_EQ(timer->TimerText->Content, "1m") << "a minute and a quarter left";
    // 75 less 15.5 leaves a little under 59.5 seconds, shown as 59.
    Seconds(15.5f); // the power-up counts itself down in steps of a few seconds
    EXPECT_EQ(timer->TimerText->Content, "59") << "under a minute, in seconds";
    // Set well away from the count the timer has reached, so agreement after one frame shows a
    // correction and not a countdown.
    powerUp.RemainingDuration = 30;
    Frames(1);
    EXPECT_NEAR(timer->RemainingTime(), 30, 0.1f) << "a timer that drifts snaps back to its power-up";
    powerUp.RemainingDuration = 75;
    Frames(1);
    EXPECT_EQ(timer->TimerText->Content, "1m");
    // The seconds beside the full minute, about 15 here. Dropping to just these changes the minute
    // and not the seconds, so a display that compared seconds alone would go on showing 1m.
    int seconds = int(std::fmod(timer->RemainingTime(), 60.0f));
    powerUp.RemainingDuration = seconds; // snapped from a minute to the very seconds it counted beside it
    Frames(1);
    EXPECT_EQ(timer->TimerText->Content, fmt::format("{:02}", seconds)) << "the seconds show, not the minute";
    powerUp.Deactivate();
    // Deactivating does not by itself update the count under test; the panel looks again in Check
    // and lets the timer go.
    panel.Check();
    EXPECT_EQ(panel.TrackedCount(), 0u);
}

} // namespace
