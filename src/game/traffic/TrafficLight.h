#pragma once
// A traffic light at a crossing. It does not talk to the cars: each colour switches its own objects on and
// off, and the stop boxes among the objects of the stopping colours sit on the "TrafficPseudoObstacles" layer,
// where only the drivers' triggers see them. Every light runs from the game clock, so a light that streams in
// shows what it would have shown had it run since the start, and the two roads of a crossing, which start
// from opposite ends of the walk, are never green together.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace Game {

enum class TrafficLightColor { None = -1, Red = 0, Yellow = 1, Green = 2 };

struct LightObjects {
    TrafficLightColor TrafficLight = TrafficLightColor::Red;
    float ActiveTime = 1; ///< seconds the colour is lit in a full stay
    std::vector<Engine::Ref<Engine::SceneObject>> Objects;
    static void Describe(Engine::Fields& fields) {
        fields.Add("TrafficLight", &LightObjects::TrafficLight)
            .Add("ActiveTime", &LightObjects::ActiveTime)
            .Add("Objects", &LightObjects::Objects);
    }
};

class TrafficLight : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr const char* TrafficObstaclesLayerName = "TrafficPseudoObstacles";
    static inline bool IsDebug = false;

    bool RedFirst = true;
    std::vector<LightObjects> LightAndObjects;

    void ActivateLight(TrafficLightColor color);
    void SetLightObjectsStatus(TrafficLightColor color, bool activate, float* length = nullptr);
    /// The colour lit at `phase` seconds into a pass, what is left of it, and which way the walk goes.
    TrafficLightColor CalculateCurrentColor(float phase, bool evenCycle, float& remaining, bool& walkUp) const;
    void NextSignal();
    int CalculateNextLightIndex() const { return int(currentTrafficLight) + (redPhase ? 1 : -1); }

    TrafficLightColor CurrentColor() const { return currentTrafficLight; }
    float CycleTime() const { return cycleTime; }
    float CurrentSignalLength() const { return currentSignalLength; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnFixedStep() override;
    const LightObjects* Entry(TrafficLightColor color) const;

    float lastSignalChangeTime = 0;
    TrafficLightColor currentTrafficLight = TrafficLightColor::Red;
    float currentSignalLength = 0;
    bool redPhase = false;
    float cycleTime = 0;
    std::map<TrafficLightColor, Engine::Color> colorsByType = {{TrafficLightColor::Red, {1, 0, 0, 1}},
                                                               {TrafficLightColor::Yellow, {1, 1, 0, 1}},
                                                               {TrafficLightColor::Green, {0, 1, 0, 1}}};
};

/// Authoring: places configured light packs on the marker objects of a level, alternating which end of the walk
/// each starts from, so that the roads of a crossing take turns. Nothing here runs while the game runs.
class TrafficLightsGenerator : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    static constexpr const char* ContainerName = "Traffic Lights";

    Engine::Ref<Engine::SceneObject> VehicleNodesContainer; ///< the root of the vehicle road nodes
    Engine::Ref<Engine::SceneObject> FourthTrafficLights;   ///< pack of a four-way crossing
    Engine::Ref<Engine::SceneObject> TripleTrafficLights;   ///< pack of a three-way crossing
    std::string WorkpieceName;                              ///< the name of the marker objects
    /// A configured pack: its root carries a light, and a child named `WorkpieceName` is laid on each marker.
    Engine::Ref<Engine::SceneObject> ConfigurateWorkpiecePrefab;

    /// Empties the container of the packs, or makes it; needs the road nodes' root.
    void GenerateTrafficLightsPacks();
    /// Empties the container and lays a fresh pack on every marker, switching the marker off.
    void GenerateTrafficLightsOnWorkpiece();
    /// Drops the objects that are gone from the colour lists of every light.
    void ClearTrafficLightsLinks();
    void SpawnTrafficLightsPacks() {}

    Engine::SceneObject* Container() const { return trafficLightsContainer.Get(); }

private:
    void PrepareContainer();
    Engine::Ref<Engine::SceneObject> trafficLightsContainer;
};

} // namespace Game
