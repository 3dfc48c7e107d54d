#pragma once
// The person at the wheel of a car the city drives. While the car is on the road the driver is only a posed,
// lifeless body in the seat with a hit box of its own; when he gets out, is pulled out or is thrown out, the
// body is swapped for a walking character of the city who takes over on foot (or for a ragdoll). The driving
// itself is done by a traffic driver or an autopilot that sits beside it in the car.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace Engine {
class Collider;
class RigidBody;
} // namespace Engine

namespace Game {

class BaseNPC;
class DriverStatus;
class HitEntity;
class HumanoidStatusNPC;
class SmartHumanoidController;
namespace Vehicle {
class DrivableVehicle;
}

class DummyDriver : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    static constexpr float CorpseFallAnimationLength = 1.7f; ///< seconds a dead driver's exit waits
    static constexpr float DropForce = 20000;                ///< force on a thrown-out ragdoll
    /// Where the seated body stands below the seat's hips point, in the car's frame: the seated pose lowers
    /// the hips by 0.42 from their standing 0.97 and moves them 0.12 back.
    static constexpr Engine::Vec3 SeatToBody{0, -0.55f, 0.12f};

    Engine::Ref<Engine::SceneObject> DriverModel;           ///< the seated body
    Engine::Ref<Engine::SceneObject> DriverNPC;             ///< the walking character that replaces it
    Engine::Ref<Engine::SceneObject> DriverVehStatusPrefab; ///< the seated driver's hit box
    float forceGetOutAnimationLength = 3;
    float getOutAnimationLength = 2.8f;
    bool DriverDead = false;
    Engine::Ref<Game::DriverStatus> DriverStatus;

    /// Raised once when an exit completes, then cleared.
    Engine::Event<> DummyExitEvent;

    bool HaveDriver() const { return bool(initedDriverModel); }
    HumanoidStatusNPC* InitedStatusNPC() const;
    bool OnVehicle() const { return driverOnVehicle; }

    void InitDriver(Vehicle::DrivableVehicle& vehicle);
    void DeInitDriver();
    static void CopyTransformRecurse(Engine::Transform* ideal, Engine::Transform* model);
    void DeInitTrafficDriver();
    /// The seated driver was killed.
    void DriverDie();
    void InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll);
    void DropRagdoll(HitEntity* disturber, Engine::Vec3 direction, bool canWakeUp, bool isOnWater, float waterHight);

private:
    Engine::Routine GetOut(bool force, Engine::Ref<HitEntity> disturber, bool isReplaceOnRagdoll);
    /// Gives the walker back its solid body and its controller; when the exit was cut short, also its pool.
    void RestoreWalker(bool toPool);
    void ReturnSelf();

    Engine::Ref<Engine::Transform> driverIdeal;
    Engine::Ref<Engine::SceneObject> initedDriverModel;
    Engine::Ref<Engine::SceneObject> driverStatusGO;
    Engine::Ref<Vehicle::DrivableVehicle> localDrivableVehicle;
    Engine::Ref<HumanoidStatusNPC> initedStatusNpc;
    bool driverOnVehicle = false;

    // The walker of an exit that is under way.
    Engine::Ref<BaseNPC> exitWalker;
    Engine::Ref<SmartHumanoidController> exitController;
    std::vector<Engine::Ref<Engine::Collider>> exitColliders;
    Engine::Ref<Engine::RigidBody> exitBody;
    bool exiting = false;
};

} // namespace Game
