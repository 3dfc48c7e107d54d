/*
 * Measures a press in unscaled time, so it also works while the game is paused, and clicks the
 * button from OnFrame for as long as the pointer stays down.
 */
#include "game/interface/hud/ButtonRepeat.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace Game {

static const bool buttonRepeatRegistered = Engine::Register<ButtonRepeat>();

void ButtonRepeat::Describe(Engine::Fields& fields) {
    fields.Add("m_repeatDelay", &ButtonRepeat::m_repeatDelay)
        .Add("m_button", &ButtonRepeat::m_button)
        .Add("m_RepeatRetriggerIntervalCurve", &ButtonRepeat::m_RepeatRetriggerIntervalCurve);
}

void ButtonRepeat::OnPointerDown(const Engine::Ui::PointerEvent&) {
    held = true;
    m_lastTrigger = Engine::Time::Unscaled();
    nextTrigger = m_lastTrigger + m_repeatDelay;
    repeatActivetime = 0;
}

void ButtonRepeat::OnPointerUp(const Engine::Ui::PointerEvent&) { held = false; }

void ButtonRepeat::OnFrame() {
    if (!held) return;
    if (!m_button) m_button = Owner().Get<Engine::Ui::Button>();
    double now = Engine::Time::Unscaled();
    if (now >= nextTrigger) {
        // A button that is not interactable misses its click, but the timing runs on.
        if (auto* button = m_button.Get(); button && button->Interactable) button->Click();
        m_lastTrigger = now;
        // At least a frame apart, whatever the curve says.
        nextTrigger = now + std::max(m_RepeatRetriggerIntervalCurve.Evaluate(repeatActivetime), 1.0f / 60.0f);
    }
    // Counts from the press, so the first pause is included when the curve is read.
    repeatActivetime += Engine::Time::UnscaledDelta();
}

} // namespace Game
