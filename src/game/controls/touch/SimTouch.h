#pragma once
// The raw fingers that the touch-area controls read: two tracked touches, refreshed from the platform's
// fingers once a frame, each with its phase, where it started, how far it moved and how long it has been
// held. Positions are screen pixels, origin bottom left. Touch k follows the platform's touch finger k + 1
// (finger 0 is the mouse).

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Game::Character {

enum class ControlType { None, Stick, CameraPanel, Button, Zoom, Rotate, Pan };
enum class ControlSide { Left, Right, Arbitrary };
enum class TouchStatus { Invalid, Start, Stationary, Moving, End };

class SimTouch {
public:
    enum class MouseStatus { StartDown, Down, Up, None };

    explicit SimTouch(int fingerId) : FingerId(fingerId) {}

    int FingerId = 0;
    Engine::Vec2 Position{0}, StartPosition{0}, DeltaPosition{0};
    TouchStatus Status = TouchStatus::Invalid;
    int TapCount = 0;
    float DeltaTime = 0; ///< seconds since the touch last changed
    float PressTime = 0; ///< seconds held
    float TapTimeWindow = 0.3f;
    float MoveThreshold = 0.5f; ///< pixels a frame before the touch counts as moving
    /// Held, further mouse-made touches join the mouse's (desktop testing only).
    static inline std::string SimulationKey = "Left Alt";

    /// Refreshes from the platform's fingers.
    void Update();
    /// The desktop variant: the left button is touch 0, further touches only while SimulationKey is held.
    void UpdateByMouse();

private:
    void Began(Engine::Vec2 at);
    void Held(Engine::Vec2 at);
    void Lost();

    Engine::Vec2 lastPosition_{0};
    float tapTimeout_ = 0;
    MouseStatus lastMouseStatus_ = MouseStatus::None;
};

class TouchProcessor {
public:
    explicit TouchProcessor(int touches);

    void ScanInput();
    SimTouch& GetTouch(int index) { return touches_[size_t(index)]; }
    const SimTouch& GetTouch(int index) const { return touches_[size_t(index)]; }
    std::vector<SimTouch>& GetTouches() { return touches_; }
    int GetTouchCount() const { return int(touches_.size()); }
    /// Touches that are not Invalid.
    int GetActiveTouchCount() const;
    void ShowDebug() const {}

private:
    std::vector<SimTouch> touches_;
};

} // namespace Game::Character
