#pragma once
// An input preset: one way of reading the devices into the input table. The game plays with
// ThirdPersonInput, which reads the on-screen controls (and the keys and mouse bound to the same names)
// through Controls; the others are selectable by the input manager's setting.

#include "engine/scene/Component.h"
#include "game/controls/InputFilter.h"
#include "game/controls/InputTypes.h"

#include <array>
#include <span>

namespace Game::Character {

class GameInput : public Engine::Component {
public:
    /// The preset's kind.
    virtual Character::InputPreset PresetType() const = 0;
    /// Fills the slots for this frame.
    virtual void UpdateInput(std::span<Input> inputs) = 0;

    /// The manager clears every slot before the preset runs each frame.
    bool ResetInputArray = true;

    /// Stores the value in the slot when the slot is enabled; otherwise does nothing.
    static void SetInput(std::span<Input> inputs, InputType type, InputValue value);
    /// The ground under a screen point, seen from the game camera: false (and the origin) when the ray hits
    /// nothing, else true with the nearest solid hit, or the origin when every hit is a trigger or ignored.
    static bool FindWaypointPosition(Engine::Vec2 screenPoint, Engine::Vec3& point);
    /// Where the desktop pointer is, or was last while it is captured.
    static Engine::Vec2 MousePosition();

protected:
    void OnWake() override;

    InputFilter mouseFilter{10, 0.5f};
    InputFilter padFilter{10, 0.6f};
    float doubleClickTimeout = 0; ///< seconds since the last middle-button click
};

/// The game's preset: the look pad (or the captured mouse), the move stick and the held buttons.
class ThirdPersonInput : public GameInput {
public:
    static void Describe(Engine::Fields&) {}
    Character::InputPreset PresetType() const override { return Character::InputPreset::ThirdPerson; }
    void UpdateInput(std::span<Input> inputs) override;

private:
    /// Per held button: the fixed clock when a press that has already let go came in, kept until a fixed step
    /// has run since (below 0: none waiting).
    std::array<double, InputSlotCount> shortPressAt_ = MakeNoShortPresses();
    static std::array<double, InputSlotCount> MakeNoShortPresses() {
        std::array<double, InputSlotCount> none;
        none.fill(-1);
        return none;
    }
};

/// Filled by other code: each operation writes its slot directly and the table keeps it until rewritten.
class CustomInput : public GameInput {
public:
    static void Describe(Engine::Fields&) {}
    Character::InputPreset PresetType() const override { return Character::InputPreset::Custom; }
    void UpdateInput(std::span<Input>) override {}

    void OnPan(Engine::Vec2 value);
    void OnZoom(float value);
    void OnRotate(Engine::Vec2 value);
    void OnMove(Engine::Vec2 value);
    void OnAim(bool value);
    void OnFire(bool value);
    void OnCrouch(bool value);
    void OnWalk(bool value);
    void OnSprint(bool value);
    void OnJump(bool value);
    void OnDie(bool value);
    /// Picks the ground under the mouse; the argument is not used.
    void OnWaypoint(Engine::Vec3 ignored);

private:
    void OnWake() override;
    static void Write(InputType type, InputValue value);
};

} // namespace Game::Character
