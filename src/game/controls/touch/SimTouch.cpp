/*
 * Turns the platform's finger phases, or the mouse, into a status that the touch areas can poll
 * once a frame. A touch goes from Start through Stationary or Moving to End and then Invalid, and
 * the processor refreshes all its touches in one scan before any area reads them.
 */
#include "game/controls/touch/SimTouch.h"

#include "engine/input/InputRegistry.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Game::Character {

void SimTouch::Began(Engine::Vec2 at) {
    Position = StartPosition = lastPosition_ = at;
    DeltaPosition = {0, 0};
    Status = TouchStatus::Start;
    PressTime = 0;
    DeltaTime = 0;
}

// The reference point advances only when the movement passes MoveThreshold, so slow drags add up.
// At 0.3 pixels a frame the first frame is Stationary with a delta of 0.3, and the second is
// Moving with 0.6.
void SimTouch::Held(Engine::Vec2 at) {
    DeltaPosition = at - lastPosition_;
    DeltaTime = Engine::Time::Delta();
    Position = at;
    Status = TouchStatus::Stationary;
    if (glm::length(DeltaPosition) > MoveThreshold) {
        Status = TouchStatus::Moving;
        lastPosition_ = at;
    }
    PressTime += Engine::Time::Delta();
}

// A vanished finger shows End for one update and Invalid after that, so areas get a chance to see
// the release.
void SimTouch::Lost() {
    Status = Status == TouchStatus::Invalid || Status == TouchStatus::End ? TouchStatus::Invalid : TouchStatus::End;
}

void SimTouch::Update() {
    const Engine::Finger* finger = Engine::Pointers::Current().Find(FingerId + 1);
    if (!finger) return Lost();
    TapCount = 1;
    switch (finger->Phase) {
    case Engine::FingerPhase::Began:
        Began(finger->Position);
        break;
    case Engine::FingerPhase::Moved:
    case Engine::FingerPhase::Stationary:
        Held(finger->Position);
        break;
    // PressTime is left as the last held frame set it, so a release can still be judged by its
    // length.
    case Engine::FingerPhase::Ended:
        DeltaPosition = finger->Position - lastPosition_;
        Position = finger->Position;
        Status = TouchStatus::End;
        break;
    // Skips End, so a cancelled finger does not look like a release.
    case Engine::FingerPhase::Cancelled:
        Status = TouchStatus::Invalid;
        break;
    }
}

void SimTouch::UpdateByMouse() {
    const Engine::Finger* mouse = Engine::Pointers::Current().Find(0);
    bool allowed = FingerId == 0 || Engine::InputRegistry::Current().Key(SimulationKey);
    bool down = mouse && mouse->Down() && allowed;
    tapTimeout_ += Engine::Time::Delta();
    if (down && (lastMouseStatus_ == MouseStatus::Up || lastMouseStatus_ == MouseStatus::None)) {
        // The time runs from the previous press, not its release. Within a window of 0.3 seconds,
        // presses at 0 and 0.2 count as 2 taps, and another at 0.6 starts again at 1.
        TapCount = tapTimeout_ <= TapTimeWindow ? TapCount + 1 : 1;
        tapTimeout_ = 0;
        Began(mouse->Position);
        lastMouseStatus_ = MouseStatus::StartDown;
    } else if (down) {
        Held(mouse->Position);
        lastMouseStatus_ = MouseStatus::Down;
    } else if (lastMouseStatus_ == MouseStatus::StartDown || lastMouseStatus_ == MouseStatus::Down) {
        Status = TouchStatus::End;
        lastMouseStatus_ = MouseStatus::Up;
    } else {
        Lost();
        lastMouseStatus_ = MouseStatus::None;
    }
}

TouchProcessor::TouchProcessor(int touches) {
    for (int i = 0; i < touches; ++i) touches_.emplace_back(i);
}

void TouchProcessor::ScanInput() {
    for (SimTouch& touch : touches_) touch.Update();
}

int TouchProcessor::GetActiveTouchCount() const {
    return int(std::count_if(touches_.begin(), touches_.end(),
                             [](const SimTouch& touch) { return touch.Status != TouchStatus::Invalid; }));
}

} // namespace Game::Character
