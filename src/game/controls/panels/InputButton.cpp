#include "game/controls/panels/InputButton.h"

#include "engine/ui/Button.h"
#include "game/controls/Controls.h"

namespace Game::UI {

static const bool inputButtonRegistered = Engine::Register<InputButton>();

void InputButton::OnFrame() {
    if (InputButtonName.empty() || !Controls::GetButtonDown(InputButtonName)) return;
    if (!button_) button_ = Owner().Get<Engine::Ui::Button>();
    if (Engine::Ui::Button* button = button_.Get(); button && button->Interactable) button->Click();
}

} // namespace Game::UI
