#pragma once
// A place at the kerb or on a driveway where the city leaves a car. It places its car as any respawner does,
// but whatever the car draws as it is put down (its paint) comes from a generator seeded by the place, not from
// the traffic's stream: the car at a place keeps its colour each time its sector wakes, and however many cars
// the city parks, the traffic and the police that follow them take the same course.
// The car is set down asleep on its springs where it stands.

#include "game/framework/stash/ObjectRespawner.h"

namespace Game::Vehicle {

class ParkingPlace : public ObjectRespawner {
public:
    static void Describe(Engine::Fields& fields) { ObjectRespawner::Describe(fields); }

    /// The seed of a place's own draws: the same for the same place, run after run.
    static uint64_t SeedOf(Engine::Vec3 position);

protected:
    void OnEnable() override;
};

} // namespace Game::Vehicle
