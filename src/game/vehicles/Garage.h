#pragma once
// The player's own vehicle and the garage it stands in. The manager remembers which vehicle item the player
// chose ("MainVehicle" in the profile) and hands its template to the garage's respawner, which keeps one copy
// there and puts a fresh one back when it is gone. The sensor is the garage's volume: it knows which vehicles
// stand in it, clears them away before a new one is placed, and holds a request back while the garage is
// occupied, while the garage vehicle is out in the world or while the player sits in it.

#include "engine/scene/Component.h"
#include "game/framework/SlowUpdateProc.h"

#include <vector>

namespace Engine {
class Collider;
}

namespace Game {
class ControlableObjectRespawner;
class GameItemVehicle;
} // namespace Game

namespace Game::Vehicle {

class VehicleSource;

class GarageSensor : public Engine::Component {
public:
    static constexpr float SlowUpdateTime = 1; ///< seconds between retries of a waiting request

    static void Describe(Engine::Fields& fields);
    /// The sensor that woke last.
    static GarageSensor* Instance();

    Engine::Ref<ControlableObjectRespawner> GarageRespawner;

    /// Places `vehiclePrefab` in the garage now, or once the garage is free.
    void SpawnNewVehicle(Engine::SceneObject* vehiclePrefab) { SpawnNewVehicle(vehiclePrefab, true); }
    /// Clears the vehicles that stand in the garage away and tells whether a new one may be placed.
    bool CheckSpawnAvaible();

    const std::vector<Engine::Ref<VehicleSource>>& EnteredVehicles() const { return enteredVehicles; }
    bool SpawnRequested() const { return spawnRequest; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFixedStep() override { slowUpdateProc.ProceedOnFixedUpdate(); }
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void SpawnNewVehicle(Engine::SceneObject* vehiclePrefab, bool instantReturn);
    void SlowUpdate();
    void Forget(const VehicleSource* source);
    void VehicleReturned(Engine::SceneObject& vehicle);

    std::vector<Engine::Ref<VehicleSource>> enteredVehicles;
    std::vector<Engine::Ref<VehicleSource>> toRemove;
    SlowUpdateProc slowUpdateProc;
    bool garageOccupied = false;
    bool spawnRequest = false;
    Engine::Ref<Engine::SceneObject> newVehicle;
};

class GarageManager : public Engine::Component {
public:
    static constexpr const char* VehicleKey = "MainVehicle"; ///< profile key of the chosen vehicle item's ID

    static void Describe(Engine::Fields& fields);
    /// The registered manager, else the scene's.
    static GarageManager* Instance();

    Engine::Ref<ControlableObjectRespawner> MainRespawner;
    Engine::Ref<Game::Vehicle::GarageSensor> GarageSensor;

    /// Chooses the player's vehicle: stored, and placed in the garage as soon as it is free.
    void SetVehicle(GameItemVehicle& item);
    /// Puts the chosen vehicle back into the garage; with `checkSpawnAvaible` only when the garage is free.
    void ResetVehicle(bool checkSpawnAvaible = true);
    /// Forgets the choice; the next read gives the default 0.
    static void ClearGarageInfo();

private:
    void OnWake() override;
    void OnStart() override { ResetVehicle(false); }
    void OnDestroy() override;
    /// What a button calls by name: asset calls carry text only, and the default is to check the garage.
    void ResetVehicleWhenFree() { ResetVehicle(true); }
};

} // namespace Game::Vehicle
