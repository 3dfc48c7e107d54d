// The pointer: each finger is captured by the object it pressed, which hears its drag and release wherever
// it goes; a drag is handed to the nearest object above that drags (a list) when the pressed one does not.

#include "engine/ui/PointerHandler.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRun.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine::Ui {

namespace {

// With `drag` false any enabled handler counts; with it true the handler must also take drags
// itself.
bool Handles(const SceneObject& object, bool drag) {
    for (auto& component : object.Components())
        if (auto* handler = dynamic_cast<PointerHandler*>(component.get()))
            if (component->IsActiveAndEnabled() && (!drag || handler->HandlesDrag())) return true;
    return false;
}

template <class Call>
void Notify(SceneObject* object, Call&& call) {
    if (!object) return;
    // The size and the pointer are read anew at each step, so a handler that adds a component
    // during its call does not invalidate an iterator held here.
    for (size_t i = 0; i < object->Components().size(); ++i) {
        Component* component = object->Components()[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<PointerHandler*>(component)) call(*handler);
    }
}

constexpr float DragDistance = 12; ///< reference pixels a finger moves before a drag begins

float Scale() {
    IVec2 screen = ScreenSize();
    // The tighter axis decides: a 2400 × 1080 screen gives 1, and 960 × 1080 gives 0.5.
    return std::min(float(screen.x) / 1920.0f, float(screen.y) / 1080.0f);
}

} // namespace

// The search starts with the object itself, so an object that handles its own drag keeps it from
// its parents.
SceneObject* HandlerAbove(SceneObject* object, bool drag) {
    for (; object; object = object->ParentObject())
        if (Handles(*object, drag)) return object;
    return nullptr;
}

bool Within(const SceneObject* object, const SceneObject& ancestor) {
    return object && object->GetTransform().IsChildOf(ancestor.GetTransform());
}

// Down starts a new capture, Move drives the drag and the enter and exit calls, and any other
// phase ends the press. Without a Down before them, the later phases are ignored.
void Pointer(int index, PointerPhase phase, Vec2 position) {
    Run& run = Run::Current();
    if (index < 0 || size_t(index) >= run.Fingers.size()) return;
    Finger& finger = run.Fingers[size_t(index)];
    // Built before Last is updated, so that Delta is the movement since the previous event. Down
    // builds its own event below, because the finger still holds the previous press here.
    PointerEvent event{index, position, finger.PressPosition, position - finger.Last};
    if (phase == PointerPhase::Down) {
        finger = Finger{};
        finger.Down = true;
        finger.Pressed = PressTarget(position);
        finger.Inside = true;
        finger.PressPosition = finger.Last = position;
        event = {index, position, position, {0, 0}};
        Notify(finger.Pressed.Get(), [&](PointerHandler& h) { h.OnPointerDown(event); });
        Notify(finger.Pressed.Get(), [&](PointerHandler& h) { h.OnPointerEnter(event); });
        return;
    }
    if (!finger.Down) return;
    finger.Last = position;
    // Null when the press hit nothing; the finger is still followed, so that its release can reach
    // the overlay buttons.
    SceneObject* pressed = finger.Pressed.Get();
    if (phase == PointerPhase::Move) {
        // Measured from the press point, so slow movement adds up: at scale 0.5 a drag begins
        // beyond 6 screen pixels.
        if (!finger.Dragging && glm::length(position - finger.PressPosition) > DragDistance * Scale()) {
            if (SceneObject* dragged = HandlerAbove(pressed, true)) {
                finger.Dragging = true;
                finger.Dragged = dragged;
                if (dragged != pressed) {
                    // A list took the drag from a button inside it: the button lets go without a click.
                    finger.PressHandedOver = true;
                    Notify(pressed, [&](PointerHandler& h) { h.OnPointerUp(event); });
                }
                Notify(dragged, [&](PointerHandler& h) { h.OnDragBegin(event); });
            }
        }
        // The move that begins a drag also delivers its first OnDrag, straight after OnDragBegin.
        if (finger.Dragging) Notify(finger.Dragged.Get(), [&](PointerHandler& h) { h.OnDrag(event); });
        bool inside = pressed && Within(PressTarget(position), *pressed);
        // After a handover the pressed object has already heard its release, so it gets no more
        // enter or exit calls.
        if (inside != finger.Inside && !finger.PressHandedOver) {
            finger.Inside = inside;
            Notify(pressed, [&](PointerHandler& h) { inside ? h.OnPointerEnter(event) : h.OnPointerExit(event); });
        }
        return;
    }
    // The order is fixed: the drag ends first, then the pressed object is released, then it may be
    // clicked.
    if (finger.Dragging) Notify(finger.Dragged.Get(), [&](PointerHandler& h) { h.OnDragEnd(event); });
    if (!finger.PressHandedOver) {
        Notify(pressed, [&](PointerHandler& h) { h.OnPointerUp(event); });
        bool over = pressed && Within(PressTarget(position), *pressed);
        // A press ended by a phase other than Up releases the object without clicking it, as does
        // a release elsewhere or after a drag.
        if (phase == PointerPhase::Up && over && !finger.Dragging)
            Notify(pressed, [&](PointerHandler& h) { h.OnClick(event); });
    }
    // Releases beyond the array's size are dropped rather than written past its end.
    if (phase == PointerPhase::Up && run.ReleaseCount < run.Releases.size())
        run.Releases[run.ReleaseCount++] = {finger.PressPosition, position};
    finger = Finger{};
}

void Scroll(Vec2 position, Vec2 notches) {
    if (SceneObject* list = HandlerAbove(PressTarget(position), true))
        Notify(list, [&](PointerHandler& h) { h.OnScroll(notches); });
}

} // namespace Engine::Ui
