/*
 * Drives the on-screen sticks, pads, buttons and wheel with simulated fingers and checks what
 * reaches the input registry. A press or lift goes both into the pointer list and to the control's
 * handler, while a move changes only the list and is picked up in the next frame. Much of the
 * checking concerns the end of a touch: a control that is disabled or deactivated under a finger
 * gets no pointer-up, yet it has to give back its axes and buttons. Several controls write to the
 * same names, so one letting go must not wipe out what another still provides.
 */
#include "support/TestSupport.h"

#include "engine/input/InputRegistry.h"
#include "engine/input/Pointers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/InputButton.h"
#include "game/controls/sticks/Buttons.h"
#include "game/controls/sticks/JoyPad.h"
#include "game/controls/sticks/Joystick.h"
#include "game/controls/sticks/LookControlsSwitcher.h"
#include "game/controls/sticks/TouchPad.h"
#include "game/controls/sticks/Wheel.h"

#include <cmath>

using namespace Game::UI;
using Engine::Vec2;

namespace {

/// Sticks and pads on a bare world, worked by fingers put straight into the pointer list.
class SticksTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Look pads measure movement against the screen width and the canvas scales with it, so
        // the expected numbers below depend on this size.
        Engine::Ui::SetScreenSize({1280, 720});
    }
    Engine::InputRegistry& Registry() { return Engine::InputRegistry::Current(); }
    Engine::Pointers& Fingers() { return Engine::Pointers::Current(); }

    /// A control object with its component set up before it wakes.
    template <class T>
    T& Make(const char* name, const std::function<void(T&, Engine::SceneObject&)>& setUp = {}) {
        Engine::SceneObject& object = Engine::SceneObject::Create(name);
        object.SetActive(false);
        T& control = object.Add<T>();
        // Runs while the object is inactive, so names, parts and limits are in place when the
        // component first wakes.
        if (setUp) setUp(control, object);
        object.SetActive(true);
        return control;
    }
    Engine::SceneObject& Part(const char* name, Engine::SceneObject& parent) {
        Engine::SceneObject& part = Engine::SceneObject::Create(name, &parent.GetTransform());
        part.Add<Engine::Ui::RectTransform>();
        return part;
    }
    void Press(Engine::Ui::PointerHandler& control, int finger, Vec2 at) {
        // The pointer list comes first, so that the finger already exists there when the handler
        // is told about it.
        Fingers().Press(finger, at);
        control.OnPointerDown({finger, at, at, {0, 0}});
    }
    void Lift(Engine::Ui::PointerHandler& control, int finger, Vec2 at) {
        Fingers().Lift(finger, at);
        control.OnPointerUp({finger, at, at, {0, 0}});
        // This frame lets the control react to the lift. BeginFrame then moves the pointer list
        // on, so the next press starts in a fresh frame.
        Frames(1);
        Fingers().BeginFrame();
    }
    void MoveTo(int finger, Vec2 at) {
        // Starting the pointer frame before the move makes it the only movement of that frame.
        // Moving to the place where the finger already is therefore stands for a finger at rest.
        Fingers().BeginFrame();
        Fingers().Move(finger, at);
        Frames(1);
    }
};

TEST_F(SticksTest, AJoystickStopsItsThumbAtTheRangeAndRestsWhenLetGo) {
    Engine::SceneObject* thumb = nullptr;
    auto& stick = Make<Joystick>("Move", [&](Joystick& s, Engine::SceneObject& o) {
        s.Base = &Part("Base", o);
        thumb = &Part("Thumb", *s.Base);
        s.Thumb = thumb;
    });
    Press(stick, 1, {300, 300});
    // The finger goes 150 units right, but the thumb stops at 100 and the axis at 1.
    MoveTo(1, {450, 300});
    EXPECT_FLOAT_EQ(thumb->Get<Engine::Ui::RectTransform>()->Position.x, 100);
    EXPECT_FLOAT_EQ(Registry().Axis("Horizontal"), 1);
    // Now 50 units below the press point and level with it sideways, which gives -50 / 100 = -0.5
    // and no horizontal part.
    MoveTo(1, {300, 250});
    EXPECT_FLOAT_EQ(Registry().Axis("Vertical"), -0.5f);
    EXPECT_FLOAT_EQ(Registry().Axis("Horizontal"), 0);
    Lift(stick, 1, {300, 250});
    EXPECT_EQ(Registry().Axis("Vertical"), 0);
    EXPECT_EQ(thumb->Get<Engine::Ui::RectTransform>()->Position, Vec2(0, 0));

    Press(stick, 2, {300, 300});
    MoveTo(2, {300, 400});
    EXPECT_FLOAT_EQ(Registry().Axis("Vertical"), 1);
    // No Lift comes before this, so the disabling alone has to remove the axes.
    stick.SetEnabled(false);
    EXPECT_EQ(Registry().Axis("Vertical"), 0) << "switched off under the finger, its axes are gone";
    EXPECT_FALSE(Registry().HasAxis("Vertical"));
}

