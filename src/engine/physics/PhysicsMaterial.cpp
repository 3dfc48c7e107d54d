/*
 * Describes surface friction and bounciness, and merges the values of two materials into one
 * number for each.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace Engine {

static const bool physicsMaterialRegistered = Engine::RegisterAsset<PhysicsMaterial>();

void PhysicsMaterial::Describe(Fields& fields) {
    fields.Add("DynamicFriction", &PhysicsMaterial::DynamicFriction)
        .Add("StaticFriction", &PhysicsMaterial::StaticFriction)
        .Add("Bounciness", &PhysicsMaterial::Bounciness)
        .Add("FrictionCombine", &PhysicsMaterial::FrictionCombine)
        .Add("BounceCombine", &PhysicsMaterial::BounceCombine);
}

namespace {
float Combine(float a, float b, CombineMode ma, CombineMode mb) {
    // The greater enumerator wins when the modes differ, so the order in CombineMode acts as a
    // priority. For 0.4 and 0.8, Average gives 0.6 and Multiply 0.32.
    switch (std::max(ma, mb)) {
    case CombineMode::Average:
        return (a + b) * 0.5f;
    case CombineMode::Minimum:
        return std::min(a, b);
    case CombineMode::Multiply:
        return a * b;
    case CombineMode::Maximum:
        return std::max(a, b);
    }
    return a;
}
} // namespace

float PhysicsMaterial::CombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    // Each side first gives the larger of its two frictions: dynamic 0.4 with static 0.6 counts as
    // 0.6.
    return Combine(std::max(a.DynamicFriction, a.StaticFriction), std::max(b.DynamicFriction, b.StaticFriction),
                   a.FrictionCombine, b.FrictionCombine);
}

float PhysicsMaterial::CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return Combine(a.Bounciness, b.Bounciness, a.BounceCombine, b.BounceCombine);
}

const PhysicsMaterial& PhysicsMaterial::Default() {
    // Built on the first call and shared by later ones.
    static const PhysicsMaterial material;
    return material;
}

} // namespace Engine
