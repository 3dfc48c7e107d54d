#pragma once
// The settings screen's volume controls: an on/off toggle of one volume that also moves its slider, and
// the slider that shows and sets a volume.

#include "engine/scene/Component.h"
#include "game/framework/sound/SoundManager.h"

namespace Engine::Ui {
class Slider;
class Toggle;
} // namespace Engine::Ui

namespace Game {

class SoundButtonToggle : public Engine::Component {
public:
    SoundManager::SoundType Type = SoundManager::SoundType::Sound;
    Engine::Ref<Engine::Ui::Slider> ValueSlider;

    static void Describe(Engine::Fields& fields);
    void ValueChanged(float value);
    void ToggleAction(bool isChecked);

private:
    void OnWake() override;
    void OnStart() override;
    Engine::Ref<Engine::Ui::Toggle> toggle;
};

class SoundSliderController : public Engine::Component {
public:
    SoundManager::SoundType SoundType = SoundManager::SoundType::Sound;
    static void Describe(Engine::Fields& fields);

private:
    void OnWake() override;
    Engine::Ref<Engine::Ui::Slider> slider;
};

} // namespace Game
