/*
 * Runs a set of touch areas through whole frames and reads the results by control name. The
 * helpers change the pointer list and then run a frame, so a line such as Down or Move is one
 * frame of the game. Most of the tests stretch a control over the full screen, which makes the
 * touch position matter only where the control itself measures it. The last test saves a layout,
 * edits it as JSON and loads it back.
 */
#include "support/TestSupport.h"

#include "engine/input/Pointers.h"
#include "engine/ui/Ui.h"
#include "game/controls/touch/MobileControls.h"
#include "game/controls/touch/TouchAreas.h"

#include <nlohmann/json.hpp>

using namespace Game::Character;
using Engine::Vec2;

namespace {

/// A touch-area set on a 1000 × 1000 screen; touch k is the platform's finger k + 1.
class TouchAreasTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::Ui::SetScreenSize({1000, 1000});
        set = &Engine::SceneObject::Create("MobileControls").Add<MobileControls>();
    }
    /// A control over the whole screen.
    template <class T>
    T& Whole(BaseControl& made) {
        // Position and size are fractions of the screen, so these values cover it from corner to
        // corner.
        made.Position = {0, 0};
        made.Size = {1, 1};
        made.Init(*set->Touches());
        return static_cast<T&>(made);
    }
    void Down(int touch, Vec2 at) {
        Step([&] { Engine::Pointers::Current().Press(touch + 1, at); });
    }
    void Move(int touch, Vec2 at) {
        Step([&] { Engine::Pointers::Current().Move(touch + 1, at); });
    }
    void Up(int touch, Vec2 at) {
        Step([&] { Engine::Pointers::Current().Lift(touch + 1, at); });
    }
    /// Frames in which the fingers stay where they are.
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) Step([] {});
    }
    // The pointer frame has to begin before the change, otherwise the press or lift would belong
    // to the frame before and the controls would not see it as new.
    void Step(const std::function<void()>& change) {
        Engine::Pointers::Current().BeginFrame();
        change();
        Frames(1);
    }
    MobileControls* set = nullptr;
};

TEST_F(TouchAreasTest, AToggleFlipsOnEachTouchAndALongHoldReportsNoEnd) {
    auto& toggle = Whole<Button>(set->CreateButton("Crouch"));
    toggle.Toggle = true;
    Down(0, {100, 100});
    EXPECT_TRUE(set->GetButtonDown("Crouch"));
    Up(0, {100, 100});
    EXPECT_TRUE(set->GetButton("Crouch")) << "a toggle stays on after the finger lifts";
    Frames(1);
    Down(0, {100, 100});
    Up(0, {100, 100});
    EXPECT_FALSE(set->GetButton("Crouch"));
    // The next control also covers the whole screen, so the toggle goes first and does not share
    // its touches.
    set->RemoveControl(toggle);
    Frames(1);

    auto& jump = Whole<Button>(set->CreateButton("Jump"));
    Down(0, {100, 100});
    // Five frames are within the hold timeout and the 30 further down are beyond it. Only the
    // first release is reported, but the button comes up after both.
    Hold(5);
    EXPECT_TRUE(set->GetButton("Jump"));
    Up(0, {100, 100});
    EXPECT_TRUE(set->GetButtonUp("Jump")) << "a short press ends with End";
    Frames(1);
    Down(0, {100, 100});
    Hold(30);
    Up(0, {100, 100});
    EXPECT_FALSE(set->GetButtonUp("Jump")) << "held past the hold timeout, the release reports no End";
    EXPECT_FALSE(jump.pressed);
}

TEST_F(TouchAreasTest, AButtonThatCancelsOnDragLetsGoPastThreePixels) {
    auto& fire = Whole<Button>(set->CreateButton("Fire"));
    fire.InvalidateOnDrag = true;
    Down(0, {500, 500});
    // Exactly three pixels is still within the limit.
    Move(0, {503, 500});
    EXPECT_TRUE(set->GetButton("Fire"));
    // The finger is now (3.5, 1.5) from where it went down, about 3.8 pixels. This last step alone
    // is only about 1.6, so the distance counts from the start of the touch and not from the
    // previous frame.
    Move(0, {503.5f, 501.5f});
    EXPECT_FALSE(set->GetButton("Fire"));
}

