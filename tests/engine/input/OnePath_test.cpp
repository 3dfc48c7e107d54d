/*
 * Sends one finger press, Space and D to the engine twice, first through SDL's event queue and an
 * EventPump, then straight onto the EventQueue with no pump, and compares what a game reads
 * afterwards. Look() takes that reading, inside the scope of the run's own World and InputFrame.
 * Both runs share one EventQueue and one set of bindings.
 */
#include "InputFixture.h"

#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

using namespace Engine;

namespace {

struct Seen {
    std::vector<std::tuple<int, Vec2, FingerPhase>> Fingers;
    bool Jump = false, JumpDown = false;
    float Horizontal = 0;
    bool operator==(const Seen&) const = default;
};

Seen Look() {
    Seen seen;
    for (const Finger& finger : Pointers::Current().Fingers())
        seen.Fingers.emplace_back(finger.Id, finger.Position, finger.Phase);
    InputRegistry& registry = InputRegistry::Current();
    seen.Jump = registry.Button("Jump");
    seen.JumpDown = registry.ButtonDown("Jump");
    seen.Horizontal = registry.Axis("Horizontal");
    return seen;
}

// The device's events and a play test's pushed events end in the same state, because from the queue on
// they are the same events.
TEST(OnePath, DeviceEventsAndPushedEventsLeaveTheGameInTheSameState) {
    // SDL picks its video driver when video starts, so the variable has to be set before the
    // window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Opened<Window> window = Window::Open({.Size = {400, 300}});
    ASSERT_TRUE(window) << window.Error;
    EventPump pump(*window);
    Bindings bindings = Bindings::FromJson(Testing::ShippedBindings(), "Bindings.json");
    EventQueue queue;

    Seen fromDevice;
    {
        World world;
        InputFrame input(queue, &pump, bindings);
        input.Attach(world);
        world.Frame(1 / 60.0f);
        SDL_Event touch{};
        touch.type = SDL_FINGERDOWN;
        // Look() records finger ids, and the other run pushes finger 1, so the runs match only if
        // the pump turns SDL's 55 into 1.
        touch.tfinger.fingerId = 55;
        // SDL gives touches as fractions of the window: 0.5 * 400 = 200 and 0.5 * 300 = 150, the
        // position pushed by hand below.
        touch.tfinger.x = 0.5f;
        touch.tfinger.y = 0.5f;
        SDL_PushEvent(&touch);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_SPACE;
        // SDL copies the event into its queue, so the same struct can be changed and pushed again
        // for D.
        SDL_PushEvent(&key);
        key.key.keysym.scancode = SDL_SCANCODE_D;
        SDL_PushEvent(&key);
        world.Frame(1 / 60.0f);
        fromDevice = Look();
    }
    Seen pushed;
    {
        World world;
        InputFrame input(queue, nullptr, bindings);
        input.Attach(world);
        world.Frame(1 / 60.0f);
        queue.Push(PlatformEvent::FingerDown(1, {200, 150}));
        queue.Push(PlatformEvent::KeyEvent("Space", true));
        queue.Push(PlatformEvent::KeyEvent("D", true));
        world.Frame(1 / 60.0f);
        pushed = Look();
    }
    unsetenv("SDL_VIDEODRIVER");
    // Checked before the comparison, because two runs that both lost their events would also be
    // equal.
    EXPECT_TRUE(fromDevice.JumpDown);
    EXPECT_EQ(fromDevice.Horizontal, 1.0f);
    ASSERT_EQ(fromDevice.Fingers.size(), 1u);
    EXPECT_EQ(fromDevice, pushed);
    Testing::CheckLoggedErrors();
}

} // namespace
