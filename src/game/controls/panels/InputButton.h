#pragma once
// Lets a named button of the input registry click an interface button: a key bound to "GetIn" clicks the
// get-in button as a tap on it would. Works only while a tap would reach the button.

#include "engine/scene/Component.h"

#include <string>

namespace Engine::Ui {
class Button;
}

namespace Game::UI {

class InputButton : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("InputButtonName", &InputButton::InputButtonName); }
    std::string InputButtonName;

private:
    void OnFrame() override;
    Engine::Ref<Engine::Ui::Button> button_;
};

} // namespace Game::UI
