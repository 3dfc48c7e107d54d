#include "game/vehicles/ParkingPlace.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ComponentType.h"

#include <cmath>

namespace Game::Vehicle {

static const bool parkingPlaceRegistered = Engine::Register<ParkingPlace>();

uint64_t ParkingPlace::SeedOf(Engine::Vec3 position) {
    // Whole centimetres on the ground, so the same place seeds alike however its pose was reached.
    const auto centimetres = [](float metres) { return uint64_t(uint32_t(int32_t(std::lround(metres * 100)))); };
    return centimetres(position.x) << 32 ^ centimetres(position.z);
}

void ParkingPlace::OnEnable() {
    Engine::Random own(SeedOf(GetTransform().Position()));
    Engine::RandomStandIn standIn(Engine::RandomStream::Traffic, own);
    ObjectRespawner::OnEnable();
    // The car stands at the kerb from the first, asleep on its springs, until something meets it.
    if (Engine::SceneObject* car = ControlledObject())
        if (auto* body = car->Get<Engine::RigidBody>()) body->SetDownAsleep();
}

} // namespace Game::Vehicle
