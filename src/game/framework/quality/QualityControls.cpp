/*
 * Connects a quality button and a view-distance slider to QualityManager. User input goes out
 * through SetQualityLvl and ChangeValue, and the manager's updateQuality event brings changes back
 * so that the controls show the current state. Both subscribe on waking, unsubscribe on
 * destruction and refresh whenever they are enabled.
 */
#include "game/framework/quality/QualityControls.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"

namespace Game {

static const bool qualityControlsRegistered = Engine::Register<QualityButton>() && Engine::Register<QualitySlider>();

void QualityButton::Describe(Engine::Fields& fields) {
    fields.Add("ApplyNow", &QualityButton::ApplyNow)
        .Add("QualityLvl", &QualityButton::QualityLvl)
        .Add("OnStateObject", &QualityButton::OnStateObject);
    fields.Operation("SetQualityLvl", &QualityButton::SetQualityLvl);
}

void QualityButton::OnWake() { QualityManager::updateQuality().Add(this, &QualityButton::UpdateButtonState); }
void QualityButton::OnDestroy() { QualityManager::updateQuality().Remove(this, &QualityButton::UpdateButtonState); }
void QualityButton::OnEnable() { UpdateButtonState(); }

void QualityButton::UpdateButtonState() {
    // The marker object is optional; it is active only while the manager's level equals this
    // button's.
    if (OnStateObject) OnStateObject->SetActive(QualityManager::QualityLvl() == QualityLvl);
}

void QualityButton::SetQualityLvl() { QualityManager::ChangeQuality(QualityLvl, ApplyNow); }

void QualitySlider::Describe(Engine::Fields& fields) {
    fields.Add("ApplyNow", &QualitySlider::ApplyNow);
    fields.Operation("ChangeValue", &QualitySlider::ChangeValue);
}

void QualitySlider::OnWake() {
    slider = Owner().GetInChildren<Engine::Ui::Slider>(true);
    if (slider) {
        // The slider works directly in far clip plane units, so its value needs no scaling in
        // either direction.
        slider->Min = QualityManager::MinFarClipPlane;
        slider->Max = QualityManager::MaxFarClipPlane;
        slider->Changed.Add(*this, [this](float value) { ChangeValue(value); });
    }
    QualityManager::updateQuality().Add(this, &QualitySlider::UpdateSlider);
}

void QualitySlider::OnDestroy() { QualityManager::updateQuality().Remove(this, &QualitySlider::UpdateSlider); }
void QualitySlider::OnEnable() { UpdateSlider(); }

void QualitySlider::UpdateSlider() {
    if (slider) slider->Set(static_cast<float>(QualityManager::FarClipPlane()));
}

void QualitySlider::ChangeValue(float value) {
    // Applying at once passes the fractional value to the manager instance; otherwise the fraction
    // is cut off, so 350.9 is handed on as 350.
    if (ApplyNow)
        QualityManager::Instance().ChangeCameraCliping(value);
    else
        QualityManager::SetFarClipPlane(static_cast<int>(value));
}

} // namespace Game