TEST_F(SticksTest, AJoyPadHasADeadZoneAndPrefersThePadWhileTheFingerMoves) {
    struct Case {
        float Offset, Expected;
    } cases[] = {{10, 0}, {20, 0}, {60, 0.5f}, {100, 1}, {140, 1}};
    auto& pad = Make<JoyPad>("Aim", [](JoyPad& p, Engine::SceneObject&) {
        p.JoySensitivityLimit = 0.2f;
        p.UsePad = false;
        p.HorizontalAxisName = "Horizontal_R";
    });
    for (const Case& c : cases) {
        Press(pad, 1, {600, 360});
        MoveTo(1, {600 + c.Offset, 360});
        EXPECT_NEAR(Registry().Axis("Horizontal_R"), c.Expected, 1e-5f) << c.Offset << " units off centre";
        Lift(pad, 1, {600 + c.Offset, 360});
    }

    pad.UsePad = true;
    pad.Multipler = 0.5f;
    Press(pad, 1, {600, 360});
    // The move is (30, 40), 50 units long, so its direction is (0.6, 0.8) and the multiplier makes
    // that (0.3, 0.4), of length 0.5.
    MoveTo(1, {630, 400});
    EXPECT_NEAR(std::hypot(Registry().Axis("Horizontal_R"), Registry().Axis("Vertical")), 0.5f, 1e-5f)
        << "a moving finger gives the unit direction of its move, times the multiplier";
    // The finger stays put, so the pad has no movement to report. The stick uses the offset from
    // the press instead, with the dead zone taken off the single axis: 0.5 * 10 / 80 = 0.0625.
    MoveTo(1, {630, 400});
    EXPECT_NEAR(Registry().Axis("Horizontal_R"), 0.5f * (30 - 20) / 80.0f, 1e-5f) << "at rest the stick takes over";
}

TEST_F(SticksTest, ALookPadTurnsATenthOfTheScreenIntoATenth) {
    auto& look = Make<TouchPad>("Look", [](TouchPad& p, Engine::SceneObject&) {
        p.HorizontalAxisName = "Horizontal_R";
        p.VerticalAxisName = "Vertical_R";
    });
    Press(look, 1, {900, 300});
    // 128 pixels on a screen 1280 wide are a tenth.
    MoveTo(1, {1028, 300});
    EXPECT_FLOAT_EQ(Registry().Axis("Horizontal_R"), 0.1f);
    MoveTo(1, {1028, 300});
    EXPECT_EQ(Registry().Axis("Horizontal_R"), 0) << "a resting finger gives nothing";

    // The finger is never lifted and stays in the pointer list, so only the pad's own forgetting
    // of it can make the later 72-pixel move count for nothing.
    look.SetEnabled(false);
    look.SetEnabled(true);
    MoveTo(1, {1100, 300});
    EXPECT_EQ(Registry().Axis("Horizontal_R"), 0) << "switched off, the pad let go of its finger";
    EXPECT_FALSE(look.Dragging());
}

