#pragma once
// The water sensor of people and of knocked-down bodies: four times a second it asks whether the body has sunk
// deep enough to drown, and drowns it, and it splashes at the surface while the body is under it.

#include "game/framework/SlowUpdateProc.h"
#include "game/player/sensors/WaterSensor.h"

namespace Engine {
class ParticleSystem;
}

namespace Game {
class HitEntity;
}

namespace Game::Character {

class CharacterWaterSensor : public WaterSensor {
public:
    static constexpr float slowUpdateTime = 0.25f; ///< seconds between two checks

    static void Describe(Engine::Fields& fields);

    bool CWS_DebugLog = false;
    Engine::Ref<Engine::ParticleSystem> WaterEffect; ///< the splash; the first one under the object when unset
    float DepthForDrowning = 1.6f;                   ///< metres of water over the body's origin that drown it
    int DrowningDamageMult = 1;

    using WaterSensor::Init;
    /// Taken from the pool: refreshes the flags and remembers the body that drowns.
    void Init(HitEntity& body);
    HitEntity* Body() const { return currentHitEntity.Get(); }

private:
    void OnWake() override;
    void OnFixedStep() override;
    void SlowUpdate();
    void WaterEffects();

    Engine::Ref<HitEntity> currentHitEntity;
    SlowUpdateProc slowUpdateProc;
};

} // namespace Game::Character
