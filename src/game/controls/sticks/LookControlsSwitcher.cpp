/*
 * Passes a single finger between two look controls, with finger_ as the whole state: -1 means
 * idle, anything else names the finger that owns the press. OnPointerDown claims it and makes the
 * switch, and Release makes the reverse switch. Pointer-up, disabling and an application pause all
 * end in Release, which acts only while a finger is claimed, so they may come in any order or
 * together.
 */
#include "game/controls/sticks/LookControlsSwitcher.h"

#include "engine/core/Log.h"
#include "game/controls/sticks/Buttons.h"
#include "game/controls/sticks/JoyPad.h"
#include "game/controls/sticks/TouchPad.h"

namespace Game::UI {

static const bool lookControlsSwitcherRegistered = Engine::Register<LookControlsSwitcher>();

void LookControlsSwitcher::Describe(Engine::Fields& fields) {
    fields.Add("TouchPad", &LookControlsSwitcher::TouchPad).Add("InputButtons", &LookControlsSwitcher::InputButtons);
}

void LookControlsSwitcher::OnWake() {
    // A pad set beforehand is kept; otherwise the parent's children are searched in order and the
    // first match ends the loop.
    if (!TouchPad)
        if (Engine::Transform* parent = GetTransform().Parent())
            for (size_t i = 0; i < parent->ChildCount() && !TouchPad; ++i)
                TouchPad = parent->Child(i).Owner().GetInChildren<UI::TouchPad>(true);
    JoyPad = Owner().Get<UI::JoyPad>();
    ButtonHandler = Owner().Get<UI::ButtonHandler>();
    const char* missing = !TouchPad        ? "Can't find `TouchPad`"
                          : !JoyPad        ? "Can't find `JoyPad`"
                          : !ButtonHandler ? "Can't find `ButtonHandler`"
                                           : nullptr;
    if (missing) {
        Engine::Log::Error("{}: {}", Owner().DebugName(), missing);
        SetEnabled(false);
    }
}

void LookControlsSwitcher::OnStart() {
    if (JoyPad) JoyPad->FirstFrame();
}

void LookControlsSwitcher::OnEnable() {
    if (JoyPad) JoyPad->RestParts();
}

void LookControlsSwitcher::OnDisable() { Release(); }

void LookControlsSwitcher::OnApplicationPause(bool paused) {
    if (paused) Release();
}

void LookControlsSwitcher::OnPointerDown(const Engine::Ui::PointerEvent& event) {
    // A second finger is ignored while one is held, so each button is put down once per press.
    if (finger_ >= 0 || !TouchPad || !JoyPad || !ButtonHandler) return;
    finger_ = event.Finger;
    TouchPad->SetEnabled(false);
    JoyPad->SetEnabled(true);
    JoyPad->OnPointerDown(event);
    for (const std::string& name : InputButtons) ButtonHandler->SetDownState(name);
}

void LookControlsSwitcher::OnPointerUp(const Engine::Ui::PointerEvent& event) {
    if (event.Finger == finger_) Release();
}

void LookControlsSwitcher::Release() {
    if (finger_ < 0) return;
    // Cleared before the other controls are touched, so that a nested or later call returns at
    // once and the buttons are not let up twice.
    finger_ = -1;
    if (JoyPad) {
        JoyPad->SetEnabled(false);
        JoyPad->Reset();
    }
    if (TouchPad) TouchPad->SetEnabled(true);
    if (ButtonHandler)
        for (const std::string& name : InputButtons) ButtonHandler->SetUpState(name);
}

} // namespace Game::UI
