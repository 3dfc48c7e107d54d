#pragma once
// Turns the device's events into the engine's PlatformEvents and pushes them into an EventQueue, the same
// queue that play tests push into. Touches become fingers 1, 2, ...; the mouse is finger 0 unless the
// pointer is locked, when it reports relative motion and plain button presses instead.
// Main thread only: SDL delivers events to the thread that opened the window.

#include "engine/platform/EventQueue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

union SDL_Event;

namespace Engine {

class SdlSubsystem;
class Window;

class EventPump {
public:
    explicit EventPump(Window& window);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// Moves every waiting device event into `queue`.
    void Pump(EventQueue& queue);

private:
    void Translate(const SDL_Event& event, EventQueue& queue);
    Vec2 MousePixels(int x, int y) const;
    Vec2 MouseDeltaPixels(int dx, int dy) const;
    Vec2 TouchPixels(float x, float y) const;
    int FingerFor(int64_t touch, int64_t finger, bool allocate);
    void TranslateMouse(const SDL_Event& event, EventQueue& queue);
    void TranslateTouch(const SDL_Event& event, EventQueue& queue);
    void TranslateWindow(const SDL_Event& event, EventQueue& queue);
    void GoToBackground(bool background, EventQueue& queue);

    Window& window_;
    std::unique_ptr<SdlSubsystem> events_;
    std::map<std::pair<int64_t, int64_t>, int> fingers_; ///< (touch device, SDL finger) → engine finger
    bool mouseFinger_ = false;                           ///< the left button went down as finger 0 and is still held
    bool background_ = false;
};

} // namespace Engine
