#pragma once
// Shows one control panel of the HUD at a time, by kind, and tells the panels when they open and close.
// Lives on the HUD object "UI/Canvas/Game/Controls" with the MenuPanelManager that switches the panels'
// objects; the panel it starts on is the one that menu manager opens first.

#include "engine/scene/Component.h"
#include "game/controls/Controls.h"

#include <map>

namespace Engine {
class Animator;
class Transform;
} // namespace Engine

namespace Game::UI {

class ControlPanel;
class MenuPanelManager;

class ControlsPanelManager : public Engine::Component {
public:
    static void Describe(Engine::Fields&) {}

    static constexpr const char* Path = "UI/Canvas/Game/Controls";
    /// The registered manager, else the one on the object at Path; null when the HUD has none.
    static ControlsPanelManager* Instance();
    /// Instance, or an error saying that the HUD lacks it.
    static ControlsPanelManager& Checked();

    /// Shows the panel of that kind, also when it is the active kind that another panel had replaced. Under a
    /// screen of another kind it only becomes the active one. A kind without a panel is a set-up fault and throws.
    void SwitchPanel(ControlsType type);
    /// Shows the panel of that kind and, when it is made of sub-panels, the one at `index`.
    void SwitchSubPanel(ControlsType type, int index);
    /// Registers the panels afresh and gives the transform of the one of that kind (null for none).
    Engine::Transform* GetControlPanel(ControlsType type);
    ControlPanel* ActivePanel() const;

    /// Registers every panel on this object and below, inactive ones included, but not sub-panels.
    void SetUpPanels();
    /// The first panel: the one the menu manager opens first, following managers nested in panels.
    ControlPanel& GetControlPanel(MenuPanelManager& manager);

private:
    void OnWake() override;
    MenuPanelManager* PanelManager();
    /// The menu manager's panel is one of the control panels.
    bool IsControlPanel(const Engine::Animator& animator) const;

    std::map<ControlsType, Engine::Ref<ControlPanel>> panels_;
    Engine::Ref<ControlPanel> activePanel_;
    Engine::Ref<MenuPanelManager> panelManager_;
};

} // namespace Game::UI
