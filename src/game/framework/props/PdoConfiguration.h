#pragma once
// The shared physical settings of a family of street props that turn physical when hit hard: the mass
// they get, the impulse they shrug off, and the speed cap of those that have become physical.

#include "engine/assets/Assets.h"

#include <vector>

namespace Game {

class PseudoDynamicObject;

class PdoConfiguration : public Engine::Asset {
public:
    int BodyMass = 190;       ///< kilograms
    float StayImpulse = 9000; ///< N·s below which a prop stays put
    float MaxVelocity = 75;   ///< m/s once physical
    bool isAnimated = false;
    bool IsDebug = false;

    static void Describe(Engine::Fields& fields);

    float MaxSqrVelocity() const { return maxSqrVelocity_; }
    /// The enabled props of this kind.
    void Add(PseudoDynamicObject& prop);
    void Remove(PseudoDynamicObject& prop);
    /// Caps the speed of the listed props that have become physical.
    void CallOnFixedUpdate();
    size_t Count() const { return m_UpdateList.size(); }

private:
    void OnLoaded(Engine::LoadContext&) override { maxSqrVelocity_ = MaxVelocity * MaxVelocity; }
    std::vector<Engine::Ref<PseudoDynamicObject>> m_UpdateList;
    float maxSqrVelocity_ = 75 * 75;
};

} // namespace Game
