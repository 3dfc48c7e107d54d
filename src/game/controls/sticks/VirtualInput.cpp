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
Holders& Shared() {
    static Engine::RunStatic<Holders> holders;
    return *holders;
}
/// Whether some control that answers the name passes `test`; a name no control answers passes.
template <typename Test>
bool SomeControlOf(std::string_view name, Test&& test) {
    auto& answering = Shared().Answering;
    auto found = answering.find(name);
    if (found == answering.end()) return true;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const Engine::Ref<Engine::SceneObject>& control) { return control && test(*control); });
}
/// A press works the name where a tap on one of its controls could.
bool KeyReachesControl(std::string_view name) { return SomeControlOf(name, Engine::Ui::Reachable); }
/// A held key goes on working the name while one of its controls is switched on, though a panel may lie over
/// it for a while, as a finger keeps a covered stick; when the last goes (the death screen takes the
/// controls away) the key lets go.
bool KeyHoldsControl(std::string_view name) {
    return SomeControlOf(name, [](const Engine::SceneObject&) { return true; });
}
} // namespace

void VirtualAxis::Create(std::string_view name, const Engine::Object& owner) {
    if (created_) Remove();
    name_ = std::string(name);
    owner_ = Engine::Ref<Engine::Object>(const_cast<Engine::Object*>(&owner));
    created_ = true;
    Shared().Axes[name_] = owner_;
    Engine::InputRegistry::Current().RegisterAxis(name_);
    if (const auto* component = dynamic_cast<const Engine::Component*>(&owner)) {
        control_ = &component->Owner();
        KeyReach::Answer(name_, *control_);
    }
}

bool VirtualAxis::Held() const {
    if (!created_) return false;
    auto& axes = Shared().Axes;
    auto found = axes.find(name_);
    return found != axes.end() && found->second == owner_;
}

void VirtualAxis::Update(float value) const {
    if (Held()) Engine::InputRegistry::Current().SetAxis(name_, value);
}

void VirtualAxis::Remove() {
    if (Held()) {
        Shared().Axes.erase(name_);
        Engine::InputRegistry::Current().RemoveAxis(name_);
    }
    if (control_) KeyReach::Withdraw(name_, *control_);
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
    auto& buttons = Shared().Buttons;
    auto found = buttons.find(name);
    if (found == buttons.end()) found = buttons.emplace(std::string(name), 0).first;
    if (found->second++ == 0) Engine::InputRegistry::Current().SetButton(name, true);
}

void Release(std::string_view name) {
    auto& buttons = Shared().Buttons;
    auto found = buttons.find(name);
    if (found == buttons.end() || found->second == 0) return;
    if (--found->second == 0) Engine::InputRegistry::Current().SetButton(name, false);
}

} // namespace VirtualButtons

namespace KeyReach {

void Answer(std::string_view name, const Engine::SceneObject& control) {
    if (name.empty()) return;
    auto& controls = Shared().Answering[std::string(name)];
    std::erase_if(controls, [](const Engine::Ref<Engine::SceneObject>& gone) { return !gone; });
    controls.emplace_back(const_cast<Engine::SceneObject*>(&control));
    Engine::InputRegistry& registry = Engine::InputRegistry::Current();
    registry.SetKeyReach(KeyReachesControl);
    registry.SetKeyHold(KeyHoldsControl);
}

void Withdraw(std::string_view name, const Engine::SceneObject& control) {
    auto& answering = Shared().Answering;
    auto found = answering.find(name);
    if (found == answering.end()) return;
    auto& controls = found->second;
    auto at = std::find_if(controls.begin(), controls.end(),
                           [&](const Engine::Ref<Engine::SceneObject>& ref) { return ref.Get() == &control; });
    if (at != controls.end()) controls.erase(at);
}

} // namespace KeyReach

} // namespace Game::UI
