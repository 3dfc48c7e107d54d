#pragma once
// Brings the frame's input in. First thing in each frame (Phase::BeginFrame) it pumps the device's events
// into the queue, then takes every event out of the queue, the device's and any a play test pushed alike,
// and applies it: keys and mouse through the bindings to the registry, fingers to the pointer list, typed
// text to TypedText(), and the window's and application's own events to WindowEvent. Last thing in that phase
// it closes the frame's presses and releases, so that each kind of step can see them. After each fixed step
// it tells the registry, so that each kind of step sees every press and release once.
// Main thread only.

#include "engine/core/Event.h"
#include "engine/input/Bindings.h"
#include "engine/platform/EventQueue.h"

#include <string>
#include <vector>

namespace Engine {

class EventPump;
class World;

class InputFrame {
public:
    /// `pump` may be null: then only pushed events arrive, as in a driven run without a window.
    InputFrame(EventQueue& queue, EventPump* pump, Bindings bindings);
    ~InputFrame();
    InputFrame(const InputFrame&) = delete;
    InputFrame& operator=(const InputFrame&) = delete;

    /// Hooks into the world's frame; undone by Detach or by destruction.
    void Attach(World& world);
    void Detach();

    // What the hooks run, for a runtime that drives the frame itself. Between BeginFrame and CloseFrameInput
    // the interface hands out finger events and its controls set the registry; their edges belong to this frame.
    void BeginFrame();
    void CloseFrameInput();
    void EndFixedStep();

    /// Resizes, focus, background and foreground, and quit, in the order they came.
    Event<const PlatformEvent&> WindowEvent;
    /// Text typed this frame, UTF-8.
    const std::string& TypedText() const { return typed_; }
    /// Whether the player is on a keyboard: set by the last key pressed, cleared by the next touch. The mouse
    /// changes nothing, since it goes with either.
    bool KeyboardInUse() const { return keyboardInUse_; }
    /// The keys pressed this frame that no named input reads: the interface may give them to the control
    /// that shows them.
    const std::vector<std::string>& UnboundKeyPresses() const { return unboundPresses_; }
    /// The wheel's turns this frame, each with where the pointer was: the interface scrolls the list there.
    struct WheelTurn {
        Vec2 At{0};
        Vec2 Notches{0};
    };
    const std::vector<WheelTurn>& WheelTurns() const { return wheelTurns_; }

private:
    void Apply(const PlatformEvent& event);

    EventQueue& queue_;
    EventPump* pump_;
    Engine::Bindings bindings_;
    std::string typed_;
    std::vector<std::string> unboundPresses_;
    std::vector<WheelTurn> wheelTurns_;
    bool keyboardInUse_ = false;
    World* world_ = nullptr;
    int beginHook_ = 0, closeHook_ = 0, fixedHook_ = 0;
};

} // namespace Engine
