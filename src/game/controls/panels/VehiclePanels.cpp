/*
 * Switches vehicle controls on and off as their panels open and close, and times the get-out
 * button. The car and bike panels enable their sticks directly, while the helicopter and mech hand
 * an aim pad, a rotate pad and a move stick to SwitchBodyControls. Panels built on GetOutPanel
 * schedule the button when they open and hide it when they close. The tank, helicopter and mech
 * panels store themselves in a Registered slot when they wake, and Instance reads that slot, so it
 * throws until the panel has woken.
 */
#include "game/controls/panels/VehiclePanels.h"

#include "engine/ui/Image.h"
#include "game/controls/panels/CharacterPanels.h"
#include "game/controls/sticks/Buttons.h"
#include "game/controls/sticks/JoyPad.h"
#include "game/controls/sticks/Joystick.h"
#include "game/controls/sticks/TouchPad.h"
#include "game/framework/Registered.h"

#include <stdexcept>

namespace Game::UI {

static const bool vehiclePanelsRegistered =
    Engine::Register<CarControlPanel>() && Engine::Register<BikeControlPanel>() &&
    Engine::Register<TankControlPanel>() && Engine::Register<HelicopterControlPanel>() &&
    Engine::Register<MechControlPanel>();

namespace {
// An empty reference is skipped, so a panel set up without one of these objects still opens and
// closes.
void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* target = object.Get()) target->SetActive(shown);
}

// The slot is filled by the panel's own OnWake. The fault text is passed in so that the error
// names the panel that is absent.
template <class T>
T& RegisteredPanel(const char* fault) {
    if (T* panel = Registered<T>().Get()) return *panel;
    throw std::runtime_error(fault);
}
} // namespace

// The children are looked up at every opening and closing instead of being kept, so sticks and
// pads added below the panel later are switched as well.
void CarControlPanel::OnOpen() {
    for (auto* stick : Owner().GetAllInChildren<Joystick>(true)) stick->SetEnabled(true);
    for (auto* pad : Owner().GetAllInChildren<JoyPad>(true)) pad->SetEnabled(true);
}

void CarControlPanel::OnClose() {
    for (auto* stick : Owner().GetAllInChildren<Joystick>(true)) stick->SetEnabled(false);
    for (auto* pad : Owner().GetAllInChildren<JoyPad>(true)) pad->SetEnabled(false);
}

void GetOutPanel::DefferedGetOutButtonActivate() { Show(GetOutButton, true); }

// The delay counts from this call: with a GetInAnimationLength of 1 the button appears one second
// after the panel opens. Each call schedules its own showing.
void GetOutPanel::ShowGetOutButtonLater(float seconds) {
    Invoke([this] { DefferedGetOutButtonActivate(); }, seconds);
}

void GetOutPanel::HideGetOutButton() { Show(GetOutButton, false); }

void BikeControlPanel::Describe(Engine::Fields& fields) {
    ControlPanel::Describe(fields);
    fields.Add("Joysticks", &BikeControlPanel::Joysticks)
        .Add("ButtonManager", &BikeControlPanel::ButtonManager)
        .Add("GetOutButton", &BikeControlPanel::GetOutButton)
        .Add("GetInAnimationLength", &BikeControlPanel::GetInAnimationLength);
}

void BikeControlPanel::OnOpen() {
    // Entries of the list may be empty, so each is tested before use.
    for (auto& stick : Joysticks)
        if (stick) stick->SetEnabled(true);
    // This component supplies the axis that the pedals set, so it is switched together with the
    // sticks.
    if (ButtonManager) ButtonManager->SetEnabled(true);
    ShowGetOutButtonLater(GetInAnimationLength);
}

void BikeControlPanel::OnClose() {
    for (auto& stick : Joysticks)
        if (stick) stick->SetEnabled(false);
    if (ButtonManager) ButtonManager->SetEnabled(false);
    HideGetOutButton();
}

void TankControlPanel::Describe(Engine::Fields& fields) {
    ControlPanel::Describe(fields);
    fields.Add("ReloadIndicator", &TankControlPanel::ReloadIndicator)
        .Add("GetOutButton", &TankControlPanel::GetOutButton)
        .Add("GetInAnimationLength", &TankControlPanel::GetInAnimationLength);
}

TankControlPanel& TankControlPanel::Instance() {
    return RegisteredPanel<TankControlPanel>("TankControlPanel is not initialized");
}

// The slot holds one panel per type: if a second one wakes, it replaces the first as the one
// Instance returns.
void TankControlPanel::OnWake() { Registered<TankControlPanel>() = this; }

void HelicopterControlPanel::Describe(Engine::Fields& fields) {
    ControlPanel::Describe(fields);
    DescribeBodyControls<HelicopterControlPanel>(fields);
    fields.Add("ReloadIndicator", &HelicopterControlPanel::ReloadIndicator)
        .Add("GetOutButton", &HelicopterControlPanel::GetOutButton);
}

HelicopterControlPanel& HelicopterControlPanel::Instance() {
    return RegisteredPanel<HelicopterControlPanel>("HelicopterControlPanel is not initialized");
}

void HelicopterControlPanel::OnWake() { Registered<HelicopterControlPanel>() = this; }

void HelicopterControlPanel::OnOpen() {
    // Hidden first, so that a button left visible in the scene does not show during the five
    // seconds of getting in.
    HideGetOutButton();
    SwitchBodyControls(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), true);
    ShowGetOutButtonLater(GetInAnimationLength);
}

void HelicopterControlPanel::OnClose() {
    HideGetOutButton();
    SwitchBodyControls(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), false);
}

void MechControlPanel::Describe(Engine::Fields& fields) {
    ControlPanel::Describe(fields);
    DescribeBodyControls<MechControlPanel>(fields);
    fields.Add("ReloadIndicator", &MechControlPanel::ReloadIndicator)
        .Add("GetOutButton", &MechControlPanel::GetOutButton)
        .Add("RotateRight", &MechControlPanel::RotateRight)
        .Add("RotateLeft", &MechControlPanel::RotateLeft)
        .Add("isBigFoot", &MechControlPanel::isBigFoot)
        .Add("GetInAnimationLength", &MechControlPanel::GetInAnimationLength);
}

MechControlPanel& MechControlPanel::Instance() {
    return RegisteredPanel<MechControlPanel>("MechControlPanel is not initialized");
}

void MechControlPanel::OnWake() { Registered<MechControlPanel>() = this; }

void MechControlPanel::OnOpen() {
    SwitchBodyControls(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), true);
    ShowGetOutButtonLater(GetInAnimationLength);
}

void MechControlPanel::OnClose() {
    SwitchBodyControls(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), false);
    HideGetOutButton();
    // OnOpen does not bring the turn buttons back, so EnableToSideRotationButtons has to be called
    // again after each opening for a mech that needs them.
    Show(RotateLeft, false);
    Show(RotateRight, false);
}

void MechControlPanel::EnableToSideRotationButtons() {
    Show(RotateLeft, true);
    Show(RotateRight, true);
}

} // namespace Game::UI
