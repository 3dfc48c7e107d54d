#pragma once
// Switches between panels, one open at a time: the open one's object is active and its animator holds
// "Open" true. Menus use it for their screens; the in-game controls use it for the panel of each vehicle kind.

#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}

namespace Game::UI {

class MenuPanelManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Animator> FirstOpen; ///< the panel opened when the manager starts; may be cleared before

    /// Closes the open panel and opens this one; nothing when it is open already.
    void OpenPanel(Engine::Animator* panel);
    Engine::Animator* CurrentPanel() const { return current_.Get(); }
    /// Starts the progress afresh, keeping the system settings.
    void ResetSaves();

private:
    void OnWake() override;
    Engine::Ref<Engine::Animator> current_;
};

} // namespace Game::UI
