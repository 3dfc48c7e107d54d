#pragma once
// How a surface grips and bounces. Shared by the colliders that name it and mutable at run time: a changed
// value takes effect from the next step. Its file is { "type": "PhysicsMaterial", "DynamicFriction": 0, ... }.

#include "engine/assets/Assets.h"

namespace Engine {

/// How two surfaces' values give the contact's value. When the two differ, the later member of this list wins.
enum class CombineMode { Average, Minimum, Multiply, Maximum };

class PhysicsMaterial : public Asset {
public:
    static void Describe(Fields& fields);

    float DynamicFriction = 0.6f; ///< Coulomb coefficient while sliding
    float StaticFriction = 0.6f;  ///< Coulomb coefficient at rest; the solver uses the larger of the two
    float Bounciness = 0;         ///< 0 keeps no normal speed after an impact, 1 keeps all of it
    CombineMode FrictionCombine = CombineMode::Average;
    CombineMode BounceCombine = CombineMode::Average;

    /// The values of a contact between two surfaces.
    static float CombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
    static float CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b);
    /// What a collider without a material uses.
    static const PhysicsMaterial& Default();
};

} // namespace Engine
