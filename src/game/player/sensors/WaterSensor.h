#pragma once
// Tells a body whether it is in water, by counting the water volumes (trigger colliders on the "Water" layer,
// their origin at the surface) that its collider is inside. Bodies and vehicles carry one; the ground probe
// and the player's and pedestrians' drowning build on it.

#include "engine/scene/Component.h"

namespace Engine {
class Collider;
}

namespace Game::Character {

/// The three surface flags of one step.
struct SurfaceStatePack {
    bool AboveGround = false;
    bool AboveWater = false;
    bool InWater = false;

    SurfaceStatePack() = default;
    SurfaceStatePack(bool aboveGround, bool aboveWater, bool inWater) { SetTypePack(aboveGround, aboveWater, inWater); }
    void SetTypePack(bool aboveGround, bool aboveWater, bool inWater) {
        AboveGround = aboveGround;
        AboveWater = aboveWater;
        InWater = inWater;
    }
};

class WaterSensor : public Engine::Component {
public:
    static constexpr float defaultSurfaceHeight = -1000; ///< metres; no water seen yet

    static void Describe(Engine::Fields& fields);

    bool DebugLog = false;
    Engine::Ref<Engine::Collider> sensorCollider; ///< the object's own collider when unset

    /// Refreshes the flags once.
    virtual void Init();
    /// Forgets every water volume.
    virtual void Reset();
    /// Kept for the resurrection hook; the trigger count needs no re-check.
    void CheckWaterTriggers() {}

    bool InWater() const { return currSurfaceStatePack.InWater; }
    bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
    float CurrWaterSurfaceHeight() const { return waterHeight; }
    int WaterTriggersCount() const { return waterTriggersCount; }

    /// The number of the "Water" layer, looked up when the first sensor wakes.
    static int& WaterLayerNumber();

protected:
    void OnWake() override;
    void OnStart() override { gameIsStarted = true; }
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedStep() override { CheckSurface(); }
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    virtual void CheckSurface();
    void ForgetWaterVolumes();

    float waterHeight = defaultSurfaceHeight; ///< metres, the surface of the volume entered last
    SurfaceStatePack currSurfaceStatePack;
    int waterTriggersCount = 0;
    Engine::Ref<Engine::Collider> lastEnteredTrigger;
    bool gameIsStarted = false;
};

} // namespace Game::Character
