#pragma once
// The on-foot and flight panels: a move stick, a look pad and an aim pad. Opened, the look pad and the
// move stick are on and the aim pad off (the aim-and-fire control switches it on while held); closed, all
// three are off. The helicopter and the mech panels switch the same three.

#include "game/controls/panels/ControlPanel.h"

namespace Game::UI {

class JoyPad;
class Joystick;
class TouchPad;

/// Switches a body's three controls as a panel opens (true) or closes.
void SwitchBodyControls(JoyPad* aim, TouchPad* rotate, Joystick* move, bool open);

/// The fields of a panel with the three controls.
template <class C>
void DescribeBodyControls(Engine::Fields& fields) {
    fields.Add("AimJoystick", &C::AimJoystick).Add("RotatePad", &C::RotatePad).Add("MoveJoystick", &C::MoveJoystick);
}

class CharacterControlPanel : public ControlPanel {
public:
    static void Describe(Engine::Fields& fields) {
        ControlPanel::Describe(fields);
        DescribeBodyControls<CharacterControlPanel>(fields);
    }
    Engine::Ref<JoyPad> AimJoystick;
    Engine::Ref<TouchPad> RotatePad;
    Engine::Ref<Joystick> MoveJoystick;

    void OnOpen() override { SwitchBodyControls(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), true); }
    void OnClose() override { SwitchBodyControls(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), false); }
};

class CharacterFlyControlPanel : public CharacterControlPanel {
public:
    static void Describe(Engine::Fields& fields) { CharacterControlPanel::Describe(fields); }
};

/// A page of the character panel (on the ground, in flight).
class SubCharacterPanel : public SubPanel {
public:
    static void Describe(Engine::Fields& fields) {
        SubPanel::Describe(fields);
        DescribeBodyControls<SubCharacterPanel>(fields);
    }
    Engine::Ref<JoyPad> AimJoystick;
    Engine::Ref<TouchPad> RotatePad;
    Engine::Ref<Joystick> MoveJoystick;

    void OnOpen() override { SwitchBodyControls(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), true); }
    void OnClose() override { SwitchBodyControls(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), false); }
};

} // namespace Game::UI
