/*
 * Ties the driving player to one vehicle and lets go of it again. Init fills the references to the
 * vehicle, its body, its pooled part and the player; until it has run, the fixed step finds
 * neither player nor vehicle and does nothing. Each step then advances the player's stats and
 * chooses between Drowning and EnableEngine from the vehicle's water state. BaseDeInit drops the
 * vehicle again, after which the step stops at its vehicle check.
 */
#include "game/vehicles/VehicleController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/camera/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/controls/Controls.h"
#include "game/framework/ambience/RadioManager.h"
#include "game/framework/pools/PoolManager.h"
#include "game/interface/DangerIndicator.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/sensors/WaterSensor.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game::Vehicle {

namespace {
const bool vehicleControllerRegistered = Engine::Register<VehicleController>({.PlacedBy = Engine::Placement::Base});
}

void VehicleController::Describe(Engine::Fields& fields) {
    fields.Add("CameraModeType", &VehicleController::CameraModeType)
        .Add("ConfigName", &VehicleController::ConfigName)
        .Add("VehicleType", &VehicleController::VehicleType)
        .Add("EngineAudioSource", &VehicleController::EngineAudioSource)
        .Add("BrakeAudioSource", &VehicleController::BrakeAudioSource);
}

DrivableVehicle* VehicleController::Vehicle() const { return drivableVehicle.Get(); }
VehicleSpecific* VehicleController::Specific() const { return vehicleSpecific.Get(); }

void VehicleController::Init(DrivableVehicle& vehicle) {
    // Without a prefab or a pool no part is borrowed, so callers of Specific() must expect null.
    if (vehicle.VehicleSpecificPrefab && PoolManager::Exists()) {
        Engine::SceneObject& part = PoolManager::Instance().GetFromPool(vehicle.VehicleSpecificPrefab->Owner());
        part.GetTransform().SetParent(&GetTransform(), false);
        part.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
        part.SetActive(true);
        vehicleSpecific = part.Get<VehicleSpecific>();
        if (auto* car = dynamic_cast<CarSpecific*>(vehicleSpecific.Get())) vehicle.ChangeColor(car->m_Renderers);
    }
    MainRigidbody = vehicle.MainRigidbody();
    // Read before ApplyCenterOfMass at the end of Init, so it keeps the centre the body had when
    // the controller took over.
    primordialCenterOfMass = MainRigidbody ? MainRigidbody->CenterOfMass() : Engine::Vec3(0);
    drivableVehicle = &vehicle;
    UI::Controls::SetControlsByVehicle(GetVehicleType());
    SetCameraFollowTarget(vehicle);
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    player = players ? players->Player.Get() : nullptr;
    vehicle.ApplyCenterOfMass(vehicle.VehiclePoints.CenterOfMass.Get());
    IsInitialized = true;
}

void VehicleController::SetCameraFollowTarget(DrivableVehicle& vehicle) {
    Character::CameraManager* camera = Character::CameraManager::Instance();
    if (!camera) return;
    camera->SetCameraTarget(&vehicle.GetTransform());
    if (Character::Modes::CameraMode* mode = camera->SetMode(CameraModeType, true))
        mode->SetCameraConfigMode(ConfigName);
}

void VehicleController::BaseFixedStep() {
    // The player's stats are stepped before the vehicle check, so they go on even when no vehicle
    // is held.
    if (player) {
        player->stats.stamina.DoFixedUpdate();
        player->Health.DoFixedUpdate();
    }
    DrivableVehicle* vehicle = drivableVehicle.Get();
    if (!vehicle) return;
    // Being in water is not enough: with InWater true but DeepInWater false the engine stays on.
    bool sinking = vehicle->WaterSensor && vehicle->WaterSensor->InWater() && vehicle->DeepInWater;
    if (sinking)
        Drowning();
    else
        EnableEngine();
    if (UI::DangerIndicator* danger = UI::DangerIndicator::Instance(); danger && player)
        sinking ? danger->Activate(UI::DangerIndicator::SinkingReason) : danger->Deactivate();
}

void VehicleController::DisableEngine() {
    // The base Drowning calls this on each fixed step while the vehicle sinks; the early return
    // lets the radio be switched off once instead of on every step.
    if (!engineEnabled) return;
    engineEnabled = false;
    if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
}

void VehicleController::DeInit(std::function<void()> callbackAfterDeInit) { BaseDeInit(callbackAfterDeInit); }

void VehicleController::BaseDeInit(const std::function<void()>& callbackAfterDeInit) {
    IsInitialized = false;
    if (EngineAudioSource) {
        EngineAudioSource->Stop();
        EngineAudioSource->Clip.Reset();
    }
    MainRigidbody.Reset();
    drivableVehicle.Reset();
    // The part goes back only after PartReturnDelay, but the reference is dropped right below, so
    // the controller cannot touch the part while the pool is waiting to take it.
    if (vehicleSpecific && PoolManager::Exists())
        PoolManager::Instance().ReturnToPoolWithDelay(&vehicleSpecific->Owner(), PartReturnDelay);
    vehicleSpecific.Reset();
    // Runs last, so the callback already sees a controller without vehicle, body or part.
    if (callbackAfterDeInit) callbackAfterDeInit();
}

} // namespace Game::Vehicle
