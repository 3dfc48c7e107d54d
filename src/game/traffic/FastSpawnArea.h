#pragma once
// Trigger volumes of the level in which robot cars come at the short pause while the player stands there,
// and the settings screen's traffic-density slider.

#include "engine/scene/Component.h"

namespace Engine {
class Collider;
}

namespace Game {

class FastSpawnArea : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr float dt = 1; ///< seconds the player counts as inside after the last contact
    static inline float lastTimeTriggerStay = 0;

    bool DebugLog = false;

    static bool PlayerInArea();

private:
    void OnTriggerStay(Engine::Collider& other) override;
};

/// Sits on the slider of the settings screen; the slider shows the pedestrian cap and moves both caps.
class TrafficSlider : public Engine::Component {
public:
    static void Describe(Engine::Fields&) {}
    static void UpdteValue();
    /// For the slider's value-changed event.
    void ChangeDensity(float density);

private:
    void OnWake() override;
    void OnStart() override { UpdteValue(); }
    void OnDestroy() override;
};

} // namespace Game
