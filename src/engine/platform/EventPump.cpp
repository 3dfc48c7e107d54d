/*
 * Drains SDL's queue and turns what the game cares about into platform events, in the order SDL
 * gives them. Positions and movements leave here in drawable pixels with y growing upwards,
 * whereas SDL counts y downwards. An unlocked left mouse button acts as finger 0, and real touches
 * are numbered from 1, so both reach the game as finger events. What must be remembered between
 * events is whether the mouse finger is down, which touches hold which numbers, and whether the
 * game is in the background.
 */
#include "engine/platform/EventPump.h"

#include "engine/platform/SdlSubsystem.h"
#include "engine/platform/Window.h"

#include <algorithm>

namespace Engine {

namespace {

// On false the output is left unwritten, so the caller must check the result before reading it.
bool ToMouseButton(Uint8 sdl, MouseButton& button) {
    switch (sdl) {
    case SDL_BUTTON_LEFT:
        button = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        button = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        button = MouseButton::Middle;
        return true;
    case SDL_BUTTON_X1:
        button = MouseButton::X1;
        return true;
    case SDL_BUTTON_X2:
        button = MouseButton::X2;
        return true;
    default:
        return false;
    }
}

} // namespace

EventPump::EventPump(Window& window) : window_(window), events_(std::make_unique<SdlSubsystem>(SDL_INIT_EVENTS)) {}

// Defined here because unique_ptr needs the complete SdlSubsystem type to delete it.
EventPump::~EventPump() = default;

void EventPump::Pump(EventQueue& queue) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, queue);
}

void EventPump::Translate(const SDL_Event& event, EventQueue& queue) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        TranslateMouse(event, queue);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        TranslateTouch(event, queue);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Held keys repeat; the game wants the press, not the typing rhythm.
        if (event.key.repeat) break;
        // A scancode names the key's physical place, so the name does not follow the keyboard
        // layout. SDL gives an empty name for keys it does not know, and those are dropped.
        const char* name = SDL_GetScancodeName(event.key.keysym.scancode);
        if (*name) queue.Push(PlatformEvent::KeyEvent(name, event.type == SDL_KEYDOWN));
        break;
    }
    case SDL_TEXTINPUT:
        queue.Push(PlatformEvent::Text(event.text.text));
        break;
    case SDL_WINDOWEVENT:
        TranslateWindow(event, queue);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        GoToBackground(true, queue);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        GoToBackground(false, queue);
        break;
    // A phone that had to drop the context while the game was away gives it a new one on return.
    case SDL_RENDER_DEVICE_RESET:
        queue.Push(PlatformEvent::Of(PlatformEventKind::DeviceLost));
        break;
    case SDL_APP_TERMINATING:
    case SDL_QUIT:
        queue.Push(PlatformEvent::Of(PlatformEventKind::Quit));
        break;
    default:
        break;
    }
}

void EventPump::TranslateMouse(const SDL_Event& event, EventQueue& queue) {
    bool locked = window_.PointerLocked();
    if (event.type == SDL_MOUSEWHEEL) {
        // A flipped wheel reports its amounts reversed, so a preciseY of -1 becomes 1 again here.
        float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        queue.Push(
            PlatformEvent::Wheel(Vec2(event.wheel.preciseX, event.wheel.preciseY) * direction, MousePixels(x, y)));
        return;
    }
    if (event.type == SDL_MOUSEMOTION) {
        // SDL can also report a touch as a mouse event under this id. The touch itself arrives
        // through TranslateTouch, so letting this one pass would count it twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        // Under lock the pointer has no useful position and only the movement is sent. Without it,
        // movement matters only while the left button holds finger 0 down; plain hovering sends
        // nothing.
        if (locked)
            queue.Push(PlatformEvent::Motion(MouseDeltaPixels(event.motion.xrel, event.motion.yrel)));
        else if (mouseFinger_)
            queue.Push(PlatformEvent::FingerMove(0, MousePixels(event.motion.x, event.motion.y),
                                                 MouseDeltaPixels(event.motion.xrel, event.motion.yrel)));
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID) return;
    MouseButton button;
    if (!ToMouseButton(event.button.button, button)) return;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    Vec2 at = MousePixels(event.button.x, event.button.y);
    if (button == MouseButton::Left && down && !locked) {
        mouseFinger_ = true;
        queue.Push(PlatformEvent::FingerDown(0, at));
    } else if (button == MouseButton::Left && !down && mouseFinger_) {
        // The release pairs with what the press became, even if the lock changed in between.
        mouseFinger_ = false;
        queue.Push(PlatformEvent::FingerUp(0, at));
    } else {
        // Left lands here too when it was pressed under lock. Its release then stays a button
        // event even if the lock has ended, since mouseFinger_ was not set.
        queue.Push(PlatformEvent::Button(button, down));
    }
}