TEST_F(TouchAreasTest, AStickRespondsWithTheSquareOfTheDistanceAndSaturatesAt64Pixels) {
    Whole<Stick>(set->CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left));
    Down(0, {200, 200});
    // 32 of 64 pixels is a half, and the square of that is 0.25.
    Move(0, {232, 200});
    EXPECT_FLOAT_EQ(set->GetAxis("Horizontal"), 0.25f);
    // Squaring keeps the sign: 64 pixels down gives -1, and the 200 pixels of the next move give
    // no more than that.
    Move(0, {200, 136});
    EXPECT_FLOAT_EQ(set->GetAxis("Vertical"), -1);
    Move(0, {200, 0});
    EXPECT_FLOAT_EQ(set->GetAxis("Vertical"), -1);
    EXPECT_EQ(set->GetAxis("NoSuchAxis"), 0);
    EXPECT_FALSE(set->GetButton("Horizontal")) << "a stick is no button";
    Up(0, {200, 0});
    Hold(1);
    // The side is decided by where the touch begins, and 800 lies in the right half of a screen
    // 1000 wide.
    Down(0, {800, 200});
    Move(0, {832, 200});
    EXPECT_EQ(set->GetAxis("Horizontal"), 0) << "a left stick ignores a touch that starts on the right";
}

TEST_F(TouchAreasTest, AOneFingerPanIsReportedFromItsFirstFrame) {
    Whole<Pan>(set->CreatePan("Pan"));
    Down(0, {300, 300});
    Move(0, {320, 300});
    // The pan value is the finger's position on the screen, not the distance moved. It falls back
    // to zero after the lift, the same answer that an unknown name gets.
    EXPECT_EQ(set->GetPan("Pan"), Vec2(320, 300));
    Move(0, {340, 310});
    EXPECT_EQ(set->GetPan("Pan"), Vec2(340, 310));
    Up(0, {340, 310});
    Frames(1);
    EXPECT_EQ(set->GetPan("Pan"), Vec2(0, 0));
    EXPECT_EQ(set->GetPan("NoSuchPan"), Vec2(0, 0));
}

TEST_F(TouchAreasTest, ALayoutRoundTripsAndAMissingKeyIsAFault) {
    auto& jump = Whole<Button>(set->CreateButton("Jump"));
    jump.TextureDefault = "JumpIcon";
    jump.Position = {0.8f, 0.7f};
    set->CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left);
    Engine::Json layout = set->Serialize();
    // Controls are stored under their number as text, in the order they were created: "0" is the
    // button and "1" the stick.
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout["0"]["TextureDefault"], "JumpIcon");
    EXPECT_FALSE(layout["0"].contains("TexturePressed")) << "an unset texture is not written";

    layout["0"]["PositionX"] = "0.25"; // numbers written as text are taken
    set->Deserialize(layout);
    Frames(1);
    // Loading replaces the controls that were there, so the count stays at two and does not become
    // four.
    std::vector<BaseControl*> controls = set->GetControls();
    ASSERT_EQ(controls.size(), 2u);
    BaseControl* read = nullptr;
    ASSERT_TRUE(set->TryGetControl("Jump", read));
    EXPECT_FLOAT_EQ(read->Position.x, 0.25f);
    EXPECT_EQ(read->Type(), ControlType::Button);
    EXPECT_EQ(dynamic_cast<Button*>(read)->TextureDefault, "") << "no such picture: the texture stays empty";

    // Keys that belong to the control's type are required, so a stick without its circle size
    // stops the load with an exception.
    layout["1"].erase("CircleSize");
    EXPECT_THROW(set->Deserialize(layout), std::out_of_range);
    // An empty layout is valid and leaves the set without controls.
    set->Deserialize(Engine::Json::array());
    Frames(1);
    EXPECT_TRUE(set->GetControls().empty());
}

} // namespace
