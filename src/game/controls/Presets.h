#pragma once
// The input presets that the game can be switched to by the input manager's setting, though none of its
// scenes does: first person, orbit, and the mouse-and-touch strategy presets.

#include "game/controls/GameInput.h"

namespace Game::Character {

enum class MousePanRotDirection { Horizontal_L = -1, Vertical_D = -2, Horizontal_R = 1, Vertical_U = 2 };

class FPSInput : public GameInput {
public:
    static void Describe(Engine::Fields& fields) { fields.Add("AlwaysAim", &FPSInput::AlwaysAim); }
    bool AlwaysAim = false;
    Character::InputPreset PresetType() const override { return Character::InputPreset::FPS; }
    void UpdateInput(std::span<Input> inputs) override;
};

class OrbitInput : public GameInput {
public:
    static void Describe(Engine::Fields&) {}
    Character::InputPreset PresetType() const override { return Character::InputPreset::Orbit; }
    void UpdateInput(std::span<Input> inputs) override;

private:
    void UpdateOnDevice(std::span<Input> inputs);
    void UpdateOnDesktop(std::span<Input> inputs);
};

/// What the strategy presets share: rotation, zoom, reset, moving and jumping.
class StrategyInput : public GameInput {
public:
    MousePanRotDirection MouseRotateDirection = MousePanRotDirection::Horizontal_R;

protected:
    void UpdateCommon(std::span<Input> inputs);
};

class RPGInput : public StrategyInput {
public:
    enum class MoveMethod { Waypoint, Stick };
    static void Describe(Engine::Fields& fields) {
        fields.Add("MouseRotateDirection", &RPGInput::MouseRotateDirection).Add("MoveOption", &RPGInput::MoveOption);
    }
    MoveMethod MoveOption = MoveMethod::Waypoint;
    Character::InputPreset PresetType() const override { return Character::InputPreset::RPG; }
    void UpdateInput(std::span<Input> inputs) override;
};

class RTSInput : public StrategyInput {
public:
    static void Describe(Engine::Fields& fields) {
        fields.Add("MouseRotateDirection", &RTSInput::MouseRotateDirection);
    }
    Character::InputPreset PresetType() const override { return Character::InputPreset::RTS; }
    void UpdateInput(std::span<Input> inputs) override;

private:
    float panTimeout = 0;
};

} // namespace Game::Character
