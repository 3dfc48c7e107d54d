#include "game/player/sensors/WaterSensor.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/GameManager.h"

namespace Game::Character {

static const bool waterSensorRegistered = Engine::Register<WaterSensor>();

void WaterSensor::Describe(Engine::Fields& fields) {
    fields.Add("DebugLog", &WaterSensor::DebugLog).Add("sensorCollider", &WaterSensor::sensorCollider);
}

int& WaterSensor::WaterLayerNumber() {
    static Engine::RunStatic<int> number{-1};
    return *number;
}

void WaterSensor::OnWake() {
    if (WaterLayerNumber() < 0) WaterLayerNumber() = Engine::Layers::FromName("Water");
    waterHeight = defaultSurfaceHeight;
    if (!sensorCollider) sensorCollider = Get<Engine::Collider>();
}

void WaterSensor::OnEnable() {
    if (DebugLog && GameManager::ShowDebugs()) Engine::Log::Info("{}: water sensor enabled", DebugName());
}

// A body switched off in water (knocked down, teleported) hears no exit, so it forgets its volumes here; the
// surface height stays for whoever still asks.
void WaterSensor::OnDisable() {
    ForgetWaterVolumes();
    currSurfaceStatePack.InWater = false;
}

void WaterSensor::ForgetWaterVolumes() {
    waterTriggersCount = 0;
    lastEnteredTrigger = {};
}

void WaterSensor::Init() { CheckSurface(); }

void WaterSensor::Reset() {
    lastEnteredTrigger = {};
    waterTriggersCount = 0;
    waterHeight = defaultSurfaceHeight;
    currSurfaceStatePack.SetTypePack(false, false, false);
}

void WaterSensor::OnTriggerEnter(Engine::Collider& other) {
    if (other.Owner().Layer() != WaterLayerNumber() || lastEnteredTrigger.Get() == &other) return;
    waterHeight = other.GetTransform().Position().y;
    ++waterTriggersCount;
    lastEnteredTrigger = &other;
    if (DebugLog)
        Engine::Log::Info("{}: in {} water volumes, last {}", DebugName(), waterTriggersCount, other.Owner().Name());
}

void WaterSensor::OnTriggerExit(Engine::Collider& other) {
    if (other.Owner().Layer() != WaterLayerNumber()) return;
    if (lastEnteredTrigger.Get() == &other) lastEnteredTrigger = {};
    if (waterTriggersCount > 0) --waterTriggersCount;
    if (DebugLog && GameManager::ShowDebugs())
        Engine::Log::Info("{}: in {} water volumes", DebugName(), waterTriggersCount);
}

void WaterSensor::CheckSurface() {
    // A collider switched off (the hero in a seat) hears no exit either, and might be carried out of the water:
    // it is in no volume until it is on again and hears the one it is in.
    if (sensorCollider && !sensorCollider->IsActiveAndEnabled()) ForgetWaterVolumes();
    currSurfaceStatePack.InWater = waterTriggersCount > 0;
}

} // namespace Game::Character
