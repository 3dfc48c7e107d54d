/*
 * Pushes finger, mouse and key events through the input fixture and checks the state they leave:
 * finger phases and movement, which object holds which finger, and whether the keyboard counts as
 * in use. Events are pushed first and read after Frames(), which takes them in. Captures are made
 * between frames, once the press has been taken in, and carry over into later frames until the
 * finger goes, the holder lets go or the holder is destroyed.
 */
#include "InputFixture.h"

#include "engine/scene/SceneObject.h"

using namespace Engine;

namespace {

using PointersTest = Testing::InputTest;

TEST_F(PointersTest, TwoFingersHeldAtOnceAreTrackedApartAndEachKeepsItsCapture) {
    SceneObject& stick = SceneObject::Create("MoveStick");
    SceneObject& pad = SceneObject::Create("LookPad");
    Push(PlatformEvent::FingerDown(1, {100, 100}));
    Push(PlatformEvent::FingerDown(2, {900, 300}));
    Frames(1);
    ASSERT_EQ(Fingers().Fingers().size(), 2u);
    EXPECT_EQ(Fingers().Find(1)->Phase, FingerPhase::Began);
    EXPECT_TRUE(Fingers().Capture(1, stick));
    EXPECT_TRUE(Fingers().Capture(2, pad));

    // Each finger crosses into the other's ground; the captures do not follow the positions.
    Push(PlatformEvent::FingerMove(1, {880, 120}, {}));
    Push(PlatformEvent::FingerMove(2, {120, 280}, {}));
    Frames(1);
    const Finger* left = Fingers().Find(1);
    const Finger* right = Fingers().Find(2);
    EXPECT_EQ(left->Position, Vec2(880, 120));
    // Delta is the travel since the last frame: 880 - 100 = 780 and 120 - 100 = 20. PressPosition
    // stays where the finger first came down.
    EXPECT_EQ(left->Delta, Vec2(780, 20));
    EXPECT_EQ(left->PressPosition, Vec2(100, 100));
    EXPECT_EQ(right->Delta, Vec2(-780, -20));
    EXPECT_EQ(left->Phase, FingerPhase::Moved);
    EXPECT_EQ(Fingers().CaptureOf(1), &stick);
    EXPECT_EQ(Fingers().CaptureOf(2), &pad);

    // A lifted finger stays listed for one frame as Ended, with its capture intact, and is gone
    // the frame after. The other finger had no event this frame, so it turns Stationary with no
    // movement.
    Push(PlatformEvent::FingerUp(1, {870, 120}));
    Frames(1);
    EXPECT_EQ(Fingers().Find(1)->Phase, FingerPhase::Ended);
    EXPECT_EQ(Fingers().CaptureOf(1), &stick) << "the release goes to the capturer too";
    EXPECT_EQ(Fingers().Find(2)->Phase, FingerPhase::Stationary);
    EXPECT_EQ(Fingers().Find(2)->Delta, Vec2(0));
    Frames(1);
    EXPECT_EQ(Fingers().Find(1), nullptr);
    EXPECT_EQ(Fingers().CaptureOf(2), &pad);
}

TEST_F(PointersTest, ATapWithinOneFrameShowsAsPressedAndEnded) {
    Push(PlatformEvent::FingerDown(0, {50, 60}));
    // Both events fall in one frame and Phase can hold only the later one, so PressedThisFrame is
    // what still tells of the press.
    Push(PlatformEvent::FingerUp(0, {52, 60}));
    Frames(1);
    const Finger* tap = Fingers().Find(0);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->PressedThisFrame);
    EXPECT_EQ(tap->Phase, FingerPhase::Ended);
    EXPECT_FALSE(Fingers().Capture(0, SceneObject::Create("Late"))) << "a lifted finger cannot be taken";
}

TEST_F(PointersTest, ACaptureEndsWithItsCapturerOrWhenItLetsGo) {
    SceneObject& button = SceneObject::Create("Button");
    SceneObject& other = SceneObject::Create("Other");
    Push(PlatformEvent::FingerDown(1, {10, 10}));
    Push(PlatformEvent::FingerDown(2, {20, 10}));
    Push(PlatformEvent::FingerDown(3, {30, 10}));
    Frames(1);
    Fingers().Capture(1, button);
    Fingers().Capture(2, button);
    Fingers().Capture(3, other);
    // Letting go is by object, not by finger: both of the button's captures end in one call,
    // without a frame in between, and the other object's capture stays.
    Fingers().ReleaseCapturesOf(button);
    EXPECT_EQ(Fingers().CaptureOf(1), nullptr);
    EXPECT_EQ(Fingers().CaptureOf(2), nullptr);
    EXPECT_EQ(Fingers().CaptureOf(3), &other);
    // After the next frame the capture reads as null rather than pointing at the destroyed object.
    // The finger itself is still down, since only its holder went.
    Destroy(other);
    Frames(1);
    EXPECT_EQ(Fingers().CaptureOf(3), nullptr);
    EXPECT_TRUE(Fingers().Find(3)->Down());
}

TEST_F(PointersTest, AKeyPutsTheKeyboardInUseUntilTheNextTouchButTheMouseChangesNothing) {
    using Engine::PlatformEvent;
    EXPECT_FALSE(input->KeyboardInUse());
    Key("W", true);
    Frames(1);
    EXPECT_TRUE(input->KeyboardInUse());
    // Letting go of the key does not end keyboard use, and neither does a press of finger 0, which
    // stands for the mouse.
    Key("W", false);
    Push(PlatformEvent::FingerDown(0, {10, 10})); // the mouse's left button
    Push(PlatformEvent::Motion({4, 0}));
    Frames(1);
    EXPECT_TRUE(input->KeyboardInUse());
    Push(PlatformEvent::FingerUp(0, {10, 10}));
    // Any id but the mouse's 0 would be a touch; finger 1 is the only new press in this frame, so
    // the change can come from nothing else.
    Push(PlatformEvent::FingerDown(1, {200, 100}));
    Frames(1);
    EXPECT_FALSE(input->KeyboardInUse()) << "a finger on the glass";
}

} // namespace
