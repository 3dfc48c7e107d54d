#include "game/controls/sticks/Buttons.h"

#include <algorithm>

namespace Game::UI {

static const bool buttonsRegistered = Engine::Register<ButtonHandler>() && Engine::Register<ButtonOnDown>() &&
                                      Engine::Register<ButtonOnUp>() && Engine::Register<ControlButtonManager>();

void ButtonHandler::Describe(Engine::Fields& fields) {
    fields.Add("Name", &ButtonHandler::Name).Add("AlsoHolds", &ButtonHandler::AlsoHolds);
    fields.Operation("SetDownState", static_cast<void (ButtonHandler::*)()>(&ButtonHandler::SetDownState));
    fields.Operation("SetUpState", static_cast<void (ButtonHandler::*)()>(&ButtonHandler::SetUpState));
}

bool ButtonHandler::Holds(std::string_view name) const {
    return std::find(held_.begin(), held_.end(), name) != held_.end();
}

void ButtonHandler::SetDownState(std::string_view name) {
    if (name.empty() || Holds(name)) return;
    held_.emplace_back(name);
    VirtualButtons::Hold(name);
}

void ButtonHandler::SetUpState(std::string_view name) {
    auto found = std::find(held_.begin(), held_.end(), name);
    if (found == held_.end()) return;
    held_.erase(found);
    VirtualButtons::Release(name);
}

void ButtonHandler::OnDisable() {
    for (const std::string& name : std::vector<std::string>(held_)) SetUpState(name);
}

void ButtonOnUp::OnPointerUp(const Engine::Ui::PointerEvent&) {
    if (presses_ == 0) return;
    --presses_;
    OnUpEvents.Invoke();
}

void ButtonOnUp::OnDisable() {
    for (; presses_ > 0; --presses_) OnUpEvents.Invoke();
}

void ControlButtonManager::Describe(Engine::Fields& fields) {
    fields.Add("AxisName", &ControlButtonManager::AxisName);
    fields.Operation("SetAxis", &ControlButtonManager::SetAxis);
}

} // namespace Game::UI
