/*
 * Turns the water state kept by the base sensor into drowning and splashes for one body. Each
 * fixed step refreshes the water flag first, then advances the slow timer, whose callback judges
 * depth and moves the splash. Until Init has supplied a body, that callback does nothing.
 */
#include "game/player/sensors/CharacterWaterSensor.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/damage/HitEntity.h"

namespace Game::Character {

static const bool characterWaterSensorRegistered = Engine::Register<CharacterWaterSensor>();

void CharacterWaterSensor::Describe(Engine::Fields& fields) {
    WaterSensor::Describe(fields);
    fields.Add("CWS_DebugLog", &CharacterWaterSensor::CWS_DebugLog)
        .Add("WaterEffect", &CharacterWaterSensor::WaterEffect)
        .Add("DepthForDrowning", &CharacterWaterSensor::DepthForDrowning)
        .Add("DrowningDamageMult", &CharacterWaterSensor::DrowningDamageMult);
}

void CharacterWaterSensor::OnWake() {
    WaterSensor::OnWake();
    if (!WaterEffect) WaterEffect = GetInChildren<Engine::ParticleSystem>(true);
    if (Engine::ParticleSystem* effect = WaterEffect.Get()) effect->Stop();
    slowUpdateProc = SlowUpdateProc([this] { SlowUpdate(); }, slowUpdateTime);
}

void CharacterWaterSensor::Init(HitEntity& body) {
    WaterSensor::Init();
    currentHitEntity = &body;
}

void CharacterWaterSensor::OnFixedStep() {
    CheckSurface();
    slowUpdateProc.ProceedOnFixedUpdate();
}

void CharacterWaterSensor::SlowUpdate() {
    HitEntity* body = currentHitEntity.Get();
    if (!body) return;
    // Only in water: the surface height stays after the body has left it, and a street or a station lower
    // than the last water it swam in is dry.
    if (!InWater() || body->GetTransform().Position().y + DepthForDrowning > waterHeight)
        body->IsInWater = false;
    else
        body->Drowning(waterHeight - DepthForDrowning, 1);
    WaterEffects();
}

void CharacterWaterSensor::WaterEffects() {
    Engine::ParticleSystem* effect = WaterEffect.Get();
    HitEntity* body = currentHitEntity.Get();
    if (!effect || !body) return;
    // The splash needs only 0.2 metres of water over the origin, so it starts well before drowning
    // does.
    if (!InWater() || body->GetTransform().Position().y + 0.2f > waterHeight) {
        effect->Stop();
        return;
    }
    effect->Emit(1);
    Engine::Vec3 at = GetTransform().Position();
    // Follows the sensor sideways but stays at surface height.
    effect->GetTransform().SetPosition({at.x, waterHeight, at.z});
}

} // namespace Game::Character
