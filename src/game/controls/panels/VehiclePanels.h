#pragma once
// The panels of the vehicles. Those with a get-out button show it only once the player has sat down, a
// set time after the panel opens; closing the panel hides it at once (a call still pending shows it anyway
// when it comes due). The tank, helicopter and mech panels are reached by their guns, which fill the
// reload indicator.

#include "game/controls/panels/ControlPanel.h"

#include <vector>

namespace Engine::Ui {
class Image;
}

namespace Game::UI {

class ControlButtonManager;
class JoyPad;
class Joystick;
class TouchPad;

/// Switches on every stick and pad below it when it opens, and off when it closes.
class CarControlPanel : public ControlPanel {
public:
    static void Describe(Engine::Fields& fields) { ControlPanel::Describe(fields); }
    void OnOpen() override;
    void OnClose() override;
};

/// A panel whose get-out button waits for the player to sit down.
class GetOutPanel : public ControlPanel {
public:
    Engine::Ref<Engine::SceneObject> GetOutButton;
    /// Shows the get-out button; called when the seating is done.
    void DefferedGetOutButtonActivate();

protected:
    void ShowGetOutButtonLater(float seconds);
    void HideGetOutButton();
};

class BikeControlPanel : public GetOutPanel {
public:
    static void Describe(Engine::Fields& fields);
    std::vector<Engine::Ref<Joystick>> Joysticks;
    Engine::Ref<ControlButtonManager> ButtonManager;
    float GetInAnimationLength = 1; ///< seconds
    void OnOpen() override;
    void OnClose() override;
};

class TankControlPanel : public GetOutPanel {
public:
    static void Describe(Engine::Fields& fields);
    /// The registered panel; throws when there is none.
    static TankControlPanel& Instance();
    Engine::Ref<Engine::Ui::Image> ReloadIndicator;
    float GetInAnimationLength = 1; ///< seconds
    void OnOpen() override { ShowGetOutButtonLater(GetInAnimationLength); }
    void OnClose() override { HideGetOutButton(); }

private:
    void OnWake() override;
};

class HelicopterControlPanel : public GetOutPanel {
public:
    static void Describe(Engine::Fields& fields);
    static HelicopterControlPanel& Instance();
    static constexpr float GetInAnimationLength = 5; ///< seconds
    Engine::Ref<JoyPad> AimJoystick;
    Engine::Ref<TouchPad> RotatePad;
    Engine::Ref<Joystick> MoveJoystick;
    Engine::Ref<Engine::Ui::Image> ReloadIndicator;
    void OnOpen() override;
    void OnClose() override;

private:
    void OnWake() override;
};

class MechControlPanel : public GetOutPanel {
public:
    static void Describe(Engine::Fields& fields);
    static MechControlPanel& Instance();
    Engine::Ref<JoyPad> AimJoystick;
    Engine::Ref<TouchPad> RotatePad;
    Engine::Ref<Joystick> MoveJoystick;
    Engine::Ref<Engine::Ui::Image> ReloadIndicator;
    Engine::Ref<Engine::SceneObject> RotateRight, RotateLeft;
    bool isBigFoot = false;
    float GetInAnimationLength = 1; ///< seconds
    void OnOpen() override;
    void OnClose() override;
    /// Shows the buttons that turn the mech on the spot; the big-footed mech asks for them.
    void EnableToSideRotationButtons();

private:
    void OnWake() override;
};

} // namespace Game::UI
