#pragma once
// The per-frame input table: one slot per kind of input (InputType), filled once a frame by the active input
// preset, read by everything that acts on input (the player's steps, the camera modes, the robot car and the
// mech), which never read the devices themselves. Lives on "CameraInput" under the camera root; the camera
// manager calls GameUpdate once a frame, before the active mode's update. Main thread only.

#include "engine/scene/Component.h"
#include "game/controls/InputTypes.h"

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game::Character {

class GameInput;

class InputManager : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) {
        fields.Add("FilterInput", &InputManager::FilterInput).Add("InputPreset", &InputManager::InputPreset);
    }

    /// The registered manager, else the one in the loaded scenes, else a new one made as "CameraInput" under the
    /// camera root; never null.
    static InputManager* Instance();

    bool FilterInput = true; ///< the orbit preset smooths the mouse position
    Character::InputPreset InputPreset = Character::InputPreset::ThirdPerson; ///< the wanted preset
    bool MobileInput = false; ///< running on the device: the presets that read raw touches use the touch areas
    bool IsValid = false;     ///< set by every update
    static constexpr float DoubleClickTimeout = 0.25f; ///< seconds between two middle clicks (orbit preset)

    /// The slot's value when it was written this frame, else `fallback`. Asking for another kind than the
    /// slot holds is a programming fault and throws.
    template <class T>
    T GetInput(InputType type, T fallback) const;
    /// The slot itself, written or not.
    Input& GetInput(InputType type) { return inputs_[size_t(type)]; }
    std::span<Input> GetInputArray() { return inputs_; }
    GameInput* GetInputPresetCurrent() const;

    /// Makes the first preset of that kind on this object the active one; without one nothing changes.
    void SetInputPreset(Character::InputPreset preset);
    void EnableInputGroup(InputGroup group, bool enable);
    void ResetInputArray();
    /// The frame's update: clears the slots when the preset asks, follows a changed preset setting, and has
    /// the preset fill the table.
    void GameUpdate();

private:
    void OnWake() override;
    void OnStart() override;

    std::array<Input, InputSlotCount> inputs_;
    std::vector<Engine::Ref<GameInput>> gameInputs_;
    Engine::Ref<GameInput> currInput_;
};

template <class T>
T InputManager::GetInput(InputType type, T fallback) const {
    const Input& input = inputs_[size_t(type)];
    if (!input.Valid) return fallback;
    if (const T* value = std::get_if<T>(&input.Value)) return *value;
    throw std::logic_error("input slot " + std::to_string(int(type)) + " holds another kind of value");
}

} // namespace Game::Character
