/*
 * Places widgets on a test canvas, works them by code, touch or key, and checks their values,
 * their click counts and the screen rectangles they end up with. Places and sizes are in reference
 * pixels of a 1920 × 1080 screen with y pointing up, while ScreenRect answers in real screen
 * pixels. Tests run a frame after placing or changing widgets and before they press or measure.
 * Bound operations name a target object, an operation and an argument as text, so one widget can
 * drive another without code between them.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ControlTest : public Testing::UiTest {};

TEST_F(ControlTest, ValuesSetFromCodeNotifyOnlyOnARealChange) {
    Slider& slider = Place<Slider>("Volume", {100, 100}, {600, 60});
    Toggle& toggle = Place<Toggle>("Vibration", {100, 300}, {600, 80});
    std::vector<float> values;
    std::vector<bool> states;
    slider.Changed.Add([&](float v) { values.push_back(v); });
    toggle.Changed.Add([&](bool on) { states.push_back(on); });

    slider.Set(0.5f);
    slider.Set(0.5f);
    // The comparison is made after clamping: 7 becomes 1 and notifies, and the Set(1) that follows
    // changes nothing.
    slider.Set(7); // clamped to the maximum
    slider.Set(1);
    toggle.Set(true);
    toggle.Set(true);
    toggle.Set(false);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(states, (std::vector<bool>{true, false}));

    slider.WholeNumbers = true;
    slider.Max = 10;
    // Rounded to 3, which is a change from 1. The 2.6 after it also rounds to 3, so the list grows
    // by one entry only.
    slider.Set(3.4f);
    slider.Set(2.6f);
    EXPECT_EQ(values.back(), 3.0f);
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(ControlTest, AButtonCallsItsNamedOperationsOnClick) {
    Toggle& toggle = Place<Toggle>("Target", {100, 300}, {600, 80});
    Button& button = Place<Button>("Switch", {100, 100}, {200, 120});
    // The target is the scene object, not the toggle; the operation is found by name and its
    // argument is read from text.
    button.OnClickCalls.push_back({Ref<SceneObject>(&toggle.Owner()), "Set", "true"});
    Frames();
    Press(0, {150, 150});
    Lift(0, {150, 150});
    EXPECT_TRUE(toggle.IsOn());

    button.Interactable = false;
    // Switched off from code first, so that a click wrongly let through would show as the toggle
    // coming on again.
    toggle.Set(false);
    Press(0, {150, 150});
    Lift(0, {150, 150});
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(ControlTest, AButtonWhoseCallsComeBackToItClicksOnce) {
    // A button naming "Click" on its own object reaches its own click again; two buttons may click each other.
    Button& self = Place<Button>("Self", {100, 100}, {200, 120});
    Button& first = Place<Button>("First", {400, 100}, {200, 120});
    Button& second = Place<Button>("Second", {700, 100}, {200, 120});
    self.OnClickCalls.push_back({Ref<SceneObject>(&self.Owner()), "Click", ""});
    first.OnClickCalls.push_back({Ref<SceneObject>(&second.Owner()), "Click", ""});
    second.OnClickCalls.push_back({Ref<SceneObject>(&first.Owner()), "Click", ""});
    int selfClicks = 0, firstClicks = 0, secondClicks = 0;
    self.Clicked.Add([&] { ++selfClicks; });
    first.Clicked.Add([&] { ++firstClicks; });
    second.Clicked.Add([&] { ++secondClicks; });
    Frames();
    Press(0, {150, 150});
    Lift(0, {150, 150});
    EXPECT_EQ(selfClicks, 1);
    // First calls second, which calls first while that click is still under way; the returning
    // call is dropped, so each counts one.
    first.Click();
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 1);
    self.Click();
    EXPECT_EQ(selfClicks, 2); // and it clicks again once the first is over
}

TEST_F(ControlTest, ASliderHandsItsNewValueToItsBoundOperationsUnlessTheyNameAConstant) {
    Slider& volume = Place<Slider>("Volume", {100, 100}, {600, 60});
    Slider& echo = Place<Slider>("Echo", {100, 300}, {600, 60});
    Slider& pinned = Place<Slider>("Pinned", {100, 500}, {600, 60});
    volume.OnChangedCalls.push_back({Ref<SceneObject>(&echo.Owner()), "Set", ""});
    // Bound with a constant, so pinned stays at 0.25 whatever value the volume takes.
    volume.OnChangedCalls.push_back({Ref<SceneObject>(&pinned.Owner()), "Set", "0.25"});
    Frames();
    Press(0, {400, 130}); // the middle of the track
    Lift(0, {400, 130});
    EXPECT_NEAR(volume.Value(), 0.5f, 0.02f);
    // Compared exactly, since echo is handed the very value volume holds; only the touch position
    // needs a tolerance.
    EXPECT_EQ(echo.Value(), volume.Value());
    EXPECT_EQ(pinned.Value(), 0.25f);

    volume.Set(1);
    EXPECT_EQ(echo.Value(), 1.0f) << "a value set from code is handed on too";
}

TEST_F(ControlTest, AScaledWidgetGrowsAboutItsPivotWithEverythingInIt) {
    Button& tab = Place<Button>("Tab", {100, 100}, {200, 100});
    auto& placement = *tab.Owner().Get<RectTransform>();
    placement.Pivot = {0.5f, 0.5f};
    // With the pivot in the middle, Position names the centre, so the tab covers the same area as
    // before until it is scaled.
    placement.Position = {200, 150}; // centred on (200, 150)
    Ui::Image& badge = Place<Ui::Image>("Badge", {0, 0}, {20, 20}, &tab.Owner());
    placement.Scale = 1.5f;
    Ui::SetScreenSize({3840, 2160});
    Frames();
    // At 4K two screen pixels make a reference pixel: 400 × 200 about (400, 300), then half as much again.
    EXPECT_EQ(tab.ScreenRect(), (PixelRect{{100, 150}, {700, 450}}));
    // The badge sits in the tab's bottom-left corner and takes on its scale: 20 × 2 × 1.5 = 60
    // screen pixels a side.
    EXPECT_EQ(badge.ScreenRect(), (PixelRect{{100, 150}, {160, 210}}));
    // This is the canvas's factor alone, 3840 / 1920 = 2; the tab's own scale of 1.5 is not part
    // of it.
    EXPECT_EQ(Ui::PixelsPerUnit(badge.Owner()), 2.0f);
}

TEST_F(ControlTest, ACentredDialogFitsItsChoicesAndStaysCentred) {
    // A dialog of a heading, a list that fits its rows, and a footer, centred on a 1920 × 1080 screen.
    auto& dialog = SceneObject::Create("Dialog", &canvas->GetTransform());
    // The width of 900 holds, giving 510 to 1410 on screen and 550 to 1370 inside the padding. The
    // height of 760 gives way to FitContent.
    dialog.Add<RectTransform>().Pin({0.5f, 0.5f}, {0, 0}, {900, 760});
    auto& column = dialog.Add<LayoutGroup>();
    column.Padding = {40, 40, 30, 30};
    column.Spacing = {0, 20};
    column.FitContent = true;
    Ui::Image& heading = Place<Ui::Image>("Heading", {0, 0}, {0, 60}, &dialog);
    auto& list = SceneObject::Create("List", &dialog.GetTransform());
    // No size of its own: its height comes from its rows and its width from the dialog's column.
    list.Add<RectTransform>().Size = {0, 0};
    auto& rows = list.Add<LayoutGroup>();
    rows.Spacing = {0, 10};
    rows.FitContent = true;
    Ui::Image& footer = Place<Ui::Image>("Footer", {0, 0}, {0, 80}, &dialog);
    std::vector<Button*> choices;
    for (int i = 0; i < 2; ++i) choices.push_back(&Place<Button>("Choice", {0, 0}, {100, 90}, &list));
    Frames();
    // 30 + 60 + 20 + (90 + 10 + 90) + 20 + 80 + 30 = 430 high, about the screen's middle.
    EXPECT_EQ(heading.ScreenRect(), (PixelRect{{550, 665}, {1370, 725}}));
    // The dialog runs from 325 to 755. Below the top padding the heading ends at 665, the list
    // fills 645 to 455, and the second row is its lowest 90 pixels.
    EXPECT_EQ(choices[1]->ScreenRect(), (PixelRect{{550, 455}, {1370, 545}}));
    EXPECT_EQ(footer.ScreenRect(), (PixelRect{{550, 355}, {1370, 435}}));
    // A third choice grows the dialog both ways and its footer follows.
    choices.push_back(&Place<Button>("Choice", {0, 0}, {100, 90}, &list));
    // The third row adds 90 + 10, making the dialog 530 high, from 275 to 805. Less 30 of padding,
    // the heading's top is at 775 and the footer's bottom at 305.
    Frames();
    EXPECT_EQ(heading.ScreenRect().Max.y, 775.0f);
    EXPECT_EQ(footer.ScreenRect().Min.y, 305.0f);
}

TEST_F(ControlTest, ACanvasWithABottomInsetLaysItselfOutAboveIt) {
    // Placed at height 0, so its lower edge on screen is exactly the inset.
    Button& low = Place<Button>("Low", {100, 0}, {200, 100});
    canvas->Get<Canvas>()->BottomInset = 75;
    Ui::SetScreenSize({1280, 720});
    Frames();
    // At 1280 × 720 a reference pixel is two thirds of a screen pixel: the inset is 50 pixels.
    EXPECT_EQ(low.ScreenRect().Min.y, 50.0f);
    // Two thirds of 5000 would be over 3333 screen pixels, so the inset is held at the screen's
    // height of 720.
    canvas->Get<Canvas>()->BottomInset = 5000; // never past the top of the screen
    Frames();
    EXPECT_EQ(low.ScreenRect().Min.y, 720.0f);
}

TEST_F(ControlTest, AKeyWorksTheUncoveredControlThatShowsIt) {
    Button& back = Place<Button>("Back", {100, 100}, {200, 120});
    back.Key = "Esc";
    Button& hidden = Place<Button>("Hidden", {600, 100}, {200, 120});
    hidden.Key = "E";
    // Spans 550 to 950 by 50 to 350 and is placed after the hidden button, so it covers that
    // button completely.
    Place<Ui::Image>("Cover", {550, 50}, {400, 300});
    int backs = 0, hiddens = 0;
    back.Clicked.Add([&] { ++backs; });
    hidden.Clicked.Add([&] { ++hiddens; });
    Frames();
    // PressKey tells whether a control took the key. "E" finds only a covered button and "F" finds
    // none, so both return false.
    EXPECT_TRUE(Ui::PressKey("Esc"));
    EXPECT_TRUE(Ui::PressKey("Escape")) << "the device's name for the key on the cap";
    EXPECT_FALSE(Ui::PressKey("E"));
    EXPECT_FALSE(Ui::PressKey("F"));
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(hiddens, 0);
    // Takes effect without another frame: the button now answers both device names for Enter and
    // no longer answers Escape.
    back.Key = "Enter";
    EXPECT_TRUE(Ui::PressKey("Return"));
    EXPECT_TRUE(Ui::PressKey("Keypad Enter"));
    EXPECT_FALSE(Ui::PressKey("Escape"));
    EXPECT_EQ(backs, 4);
}

// A picture larger than the screen (a capture at twice its size) is the screen's drawing enlarged: the key cap
// of a control by the screen's edge stays beside its control instead of being pulled back to where the
// screen's own edge would be.
TEST_F(ControlTest, AKeyCapInAPictureTwiceTheScreensSizeStaysBesideItsControl) {
    Ui::SetKeyboardInUse(true);
    Button& corner = Place<Button>("Corner", {1700, 800}, {200, 160});
    corner.Key = "Esc";
    Frames();
    Canvas& drawn = *canvas->Get<Canvas>();
    // Builds the canvas's drawing for a picture of the given size and returns the x of its
    // rightmost vertex, or 0 if nothing was drawn.
    auto rightmost = [&](IVec2 size) {
        drawn.Build(Theme::Current(), FontLibrary::Shared(), size);
        float right = 0;
        for (const CanvasVertex& v : drawn.Drawing().Vertices()) right = std::max(right, v.Position.x);
        return right;
    };
    float onScreen = rightmost({1920, 1080});
    // Shows that the corner was drawn at all; with an empty drawing the comparison below would
    // hold as 0 against 0.
    EXPECT_GT(onScreen, 1850.0f);
    EXPECT_NEAR(rightmost({3840, 2160}), 2 * onScreen, 4.0f);
}

TEST_F(ControlTest, ExclusiveTogglesKeepExactlyOneOn) {
    Toggle& cars = Place<Toggle>("Cars", {100, 100}, {300, 100});
    Toggle& boats = Place<Toggle>("Boats", {500, 100}, {300, 100});
    // Both carry the flag themselves, so turning boats on turns cars off without either naming the
    // other.
    cars.Exclusive = boats.Exclusive = true;
    cars.Set(true);
    Frames();
    Press(0, {600, 150});
    Lift(0, {600, 150});
    EXPECT_TRUE(boats.IsOn());
    EXPECT_FALSE(cars.IsOn());
    Press(0, {600, 150});
    Lift(0, {600, 150});
    EXPECT_TRUE(boats.IsOn()); // a tab that is on stays on
}

TEST_F(ControlTest, ACanvasInsideAnotherDrawsOnlyItselfAndLiesOnTopByItsSortOrder) {
    Button& below = Place<Button>("Below", {100, 100}, {200, 120});
    auto& popup = SceneObject::Create("Popup", &canvas->GetTransform());
    popup.Add<Canvas>().SortOrder = 5;
    Button& above = Place<Button>("Above", {100, 100}, {200, 120}, &popup);
    Frames();
    // Each canvas lists one hit, its own button; the popup's button is not counted again by the
    // canvas around it.
    EXPECT_EQ(canvas->Get<Canvas>()->Hits().size(), 1u);
    EXPECT_EQ(popup.Get<Canvas>()->Hits().size(), 1u);
    EXPECT_EQ(Ui::PressTarget({150, 150}), &above.Owner());
    // Both buttons cover the pressed point, so with the popup hidden and a frame run, the press
    // falls through to the lower one.
    popup.SetActive(false);
    Frames();
    EXPECT_EQ(Ui::PressTarget({150, 150}), &below.Owner());
}

} // namespace
