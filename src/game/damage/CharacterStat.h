#pragma once
// A value with a maximum that can regenerate: health, stamina, a vehicle's hit points, energy ammunition.
// An optional display widget mirrors it and blinks on changes.

#include "engine/scene/Fields.h"
#include "game/framework/SlowUpdateProc.h"
#include "game/player/values/CharacterStatDisplay.h"

#include <optional>
#include <string>

namespace Game {

class CharacterStat {
public:
    static constexpr float SlowUpdatePeriod = 1; ///< seconds between display refreshes while regenerating

    std::string Name;
    float Max = 100;
    float Current = 0;
    float RegenPerSecond = 0;
    Engine::Ref<Character::Stats::CharacterStatDisplay> StatDisplay;

    static void Describe(Engine::Fields& fields) {
        fields.Add("Name", &CharacterStat::Name)
            .Add("Max", &CharacterStat::Max)
            .Add("Current", &CharacterStat::Current)
            .Add("RegenPerSecond", &CharacterStat::RegenPerSecond)
            .Add("StatDisplay", &CharacterStat::StatDisplay);
    }

    CharacterStat() = default;
    CharacterStat(std::string name, float max, float regenPerSecond)
        : Name(std::move(name)), Max(max), RegenPerSecond(regenPerSecond) {}
    // A copy starts without the refresh timer, whose action belongs to the original.
    CharacterStat(const CharacterStat& other) { *this = other; }
    CharacterStat& operator=(const CharacterStat& other);

    /// Full value.
    void Setup() { Setup(Max, Max); }
    /// A positive `max` replaces Max; the value is capped at Max but not raised to 0.
    void Setup(float current, float max);
    /// Adds `amount` (capped at Max, 0 at or below 0) and tells the display, which may blink.
    void Change(float amount);
    /// As Change, without the display's change notification.
    void SetAmount(float amount);
    void Set(float value);

    /// Regeneration per fixed step; follows RegenPerSecond when it changes.
    float RegenModifier();
    /// Regenerates by one fixed step; the owner calls it from its fixed step.
    void DoFixedUpdate();
    void SlowUpdate();

private:
    void ShowCurrent() const;

    float regenStore = 0;     ///< cached regeneration per step, 0 = not computed
    float regenStoredFor = 0; ///< the RegenPerSecond that regenStore was computed from
    std::optional<SlowUpdateProc> slowUpdateProc;
};

} // namespace Game
