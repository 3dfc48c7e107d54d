/*
 * Looks up and combines damage multipliers by damage type, where a type without an entry counts as
 * 0. Set, Add and Sub change the limits first and then write each value through SetValue, which
 * clamps it. The operators build a new result from these and leave their operands as they were.
 */
#include "game/damage/Defence.h"

#include "engine/core/Math.h"

namespace Game {

float Defence::GetValue(DamageType type) const {
    for (auto entry = defencePrimitives.rbegin(); entry != defencePrimitives.rend(); ++entry)
        if (entry->DamageType == type) return entry->DefenceMultiplier;
    return 0;
}

void Defence::SetValue(DamageType type, float value) {
    value = Engine::Math::Clamp(value, MinLimit, MaxLimit); // crossed limits (after Sub) give MinLimit
    for (DefencePrimitive& entry : defencePrimitives)
        if (entry.DamageType == type) {
            entry.DefenceMultiplier = value;
            return;
        }
    defencePrimitives.emplace_back(type, value);
}

// Types that `other` does not list keep their entries.
void Defence::Set(const Defence& other) {
    MinLimit = other.MinLimit;
    MaxLimit = other.MaxLimit;
    for (const DefencePrimitive& entry : other.defencePrimitives) SetValue(entry.DamageType, entry.DefenceMultiplier);
}

void Defence::Add(const Defence& other) {
    // The limits have to grow before the values: with both maxima at 1, 0.6 + 0.7 fits under the
    // new 2 as 1.3, where the old limit would cut it to 1.
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    for (const DefencePrimitive& entry : other.defencePrimitives)
        SetValue(entry.DamageType, GetValue(entry.DamageType) + entry.DefenceMultiplier);
}

void Defence::Sub(const Defence& other) {
    MinLimit -= other.MinLimit;
    MaxLimit -= other.MaxLimit;
    for (const DefencePrimitive& entry : other.defencePrimitives)
        SetValue(entry.DamageType, GetValue(entry.DamageType) - entry.DefenceMultiplier);
}

Defence operator+(const Defence& a, const Defence& b) {
    Defence result;
    result.Set(a);
    result.Add(b);
    return result;
}

Defence operator-(const Defence& a, const Defence& b) {
    Defence result;
    result.Set(a);
    result.Sub(b);
    return result;
}

Defence operator*(const Defence& a, float factor) {
    Defence result;
    result.Set(a);
    // SetValue finds an entry for every type met here, so it never appends to the list during the
    // loop. The limits are not scaled: with a maximum of 1, 0.6 times 2 gives 1.
    for (DefencePrimitive& entry : result.defencePrimitives)
        result.SetValue(entry.DamageType, entry.DefenceMultiplier * factor);
    return result;
}

} // namespace Game
