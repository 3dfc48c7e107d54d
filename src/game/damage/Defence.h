#pragma once
// Per-kind defence of an entity: for each kind of damage, the fraction of it that is removed. Values written
// through SetValue stay within [MinLimit, MaxLimit]; authored entries are taken as they stand.

#include "engine/scene/Fields.h"
#include "game/damage/DamageType.h"

#include <vector>

namespace Game {

struct DefencePrimitive {
    Game::DamageType DamageType = Game::DamageType::Instant;
    float DefenceMultiplier = 0; ///< share of damage of this kind that is removed

    DefencePrimitive() = default;
    DefencePrimitive(Game::DamageType type, float multiplier) : DamageType(type), DefenceMultiplier(multiplier) {}

    static void Describe(Engine::Fields& fields) {
        fields.Add("DamageType", &DefencePrimitive::DamageType)
            .Add("DefenceMultiplier", &DefencePrimitive::DefenceMultiplier);
    }
};

class Defence {
public:
    std::vector<DefencePrimitive> defencePrimitives;
    float MinLimit = 0;
    float MaxLimit = 1;

    static void Describe(Engine::Fields& fields) {
        fields.Add("defencePrimitives", &Defence::defencePrimitives)
            .Add("MinLimit", &Defence::MinLimit)
            .Add("MaxLimit", &Defence::MaxLimit);
    }

    void Init(int capacity) { defencePrimitives.reserve(size_t(capacity > 0 ? capacity : 0)); }
    /// The last entry of that kind in list order; 0 when there is none.
    float GetValue(DamageType type) const;
    /// Clamps to the limits and writes the first entry of that kind, or appends one.
    void SetValue(DamageType type, float value);
    /// Takes the other's limits, then writes each of its entries; kinds it lacks stay.
    void Set(const Defence& other);
    void Add(const Defence& other);
    void Sub(const Defence& other);

    friend Defence operator+(const Defence& a, const Defence& b);
    friend Defence operator-(const Defence& a, const Defence& b);
    friend Defence operator*(const Defence& a, float factor);
};

} // namespace Game
