/*
 * Checks a training hint that lies over a button and hands taps on to whatever is beneath it. The
 * events go through the UI's own pointer entry point, so the hit test finds the hint first and the
 * hint has to find the button itself. Once it has passed on a press, the button must be let go
 * again however the touch ends, and a click counts only if the finger comes up over the button.
 */
#include "support/TestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/controls/training/ClickableReverse.h"

using Engine::Vec2;
using Engine::Ui::PointerPhase;
using Game::GlobalComponent::Training::ClickableReverse;

namespace {

/// A button under a hint that covers the left half of the screen, on a 1920 × 1080 canvas.
class TrainingHintTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::Ui::SetScreenSize({1920, 1080});
        Engine::SceneObject& hud = Engine::SceneObject::Create("Hud");
        hud.Add<Engine::Ui::Canvas>();
        Engine::SceneObject& jump = Engine::SceneObject::Create("Jump", &hud.GetTransform());
        // Canvas and screen have the same size, so the button covers 400 to 600 on both axes and a
        // tap at (500, 500) hits its middle.
        jump.Add<Engine::Ui::RectTransform>().Pin({0, 0}, {400, 400}, {200, 200});
        button = &jump.Add<Engine::Ui::Button>();
        button->Clicked.Add([this] { ++clicks; });
        // Created after the button under the same parent, so the hint lies on top and receives the
        // pointer first.
        hint = &Hint(hud, "Hint");
        Frames(1);
    }
    ClickableReverse& Hint(Engine::SceneObject& hud, const char* name) {
        Engine::SceneObject& object = Engine::SceneObject::Create(name, &hud.GetTransform());
        object.Add<Engine::Ui::RectTransform>().Pin({0, 0}, {0, 0}, {960, 1080});
        object.Add<Engine::Ui::Image>().Colour = Engine::Color(0, 0, 0, 0.4f);
        return object.Add<ClickableReverse>();
    }
    Engine::Ui::Button* button = nullptr;
    ClickableReverse* hint = nullptr;
    int clicks = 0;
};

TEST_F(TrainingHintTest, ATapOnTheHintPressesReleasesAndClicksTheButtonBeneath) {
    Engine::Ui::Pointer(1, PointerPhase::Down, {500, 500});
    EXPECT_TRUE(button->Pressed());
    Engine::Ui::Pointer(1, PointerPhase::Up, {500, 500});
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(hint->PressOpen());
}

TEST_F(TrainingHintTest, NothingBeneathTheHintStaysPressed) {
    Engine::Ui::Pointer(1, PointerPhase::Down, {500, 500});
    Engine::Ui::Pointer(1, PointerPhase::Move, {420, 900}); // still on the hint, no longer on the button
    Engine::Ui::Pointer(1, PointerPhase::Up, {420, 900});
    EXPECT_FALSE(button->Pressed()) << "released elsewhere, the button still lets go";
    EXPECT_EQ(clicks, 0);

    Engine::Ui::Pointer(2, PointerPhase::Down, {500, 500});
    // Closing the hint has to release the button at once, because the later pointer-up no longer
    // goes through the hint. That pointer-up must not count as a click either.
    hint->Owner().SetActive(false); // the hint closes under the finger
    EXPECT_FALSE(button->Pressed());
    Engine::Ui::Pointer(2, PointerPhase::Up, {500, 500});
    EXPECT_EQ(clicks, 0);

    hint->Owner().SetActive(true);
    Frames(1);
    // This point is on the hint but outside the button, so there is nothing to hand the press to
    // and no open press to end later.
    Engine::Ui::Pointer(3, PointerPhase::Down, {800, 900});
    EXPECT_FALSE(hint->PressOpen()) << "a press with nothing beneath opens nothing";
    Engine::Ui::Pointer(3, PointerPhase::Up, {800, 900});
}

TEST_F(TrainingHintTest, TwoHintsOverOneButtonPassThePressOnlyToTheButton) {
    // The second hint has the same rectangle, so each hint has the other one under the finger as
    // well as the button. The press must skip the other hint, and the single click shows that one
    // tap is not delivered twice.
    Hint(*hint->Owner().ParentObject(), "SecondHint");
    Frames(1);
    Engine::Ui::Pointer(1, PointerPhase::Down, {500, 500});
    EXPECT_TRUE(button->Pressed());
    Engine::Ui::Pointer(1, PointerPhase::Up, {500, 500});
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(clicks, 1);
}

} // namespace