TEST_F(SticksTest, AimAndFireHoldsItsButtonsUntilReleasedOrSwitchedOffUnderTheFinger) {
    Engine::SceneObject& area = Engine::SceneObject::Create("OnGroundControls");
    TouchPad* look = &Engine::SceneObject::Create("Look", &area.GetTransform()).Add<TouchPad>();
    look->HorizontalAxisName = "Horizontal_R";
    look->VerticalAxisName = "Vertical_R";
    Engine::SceneObject& aim = Engine::SceneObject::Create("AimFire", &area.GetTransform());
    aim.SetActive(false);
    auto& pad = aim.Add<JoyPad>();
    // The same axis names as the look pad, because the switcher lets one pad take over from the
    // other. Switching one off must not remove axes that the other has just taken up.
    pad.HorizontalAxisName = "Horizontal_R";
    pad.VerticalAxisName = "Vertical_R";
    // The aim pad starts disabled, since the look pad serves these axes until the switcher is
    // pressed.
    pad.SetEnabled(false);
    aim.Add<ButtonHandler>();
    auto& switcher = aim.Add<LookControlsSwitcher>();
    aim.SetActive(true);
    Frames(1);

    Press(switcher, 1, {1000, 300});
    EXPECT_TRUE(Registry().Button("Aim"));
    EXPECT_TRUE(Registry().Button("Fire"));
    EXPECT_FALSE(look->Enabled());
    EXPECT_TRUE(pad.Enabled());
    Lift(switcher, 1, {1000, 300});
    EXPECT_FALSE(Registry().Button("Fire"));
    EXPECT_TRUE(look->Enabled());
    EXPECT_TRUE(Registry().HasAxis("Horizontal_R")) << "the aim pad's reset does not take the look pad's axes";
    Press(*look, 2, {900, 300});
    MoveTo(2, {1028, 300});
    EXPECT_FLOAT_EQ(Registry().Axis("Horizontal_R"), 0.1f);
    Lift(*look, 2, {1028, 300});

    Press(switcher, 3, {1000, 300});
    // Deactivating the parent reaches both pads and the switcher at once, and no pointer-up
    // follows. The held buttons and the shared axes must go all the same.
    area.SetActive(false); // the panel closes under the finger: death, a vehicle, flight
    EXPECT_FALSE(Registry().Button("Aim"));
    EXPECT_FALSE(Registry().Button("Fire"));
    EXPECT_FALSE(Registry().HasAxis("Horizontal_R"));
}

TEST_F(SticksTest, AButtonHeldByTwoControlsGoesUpWithTheLast) {
    auto& first = Make<ButtonHandler>("Fire");
    auto& second = Make<ButtonHandler>("FireToo");
    first.SetDownState("Fire");
    second.SetDownState("Fire");
    // The second control still holds Fire, so the button stays down until that one lets go too,
    // here by being deactivated and not by SetUpState.
    first.SetUpState("Fire");
    EXPECT_TRUE(Registry().Button("Fire"));
    second.Owner().SetActive(false);
    EXPECT_FALSE(Registry().Button("Fire"));

    auto& pedal = Make<ControlButtonManager>("Pedals");
    auto& relay = Make<ButtonOnUp>("Gas", [&](ButtonOnUp& up, Engine::SceneObject&) {
        // Letting go of the relay calls SetAxis with 0 on the pedal's object, which is how the
        // axis returns to rest.
        up.OnUpEvents.Calls.push_back({&pedal.Owner(), "SetAxis", 0.0f});
    });
    pedal.SetAxis(1);
    relay.OnPointerDown({});
    EXPECT_EQ(Registry().Axis("Vertical"), 1);
    relay.SetEnabled(false);
    EXPECT_EQ(Registry().Axis("Vertical"), 0) << "a pedal switched off under the finger lets go";
}

