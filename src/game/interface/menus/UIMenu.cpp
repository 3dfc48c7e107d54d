/*
 * Puts the menu's two weighty actions behind the shared yes/no panel. Each method only asks; the
 * work is done in the yes action, and without a panel nothing happens at all.
 */
#include "game/interface/menus/UIMenu.h"

#include "engine/animation/Animator.h"
#include "game/framework/scenes/SceneController.h"
#include "game/interface/MenuPanelManager.h"
#include "game/interface/menus/UniversalYesNoPanel.h"

namespace Game::UI {

static const bool uiMenuRegistered = Engine::Register<UIMenu>();

void UIMenu::Describe(Engine::Fields& fields) {
    fields.Add("PanelManager", &UIMenu::PanelManager);
    fields.Operation("StartNewGame", &UIMenu::StartNewGame).Operation("CloseApplication", &UIMenu::CloseApplication);
}

void UIMenu::StartNewGame() {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    if (!panel) return;
    // The action may run long after this call, so it holds a reference and does nothing if the
    // menu is gone by then.
    Engine::Ref<UIMenu> self = this;
    panel->DisplayOffer("START A NEW GAME?", "All progress will be lost.", [self] {
        if (UIMenu* menu = self.Get()) SceneController::RestartGame(menu->PanelManager.Get());
    });
}

void UIMenu::CloseApplication() {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    if (!panel) return;
    Engine::Ref<UIMenu> self = this;
    panel->DisplayOffer("EXIT GAME", "Are you sure?", [self] {
        // Quitting is left to the panel manager, so without one a yes just closes the question.
        if (UIMenu* menu = self.Get(); menu && menu->PanelManager) menu->PanelManager->ExitApplication();
    });
}

} // namespace Game::UI
