#pragma once
// What a component implements to hear the pointer. A finger that presses an object is captured by it: every
// enabled handler on that object hears the finger's drag and release wherever the finger goes.

#include "engine/core/Math.h"

namespace Engine::Ui {

struct PointerEvent {
    int Finger = 0;
    Vec2 Position{0, 0};      ///< screen pixels, origin bottom left
    Vec2 PressPosition{0, 0}; ///< where the finger went down
    Vec2 Delta{0, 0};         ///< movement since the last event of this finger
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    /// The finger left the screen, or the press was handed to a drag of an object above.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Released over the object it pressed, without having started a drag.
    virtual void OnClick(const PointerEvent&) {}
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    /// The mouse wheel turned over it (notches, up positive); it goes to the nearest object that drags.
    virtual void OnScroll(Vec2) {}
    /// Drags the handler itself; otherwise a drag is handed to the nearest parent that does (a list).
    virtual bool HandlesDrag() const { return false; }
};

} // namespace Engine::Ui
