/*
 * Keeps one list of fingers and folds each frame's events into it. BeginFrame drops the fingers
 * that ended and resets the rest; then Press, Move and Lift change phases and add up motion in
 * event order, and readers look afterwards. A finger that ended stays listed until the next
 * BeginFrame, so its capturer can still see the release.
 */
#include "engine/input/Pointers.h"

#include "engine/core/RunState.h"

#include <algorithm>

namespace Engine {

Pointers& Pointers::Current() {
    static RunStatic<Pointers> pointers;
    return *pointers;
}

// Passes over ended fingers, so after a lift and a new press with one id in the same frame, moves
// and captures go to the new entry.
Finger* Pointers::FindMutable(int id) {
    for (Finger& finger : fingers_)
        if (finger.Id == id && finger.Down()) return &finger;
    return nullptr;
}

const Finger* Pointers::Find(int id) const {
    // A finger lifted this frame is still listed, with its last position, until the next frame.
    const Finger* lifted = nullptr;
    for (const Finger& finger : fingers_) {
        if (finger.Id != id) continue;
        if (finger.Down()) return &finger;
        lifted = &finger;
    }
    return lifted;
}

bool Pointers::Capture(int id, const Object& target) {
    Finger* finger = FindMutable(id);
    if (!finger) return false;
    finger->CapturedBy = Ref<Object>::FromHandle(target.GetHandle());
    return true;
}

void Pointers::ReleaseCapturesOf(const Object& target) {
    for (Finger& finger : fingers_)
        if (finger.CapturedBy.GetHandle() == target.GetHandle()) finger.CapturedBy.Reset();
}

Object* Pointers::CaptureOf(int id) const {
    const Finger* finger = Find(id);
    return finger ? finger->CapturedBy.Get() : nullptr;
}

void Pointers::BeginFrame() {
    std::erase_if(fingers_, [](const Finger& finger) { return !finger.Down(); });
    for (Finger& finger : fingers_) {
        finger.Delta = Vec2(0);
        finger.Phase = FingerPhase::Stationary;
        finger.PressedThisFrame = false;
    }
}

void Pointers::Press(int id, Vec2 position) {
    // A press for a finger that is still down means its release was lost; it counts as a new touch.
    if (Finger* stale = FindMutable(id)) stale->Phase = FingerPhase::Cancelled;
    Finger finger;
    finger.Id = id;
    finger.Position = finger.PressPosition = position;
    finger.Phase = FingerPhase::Began;
    finger.PressedThisFrame = true;
    // Growing the list can move its entries, so a pointer from Find must not be kept across a
    // press.
    fingers_.push_back(finger);
}

void Pointers::Move(int id, Vec2 position) {
    Finger* finger = FindMutable(id);
    if (!finger) return;
    // Several moves in one frame add up: x going from 10 to 14 to 19 gives a delta of 9.
    finger->Delta += position - finger->Position;
    finger->Position = position;
    // A finger that began this frame stays Began however far it moves.
    if (finger->Phase == FingerPhase::Stationary && finger->Delta != Vec2(0)) finger->Phase = FingerPhase::Moved;
}

void Pointers::Lift(int id, Vec2 position) {
    Finger* finger = FindMutable(id);
    if (!finger) return;
    finger->Delta += position - finger->Position;
    finger->Position = position;
    // PressedThisFrame is left set, so a tap within one frame still shows its press.
    finger->Phase = FingerPhase::Ended;
}

void Pointers::CancelAll() {
    for (Finger& finger : fingers_)
        if (finger.Down()) finger.Phase = FingerPhase::Cancelled;
}

} // namespace Engine
