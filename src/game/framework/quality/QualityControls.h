#pragma once
// The settings screen's quality controls: one button per level, marked while its level is in force, and
// the view-distance slider.

#include "engine/scene/Component.h"
#include "game/framework/quality/QualityManager.h"

namespace Engine::Ui {
class Slider;
}

namespace Game {

class QualityButton : public Engine::Component {
public:
    bool ApplyNow = false; ///< change the running world at once (behind the waiting panel)
    QualityLvls QualityLvl = QualityLvls::Low;
    Engine::Ref<Engine::SceneObject> OnStateObject; ///< shown while this level is the current one

    static void Describe(Engine::Fields& fields);
    void SetQualityLvl();
    void UpdateButtonState();

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

class QualitySlider : public Engine::Component {
public:
    bool ApplyNow = false;
    static void Describe(Engine::Fields& fields);
    void UpdateSlider();
    void ChangeValue(float value);

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDestroy() override;
    Engine::Ref<Engine::Ui::Slider> slider;
};

} // namespace Game
