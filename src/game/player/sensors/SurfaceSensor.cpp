/*
 * Extends the trigger-counting water sensor with a downward ray that finds ground and water below
 * the body, and the player's variant passes the water height on to the underwater effect. The base
 * fixed step calls the virtual CheckSurface, so the probe runs there and in Init without further
 * wiring. Flags and heights persist between steps, while SurfaceWithin casts its own ray and
 * leaves them untouched.
 */
#include "game/player/sensors/SurfaceSensor.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/quality/UnderwaterEffect.h"
#include "game/player/Player.h"
#include "game/player/PlayerDieManager.h"

#include <algorithm>

namespace Game::Character {

static const bool surfaceSensorRegistered = Engine::Register<SurfaceSensor>({.PlacedBy = Engine::Placement::Base});

void SurfaceSensor::Describe(Engine::Fields& fields) {
    WaterSensor::Describe(fields);
    fields.Add("PSS_DebugLog", &SurfaceSensor::PSS_DebugLog)
        .Add("SurfaceLayerMask", &SurfaceSensor::SurfaceLayerMask)
        .Add("TransformPositionOffset", &SurfaceSensor::TransformPositionOffset)
        .Add("CheckingRayLenght", &SurfaceSensor::CheckingRayLenght);
}

void SurfaceSensor::OnWake() {
    WaterSensor::OnWake();
    // The base OnWake has just reset waterHeight to the default, so both heights start at "nothing
    // seen".
    groundHeight = waterHeight;
    surfaceRaycastHits.reserve(MaxHits);
}

std::optional<float> SurfaceSensor::SurfaceWithin(float below) const {
    std::array<Engine::RaycastHit, MaxHits> hits;
    // The ray starts at the offset origin but `below` counts from the object's position: an offset
    // of 1 and a `below` of 3 need a ray of 4.
    const float length = TransformPositionOffset.y + below;
    if (length <= 0) return std::nullopt;
    const Engine::Vec3 at = GetTransform().Position();
    int count =
        Engine::Physics::RaycastAll(at + TransformPositionOffset, Engine::Math::Down, hits, length, SurfaceLayerMask);
    std::optional<float> nearest;
    for (int i = 0; i < count; ++i)
        if (hits[i].Object() && hits[i].Collider.Get() != sensorCollider.Get())
            nearest = std::min(nearest.value_or(below), at.y - hits[i].Point.y);
    return nearest;
}

void SurfaceSensor::CheckSurface() {
    // Must come first: it refreshes InWater from the trigger count, which decides below whether
    // the ray may change waterHeight.
    WaterSensor::CheckSurface();
    Engine::Vec3 origin = GetTransform().Position() + TransformPositionOffset;
    int count =
        Engine::Physics::RaycastAll(origin, Engine::Math::Down, currentHits, CheckingRayLenght, SurfaceLayerMask);
    // Copies only the first `count` entries, as later ones may be left from an earlier step.
    surfaceRaycastHits.assign(currentHits.begin(), currentHits.begin() + count);
    currSurfaceStatePack.AboveGround = false;
    currSurfaceStatePack.AboveWater = false;
    bool inWater = currSurfaceStatePack.InWater;
    bool firstWater = true, firstGround = true;
    // The highest hit of each kind wins, whatever order the hits come in: ground at 2 and 5 gives
    // 5. The first hit overwrites the previous step's height, so the result can also fall; with no
    // hit the old height stays.
    for (const Engine::RaycastHit& hit : surfaceRaycastHits) {
        const Engine::SceneObject* object = hit.Object();
        // The body's own collider is not ground under it.
        if (!object || hit.Collider.Get() == sensorCollider.Get()) continue;
        if (object->Layer() == WaterLayerNumber()) {
            // Inside a volume, the height set on entering it is kept.
            if (!inWater) {
                waterHeight = firstWater ? hit.Point.y : std::max(waterHeight, hit.Point.y);
                firstWater = false;
            }
            currSurfaceStatePack.AboveWater = true;
        } else {
            groundHeight = firstGround ? hit.Point.y : std::max(groundHeight, hit.Point.y);
            firstGround = false;
            currSurfaceStatePack.AboveGround = true;
        }
    }
    if (inWater) currSurfaceStatePack.AboveWater = false;
}

} // namespace Game::Character

namespace Game::Character {

static const bool playerSensorRegistered = Engine::Register<PlayerSurfaceSensor>();

void PlayerSurfaceSensor::Describe(Engine::Fields& fields) {
    SurfaceSensor::Describe(fields);
    fields.Add("player", &PlayerSurfaceSensor::player);
}

void PlayerSurfaceSensor::Init() {
    WaterSensor::Init();
    // The handler holds a Ref and tests it before the call, because the event may fire after this
    // sensor is gone.
    if (player)
        if (PlayerDieManager* deaths = PlayerDieManager::Instance())
            deaths->PlayerResurrectEvent = [self = Engine::Ref<PlayerSurfaceSensor>(this)](float time) {
                if (self) self->OnResurrect(time);
            };
}

void PlayerSurfaceSensor::OnResurrect(float) { CheckWaterTriggers(); }

// A hero seated in a sinking vehicle is not drowned from here: his collider is off in the seat, so this sensor
// hears no water, and the vehicle drowns its driver's hit box itself until he gets out.
void PlayerSurfaceSensor::OnFixedStep() {
    // Probes first, so the effect gets this step's height; it gets none while the player is
    // neither in nor above water.
    SurfaceSensor::OnFixedStep();
    if (UnderwaterEffect* effect = UnderwaterEffect::Instance(); effect && (AboveWater() || InWater()))
        effect->SetDepth(waterHeight);
}

} // namespace Game::Character
