#include "game/interface/MenuPanelManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/framework/profile/BaseProfile.h"

namespace Game::UI {

static const bool registered = Engine::Register<MenuPanelManager>();

namespace {
void SetOpen(Engine::Animator& panel, bool open) {
    if (panel.IsInitialised() && panel.Controller) panel.SetBool("Open", open);
}
} // namespace

void MenuPanelManager::Describe(Engine::Fields& fields) {
    fields.Add("FirstOpen", &MenuPanelManager::FirstOpen);
    fields.Operation("ResetSaves", &MenuPanelManager::ResetSaves);
}

void MenuPanelManager::OnWake() {
    if (FirstOpen && !current_) OpenPanel(FirstOpen.Get());
}

void MenuPanelManager::OpenPanel(Engine::Animator* panel) {
    if (!panel || panel == current_.Get()) return;
    if (Engine::Animator* open = current_.Get()) {
        SetOpen(*open, false);
        open->Owner().SetActive(false);
    }
    panel->Owner().SetActive(true);
    SetOpen(*panel, true);
    current_ = panel;
    if (auto* click = Owner().Get<Engine::AudioSource>(); click && click->IsActiveAndEnabled()) click->Play();
}

void MenuPanelManager::ResetSaves() { Game::BaseProfile::ClearBaseProfileWithoutSystemSettings(); }

} // namespace Game::UI
