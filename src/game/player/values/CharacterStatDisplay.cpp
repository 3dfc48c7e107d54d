/*
 * Keeps a stat's value and maximum for a widget and asks the subclass to redraw when the value is
 * set or, if enabled, on a repeating timer.
 */
#include "game/player/values/CharacterStatDisplay.h"

#include "engine/core/Math.h"

namespace Game::Character::Stats {

void CharacterStatDisplay::Setup(float newMax, float value) {
    if (newMax > 0) max = newMax;
    // Comes after the maximum, so the value is clamped to the new one.
    SetCurrent(value);
}

void CharacterStatDisplay::SetCurrent(float value) {
    if (max > 0) value = Engine::Math::Clamp(value, 0.0f, max);
    current = value;
    UpdateDisplayValue();
}

void CharacterStatDisplay::SetMax(float value) {
    if (value > 0) max = value;
}

void CharacterStatDisplay::OnWake() {
    if (DoSlowUpdate) Invoke([this] { UpdateDisplayValue(); }, SlowUpdateRate, SlowUpdateRate);
}

} // namespace Game::Character::Stats
