#include "game/controls/InputManager.h"

#include "game/camera/utils/CameraInstance.h"
#include "game/controls/GameInput.h"
#include "game/controls/InputWrapper.h"
#include "game/controls/touch/MobileControls.h"
#include "game/framework/Registered.h"

namespace Game::Character {

static const bool inputManagerRegistered = Engine::Register<InputManager>({.WakeOrder = -70});

InputManager* InputManager::Instance() {
    if (InputManager* found = RegisteredOrFound<InputManager>()) return found;
    // A world without the scene's input object still gets a table, empty without a preset, so that the camera
    // and the player read defaults from it instead of stopping.
    return &Utils::CameraInstance::CreateInstance<InputManager>("CameraInput");
}

void InputManager::OnWake() {
    Registered<InputManager>() = this;
    for (int i = 0; i < InputSlotCount; ++i) inputs_[size_t(i)] = Input{.Type = InputType(i)};
    gameInputs_.clear();
    for (GameInput* preset : Owner().GetAll<GameInput>()) gameInputs_.emplace_back(preset);
    SetInputPreset(InputPreset);
    EnableInputGroup(InputGroup::All, true);
}

void InputManager::OnStart() {
    // The game always runs as on the device: the touch-area set is there for the presets that read it.
    MobileInput = true;
    MobileControls& touchAreas = MobileControls::Instance();
    touchAreas.Owner().SetActive(true);
    touchAreas.SetEnabled(true);
}

GameInput* InputManager::GetInputPresetCurrent() const { return currInput_.Get(); }

void InputManager::SetInputPreset(Character::InputPreset preset) {
    for (auto& candidate : gameInputs_) {
        if (candidate && candidate->PresetType() == preset) {
            currInput_ = candidate;
            InputPreset = preset;
            return;
        }
    }
}

void InputManager::EnableInputGroup(InputGroup group, bool enable) {
    int first = 0, last = -1;
    switch (group) {
    case InputGroup::CameraMove:
        first = int(InputType::Pan), last = int(InputType::Aim);
        break;
    case InputGroup::Character:
        first = int(InputType::Fire), last = int(InputType::Action);
        break;
    case InputGroup::All:
        first = 0, last = InputSlotCount - 1;
        break;
    case InputGroup::None:
        break;
    }
    for (int i = first; i <= last; ++i) inputs_[size_t(i)].Enabled = enable;
}

void InputManager::ResetInputArray() {
    for (Input& input : inputs_) input.Valid = false;
}

void InputManager::GameUpdate() {
    InputWrapper::Mobile() = MobileInput;
    IsValid = true;
    // With no preset on the object the table stays empty: every read gives its default.
    if (!currInput_) {
        ResetInputArray();
        SetInputPreset(InputPreset);
        if (!currInput_) return;
    }
    if (currInput_->ResetInputArray) ResetInputArray();
    if (currInput_->PresetType() != InputPreset) SetInputPreset(InputPreset);
    currInput_->UpdateInput(inputs_);
}

} // namespace Game::Character
