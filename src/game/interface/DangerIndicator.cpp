/*
 * Shows a warning panel with a reason and pulses its opacity while active. The first instance to
 * wake is the one Instance returns, until it is destroyed. Activate and Deactivate switch the
 * panel and isActive together, and OnFrame sweeps the alpha between its two limits, with increase
 * holding the direction.
 */
#include "game/interface/DangerIndicator.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/Registered.h"

#include <algorithm>

namespace Game::UI {

static const bool dangerIndicatorRegistered = Engine::Register<DangerIndicator>({.WakeOrder = -60});

void DangerIndicator::Describe(Engine::Fields& fields) {
    fields.Add("Panel", &DangerIndicator::Panel)
        .Add("Label", &DangerIndicator::Label)
        .Add("Duration", &DangerIndicator::Duration)
        .Add("MaxAlpha", &DangerIndicator::MaxAlpha)
        .Add("MinAlpha", &DangerIndicator::MinAlpha);
}

DangerIndicator* DangerIndicator::Instance() { return Registered<DangerIndicator>().Get(); }

void DangerIndicator::OnWake() {
    if (!Registered<DangerIndicator>()) Registered<DangerIndicator>() = this;
    panelImage = Panel ? Panel->Get<Engine::Ui::Image>() : nullptr;
    if (!panelImage) Engine::Log::Error("Set panel for danger indicator and check that panel have component 'Image'");
    // Set first so that Deactivate does not return early and really hides a panel that the scene
    // left visible.
    isActive = true;
    Deactivate();
}

void DangerIndicator::OnDestroy() {
    if (Registered<DangerIndicator>().Get() == this) Registered<DangerIndicator>() = {};
}

void DangerIndicator::Activate(std::string_view reason) {
    // Called every physics step: the label is written only when its words change.
    if (Label && Label->Content != reason) Label->SetText(reason);
    if (isActive) return;
    isActive = true;
    if (Panel) Panel->SetActive(true);
}

void DangerIndicator::Deactivate() {
    if (!isActive) return;
    isActive = false;
    if (Panel) Panel->SetActive(false);
}

// The pulse runs in real time, so it keeps beating while the game is paused.
void DangerIndicator::OnFrame() {
    if (!isActive || !panelImage) return;
    Engine::Color colour = panelImage->Colour.value_or(Engine::Color(1, 0, 0, MaxAlpha));
    // Duration covers one sweep, not the beat there and back: from 0.2 to 0.8 in 2 seconds, a
    // frame of 0.1 seconds moves the alpha by 0.03. A Duration of zero or less avoids the division
    // and uses a step of 1.
    const float step = Duration > 0 ? (MaxAlpha - MinAlpha) * Engine::Time::UnscaledDelta() / Duration : 1;
    if (increase) {
        colour.a = std::min(MaxAlpha, colour.a + step);
        if (colour.a >= MaxAlpha) increase = false;
    } else {
        colour.a = std::max(MinAlpha, colour.a - step);
        if (colour.a <= MinAlpha) increase = true;
    }
    panelImage->Colour = colour;
}

} // namespace Game::UI
