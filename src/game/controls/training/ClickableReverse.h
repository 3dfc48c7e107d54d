#pragma once
// Sits on a training hint laid over the HUD (a hand, an arrow, a dimmed frame) and hands every pointer
// event that hits the hint on to the controls beneath the same point, so that the hint never blocks what it
// points at. Whatever it pressed or dragged is let go when the finger lifts, leaves, or the hint closes.

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

#include <optional>
#include <vector>

namespace Engine::Ui {
class Canvas;
}

namespace Game::GlobalComponent::Training {

class ClickableReverse : public Engine::Component, public Engine::Ui::PointerHandler {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("RootRaycaster", &ClickableReverse::RootRaycaster); }

    /// The canvas searched for what lies beneath; every canvas when none is set.
    Engine::Ref<Engine::Ui::Canvas> RootRaycaster;

    void OnPointerDown(const Engine::Ui::PointerEvent& event) override;
    void OnPointerUp(const Engine::Ui::PointerEvent& event) override;
    void OnClick(const Engine::Ui::PointerEvent& event) override;
    void OnDrag(const Engine::Ui::PointerEvent& event) override;
    void OnDragEnd(const Engine::Ui::PointerEvent& event) override;
    void OnPointerExit(const Engine::Ui::PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }

    bool PressOpen() const { return downEventData_.has_value(); }

private:
    void OnDisable() override;
    /// The handlers on the objects beneath the event's point, in hit order and then component order.
    std::vector<Engine::Ref<Engine::Component>> Beneath(const Engine::Ui::PointerEvent& event) const;
    void FinishPress();
    void FinishDrag();

    std::vector<Engine::Ref<Engine::Component>> downPressedComponents_;
    std::optional<Engine::Ui::PointerEvent> downEventData_;
    std::vector<Engine::Ref<Engine::Component>> dragedComponents_;
    std::optional<Engine::Ui::PointerEvent> dragEventData_;
};

} // namespace Game::GlobalComponent::Training
