#include "game/interface/menus/BackButton.h"

#include "engine/core/RunState.h"
#include "engine/input/InputRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <limits>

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

Engine::Ui::Button* BackButton::OnTop() {
    // Enabled last is not always drawn on top: a full-screen promotion that opens as a dialogue ends comes
    // before the quest's reward card that the same end brings up under it, and a press for the card would
    // take it away unseen while the promotion stays.
    Engine::Ui::Button* top = nullptr;
    int topOrder = std::numeric_limits<int>::min();
    for (const auto& ref : Buttons()) {
        const auto* canvas = ref->Owner().GetInParent<Engine::Ui::Canvas>(true);
        const int order = canvas ? canvas->SortOrder : std::numeric_limits<int>::min();
        if (order < topOrder) continue;
        top = ref.Get();
        topOrder = order;
    }
    return top;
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
    if (OnTop() != button.Get()) return;
    HandledFrame() = frame;
    // The key stands for a tap: a button whose panel is faded out of reach (the pause button under the dead
    // screen) takes no tap, and the press goes to nothing beneath it either.
    if (Engine::Ui::GroupsLetPressesThrough(button->Owner())) button->Click();
}

} // namespace Game::UI
