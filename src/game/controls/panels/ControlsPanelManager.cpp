/*
 * Keeps one control panel of the HUD active. On waking it tables the panels by kind, follows the
 * menu's first screens to the starting panel and opens it. SwitchPanel later closes the active
 * panel, has the menu manager on the same object show the new one, and opens that. The menu can
 * also be showing a screen that is no control panel, so the active panel and the visible screen
 * are tracked apart.
 */
#include "game/controls/panels/ControlsPanelManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/World.h"
#include "game/controls/panels/ControlPanel.h"
#include "game/framework/Registered.h"
#include "game/interface/MenuPanelManager.h"

#include <stdexcept>
#include <string>

namespace Game::UI {

static const bool controlsPanelManagerRegistered = Engine::Register<ControlsPanelManager>({.WakeOrder = -60});

namespace {
std::string KindName(ControlsType type) { return std::string(Engine::EnumName(type)); }
} // namespace

ControlsPanelManager* ControlsPanelManager::Instance() {
    Engine::Ref<ControlsPanelManager>& instance = Registered<ControlsPanelManager>();
    // Covers calls made before OnWake has registered the manager. A failed search is not
    // remembered and runs again at the next call.
    if (!instance)
        if (Engine::SceneObject* hud = Engine::World::Current().FindObject(Path))
            instance = hud->Get<ControlsPanelManager>();
    return instance.Get();
}

ControlsPanelManager& ControlsPanelManager::Checked() {
    if (ControlsPanelManager* manager = Instance()) return *manager;
    throw std::runtime_error("ControlsPanelManager is not initialized: the HUD has no " + std::string(Path));
}

void ControlsPanelManager::OnWake() {
    Registered<ControlsPanelManager>() = this;
    // The table must be filled before the loop below, which hides the companions of the panels
    // that do not start.
    SetUpPanels();
    MenuPanelManager* manager = PanelManager();
    if (!manager) {
        Engine::Log::Error("{}: Check this scene object for having 'ControlPanel' or 'MenuPanelManager' component.",
                           Owner().DebugName());
        throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
    }
    activePanel_ = &GetControlPanel(*manager);
    // Hiding comes first and showing last, so an object that two panels list as a companion ends
    // up visible.
    for (const auto& [type, panel] : panels_)
        if (panel && panel != activePanel_) panel->ShowCompanions(false);
    activePanel_->ShowCompanions(true);
    activePanel_->OnOpen();
}

MenuPanelManager* ControlsPanelManager::PanelManager() {
    if (!panelManager_) panelManager_ = Owner().Get<MenuPanelManager>();
    return panelManager_.Get();
}

void ControlsPanelManager::SetUpPanels() {
    panels_.clear();
    for (ControlPanel* panel : Owner().GetAllInChildren<ControlPanel>(true)) {
        // Pages are control panels by inheritance; left in, they would take up kinds in the table
        // and could clash with a real panel.
        if (dynamic_cast<SubPanel*>(panel)) continue;
        // emplace keeps the first panel of a kind and reports the second, which is refused with an
        // error instead of being silently dropped.
        if (!panels_.emplace(panel->GetPanelType(), panel).second)
            throw std::invalid_argument("two control panels are of the kind " + KindName(panel->GetPanelType()) +
                                        "; the second is " + panel->DebugName());
    }
}

ControlPanel& ControlsPanelManager::GetControlPanel(MenuPanelManager& manager) {
    // Follows nested menus: if the first screen holds no panel but a menu manager of its own, the
    // search goes on from that manager's first screen.
    for (MenuPanelManager* at = &manager; at;) {
        Engine::Animator* first = at->FirstOpen.Get();
        if (!first) break;
        if (auto* panel = first->Owner().Get<ControlPanel>()) return *panel;
        MenuPanelManager* next = first->Owner().Get<MenuPanelManager>();
        // A manager whose first screen sits on its own object would be visited again without end,
        // so the search stops.
        at = next == at ? nullptr : next;
    }
    Engine::Log::Error("{}: Check this scene object for having 'ControlPanel' or 'MenuPanelManager' component.",
                       manager.Owner().DebugName());
    throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
}

ControlPanel* ControlsPanelManager::ActivePanel() const { return activePanel_.Get(); }

void ControlsPanelManager::SwitchPanel(ControlsType type) {
    auto found = panels_.find(type);
    if (found == panels_.end()) throw std::out_of_range("no control panel of the kind " + KindName(type));
    ControlPanel* panel = found->second.Get();
    // A kind that was never tabled throws above; one whose panel has since gone leaves the active
    // panel as it is.
    if (!panel) return;
    MenuPanelManager* manager = PanelManager();
    Engine::Animator* shown = manager ? manager->CurrentPanel() : nullptr;
    // A screen of another kind opened in the controls' place (the dead screen) stays up over a switch; whoever
    // closes it brings the controls back, and a switch to the active kind then shows them again.
    const bool covered = shown && !IsControlPanel(*shown);
    // The active panel gets no second OnClose or OnOpen; at most the menu is brought back to it,
    // for example when nothing is shown.
    if (panel == activePanel_.Get()) {
        if (manager && !covered && shown != &panel->GetPanelAnimator()) manager->OpenPanel(&panel->GetPanelAnimator());
        return;
    }
    // The old companions are hidden before the new ones are shown, so one that both panels share
    // stays visible.
    if (ControlPanel* active = activePanel_.Get()) {
        active->OnClose();
        active->ShowCompanions(false);
    }
    // Under a covering screen only this step is skipped: the new panel still becomes active and
    // its controls are switched on.
    if (manager && !covered) manager->OpenPanel(&panel->GetPanelAnimator());
    panel->ShowCompanions(true);
    panel->OnOpen();
    // Set last, so ActivePanel still answers the old panel while the OnClose and OnOpen handlers
    // run.
    activePanel_ = panel;
}

// Compares by address. GetPanelAnimator adds an animator to a panel without one, so asking can
// change the panels' objects.
bool ControlsPanelManager::IsControlPanel(const Engine::Animator& animator) const {
    for (const auto& [type, panel] : panels_)
        if (panel && &panel->GetPanelAnimator() == &animator) return true;
    return false;
}

void ControlsPanelManager::SwitchSubPanel(ControlsType type, int index) {
    SwitchPanel(type);
    // Only a panel made of pages uses the index; for others it is ignored.
    if (auto* pages = dynamic_cast<SubPanelsController*>(activePanel_.Get())) pages->OnOpen(index);
}

Engine::Transform* ControlsPanelManager::GetControlPanel(ControlsType type) {
    // The table is rebuilt on each call, so a duplicate kind can throw here too. An unknown kind
    // gives null, where SwitchPanel throws.
    SetUpPanels();
    auto found = panels_.find(type);
    return found != panels_.end() && found->second ? &found->second->GetTransform() : nullptr;
}

} // namespace Game::UI
