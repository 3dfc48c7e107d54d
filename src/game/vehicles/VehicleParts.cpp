/*
 * Gives the rest of the vehicle code its anchor points and the way from a collider back to its
 * vehicle. Lookups through the scene tree are done on first use and then remembered, and contacts
 * of a child collider are passed on to the vehicle named in the template.
 */
#include "game/vehicles/VehicleParts.h"

#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWheel.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

namespace {
// The chain registers from left to right and stops at the first call that yields false, leaving
// the later types unregistered.
const bool vehiclePartsRegistered = Engine::Register<VehicleSource>() && Engine::Register<SteeringWheels>() &&
                                    Engine::Register<VehicleSound>() && Engine::Register<OnCollisionEnterRerouting>();
}

void VehiclePointsContainer::Describe(Engine::Fields& fields) {
    fields.Add("CenterOfMass", &VehiclePointsContainer::CenterOfMass)
        .Add("DriverPosition", &VehiclePointsContainer::DriverPosition)
        .Add("TrafficDriverPosition", &VehiclePointsContainer::TrafficDriverPosition)
        .Add("EnterFromPositions", &VehiclePointsContainer::EnterFromPositions)
        .Add("JumpOutPosition", &VehiclePointsContainer::JumpOutPosition);
}

Engine::Transform* VehiclePointsContainer::EnterPoint(size_t index) const {
    // With two points, index 2 fails the size test and yields point 0; if point 0 is itself unset,
    // the result is null.
    if (index < EnterFromPositions.size() && EnterFromPositions[index]) return EnterFromPositions[index].Get();
    return EnterFromPositions.empty() ? nullptr : EnterFromPositions.front().Get();
}

Engine::BoxCollider* VehicleSource::SourceCollider() {
    if (!sourceCollider) sourceCollider = Get<Engine::BoxCollider>();
    return sourceCollider.Get();
}

DrivableVehicle* VehicleSource::RootVehicle() {
    // An owner given through SetOwner wins over this search. While none is found the search is
    // repeated on the next call.
    if (!owner) owner = GetInParent<DrivableVehicle>(true);
    return owner.Get();
}

void VehicleSource::SetOwner(DrivableVehicle* vehicle) { owner = vehicle; }

void SteeringWheels::Describe(Engine::Fields& fields) { fields.Add("Wheels", &SteeringWheels::Wheels); }

void VehicleSound::Describe(Engine::Fields& fields) {
    fields.Add("GearShiftSound", &VehicleSound::GearShiftSound).Add("EngineSounds", &VehicleSound::EngineSounds);
}

void OnCollisionEnterRerouting::Describe(Engine::Fields& fields) {
    fields.Add("Reciever", &OnCollisionEnterRerouting::Reciever);
}

void OnCollisionEnterRerouting::OnCollisionEnter(const Engine::Collision& collision) {
    if (Reciever) Reciever->CollisionStep(collision);
}

} // namespace Game::Vehicle