void EventPump::TranslateTouch(const SDL_Event& event, EventQueue& queue) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    Vec2 at = TouchPixels(touch.x, touch.y);
    if (event.type == SDL_FINGERDOWN) {
        queue.Push(PlatformEvent::FingerDown(FingerFor(touch.touchId, touch.fingerId, true), at));
        return;
    }
    // Only a press may take a number. Zero can mean "unknown" because touches start at 1.
    int finger = FingerFor(touch.touchId, touch.fingerId, false);
    if (finger == 0) return; // a finger that went down before the window had it
    if (event.type == SDL_FINGERMOTION) {
        IVec2 size = window_.DrawableSize();
        // SDL gives touch movement as a fraction of the window: on a drawable 1000 by 500, dx 0.1
        // and dy 0.1 become 100 and -50.
        queue.Push(PlatformEvent::FingerMove(finger, at, Vec2(touch.dx * size.x, -touch.dy * size.y)));
    } else {
        // The number is free for the next touch from here on; the event below still carries it
        // from the local copy.
        fingers_.erase({touch.touchId, touch.fingerId});
        queue.Push(PlatformEvent::FingerUp(finger, at));
    }
}

void EventPump::TranslateWindow(const SDL_Event& event, EventQueue& queue) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The size is asked of the window because the event's own numbers are in window points,
        // which differ from pixels on a high-density screen.
        queue.Push(PlatformEvent::Resized(window_.DrawableSize()));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        queue.Push(PlatformEvent::Of(PlatformEventKind::FocusLost));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        queue.Push(PlatformEvent::Of(PlatformEventKind::FocusGained));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        GoToBackground(true, queue);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        GoToBackground(false, queue);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        queue.Push(PlatformEvent::Of(PlatformEventKind::Quit));
        break;
    default:
        break;
    }
}

// A phone says this twice (the application event and the window's), and a desktop window is restored
// from maximised as well as from minimised: only real changes are passed on.
void EventPump::GoToBackground(bool background, EventQueue& queue) {
    if (background == background_) return;
    background_ = background;
    queue.Push(
        PlatformEvent::Of(background ? PlatformEventKind::EnteringBackground : PlatformEventKind::EnteredForeground));
}

// With a window of 800 by 600 points and a drawable of 1600 by 1200, the scale is 2 and the point
// (100, 50) becomes (200, 1100). A window without area gets scale 1, which avoids dividing by
// zero.
Vec2 EventPump::MousePixels(int x, int y) const {
    IVec2 points = window_.Size(), pixels = window_.DrawableSize();
    Vec2 scale = points.x > 0 && points.y > 0 ? Vec2(pixels) / Vec2(points) : Vec2(1);
    return {x * scale.x, pixels.y - y * scale.y};
}

// A movement is scaled and flipped but not measured from the bottom edge: at scale 2, (3, 4)
// becomes (6, -8).
Vec2 EventPump::MouseDeltaPixels(int dx, int dy) const {
    IVec2 points = window_.Size(), pixels = window_.DrawableSize();
    Vec2 scale = points.x > 0 && points.y > 0 ? Vec2(pixels) / Vec2(points) : Vec2(1);
    return {dx * scale.x, -dy * scale.y};
}

// Touch positions run from 0 to 1, so no point scale is needed: y 0.25 on a height of 800 gives
// 600.
Vec2 EventPump::TouchPixels(float x, float y) const {
    IVec2 pixels = window_.DrawableSize();
    return {x * pixels.x, (1.0f - y) * pixels.y};
}

// Engine fingers are small numbers, the lowest free one first, so that a test or the interface can name them.
int EventPump::FingerFor(int64_t touch, int64_t finger, bool allocate) {
    // The key pairs device and finger, so equal finger ids on two touch devices stay apart. A pair
    // already present keeps its number, even on a new press.
    auto found = fingers_.find({touch, finger});
    if (found != fingers_.end()) return found->second;
    if (!allocate) return 0;
    // With 1 and 3 taken, the search stops at 2. It ends at the latest one past the number of
    // fingers held.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](auto& entry) { return entry.second == id; })) ++id;
    fingers_[{touch, finger}] = id;
    return id;
}

} // namespace Engine
