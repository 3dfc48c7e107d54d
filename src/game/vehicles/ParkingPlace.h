#pragma once
// A place at the kerb or on a driveway where the city leaves a car. It places its car as any respawner does,
// but whatever the car draws as it is put down (its paint) comes from a generator seeded by the place, not from
// the traffic's stream: the car at a place keeps its colour each time its sector wakes, and however many cars
// the city parks, the traffic and the police that follow them take the same course.
// The car is set down asleep on its springs where it stands.
// People on foot plan round a parked car's place as it was baked into the walking ground; once its car has been
// driven off or taken away, the place is open ground to them until a car is put there again.

#include "engine/navigation/Navigation.h"
#include "engine/scene/Routine.h"
#include "game/framework/stash/ObjectRespawner.h"

namespace Game::Vehicle {

class ParkingPlace : public ObjectRespawner {
public:
    static void Describe(Engine::Fields& fields) { ObjectRespawner::Describe(fields); }

    /// The seed of a place's own draws: the same for the same place, run after run.
    static uint64_t SeedOf(Engine::Vec3 position);

    static constexpr float LookPeriod = 0.5f; ///< seconds between looks at whether the car is still in its place
    static constexpr float LeftPlace = 3;     ///< metres off its place at which a car has gone from it

    /// Whether people on foot may walk through the place now.
    bool PlaceOpen() const { return open_ != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine WatchPlace();
    bool CarInPlace() const;
    void Open(bool open);

    Engine::NavRemarkId open_ = 0;
    Engine::RoutineHandle watch_; ///< a routine outlives its component's disabling, so one is kept at a time
};

} // namespace Game::Vehicle
