#pragma once
// What the device tells the game, already in the engine's terms: fingers in pixels with the origin at the
// bottom left, keys by name, the window and the application's life. The event pump makes these from SDL's
// events, and play tests make the same ones by hand; both go through one EventQueue.

#include "engine/core/Math.h"

#include <string>

namespace Engine {

enum class PlatformEventKind {
    FingerDown,
    FingerMove,
    FingerUp,
    MouseButtonDown, ///< only buttons that are not acting as finger 0
    MouseButtonUp,
    MouseMotion, ///< relative motion while the pointer is locked
    MouseWheel,
    KeyDown,
    KeyUp,
    TextInput,
    WindowResized,
    FocusLost,
    FocusGained,
    EnteringBackground, ///< the last moment to save on a phone
    EnteredForeground,
    DeviceLost, ///< the drawing context was made anew: everything on the device is gone
    Quit,
};

/// Mouse buttons by the names bindings use for them.
enum class MouseButton { Left, Right, Middle, X1, X2 };

struct PlatformEvent {
    PlatformEventKind Kind = PlatformEventKind::Quit;
    int Finger = 0;   ///< 0 is the mouse; touches count up from 1 and are reused once lifted
    Vec2 Position{0}; ///< pixels from the bottom left of the drawable area (for the wheel: where the pointer is)
    Vec2 Delta{0};    ///< pixels for fingers and locked motion (y up); notches for the wheel
    Engine::MouseButton MouseButton = Engine::MouseButton::Left;
    std::string Key; ///< a key's name ("Space", "A", "Left Shift"), or the typed text (UTF-8)
    IVec2 Size{0};   ///< drawable pixels after a resize

    static PlatformEvent FingerDown(int finger, Vec2 position);
    static PlatformEvent FingerMove(int finger, Vec2 position, Vec2 delta);
    static PlatformEvent FingerUp(int finger, Vec2 position);
    static PlatformEvent Button(Engine::MouseButton button, bool down);
    static PlatformEvent Motion(Vec2 delta);
    static PlatformEvent Wheel(Vec2 notches, Vec2 position = Vec2(0));
    static PlatformEvent KeyEvent(std::string name, bool down);
    static PlatformEvent Text(std::string utf8);
    static PlatformEvent Resized(IVec2 pixels);
    static PlatformEvent Of(PlatformEventKind kind);
};

/// "Mouse Left", "Mouse Right", ...: the names under which bindings and key state know mouse buttons.
const char* MouseButtonName(MouseButton button);

} // namespace Engine
