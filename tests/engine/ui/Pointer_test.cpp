/*
 * Sends presses, moves and lifts by finger number to widgets laid out on the fixture's canvas,
 * then checks which of them is pressed, clicked or scrolled. Positions are screen pixels with y
 * upwards, and a widget's position is its lower left corner. The tests run frames after placing
 * widgets, so that layout and the hit list are current before a finger or a query arrives. The
 * later tests ask the hit queries directly, without a press, and cover the settling of paged lists
 * and the wheel.
 */
#include "UiFixture.h"

#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

/// Counts every pointer call it hears.
class Recorder : public Widget, public PointerHandler {
public:
    int Downs = 0, Ups = 0, Clicks = 0;
    void OnPointerDown(const PointerEvent&) override { ++Downs; }
    void OnPointerUp(const PointerEvent&) override { ++Ups; }
    void OnClick(const PointerEvent&) override { ++Clicks; }
};
const bool pointerRegistered = Register<Recorder>();

class PointerTest : public Testing::UiTest {};

// The finger pressed last is lifted first, so state shared between fingers would release or click
// the wrong button.
TEST_F(PointerTest, TwoFingersHoldTwoButtonsAndEachGetsItsOwnRelease) {
    Button& left = Place<Button>("Left", {100, 100}, {200, 120});
    Button& right = Place<Button>("Right", {600, 100}, {200, 120});
    int leftClicks = 0, rightClicks = 0;
    left.Clicked.Add([&] { ++leftClicks; });
    right.Clicked.Add([&] { ++rightClicks; });
    Frames();

    Press(0, {150, 150});
    Press(1, {650, 150});
    EXPECT_TRUE(left.Pressed());
    EXPECT_TRUE(right.Pressed());
    Lift(1, {650, 150});
    EXPECT_TRUE(left.Pressed());
    EXPECT_FALSE(right.Pressed());
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);
    Lift(0, {150, 150});
    EXPECT_FALSE(left.Pressed());
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(PointerTest, ReleasingAwayFromTheButtonIsNoClickButStillAReleaseOfEveryHandler) {
    Button& button = Place<Button>("Button", {100, 100}, {200, 120});
    // The recorder sits on the button's own object, so both handlers share one press; it proves
    // that the release reaches them although the finger ends over Other, which spans x 600 to 800.
    Recorder& recorder = button.Owner().Add<Recorder>();
    Place<Button>("Other", {600, 100}, {200, 120});
    int clicks = 0;
    button.Clicked.Add([&] { ++clicks; });
    Frames();

    Press(0, {150, 150});
    Move(0, {650, 150});
    Lift(0, {650, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(recorder.Downs, 1);
    EXPECT_EQ(recorder.Ups, 1);
    EXPECT_EQ(recorder.Clicks, 0);
    EXPECT_FALSE(button.Pressed());
}

TEST_F(PointerTest, ADragKeepsItsCaptureWhenTheFingerLeavesTheWidget) {
    Slider& slider = Place<Slider>("Volume", {100, 100}, {600, 60});
    Button& beside = Place<Button>("Beside", {100, 400}, {600, 200});
    int besideClicks = 0;
    beside.Clicked.Add([&] { ++besideClicks; });
    Frames();

    // The expected values fit a travel from x 130 to 670, 30 pixels in from either end of the
    // slider: (400 - 130) / (670 - 130) = 0.5.
    Press(0, {130, 130});
    EXPECT_NEAR(slider.Value(), 0.0f, 0.01f);
    Move(0, {400, 130});
    EXPECT_NEAR(slider.Value(), 0.5f, 0.01f);
    // Far above the slider and over another button: the slider still has the finger.
    Move(0, {670, 500});
    EXPECT_NEAR(slider.Value(), 1.0f, 0.01f);
    EXPECT_FALSE(beside.Pressed());
    Lift(0, {670, 500});
    EXPECT_EQ(besideClicks, 0);
    EXPECT_FALSE(slider.Pressed());
}

TEST_F(PointerTest, AListTakesTheDragFromAButtonInsideItWithoutAClick) {
    auto& viewport = SceneObject::Create("List", &canvas->GetTransform());
    auto& viewRect = viewport.Add<RectTransform>();
    viewRect.Pin({0, 0}, {100, 100}, {400, 300});
    viewRect.Clip = true;
    ScrollView& scroll = viewport.Add<ScrollView>();
    auto& content = SceneObject::Create("Content", &viewport.GetTransform());
    auto& contentRect = content.Add<RectTransform>();
    // Anchored along the window's top edge with its pivot at its own top, the content hangs down
    // from y 400 to 400 - 900 = -500. A width of 0 is added to the anchors' span, which makes it
    // as wide as the window.
    contentRect.AnchorMin = {0, 1};
    contentRect.AnchorMax = {1, 1};
    contentRect.Pivot = {0.5f, 1};
    contentRect.Size = {0, 900};
    scroll.Content = &contentRect;
    // Positions count from the content's lower left corner, so Item starts at -500 + 700 = 200 on
    // the screen and Low at -500 + 450 = -50, below the window.
    Button& item = Place<Button>("Item", {0, 700}, {400, 100}, &content);
    Button& low = Place<Button>("Low", {0, 450}, {400, 100}, &content);
    int clicks = 0;
    item.Clicked.Add([&] { ++clicks; });
    Frames();
    // The limit is content size less window size: 900 - 300 = 600 upwards, and nothing sideways,
    // as the widths are equal.
    EXPECT_EQ(scroll.Limit(), Vec2(0, 600));
    EXPECT_EQ(item.ScreenRect().Min.y, 200);

    Press(0, {200, 250});
    EXPECT_TRUE(item.Pressed());
    // The press goes to the button first; a move of 100 pixels hands the finger to the list, which
    // ends the press at once rather than at the lift.
    Move(0, {200, 350});
    EXPECT_FALSE(item.Pressed());
    Lift(0, {200, 350});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll.Offset().y, 100, 0.01f);
    Frames();
    // The content moved up with the finger, and what scrolled out of the window cannot be hit.
    EXPECT_NEAR(item.ScreenRect().Min.y, 300, 0.01f);
    // Low now spans y 50 to 150, but the window starts at 100. The point at 125 is in the part
    // still shown, the one at 75 in the part clipped away.
    EXPECT_EQ(Ui::PressTarget({200, 125}), &low.Owner());
    EXPECT_EQ(Ui::PressTarget({200, 75}), nullptr);
    // Between the items the window itself takes the finger, so that the list can be dragged from there too.
    EXPECT_EQ(Ui::PressTarget({200, 250}), &viewport);
}

TEST_F(PointerTest, AControlUnderAPanelIsCoveredAndCannotBeFound) {
    Place<Button>("Play", {100, 100}, {200, 120});
    Place<Button>("Quit", {600, 100}, {200, 120});
    // Placed last, so it lies on top. It spans (50, 50) to (450, 350), which covers all of Play
    // and stops short of Quit at x 600.
    Place<Ui::Image>("Cover", {50, 50}, {400, 300});
    Frames();

    EXPECT_FALSE(Ui::FindControl("Play"));
    EXPECT_EQ(Ui::PressTarget({150, 150}), nullptr);
    auto quit = Ui::FindControl("Quit");
    ASSERT_TRUE(quit);
    // A control is found at the middle of its rectangle: 600 + 200 / 2 and 100 + 120 / 2.
    EXPECT_EQ(*quit, Vec2(700, 160));
    EXPECT_FALSE(Ui::FindControl("Nothing"));
    // The list of what a finger can reach holds the uncovered control alone, and nothing that only draws.
    std::vector<std::pair<std::string, Vec2>> reachable{{"stale", {0, 0}}};
    // The stale entry shows that the call replaces what the list held instead of adding to it.
    Ui::UncoveredControls(reachable);
    ASSERT_EQ(reachable.size(), 1u);
    EXPECT_EQ(reachable[0].first, "Quit");
    EXPECT_EQ(reachable[0].second, Vec2(700, 160));
}

TEST_F(PointerTest, AHintThatLetsThePointerThroughPressesAndClicksTheButtonBeneath) {
    Button& button = Place<Button>("Fire", {100, 100}, {200, 120});
    Ui::Image& hint = Place<Ui::Image>("Hint", {50, 50}, {400, 300});
    hint.Owner().Add<CanvasGroup>().BlocksPointer = false;
    int clicks = 0;
    button.Clicked.Add([&] { ++clicks; });
    Frames();

    Press(0, {150, 150});
    EXPECT_TRUE(button.Pressed());
    Lift(0, {150, 150});
    EXPECT_EQ(clicks, 1);
    // A hint that does block still lets code find what lies beneath it.
    hint.Owner().Get<CanvasGroup>()->BlocksPointer = true;
    Frames();
    std::vector<SceneObject*> under;
    Ui::ObjectsAt({150, 150}, under);
    // The topmost object comes first. PressTarget gives null at the same point because the
    // blocking hint takes it and is no control.
    EXPECT_EQ(under, (std::vector<SceneObject*>{&hint.Owner(), &button.Owner()}));
    EXPECT_EQ(Ui::PressTarget({150, 150}), nullptr);
}

TEST_F(PointerTest, ASmallControlIsHitAroundItsDrawingButNeverOverANeighboursDrawing) {
    // 9 mm on a 6-inch 1920 x 1080 phone is about 130 pixels.
    Button& small = Place<Button>("Small", {500, 500}, {60, 60});
    Button& neighbour = Place<Button>("Neighbour", {570, 500}, {200, 60});
    Place<Ui::Image>("Backdrop", {0, 0}, {400, 400});
    Frames();
    // The touch box grows to about 130 pixels around a 60-pixel drawing, so some 35 on each side:
    // from 465 to 595 both ways. That takes in x 490 and y 580 and leaves out x 430.
    EXPECT_EQ(Ui::PressTarget({490, 530}), &small.Owner()); // beside its drawing
    EXPECT_EQ(Ui::PressTarget({530, 580}), &small.Owner()); // above it
    // Within Small's margin, which reaches x 595, but also on Neighbour's drawing, which starts at
    // 570; the drawing wins over the margin.
    EXPECT_EQ(Ui::PressTarget({575, 530}), &neighbour.Owner());
    EXPECT_EQ(Ui::PressTarget({430, 530}), nullptr); // beyond the margin
    EXPECT_EQ(Ui::PressTarget({200, 200}), nullptr); // the backdrop takes it, as no control
}

TEST_F(PointerTest, APagedListSnapsToTheNearestPageWhileTheGameIsPaused) {
    struct Case {
        float Drag; ///< pixels the finger moves left
        int Page;   ///< where the list settles
    };
    // A page is 400 pixels wide. A drag of 100, a quarter of it, already turns the page, while 40
    // falls back; -100 pulls against the first page and stays there, and 350 turns one page, not
    // two.
    for (Case c : {Case{100, 1}, Case{40, 0}, Case{-100, 0}, Case{350, 1}}) {
        SCOPED_TRACE(c.Drag);
        auto& viewport = SceneObject::Create("Pages", &canvas->GetTransform());
        auto& viewRect = viewport.Add<RectTransform>();
        viewRect.Pin({0, 0}, {100, 100}, {400, 300});
        viewRect.Clip = true;
        ScrollView& scroll = viewport.Add<ScrollView>();
        scroll.Horizontal = true;
        scroll.Vertical = false;
        scroll.Paged = true;
        auto& content = SceneObject::Create("Content", &viewport.GetTransform());
        auto& contentRect = content.Add<RectTransform>();
        contentRect.Pin({0, 1}, {0, 0}, {1200, 300});
        contentRect.Pivot = {0, 1};
        scroll.Content = &contentRect;
        Frames();
        // Three pages of 400 in a window of 400 leave 1200 - 400 = 800 to scroll, so the pages
        // rest at 0, 400 and 800.
        EXPECT_EQ(scroll.Limit(), Vec2(800, 0));

        // With the game clock stopped, the list can settle only on unscaled time.
        Time::SetScale(0);
        Press(0, {400, 250});
        Move(0, {400 - c.Drag, 250});
        Lift(0, {400 - c.Drag, 250});
        Seconds(1);
        EXPECT_EQ(scroll.Page(), c.Page);
        EXPECT_EQ(scroll.Offset().x, 400.0f * float(c.Page));
        // The scale is global, so it is put back for the next case; the old list is also destroyed
        // and a frame run before another is built in the same place.
        Time::SetScale(1);
        Destroy(viewport);
        Frames();
    }
}

TEST_F(PointerTest, TheWheelScrollsTheListUnderThePointerAndAPagedStripByAPage) {
    auto makeList = [&](const char* name, Vec2 at, bool paged) -> ScrollView& {
        auto& viewport = SceneObject::Create(name, &canvas->GetTransform());
        auto& viewRect = viewport.Add<RectTransform>();
        viewRect.Pin({0, 0}, at, {400, 300});
        viewRect.Clip = true;
        ScrollView& scroll = viewport.Add<ScrollView>();
        scroll.Horizontal = paged;
        scroll.Vertical = !paged;
        scroll.Paged = paged;
        auto& content = SceneObject::Create("Content", &viewport.GetTransform());
        auto& contentRect = content.Add<RectTransform>();
        // The strip is three windows wide and no taller than one, the list three windows high and
        // no wider than one, so each can scroll along one axis only.
        contentRect.Pin({0, 1}, {0, 0}, paged ? Vec2(1200, 300) : Vec2(400, 900));
        contentRect.Pivot = {0, 1};
        scroll.Content = &contentRect;
        Place<Button>("Item", {0, 0}, {400, 100}, &content);
        return scroll;
    };
    ScrollView& list = makeList("List", {100, 100}, false);
    ScrollView& strip = makeList("Strip", {600, 100}, true);
    Frames();
    Ui::Scroll({300, 250}, {0, -1}); // over a button inside the list: the list takes it
    // One notch is 120 pixels, and a negative one moves towards the end. Ten more would make 1320,
    // which is held at the limit of 900 - 300 = 600; two back give 600 - 240 = 360.
    EXPECT_EQ(list.Offset().y, 120);
    Ui::Scroll({300, 250}, {0, -10});
    EXPECT_EQ(list.Offset().y, 600) << "no further than the end";
    Ui::Scroll({300, 250}, {0, 2});
    EXPECT_EQ(list.Offset().y, 360);
    Ui::Scroll({50, 50}, {0, 1}); // beside every list
    EXPECT_EQ(list.Offset().y, 360);
    EXPECT_EQ(strip.Offset().x, 0);

    Ui::Scroll({800, 250}, {0, -1});
    // A page turn takes time to settle, unlike the plain list, whose offset is checked right after
    // each notch.
    Seconds(1);
    EXPECT_EQ(strip.Page(), 1) << "a notch down moves a sideways strip on by a page";
    EXPECT_EQ(list.Offset().y, 360);
}

} // namespace
