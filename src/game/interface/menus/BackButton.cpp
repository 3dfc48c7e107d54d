#include "game/interface/menus/BackButton.h"

#include "engine/core/RunState.h"
#include "engine/input/InputRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

#include <algorithm>

namespace Game::UI {

static const bool backButtonRegistered = Engine::Register<BackButton>();

namespace {
std::vector<Engine::Ref<Engine::Ui::Button>>& List() {
    static Engine::RunStatic<std::vector<Engine::Ref<Engine::Ui::Button>>> buttons;
    return *buttons;
}
/// The frame whose press has been used; a press belongs to one button.
uint64_t& HandledFrame() {
    static Engine::RunStatic<uint64_t> frame(0);
    return *frame;
}
void Prune() {
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& ref) { return !ref; }), list.end());
}
} // namespace

const std::vector<Engine::Ref<Engine::Ui::Button>>& BackButton::Buttons() {
    Prune();
    return List();
}

bool BackButton::PanelOpen() {
    for (const auto& button : Buttons()) {
        auto* back = button->Owner().Get<BackButton>();
        if (back && !back->InPlay) return true;
    }
    return false;
}

void BackButton::OnEnable() {
    button = Owner().Get<Engine::Ui::Button>();
    if (!button) return;
    auto& list = List();
    if (std::find(list.begin(), list.end(), button) == list.end()) list.push_back(button);
}

void BackButton::OnDisable() {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), button), list.end());
}

void BackButton::OnFrame() {
    if (!button || !Engine::InputRegistry::Current().ButtonDown(BackInput)) return;
    const uint64_t frame = Engine::Time::FrameCount();
    if (HandledFrame() == frame) return;
    Prune();
    if (List().empty() || List().back() != button) return;
    HandledFrame() = frame;
    // The key stands for a tap: a button whose panel is faded out of reach (the pause button under the dead
    // screen) takes no tap, and the press goes to nothing beneath it either.
    if (Engine::Ui::GroupsLetPressesThrough(button->Owner())) button->Click();
}

} // namespace Game::UI
