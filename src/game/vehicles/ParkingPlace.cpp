#include "game/vehicles/ParkingPlace.h"

#include "art/city/CityBake.h"
#include "art/city/Parking.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavAreas.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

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
    StopRoutine(watch_);
    watch_ = StartRoutine(WatchPlace());
}

// A sleeping sector's place is put out of mind: when it wakes, it has a car again.
void ParkingPlace::OnDisable() { Open(false); }

// Only a place that has had its car since it woke is opened when the car goes: the city wakes whole, with
// most places still waiting for their sectors to put their cars out.
Engine::Routine ParkingPlace::WatchPlace() {
    bool hadCar = false;
    while (true) {
        const bool here = CarInPlace();
        hadCar = hadCar || here;
        if (hadCar) Open(!here);
        co_await Engine::Wait(LookPeriod);
    }
}

bool ParkingPlace::CarInPlace() const {
    const Engine::SceneObject* car = ControlledObject();
    if (!car || !car->ActiveInHierarchy()) return false;
    Engine::Vec3 off = car->GetTransform().Position() - GetTransform().Position();
    off.y = 0;
    return Engine::Math::Length(off) < LeftPlace;
}

void ParkingPlace::Open(bool open) {
    if (open == PlaceOpen()) return;
    if (!open) {
        Engine::Navigation::Unremark(open_);
        open_ = 0;
        return;
    }
    // The car's own place, as the walking ground was baked with it, becomes the parking lane round it.
    const int place = Engine::NavAreas::FromName(Art::City::ParkedCarArea);
    const int lane = Engine::NavAreas::FromName(Art::City::ParkedArea);
    if (place < 0 || lane < 0) return;
    const Engine::Vec2 half = Art::City::ParkedCarHalfSize + Engine::Vec2(Art::City::ParkedCarMargin);
    const Engine::Vec3 forward = GetTransform().Forward();
    open_ = Engine::Navigation::Remark(GetTransform().Position(), Engine::Vec3(half.x, 2.5f, half.y),
                                       std::atan2(forward.x, forward.z) * Engine::Math::Rad2Deg, place, lane);
}

} // namespace Game::Vehicle
