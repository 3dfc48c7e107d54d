/*
 * Checks the widgets that show a stat: a HUD bar spawned from a template, a plain number and a bar
 * of sprites in the world. The HUD tests push values straight into the bar or through a
 * CharacterStat linked to it, step frames, then read back the fill and the flash. Frames have to
 * pass between a change and the opacity check, because the flash fades in and out over time.
 */
#include "support/TestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/damage/CharacterStat.h"
#include "game/player/values/StatDisplays.h"

using namespace Engine;
using namespace Game;
using namespace Game::Character::Stats;

namespace {

class StatDisplayTest : public Testing::WorldTest {
protected:
    StatBar& Bar(const char* name) {
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.Add<Ui::Canvas>();
        SceneObject* bar = Templates::Spawn(name, &canvas.GetTransform());
        EXPECT_NE(bar, nullptr);
        return *bar->Get<StatBar>();
    }
    // The opacity sits on the child named Flash, so a bar template used with this helper needs
    // that child with a CanvasGroup on it.
    static float FlashAlpha(StatBar& bar) { return bar.Owner().Find("Flash")->Get<Ui::CanvasGroup>()->Alpha; }
};

TEST_F(StatDisplayTest, AHealthBarFollowsItsStatAndFlashesOnEachChange) {
    StatBar& bar = Bar("hud/HealthBar");
    CharacterStat health("Health", 100, 0);
    // The link comes before Setup, because Setup is the call through which the bar gets its
    // maximum of 200 and its fill of 80 / 200 = 0.4.
    health.StatDisplay = &bar;
    health.Setup(80, 200);
    EXPECT_FLOAT_EQ(bar.max, 200);
    EXPECT_FLOAT_EQ(bar.fillImage->FillAmount, 0.4f);
    Frames(3);
    EXPECT_FLOAT_EQ(FlashAlpha(bar), 0) << "at rest the flash is clear";

    health.Change(-40);
    EXPECT_FLOAT_EQ(bar.fillImage->FillAmount, 0.2f);
    Frames(4);
    EXPECT_GT(FlashAlpha(bar), 0.3f);
    EXPECT_EQ(bar.blinkingImage->Colour, Color::Hex(0xE5484D));
    Seconds(1);
    EXPECT_FLOAT_EQ(FlashAlpha(bar), 0);

    // The bar takes the maximum first and the current value second, the reverse of
    // CharacterStat::Setup above. The 500 is cut to the maximum that was kept, 200.
    bar.Setup(0, 500);
    EXPECT_FLOAT_EQ(bar.max, 200) << "a maximum of 0 keeps the old one";
    EXPECT_FLOAT_EQ(bar.current, 200);
}

TEST_F(StatDisplayTest, ABlinkAskedForWhileHiddenPlaysWhenTheBarIsShown) {
    StatBar& bar = Bar("hud/StaminaBar");
    bar.Owner().SetActive(false);
    bar.BlinkGreen();
    EXPECT_TRUE(bar.BlinkPending());
    // Showing the bar starts the waiting blink within this call: the pending mark is gone before a
    // frame has run.
    bar.Owner().SetActive(true);
    EXPECT_FALSE(bar.BlinkPending());
    Frames(4);
    EXPECT_GT(FlashAlpha(bar), 0.3f);
    EXPECT_EQ(bar.blinkingImage->Colour, Color(0, 1, 0, 1));
}

TEST_F(StatDisplayTest, ANumberShowsNoDecimals) {
    SceneObject& object = SceneObject::Create("Value");
    object.Add<Ui::Text>();
    StatText& display = object.Add<StatText>();
    // The value is rounded and not cut off, so 12.6 gives 13 where truncation would give 12.
    display.SetCurrent(12.6f);
    EXPECT_EQ(object.Get<Ui::Text>()->Content, "13");
}

TEST_F(StatDisplayTest, AWorldBarShowsOnlyWhileItsCharacterIsHurt) {
    SceneObject& root = SceneObject::Create("Bar");
    SceneObject& front = SceneObject::Create("Front", &root.GetTransform());
    SceneObject& label = SceneObject::Create("Label", &root.GetTransform());
    label.Add<WorldText>();
    WorldStatBar& bar = root.Add<WorldStatBar>();
    bar.SpriteFrontTrf = front.GetTransform();
    Frames(1);
    bar.Setup(100, 100);
    EXPECT_FALSE(front.ActiveSelf());
    // One point below the maximum is enough to show the bar, scaled to 99 / 100 = 0.99 in x. Both
    // ends of the range hide it: full health above and 0 below.
    bar.SetCurrent(99);
    EXPECT_TRUE(front.ActiveSelf());
    EXPECT_EQ(label.Get<WorldText>()->Text, "99/100");
    EXPECT_FLOAT_EQ(front.GetTransform().LocalScale().x, 0.99f);
    bar.SetCurrent(0);
    EXPECT_FALSE(label.ActiveSelf());
}

} // namespace
