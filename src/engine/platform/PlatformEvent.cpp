/*
 * Builds events from one base: Of makes a default event and sets its kind, and the other makers
 * then fill just the fields they are given, so the rest keep their defaults. Kinds share fields,
 * so a reader must look at Kind before using Delta or Key. MouseButtonName stands apart and maps a
 * button to its fixed name.
 */
#include "engine/platform/PlatformEvent.h"

namespace Engine {

// Enough by itself for kinds that carry no data, such as Quit or FocusLost.
PlatformEvent PlatformEvent::Of(PlatformEventKind kind) {
    PlatformEvent event;
    event.Kind = kind;
    return event;
}

PlatformEvent PlatformEvent::FingerDown(int finger, Vec2 position) {
    PlatformEvent event = Of(PlatformEventKind::FingerDown);
    event.Finger = finger;
    event.Position = position;
    return event;
}

PlatformEvent PlatformEvent::FingerMove(int finger, Vec2 position, Vec2 delta) {
    PlatformEvent event = Of(PlatformEventKind::FingerMove);
    event.Finger = finger;
    event.Position = position;
    event.Delta = delta;
    return event;
}

PlatformEvent PlatformEvent::FingerUp(int finger, Vec2 position) {
    PlatformEvent event = Of(PlatformEventKind::FingerUp);
    event.Finger = finger;
    event.Position = position;
    return event;
}

// Position is not set and stays zero, so a handler cannot learn from this event where the pointer
// was.
PlatformEvent PlatformEvent::Button(Engine::MouseButton button, bool down) {
    PlatformEvent event = Of(down ? PlatformEventKind::MouseButtonDown : PlatformEventKind::MouseButtonUp);
    event.MouseButton = button;
    return event;
}

PlatformEvent PlatformEvent::Motion(Vec2 delta) {
    PlatformEvent event = Of(PlatformEventKind::MouseMotion);
    event.Delta = delta;
    return event;
}

PlatformEvent PlatformEvent::Wheel(Vec2 notches, Vec2 position) {
    PlatformEvent event = Of(PlatformEventKind::MouseWheel);
    event.Delta = notches;
    event.Position = position;
    return event;
}

PlatformEvent PlatformEvent::KeyEvent(std::string name, bool down) {
    PlatformEvent event = Of(down ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp);
    event.Key = std::move(name);
    return event;
}

PlatformEvent PlatformEvent::Text(std::string utf8) {
    PlatformEvent event = Of(PlatformEventKind::TextInput);
    event.Key = std::move(utf8);
    return event;
}

PlatformEvent PlatformEvent::Resized(IVec2 pixels) {
    PlatformEvent event = Of(PlatformEventKind::WindowResized);
    event.Size = pixels;
    return event;
}

const char* MouseButtonName(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return "Mouse Left";
    case MouseButton::Right:
        return "Mouse Right";
    case MouseButton::Middle:
        return "Mouse Middle";
    case MouseButton::X1:
        return "Mouse X1";
    case MouseButton::X2:
        return "Mouse X2";
    }
    // Reached only by a value outside the enum, since all five enumerators return above; the
    // result is then still a valid string, never null.
    return "Mouse Left";
}

} // namespace Engine
