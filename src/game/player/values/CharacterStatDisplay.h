#pragma once
// The widget that a CharacterStat pushes its value and maximum into: a bar, a dial, a number or a bar over
// a character in the world. Subclasses redraw in UpdateDisplayValue and may answer a change with a blink.

#include "engine/scene/Component.h"

namespace Game::Character::Stats {

class CharacterStatDisplay : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields) {
        fields.Add("current", &CharacterStatDisplay::current)
            .Add("max", &CharacterStatDisplay::max)
            .Add("DoSlowUpdate", &CharacterStatDisplay::DoSlowUpdate)
            .Add("SlowUpdateRate", &CharacterStatDisplay::SlowUpdateRate);
    }

    float current = 0;
    float max = 100;
    bool DoSlowUpdate = false;
    float SlowUpdateRate = 0.5f; ///< seconds between redraws when DoSlowUpdate is set

    /// A positive `max` replaces the maximum; then the value is shown.
    void Setup(float newMax, float value);
    /// Clamped to [0, max] when the maximum is positive.
    void SetCurrent(float value);
    void SetMax(float value);

    virtual void UpdateDisplayValue() = 0;
    virtual void OnChanged(float amount) = 0;

protected:
    void OnWake() override;
    void OnStart() override {}
    void OnEnable() override {}
};

} // namespace Game::Character::Stats
