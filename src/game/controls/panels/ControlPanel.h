#pragma once
// A control panel of the HUD: the sticks, pads and buttons of one kind of play (on foot, a car, a tank...).
// The panel manager shows one at a time and tells it when it opens and closes, and the panel switches its
// controls on and off. Sub-panels are the pages of a panel that holds several (on the ground, in flight).

#include "engine/scene/Component.h"
#include "game/controls/Controls.h"

#include <vector>

namespace Engine {
class Animator;
}

namespace Game::UI {

class ControlPanel : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) {
        fields.Add("ControlsType", &ControlPanel::ControlsType).Add("ShownWith", &ControlPanel::ShownWith);
    }

    UI::ControlsType ControlsType = UI::ControlsType::None; ///< the kind the manager registers it under
    /// HUD objects outside the panel that belong to its kind of play and show only while it is open (the
    /// weapon card and the auto-aim switch beside the on-foot controls).
    std::vector<Engine::Ref<Engine::SceneObject>> ShownWith;

    virtual void OnOpen() {}
    virtual void OnClose() {}
    UI::ControlsType GetPanelType() const { return ControlsType; }
    /// Shows or hides the objects that go with the panel.
    void ShowCompanions(bool shown);
    /// The animator on the panel's object that the menu switcher opens and closes.
    Engine::Animator& GetPanelAnimator();

private:
    Engine::Ref<Engine::Animator> panelAnimator_;
};

/// A page of a panel with sub-panels; never registered with the panel manager itself.
class SubPanel : public ControlPanel {
public:
    static void Describe(Engine::Fields& fields) { ControlPanel::Describe(fields); }
};

/// A panel made of pages, of which one shows at a time.
class SubPanelsController : public ControlPanel {
public:
    static void Describe(Engine::Fields& fields);

    std::vector<Engine::Ref<Engine::SceneObject>> ControlPanels; ///< the pages
    int IndexForFirstPanel = 0;                                  ///< kept for the scene; nothing reads it

    using ControlPanel::OnOpen;
    /// Shows the page at `index`, closing the one shown; an index beyond the pages or the current one does nothing.
    void OnOpen(int index);
    int CurrentPanelIndex() const { return currentPanelIndex_; }

private:
    int currentPanelIndex_ = 0;
};

} // namespace Game::UI
