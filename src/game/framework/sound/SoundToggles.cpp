#include "game/framework/sound/SoundToggles.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Game {

static const bool soundTogglesRegistered =
    Engine::Register<SoundButtonToggle>() && Engine::Register<SoundSliderController>();

namespace {
constexpr float VolumeWhenSwitchedOn = 0.5f; ///< for a volume switched on from nothing
}

void SoundButtonToggle::Describe(Engine::Fields& fields) {
    fields.Add("Type", &SoundButtonToggle::Type).Add("ValueSlider", &SoundButtonToggle::ValueSlider);
    fields.Operation("ToggleAction", &SoundButtonToggle::ToggleAction);
}

void SoundButtonToggle::OnWake() {
    toggle = Owner().Get<Engine::Ui::Toggle>();
    if (toggle) toggle->Changed.Add(*this, [this](bool on) { ToggleAction(on); });
    SoundManager::instance().AddValueChangeByType(Type, *this, [this](float value) { ValueChanged(value); });
}

void SoundButtonToggle::OnStart() { ValueChanged(SoundManager::instance().GetValueByType(Type)); }

void SoundButtonToggle::ValueChanged(float value) {
    // The toggle only shows the new volume. Acting on its change would set a volume inside the notice of
    // another, before that one is stored: a slider raised from nothing would tick the toggle, the toggle would
    // find nothing stored and set half, and part of the listeners would keep that half.
    if (toggle) toggle->Show(value > 0);
}

void SoundButtonToggle::ToggleAction(bool isChecked) {
    SoundManager& sound = SoundManager::instance();
    float volume = 0;
    if (isChecked) {
        volume = sound.GetValueByType(Type);
        if (volume <= 0) volume = VolumeWhenSwitchedOn;
    }
    sound.SetValueByType(volume, Type);
    if (!ValueSlider) return;
    if (!isChecked && ValueSlider->Value() > 0)
        ValueSlider->Set(0);
    else if (isChecked && ValueSlider->Value() == 0)
        ValueSlider->Set(volume);
}

void SoundSliderController::Describe(Engine::Fields& fields) {
    fields.Add("SoundType", &SoundSliderController::SoundType);
}

void SoundSliderController::OnWake() {
    slider = Owner().Get<Engine::Ui::Slider>();
    if (!slider) return;
    // Moving it sets the volume through the screen's LocalSoundManager, which the asset binds it to.
    slider->Set(SoundManager::instance().GetValueByType(SoundType));
}

} // namespace Game
