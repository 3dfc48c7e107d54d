#pragma once
// The fingers on the screen this frame, for the interface toolkit: where each is, how far it moved since the
// last frame, and in which phase it is. A finger is captured by what it pressed, and that capturer keeps it
// (its drags and its release) wherever it goes, until it lifts. Several fingers are tracked apart, each with
// its own capture. Finger 0 is the mouse; touches are 1, 2, ... Positions are pixels from the bottom left.
// Main thread only.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

enum class FingerPhase {
    Began,      ///< went down this frame and is still down
    Moved,      ///< down, and moved this frame
    Stationary, ///< down, and did not move this frame
    Ended,      ///< lifted this frame (it may have gone down this frame too: a quick tap)
    Cancelled,  ///< taken away this frame without a release: the game lost focus or went to the background
};

struct Finger {
    int Id = 0;
    Vec2 Position{0};
    Vec2 Delta{0}; ///< pixels moved since the last frame
    Vec2 PressPosition{0};
    FingerPhase Phase = FingerPhase::Began;
    bool PressedThisFrame = false;
    Ref<Object> CapturedBy; ///< reads empty when nothing captured it, or the capturer is gone

    bool Down() const { return Phase != FingerPhase::Ended && Phase != FingerPhase::Cancelled; }
};

class Pointers {
public:
    /// The fingers of the current run; a new run starts with none.
    static Pointers& Current();

    const std::vector<Finger>& Fingers() const { return fingers_; }
    const Finger* Find(int id) const;

    /// `target` takes the finger: only it gets the finger's drags and release from now on.
    /// Returns false when no such finger is on the screen.
    bool Capture(int finger, const Object& target);
    /// Frees every finger that `target` holds; for a control that is switched off while held.
    void ReleaseCapturesOf(const Object& target);
    /// The capturer of the finger, or null.
    Object* CaptureOf(int finger) const;

    // Fed by InputFrame from the event queue.
    /// Forgets fingers that lifted last frame and starts this frame's deltas from 0.
    void BeginFrame();
    void Press(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Lift(int id, Vec2 position);
    void CancelAll();

private:
    Finger* FindMutable(int id);
    std::vector<Finger> fingers_;
};

} // namespace Engine
