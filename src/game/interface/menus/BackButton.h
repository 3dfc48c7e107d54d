#pragma once
// Escape, or the device's back key, clicks the back button of the panel on top: of those drawn on the
// canvas that sorts highest, the one enabled last. One press clicks one button, even when that click enables
// another back button beneath.

#include "engine/scene/Component.h"

#include <vector>

namespace Engine::Ui {
class Button;
}

namespace Game::UI {

class BackButton : public Engine::Component {
public:
    static constexpr const char* BackInput = "Back"; ///< the bound button: Escape and the device's back key

    static void Describe(Engine::Fields& fields) { fields.Add("InPlay", &BackButton::InPlay); }
    /// The enabled back buttons, oldest first.
    static const std::vector<Engine::Ref<Engine::Ui::Button>>& Buttons();
    /// The button the next back press clicks, or none.
    static Engine::Ui::Button* OnTop();
    /// Some panel over the game is open with a back button of its own, so the player needs the pointer.
    static bool PanelOpen();

    bool InPlay = false; ///< the button of play itself (the pause button), not of a panel over it

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    Engine::Ref<Engine::Ui::Button> button;
};

} // namespace Game::UI
