/*
 * Tracks the one open panel in current_ and swaps it for another by deactivating the old object
 * and activating the new one. OpenPanel also raises the "Open" flag of the new panel's animator,
 * while SwitchPanel leaves it down and works as a toggle that falls back to FirstOpen. The
 * variants taking a path look the panel up below this object and then go the same way.
 */
#include "game/interface/MenuPanelManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/menus/UIGame.h"

namespace Game::UI {

static const bool menuPanelManagerRegistered = Engine::Register<MenuPanelManager>();

namespace {
void SetOpen(Engine::Animator& panel, bool open) {
    // An animator not yet initialised or without a controller is passed over, and the flag is not
    // remembered for later.
    if (panel.IsInitialised() && panel.Controller) panel.SetBool("Open", open);
}
} // namespace

void MenuPanelManager::Describe(Engine::Fields& fields) {
    fields.Add("FirstOpen", &MenuPanelManager::FirstOpen)
        .Add("MenuCamera", &MenuPanelManager::MenuCamera)
        .Add("FirsOpenPause", &MenuPanelManager::FirsOpenPause);
    fields.Operation("ResetSaves", &MenuPanelManager::ResetSaves)
        .Operation("ExitApplication", &MenuPanelManager::ExitApplication)
        .Operation("OpenPanel", &MenuPanelManager::OpenPanelAt)
        .Operation("SwitchPanel", &MenuPanelManager::SwitchPanelAt);
}

// The first panel opens as the interface wakes rather than on its first frame, so that everything that
// starts beside it (the control panels, the dialogues, the benchmark's detour) finds the panels settled.
void MenuPanelManager::OnWake() {
    // A panel already opened by an earlier call is kept.
    if (FirstOpen && !current_) OpenPanel(FirstOpen.Get());
}

void MenuPanelManager::OnStart() {
    if (FirsOpenPause) {
        if (UIGame* game = UIGame::Instance())
            game->Pause();
        else
            GameplayUtils::PauseGame();
    }
}

Engine::Animator* MenuPanelManager::PanelAt(const std::string& path) const {
    Engine::SceneObject* object = Owner().Find(path);
    Engine::Animator* panel = object ? object->Get<Engine::Animator>() : nullptr;
    // The null that follows the error is harmless to the callers here, as OpenPanel and
    // SwitchPanel both ignore it.
    if (!panel) Engine::Log::Error("MenuPanelManager: no panel at \"{}\"", path);
    return panel;
}

void MenuPanelManager::OpenPanelAt(std::string path) { OpenPanel(PanelAt(path)); }
void MenuPanelManager::SwitchPanelAt(std::string path) { SwitchPanel(PanelAt(path)); }

void MenuPanelManager::SwitchPanel(Engine::Animator* panel) {
    if (!panel) return;
    Engine::Animator* open = current_.Get();
    if (open) {
        SetOpen(*open, false);
        open->Owner().SetActive(false);
    }
    // Switching to the open panel closes it and returns to FirstOpen. With FirstOpen unset no
    // panel is left open; if it is FirstOpen itself, it is shown again straight away.
    if (panel == open) {
        if (Engine::Animator* first = FirstOpen.Get()) {
            first->Owner().SetActive(true);
            SetOpen(*first, false);
        }
        current_ = FirstOpen;
    } else {
        SetOpen(*panel, false);
        panel->Owner().SetActive(true);
        current_ = panel;
    }
    PlayClick();
}

void MenuPanelManager::PlayClick() {
    if (auto* click = Owner().Get<Engine::AudioSource>(); click && click->IsActiveAndEnabled()) click->Play();
}

void MenuPanelManager::ExitApplication() { Engine::Device::RequestQuit(Engine::Runtime::Current().Events()); }

void MenuPanelManager::OpenPanel(Engine::Animator* panel) {
    if (!panel || panel == current_.Get()) return;
    if (Engine::Animator* open = current_.Get()) {
        SetOpen(*open, false);
        open->Owner().SetActive(false);
    }
    // Activation comes before the flag, because SetOpen skips an animator that is not initialised.
    panel->Owner().SetActive(true);
    SetOpen(*panel, true);
    current_ = panel;
    PlayClick();
}

void MenuPanelManager::ResetSaves() { Game::BaseProfile::ClearBaseProfileWithoutSystemSettings(); }

} // namespace Game::UI
