#include "game/controls/sticks/VirtualInput.h"

#include "engine/core/RunState.h"
#include "engine/input/InputRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <map>

namespace Game::UI {

namespace {
struct Holders {
    std::map<std::string, Engine::Ref<Engine::Object>, std::less<>> Axes; ///< the control each axis belongs to
    std::map<std::string, int, std::less<>> Buttons;                      ///< how many hold each button
    /// The controls that answer each name; a name stays once its last control withdraws, so that its key
    /// still waits for a control to show rather than working the hero with none there.
    std::map<std::string, std::vector<Engine::Ref<Engine::SceneObject>>, std::less<>> Answering;
};
Holders& InputHolders() {
    static Engine::RunStatic<Holders> holders;
    return *holders;
}
/// A key works the name where a tap on one of its controls could; a name that no control has answered is
/// the menus' and screens' own, and takes every key.
Engine::KeyReach ControlsReachOf(std::string_view name) {
    auto& answering = InputHolders().Answering;
    auto found = answering.find(name);
    if (found == answering.end()) return Engine::KeyReach::Free;
    bool on = false;
    for (const Engine::Ref<Engine::SceneObject>& control : found->second) {
        if (!control) continue;
        if (Engine::Ui::Reachable(*control)) return Engine::KeyReach::Free;
        on = true;
    }
    return on ? Engine::KeyReach::Covered : Engine::KeyReach::Gone;
}
} // namespace

void VirtualAxis::Create(std::string_view name, const Engine::Object& owner) {
    if (created_) Remove();
    name_ = std::string(name);
    owner_ = Engine::Ref<Engine::Object>(const_cast<Engine::Object*>(&owner));
    created_ = true;
    InputHolders().Axes[name_] = owner_;
    Engine::InputRegistry::Current().RegisterAxis(name_);
    if (const auto* component = dynamic_cast<const Engine::Component*>(&owner)) {
        control_ = &component->Owner();
        KeyAnswers::Answer(name_, *control_);
    }
}

bool VirtualAxis::Held() const {
    if (!created_) return false;
    auto& axes = InputHolders().Axes;
    auto found = axes.find(name_);
    return found != axes.end() && found->second == owner_;
}

void VirtualAxis::Update(float value) const {
    if (Held()) Engine::InputRegistry::Current().SetAxis(name_, value);
}

void VirtualAxis::Remove() {
    if (Held()) {
        InputHolders().Axes.erase(name_);
        Engine::InputRegistry::Current().RemoveAxis(name_);
    }
    if (control_) KeyAnswers::Withdraw(name_, *control_);
    control_ = nullptr;
    created_ = false;
}

void VirtualAxisPair::Create(bool useX, bool useY, std::string_view horizontal, std::string_view vertical,
                             const Engine::Object& owner) {
    if (useX) x_.Create(horizontal, owner);
    if (useY) y_.Create(vertical, owner);
}

namespace VirtualButtons {

void Hold(std::string_view name) {
    auto& buttons = InputHolders().Buttons;
    auto found = buttons.find(name);
    if (found == buttons.end()) found = buttons.emplace(std::string(name), 0).first;
    if (found->second++ == 0) Engine::InputRegistry::Current().SetButton(name, true);
}

void Release(std::string_view name) {
    auto& buttons = InputHolders().Buttons;
    auto found = buttons.find(name);
    if (found == buttons.end() || found->second == 0) return;
    if (--found->second == 0) Engine::InputRegistry::Current().SetButton(name, false);
}

} // namespace VirtualButtons

namespace KeyAnswers {

void Answer(std::string_view name, const Engine::SceneObject& control) {
    if (name.empty()) return;
    auto& controls = InputHolders().Answering[std::string(name)];
    std::erase_if(controls, [](const Engine::Ref<Engine::SceneObject>& gone) { return !gone; });
    controls.emplace_back(const_cast<Engine::SceneObject*>(&control));
    Engine::InputRegistry::Current().SetKeyReach(ControlsReachOf);
}

void Withdraw(std::string_view name, const Engine::SceneObject& control) {
    auto& answering = InputHolders().Answering;
    auto found = answering.find(name);
    if (found == answering.end()) return;
    auto& controls = found->second;
    auto at = std::find_if(controls.begin(), controls.end(),
                           [&](const Engine::Ref<Engine::SceneObject>& ref) { return ref.Get() == &control; });
    if (at != controls.end()) controls.erase(at);
}

} // namespace KeyAnswers

} // namespace Game::UI
