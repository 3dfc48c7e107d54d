/*
 * Runs whole frames on a canvas to check what is laid over a game: a button redrawn each frame by
 * DebugPanel, and a Panel that eases in. Presses are sent between frames, and the overlay button
 * answers them from inside OnFrame, so a click is counted only once frames have run.
 */
#include "UiFixture.h"

#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Panel.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

/// A developer panel drawn each frame with one button.
class DebugPanel : public Component {
public:
    int Clicks = 0;

private:
    void OnFrame() override {
        Ui::Overlay::Text({20, 1000}, "fps 60", {1, 1, 0, 1});
        if (Ui::Overlay::Button({{100, 100}, {300, 180}}, "Spawn car")) ++Clicks;
    }
};
const bool overlayRegistered = Register<DebugPanel>();

class OverlayTest : public Testing::UiTest {};

TEST_F(OverlayTest, AnOverlayButtonClicksOnceAndHidesTheWidgetBeneath) {
    // Position plus size gives (100, 100) to (300, 180), the very corners of the overlay button,
    // so one press lies on both.
    Button& beneath = Place<Button>("Beneath", {100, 100}, {200, 80});
    int beneathClicks = 0;
    beneath.Clicked.Add([&] { ++beneathClicks; });
    DebugPanel& panel = SceneObject::Create("Debug").Add<DebugPanel>();
    Frames();

    Press(0, {150, 140});
    Lift(0, {150, 140});
    Frames();
    EXPECT_EQ(panel.Clicks, 1);
    EXPECT_EQ(beneathClicks, 0);
    Frames();
    EXPECT_EQ(panel.Clicks, 1);
    // Released outside, it is no click.
    Press(0, {150, 140});
    Lift(0, {500, 140});
    Frames();
    EXPECT_EQ(panel.Clicks, 1);
}

TEST_F(OverlayTest, APanelEasesInOverAPausedGame) {
    Ui::Image& image = Place<Ui::Image>("Menu", {100, 100}, {400, 300});
    image.Owner().SetActive(false);
    image.Owner().Add<Panel>();
    Frames();
    // The game clock stops before the panel is shown, so the ease can advance only on time that
    // ignores the scale.
    Time::SetScale(0);
    image.Owner().SetActive(true);
    auto alpha = [&] { return canvas->Get<Canvas>()->Drawing().Vertices().at(0).Tint.a; };
    Frames(3);
    float early = alpha();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f);
    EXPECT_LT(image.ScreenRect().Min.y, 100.0f); // still rising into place
    Seconds(0.5f);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(image.ScreenRect().Min.y, 100.0f);
}

} // namespace
