#pragma once
// The small pieces every vehicle template carries: its anchor points, the marker on its body collider
// through which a hit collider finds its vehicle, the wheels that steer, its sound set, and the forwarding of
// a child collider's contacts to the vehicle.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace Engine {
class AudioClip;
class BoxCollider;
class PhysicsWheel;
} // namespace Engine

namespace Game::Vehicle {

class DrivableVehicle;

enum class VehicleDoor { LeftDoor = 0, RightDoor = 1 };

/// Where things happen around one vehicle. Enter points: 0 the driver's door (where the player gets in and
/// out), 1 the other side, 2 a forced exit, 3 where a pulled-out driver stands, 4 a dead driver.
struct VehiclePointsContainer {
    Engine::Ref<Engine::Transform> CenterOfMass;
    Engine::Ref<Engine::Transform> DriverPosition;
    Engine::Ref<Engine::Transform> TrafficDriverPosition;
    std::vector<Engine::Ref<Engine::Transform>> EnterFromPositions;
    Engine::Ref<Engine::Transform> JumpOutPosition;

    static void Describe(Engine::Fields& fields);
    /// The enter point at `index`, falling back to point 0 when that one is missing; null without any.
    Engine::Transform* EnterPoint(size_t index) const;
};

/// On the vehicle's body collider.
class VehicleSource : public Engine::Component {
public:
    static void Describe(Engine::Fields&) {}
    Engine::BoxCollider* SourceCollider();
    DrivableVehicle* RootVehicle();
    void SetOwner(DrivableVehicle* vehicle);

private:
    Engine::Ref<Engine::BoxCollider> sourceCollider;
    Engine::Ref<DrivableVehicle> owner;
};

class SteeringWheels : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    std::vector<Engine::Ref<Engine::PhysicsWheel>> Wheels;
};

class VehicleSound : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<Engine::AudioClip> GearShiftSound;
    std::vector<Engine::Ref<Engine::AudioClip>> EngineSounds;
};

/// Lets a child collider deal and take collision damage like the body.
class OnCollisionEnterRerouting : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);
    Engine::Ref<DrivableVehicle> Reciever;

private:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};

} // namespace Game::Vehicle
