#include "game/controls/sticks/VirtualInput.h"

#include "engine/core/RunState.h"
#include "engine/input/InputRegistry.h"

#include <map>

namespace Game::UI {

namespace {
struct Holders {
    std::map<std::string, Engine::Ref<Engine::Object>, std::less<>> Axes; ///< the control each axis belongs to
    std::map<std::string, int, std::less<>> Buttons;                      ///< how many hold each button
};
Holders& Shared() {
    static Engine::RunStatic<Holders> holders;
    return *holders;
}
} // namespace

void VirtualAxis::Create(std::string_view name, const Engine::Object& owner) {
    if (created_) Remove();
    name_ = std::string(name);
    owner_ = Engine::Ref<Engine::Object>(const_cast<Engine::Object*>(&owner));
    created_ = true;
    Shared().Axes[name_] = owner_;
    Engine::InputRegistry::Current().RegisterAxis(name_);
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

} // namespace Game::UI
