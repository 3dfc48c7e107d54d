/*
 * Checks how raw SDL events become the engine's own platform events. The fixture opens a 400 by
 * 300 offscreen window and builds a pump on it; the helpers push made-up events into SDL's queue,
 * and Pumped() runs the pump and hands back what came out, in order. Tests then compare kinds,
 * positions and counts, where a smaller count shows that events were dropped or merged.
 */
#include "support/TestSupport.h"

#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

using namespace Engine;

namespace {

// Device events are pushed into SDL's own queue, so they come back through SDL_PollEvent exactly as a
// device's would.
class DeviceEvents : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = Window::Open({.Size = {400, 300}});
        ASSERT_TRUE(window) << window.Error;
        pump = std::make_unique<EventPump>(*window);
        pump->Pump(queue); // whatever opening the window said
        // Startup events are thrown away, because the tests count exactly what they pushed.
        queue.Clear();
    }
    void TearDown() override {
        // The pump was built on the window, so it goes before the window does.
        pump.reset();
        window.Value.reset();
        unsetenv("SDL_VIDEODRIVER");
        Testing::CheckLoggedErrors();
    }

    // Takes x and y as SDL gives touches: fractions of the window from 0 to 1, measured from the
    // top left.
    void Touch(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 7;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    // Unlike touches, mouse positions are whole pixels from the top left.
    void Mouse(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = code;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    void Plain(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
    // Empties the engine's queue as it collects, so a second call would return only newer events.
    std::vector<PlatformEvent> Pumped() {
        pump->Pump(queue);
        std::vector<PlatformEvent> events;
        while (auto event = queue.Pop()) events.push_back(std::move(*event));
        return events;
    }

    Opened<Window> window;
    std::unique_ptr<EventPump> pump;
    EventQueue queue;
};

TEST_F(DeviceEvents, TouchesBecomeSmallFingerIdsInPixelsFromTheBottomLeft) {
    // Scaled by 400 and 300 with y turned over: (0.25, 0.25) gives x = 0.25 * 400 = 100 and y =
    // 300 - 0.25 * 300 = 225. SDL's ids 1001 and 1002 become 1 and 2.
    Touch(SDL_FINGERDOWN, 1001, 0.25f, 0.25f);
    Touch(SDL_FINGERDOWN, 1002, 0.5f, 1.0f);
    Touch(SDL_FINGERUP, 1001, 0.25f, 0.25f);
    Touch(SDL_FINGERDOWN, 1003, 0.0f, 0.0f); // reuses the lifted finger's id
    Touch(SDL_FINGERMOTION, 1002, 0.75f, 0.5f);
    std::vector<PlatformEvent> events = Pumped();
    ASSERT_EQ(events.size(), 5u);
    struct Expected {
        PlatformEventKind Kind;
        int Finger;
        Vec2 Position;
    } expected[] = {
        {PlatformEventKind::FingerDown, 1, {100, 225}}, {PlatformEventKind::FingerDown, 2, {200, 0}},
        {PlatformEventKind::FingerUp, 1, {100, 225}},   {PlatformEventKind::FingerDown, 1, {0, 300}},
        {PlatformEventKind::FingerMove, 2, {300, 150}},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].Kind, expected[i].Kind) << i;
        EXPECT_EQ(events[i].Finger, expected[i].Finger) << i;
        EXPECT_EQ(events[i].Position, expected[i].Position) << i;
    }
}

TEST_F(DeviceEvents, TheUnlockedMouseIsFingerZeroAndItsOtherButtonsArePlainPresses) {
    // A y of 100 from the top of the 300 pixel window is 200 from the bottom. Only the left button
    // acts as a finger.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 100);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 100);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 100);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    // SDL reports flipped wheels with the sign reversed, so 1.5 has to come out as -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&wheel);
    std::vector<PlatformEvent> events = Pumped();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].Kind, PlatformEventKind::FingerDown);
    EXPECT_EQ(events[0].Finger, 0);
    EXPECT_EQ(events[0].Position, Vec2(40, 200));
    EXPECT_EQ(events[1].Kind, PlatformEventKind::MouseButtonDown);
    EXPECT_EQ(events[1].MouseButton, MouseButton::Right);
    EXPECT_EQ(events[2].Kind, PlatformEventKind::FingerUp);
    EXPECT_EQ(events[2].Position, Vec2(50, 200));
    EXPECT_EQ(events[3].Kind, PlatformEventKind::MouseWheel);
    EXPECT_EQ(events[3].Delta, Vec2(0, -1.5f)) << "a flipped wheel reads the way the wheel turned";
}

TEST_F(DeviceEvents, KeysArriveByNameOncePerPress) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    // The auto-repeat must vanish: four events go in and three come out.
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true);
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    std::vector<PlatformEvent> events = Pumped();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Kind, PlatformEventKind::KeyDown);
    EXPECT_EQ(events[0].Key, "Space");
    EXPECT_EQ(events[1].Kind, PlatformEventKind::KeyUp);
    EXPECT_EQ(events[2].Key, "Left Shift");
}

TEST_F(DeviceEvents, GoingToTheBackgroundIsToldOnceHoweverTheDeviceSaysIt) {
    Plain(SDL_APP_WILLENTERBACKGROUND);
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // Minimising follows the background notice with no return in between, so the pair must give a
    // single EnteringBackground.
    SDL_PushEvent(&minimised);
    Plain(SDL_APP_DIDENTERFOREGROUND);
    Plain(SDL_QUIT);
    std::vector<PlatformEvent> events = Pumped();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Kind, PlatformEventKind::EnteringBackground);
    EXPECT_EQ(events[1].Kind, PlatformEventKind::EnteredForeground);
    EXPECT_EQ(events[2].Kind, PlatformEventKind::Quit);
}

TEST_F(DeviceEvents, AContextMadeAnewIsToldAsALostDevice) {
    // SDL's reset event means the graphics resources have to be made again, which the engine
    // reports as DeviceLost.
    Plain(SDL_RENDER_DEVICE_RESET);
    std::vector<PlatformEvent> events = Pumped();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, PlatformEventKind::DeviceLost);
}

} // namespace
