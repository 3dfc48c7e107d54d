#include "game/controls/panels/InputButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/controls/Controls.h"

namespace Game::UI {

static const bool inputButtonRegistered = Engine::Register<InputButton>();

void InputButton::OnFrame() {
    if (InputButtonName.empty() || !Controls::GetButtonDown(InputButtonName)) return;
    if (!button_) button_ = Owner().Get<Engine::Ui::Button>();
    // As a tap would: not through a panel that covers it (the shop's key under a quest's reward).
    if (Engine::Ui::Button* button = button_.Get(); button && button->Interactable && Engine::Ui::Reachable(Owner()))
        button->Click();
}

} // namespace Game::UI
