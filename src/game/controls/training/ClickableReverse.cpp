/*
 * Forwards pointer events from a hint to the handlers found under the same point, and remembers
 * which of them were pressed or dragged. Beneath builds a fresh list for each event, and Handler
 * checks an entry again just before it is called. Presses and drags each have a list of receivers
 * and a saved event, so that FinishPress and FinishDrag can end them even where no event is at
 * hand, as in OnDisable.
 */
#include "game/controls/training/ClickableReverse.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

#include <algorithm>

namespace Game::GlobalComponent::Training {

static const bool clickableReverseRegistered = Engine::Register<ClickableReverse>();

namespace {
// Checked at the moment of each call, since a handler called earlier in the same loop may have
// disabled a later one; such an entry gives null and is skipped.
Engine::Ui::PointerHandler* Handler(const Engine::Ref<Engine::Component>& component) {
    Engine::Component* target = component.Get();
    return target && target->IsActiveAndEnabled() ? dynamic_cast<Engine::Ui::PointerHandler*>(target) : nullptr;
}
} // namespace

std::vector<Engine::Ref<Engine::Component>> ClickableReverse::Beneath(const Engine::Ui::PointerEvent& event) const {
    std::vector<Engine::SceneObject*> hits;
    Engine::Ui::ObjectsAt(event.Position, hits);
    std::vector<Engine::Ref<Engine::Component>> found;
    const Engine::Ui::Canvas* canvas = RootRaycaster.Get();
    for (Engine::SceneObject* hit : hits) {
        if (hit == &Owner() || (canvas && !hit->GetTransform().IsChildOf(canvas->Owner().GetTransform()))) continue;
        for (const auto& component : hit->Components()) {
            // Another hint would hand the event back: hints never pass events to each other.
            if (dynamic_cast<ClickableReverse*>(component.get())) continue;
            if (component->IsActiveAndEnabled() && dynamic_cast<Engine::Ui::PointerHandler*>(component.get()))
                found.emplace_back(component.get());
        }
    }
    return found;
}

void ClickableReverse::OnPointerDown(const Engine::Ui::PointerEvent& event) {
    auto beneath = Beneath(event);
    // With nothing beneath, no press is opened and PressOpen stays as it was.
    if (beneath.empty()) return;
    for (auto& component : beneath)
        if (auto* handler = Handler(component)) {
            handler->OnPointerDown(event);
            downPressedComponents_.push_back(component);
        }
    downEventData_ = event;
}

void ClickableReverse::OnPointerUp(const Engine::Ui::PointerEvent& event) {
    // Each once: what lies beneath now, and whatever the press went to, wherever the finger went since.
    std::vector<Engine::Ref<Engine::Component>> released;
    auto once = [&](const Engine::Ref<Engine::Component>& component) {
        if (std::find(released.begin(), released.end(), component) != released.end()) return;
        released.push_back(component);
        if (auto* handler = Handler(component)) handler->OnPointerUp(event);
    };
    for (auto& component : Beneath(event)) once(component);
    // Runs over a copy, because a handler may close the hint, and OnDisable then clears the member
    // in mid-loop.
    for (auto& component : std::vector(downPressedComponents_)) once(component);
    downPressedComponents_.clear();
    downEventData_.reset();
}

void ClickableReverse::OnClick(const Engine::Ui::PointerEvent& event) {
    for (auto& component : Beneath(event))
        if (auto* handler = Handler(component)) handler->OnClick(event);
}

void ClickableReverse::OnDrag(const Engine::Ui::PointerEvent& event) {
    for (auto& component : Beneath(event))
        if (auto* handler = Handler(component); handler && handler->HandlesDrag()) {
            handler->OnDrag(event);
            // Remembered once per drag, so that its end reaches each once.
            if (std::find(dragedComponents_.begin(), dragedComponents_.end(), component) == dragedComponents_.end())
                dragedComponents_.push_back(component);
        }
    // Saved even when nothing beneath took the drag. FinishDrag passes on this last event, not the
    // one that ended the drag.
    dragEventData_ = event;
}

void ClickableReverse::OnDragEnd(const Engine::Ui::PointerEvent&) { FinishDrag(); }

void ClickableReverse::OnPointerExit(const Engine::Ui::PointerEvent&) { FinishPress(); }

// Sends the release with the event saved at the press, so it carries the press point and not the
// place where the finger left. Once OnPointerUp has cleared the saved event, this sends nothing.
void ClickableReverse::FinishPress() {
    if (downEventData_)
        for (auto& component : std::vector(downPressedComponents_))
            if (auto* handler = Handler(component)) handler->OnPointerUp(*downEventData_);
    downPressedComponents_.clear();
    downEventData_.reset();
}

// A drag that went over one control and then a second ends on both, even though only the second is
// still under the finger.
void ClickableReverse::FinishDrag() {
    if (dragEventData_)
        for (auto& component : std::vector(dragedComponents_))
            if (auto* handler = Handler(component); handler && handler->HandlesDrag())
                handler->OnDragEnd(*dragEventData_);
    dragedComponents_.clear();
    dragEventData_.reset();
}

void ClickableReverse::OnDisable() {
    FinishPress();
    FinishDrag();
}

} // namespace Game::GlobalComponent::Training
