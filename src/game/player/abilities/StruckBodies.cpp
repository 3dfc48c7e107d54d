/*
 * Applies the side effects of striking a person or a vehicle. The person's NPC is switched to its
 * smart controller and given the hero as a target. For a vehicle, the body's owner is searched for
 * a car, then a motorcycle, then a drivable vehicle of another kind, and the first match decides
 * both the effect and the answer.
 */
#include "game/player/abilities/StruckBodies.h"

#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/traffic/DummyDriver.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/Motorcycle.h"

namespace Game::Character {

void TurnOnHero(HumanoidStatusNPC& person, HitEntity& hero) {
    BaseNPC* npc = person.NPC();
    if (!npc) return;
    // Nothing more happens when the switch yields no smart controller.
    if (auto* smart =
            dynamic_cast<SmartHumanoidController*>(npc->ChangeController(BaseNPC::NPCControllerType::Smart))) {
        smart->AddTarget(&hero, false);
        smart->InitBackToDummyLogic();
    }
}

StruckVehicle LoosenStruckVehicle(Engine::RigidBody& body, HitEntity& hero) {
    Engine::SceneObject& owner = body.Owner();
    if (auto* car = owner.Get<Vehicle::DrivableCar>()) {
        for (Engine::PhysicsWheel* wheel : car->AllWheels())
            if (wheel) wheel->BrakeTorque = 0;
        return StruckVehicle::Car;
    }
    auto* bike = owner.Get<Vehicle::DrivableMotorcycle>();
    if (!bike) return owner.Get<Vehicle::DrivableVehicle>() ? StruckVehicle::Other : StruckVehicle::None;
    // A bike without a DummyDriver is left as it stands, yet is still reported as a Motorcycle.
    if (DummyDriver* rider = bike->DummyDriver.Get()) {
        Vehicle::FreeTwoWheeler(*bike);
        rider->DropRagdoll(&hero, bike->GetTransform().Up(), false, false, 0);
    }
    return StruckVehicle::Motorcycle;
}

} // namespace Game::Character
