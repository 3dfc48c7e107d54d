/*
 * Supplies what panels have in common: an animator for the menu to switch by, companion objects
 * shown alongside, and the change from one page to another.
 */
#include "game/controls/panels/ControlPanel.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

namespace Game::UI {

static const bool controlPanelRegistered = Engine::Register<ControlPanel>({.PlacedBy = Engine::Placement::Base}) &&
                                           Engine::Register<SubPanel>({.PlacedBy = Engine::Placement::Base}) &&
                                           Engine::Register<SubPanelsController>();

Engine::Animator& ControlPanel::GetPanelAnimator() {
    // Looked up on first use and kept; the search runs again if the reference becomes empty.
    if (!panelAnimator_) {
        Engine::Animator* animator = Owner().Get<Engine::Animator>();
        // A panel without its own animator only needs one to be switched by; an empty one animates nothing.
        panelAnimator_ = animator ? animator : &Owner().Add<Engine::Animator>();
    }
    return *panelAnimator_;
}

void ControlPanel::ShowCompanions(bool shown) {
    for (const auto& object : ShownWith)
        if (object) object->SetActive(shown);
}

void SubPanelsController::Describe(Engine::Fields& fields) {
    ControlPanel::Describe(fields);
    fields.Add("ControlPanels", &SubPanelsController::ControlPanels)
        .Add("IndexForFirstPanel", &SubPanelsController::IndexForFirstPanel);
}

void SubPanelsController::OnOpen(int index) {
    // Page 0 counts as shown from the start. The current index only takes values checked here, so
    // it stays valid as long as the list is not shortened.
    if (index == currentPanelIndex_ || index < 0 || index >= int(ControlPanels.size())) return;
    if (Engine::SceneObject* current = ControlPanels[size_t(currentPanelIndex_)].Get()) {
        // The page goes inactive before its OnClose, and the next one active before its OnOpen;
        // handlers must expect that order.
        current->SetActive(false);
        if (auto* panel = current->Get<ControlPanel>()) panel->OnClose();
    }
    if (Engine::SceneObject* next = ControlPanels[size_t(index)].Get()) {
        next->SetActive(true);
        if (auto* panel = next->Get<ControlPanel>()) panel->OnOpen();
    }
    currentPanelIndex_ = index;
}

} // namespace Game::UI
