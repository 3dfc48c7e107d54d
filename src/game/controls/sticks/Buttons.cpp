/*
 * Turns presses on screen buttons into held named buttons, bound operations and axis values.
 * ButtonHandler keeps a list of the names it holds, so that each Hold is paired with one Release,
 * and OnDisable releases whatever is left. ButtonOnUp does the same by counting presses. While
 * enabled, ButtonHandler and ButtonOnDown also register with KeyAnswers under the names they work,
 * and withdraw when disabled.
 */
#include "game/controls/sticks/Buttons.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Game::UI {

static const bool buttonsRegistered = Engine::Register<ButtonHandler>() && Engine::Register<ButtonOnDown>() &&
                                      Engine::Register<ButtonOnUp>() && Engine::Register<ControlButtonManager>();

void ButtonHandler::Describe(Engine::Fields& fields) {
    fields.Add("Name", &ButtonHandler::Name).Add("AlsoHolds", &ButtonHandler::AlsoHolds);
    // SetDownState and SetUpState are overloaded; the cast picks the version without arguments,
    // which works Name and AlsoHolds together.
    fields.Operation("SetDownState", static_cast<void (ButtonHandler::*)()>(&ButtonHandler::SetDownState));
    fields.Operation("SetUpState", static_cast<void (ButtonHandler::*)()>(&ButtonHandler::SetUpState));
}

bool ButtonHandler::Holds(std::string_view name) const {
    return std::find(held_.begin(), held_.end(), name) != held_.end();
}

void ButtonHandler::SetDownState(std::string_view name) {
    // A name already held is not held again, so two downs followed by one up still leave it
    // released.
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

void ButtonHandler::OnEnable() {
    KeyAnswers::Answer(Name, Owner());
    for (const std::string& other : AlsoHolds) KeyAnswers::Answer(other, Owner());
}

void ButtonHandler::OnDisable() {
    // Loops over a copy, because SetUpState erases from held_ and would invalidate the iteration.
    for (const std::string& name : std::vector<std::string>(held_)) SetUpState(name);
    KeyAnswers::Withdraw(Name, Owner());
    for (const std::string& other : AlsoHolds) KeyAnswers::Withdraw(other, Owner());
}

namespace {
/// Calls `each` with the name of every axis that one of the calls sets.
template <typename Each>
void ForEachAxisSetByCalls(const Engine::CallList& calls, Each&& each) {
    // The axis name is not in the call itself; it is read from the ControlButtonManager on the
    // call's target. Calls with no target or another operation are passed over.
    for (const Engine::BoundCall& call : calls.Calls)
        if (const Engine::SceneObject* target = call.Target.Get())
            if (const auto* axis = target->Get<ControlButtonManager>(); axis && call.Operation == "SetAxis")
                each(axis->AxisName);
}
} // namespace

void ButtonOnDown::OnEnable() {
    ForEachAxisSetByCalls(OnDownEvents, [&](const std::string& axis) { KeyAnswers::Answer(axis, Owner()); });
}

void ButtonOnDown::OnDisable() {
    ForEachAxisSetByCalls(OnDownEvents, [&](const std::string& axis) { KeyAnswers::Withdraw(axis, Owner()); });
}

void ButtonOnUp::OnPointerUp(const Engine::Ui::PointerEvent&) {
    // A lift without a counted press is ignored, such as one that arrives after OnDisable has
    // already run the operations for it.
    if (presses_ == 0) return;
    --presses_;
    OnUpEvents.Invoke();
}

void ButtonOnUp::OnDisable() {
    // Runs the operations once per finger still down: two presses give two calls.
    for (; presses_ > 0; --presses_) OnUpEvents.Invoke();
}

void ControlButtonManager::Describe(Engine::Fields& fields) {
    fields.Add("AxisName", &ControlButtonManager::AxisName);
    fields.Operation("SetAxis", &ControlButtonManager::SetAxis);
}

} // namespace Game::UI
