#pragma once
// Switches between panels, one open at a time: the open one's object is active and its animator holds
// "Open" true. Menus use it for their screens; the in-game controls use it for the panel of each vehicle kind.

#include "engine/scene/Component.h"

#include <string>

namespace Engine {
class Animator;
}

namespace Game::UI {

class MenuPanelManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Animator> FirstOpen;     ///< the panel opened when the manager starts; may be cleared before
    Engine::Ref<Engine::SceneObject> MenuCamera; ///< the camera the screen is seen through; kept for the scene
    bool FirsOpenPause = false;                  ///< the game starts paused behind the first panel

    /// Closes the open panel and opens this one; nothing when it is open already.
    void OpenPanel(Engine::Animator* panel);
    /// Shows this panel in its animator's resting state; switching to the open one goes back to FirstOpen.
    void SwitchPanel(Engine::Animator* panel);
    Engine::Animator* CurrentPanel() const { return current_.Get(); }
    Engine::Animator* GetCurrentPanel() const { return current_.Get(); }
    /// For buttons: the panel by its path from this object.
    void OpenPanelAt(std::string path);
    void SwitchPanelAt(std::string path);
    /// Starts the progress afresh, keeping the system settings.
    void ResetSaves();
    /// Closes the game.
    void ExitApplication();

private:
    void OnWake() override;
    void OnStart() override;
    Engine::Animator* PanelAt(const std::string& path) const;
    void PlayClick();
    Engine::Ref<Engine::Animator> current_;
};

} // namespace Game::UI
