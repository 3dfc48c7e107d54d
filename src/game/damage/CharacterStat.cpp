#include "game/damage/CharacterStat.h"

#include "engine/scene/Time.h"
#include "game/player/values/CharacterStatDisplay.h"

namespace Game {

CharacterStat& CharacterStat::operator=(const CharacterStat& other) {
    if (this == &other) return *this;
    Name = other.Name;
    Max = other.Max;
    Current = other.Current;
    RegenPerSecond = other.RegenPerSecond;
    StatDisplay = other.StatDisplay;
    regenStore = other.regenStore;
    regenStoredFor = other.regenStoredFor;
    slowUpdateProc.reset();
    return *this;
}

void CharacterStat::ShowCurrent() const {
    if (auto* display = StatDisplay.Get()) display->SetCurrent(Current);
}

void CharacterStat::Setup(float current, float max) {
    if (max > 0 && max != Max) Max = max;
    Current = std::min(current, Max);
    if (auto* display = StatDisplay.Get()) {
        if (Max > 0) display->max = Max;
        display->SetCurrent(Current);
    }
}

void CharacterStat::SetAmount(float amount) {
    Current = std::min(Max, Current + amount);
    if (Current <= 0) Current = 0;
    ShowCurrent();
}

void CharacterStat::Change(float amount) {
    SetAmount(amount);
    if (auto* display = StatDisplay.Get()) display->OnChanged(amount);
}

void CharacterStat::Set(float value) {
    Current = std::min(Max, value);
    if (Current <= 0) Current = 0;
    ShowCurrent();
}

// Worked out again when the rate changes: an upgrade of the regeneration, or the stats of another body, take
// effect at once rather than with the next game.
float CharacterStat::RegenModifier() {
    if (regenStore == 0 || regenStoredFor != RegenPerSecond) {
        regenStore = RegenPerSecond * Engine::Time::FixedStep;
        regenStoredFor = RegenPerSecond;
    }
    return regenStore;
}

void CharacterStat::DoFixedUpdate() {
    float regen = RegenModifier();
    if (regen == 0) return;
    if (!slowUpdateProc) slowUpdateProc.emplace([this] { SlowUpdate(); }, SlowUpdatePeriod);
    if (Current >= Max) {
        Current = Max;
        return;
    }
    Current += regen; // may stand above Max for one step; the next step caps it
    slowUpdateProc->ProceedOnFixedUpdate(Engine::Time::FixedStep);
}

void CharacterStat::SlowUpdate() { ShowCurrent(); }

} // namespace Game