TEST_F(SticksTest, TheWheelSteersRightClockwiseStopsAt540AndStraightensWhenLetGo) {
    // On a canvas at 1280 × 720 (two thirds of the reference size) the wheel's centre is at (200, 200) and
    // its radius 100 pixels.
    Engine::SceneObject& hud = Engine::SceneObject::Create("Hud");
    hud.Add<Engine::Ui::Canvas>();
    Engine::SceneObject& picture = Engine::SceneObject::Create("Wheel", &hud.GetTransform());
    picture.SetActive(false);
    // The canvas scales by 2/3, so a picture 300 wide has a radius of 150 * 2/3 = 100 pixels. The
    // pivot and position set next put its centre at 300 * 2/3 = 200.
    picture.Add<Engine::Ui::RectTransform>().Pin({0, 0}, {150, 150}, {300, 300});
    picture.Get<Engine::Ui::RectTransform>()->Pivot = {0.5f, 0.5f};
    picture.Get<Engine::Ui::RectTransform>()->Position = {300, 300};
    picture.Add<Engine::Ui::Image>();
    auto& wheel = picture.Add<Wheel>();
    wheel.WheelImage = &picture;
    picture.SetActive(true);
    Frames(3);

    Vec2 centre{200, 200};
    // Zero degrees is the top of the wheel and angles grow clockwise, hence sine for x and cosine
    // for y: 0 gives (200, 300) and 90 gives (300, 200).
    auto at = [&](float clockwiseDegrees) {
        float a = clockwiseDegrees * Engine::Math::Deg2Rad;
        return centre + 100.0f * Vec2(std::sin(a), std::cos(a));
    };
    Press(wheel, 1, at(0));
    // The finger goes round in small steps because the wheel adds up the turn from frame to frame.
    // The picture's angle is negative for clockwise while the axis is positive, 89.9 / 540 or
    // about 0.166.
    for (float degrees : {30.0f, 60.0f, 89.9f}) MoveTo(1, at(degrees));
    EXPECT_NEAR(wheel.Angle(), -89.9f, 0.5f) << "the picture turns with the finger";
    EXPECT_NEAR(Registry().Axis("Horizontal"), 89.9f / 540, 1e-3f) << "clockwise steers right";
    // On the centre the vector to the finger has no length, so any division by it would show up as
    // a value that is not finite.
    MoveTo(1, centre);
    EXPECT_TRUE(std::isfinite(Registry().Axis("Horizontal"))) << "a finger on the centre gives no direction";

    // Almost ten full turns, far past the stop, and still in steps small enough to leave the
    // direction of turning clear.
    for (float degrees = 90; degrees < 3600; degrees += 30) MoveTo(1, at(degrees));
    EXPECT_FLOAT_EQ(wheel.Angle(), -540);
    EXPECT_FLOAT_EQ(Registry().Axis("Horizontal"), 1);
    Lift(wheel, 1, at(0));
    // Read after Lift, which runs a frame of its own. One more frame takes off a sixtieth, so an
    // angle of -480 would become -472.
    float before = wheel.Angle();
    Frames(1);
    EXPECT_NEAR(wheel.Angle(), before * (1 - 1 / 60.0f), 1e-2f) << "let go, it eases back each fixed step";
}

TEST_F(SticksTest, AnInputButtonClicksItsButtonOnThePressOnlyAndNotThroughAPanelOverIt) {
    Engine::SceneObject& hud = Engine::SceneObject::Create("Hud");
    hud.Add<Engine::Ui::Canvas>();
    auto place = [&](const char* name) -> Engine::SceneObject& {
        Engine::SceneObject& part = Part(name, hud);
        // Each part gets the same rectangle, so one placed later covers the earlier one
        // completely.
        part.Get<Engine::Ui::RectTransform>()->Pin({0, 0}, {100, 100}, {200, 200});
        part.Add<Engine::Ui::Image>();
        return part;
    };
    int clicks = 0;
    auto& button = place("GetInButton").Add<Engine::Ui::Button>();
    button.Clicked.Add([&] { ++clicks; });
    button.Owner().Add<InputButton>().InputButtonName = "GetIn";
    Frames(1);
    // Holds the key for three frames before letting go, so a button that clicked again while held
    // would push the count past 1.
    auto press = [&] {
        Registry().SetButton("GetIn", true);
        Registry().EndEvents();
        Frames(1);
        Registry().EndEvents();
        Frames(2);
        Registry().SetButton("GetIn", false);
        Registry().EndEvents();
        Frames(1);
    };
    press();
    EXPECT_EQ(clicks, 1) << "one press, one click, however long it is held";
    place("Panel").Add<Engine::Ui::Button>(); // a panel laid over it takes the taps
    Frames(1);
    press();
    EXPECT_EQ(clicks, 1) << "the key reached the button under the panel";
}

} // namespace
