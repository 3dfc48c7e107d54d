#pragma once
// What the tour bench watches while the hero tours the city: every car the traffic put out (how long it stood on
// a clear road, left the roads or lay on its roof, and what held it in a queue), the people of the pavements
// against their cap, the police cars on their way to the hero, and what a player has in view. It reports all of it
// at the end and counts the faults.

#include "art/city/CityLayout.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/vehicles/DrivableVehicle.h"

#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class SceneObject;
}
namespace Game {
class TrafficManager;
}

namespace DevTool {

class WorldRun;

/// A point seen from above.
inline Engine::Vec2 Flat(Engine::Vec3 v) { return {v.x, v.z}; }

/// One car the traffic put out, from its spawn until it went back.
struct CarWatch {
    std::string Name;
    int District = -1;
    Engine::Vec3 Where{0}; ///< last seen
    bool Caused = false;   ///< blown up, hit, taken or chasing: leaving the road is no fault then
    double Seen = 0, Stood = 0, StoodRun = 0, StoodLongest = 0;
    double QueuedRun = 0, QueuedLongest = 0; ///< waiting for what stands in its way, under its driver
    double OffRun = 0, OffLongest = 0, RoofRun = 0, RoofLongest = 0;
    Engine::Vec3 SecondAgo{0}; ///< where it was at the last whole second of its watch
    bool Moving = true;        ///< it went further than a standing car in the last second
    int LinkTo = -1;           ///< the point its lane led to when last watched
    Engine::Vec2 Lane{0};      ///< and that lane's way
    std::string Stance;        ///< how it stood when it had stood too long
    std::string Queue;         ///< what held it, down to the head of its queue, in its longest wait
    std::string QueueNow;      ///< what holds it in the wait it is in now
    int QueueNotes = 0;        ///< how many times that wait was noted
    bool Driven = false;       ///< a driver of the traffic was at its wheel when last watched
    std::string DriverLeft;    ///< when and where its driver left it, and how the car was then
    bool GoingRound = false;   ///< round something standing in its lane, when last watched
    float Taken = -1;          ///< level time at which its traffic driver took it, or -1
};

/// A police car on its way to the hero: how its next corner moved, and where it stood held.
struct PursuitWatch {
    double Now = 0, LastJump = -1e9; ///< seconds of its chase; when its next corner last moved
    Engine::Vec3 Corner{1e9f}, Before{1e9f};
    Engine::Vec3 HeldAt{1e9f};
    double Held = 0;
};

/// One person the traffic counts, from the moment the slot was taken until it went back.
struct PersonWatch {
    std::string Name;
    bool OutOfCar = false; ///< a driver or officer who got out, not one the pavements brought
    double Seen = 0, OutsideRun = 0, OutsideLongest = 0;
    Engine::Vec3 Where{0};
};

/// Cars and people in view, over the samples of one district on foot or at the wheel.
struct ViewCount {
    int Samples = 0, WithCar = 0, WithPerson = 0;
    double Cars = 0, People = 0;
};

/// Where a car was when it left the carriageway, which tells why it did.
enum class OffKerbPlace { DeadEnd, Crossing, Street };
inline constexpr const char* OffKerbPlaceNames[] = {"turning round at a dead end", "at a junction", "along a street"};

class TourWatch {
public:
    static constexpr float LyingOver =
        0.3f; ///< the up of a car's body, upward, below which it lies on its roof or side
    static constexpr double PoliceGiveUp = 180; ///< seconds the last call waits to tell how late the police came
    static constexpr double PoliceLeave = 60;   ///< seconds the police of the last chase have to free their slots

    TourWatch(WorldRun& run, Game::TrafficManager& traffic, const Art::City::CityLayout& layout)
        : run_(run), traffic_(traffic), layout_(layout), views_(layout.Description.Districts.size() * 2) {}

    /// Watches every car for one frame; `district` is where the hero is.
    void Watch(int district);

    /// A police car on its way to the hero steers for its agent's next corner. That corner jumped back and forth
    /// within a second, and the car turned for each in turn; at a corner it could stand held for long.
    void WatchPursuits();

    /// The pavements bring people only while their count is under the cap, and a driver or officer who gets out
    /// of a car at the cap takes the place of someone else, so no frame counts more people than the cap. Everyone
    /// leaves once he is outside the active sectors.
    void WatchPeople();

    /// Counts the cars and people the camera has in view, within range and not behind a building.
    void CountView(int district, bool driving);

    /// Prints what it saw; returns the number of faults.
    int Report(double policeAfter);

    /// The cars the hero's car touches while it moves.
    std::vector<const Engine::SceneObject*> PushedByHero() const;

    /// What stands in the way of a queued car, and what holds that, down to the head of the queue.
    std::string HeldBy(const Game::Vehicle::DrivableVehicle& car) const;

    /// Of a car nobody of the traffic drives: whether it is the traffic's, and who left it and how.
    std::string Unattended(const Engine::SceneObject& thing) const;

    const std::string& Name(int district) const { return layout_.Description.Districts[size_t(district)].Name; }
    /// The car the hero has taken: whatever it does is his doing, and it is not in his view.
    void SetHeroCar(Game::Vehicle::DrivableVehicle* car) { heroCar_ = car; }

    int explosions = 0, carjackings = 0, chases = 0, deaths = 0;
    std::vector<double> policeCame; ///< seconds from each district's call to the first new police car, or -1
    std::vector<double> callEnded;  ///< seconds from the call to a death or calm that came first, or -1
    double policeLeft = 0;          ///< seconds the police of the last chase took to free their slots, or -1

private:
    static void Count(double& total, double& run, double& longest, bool now);

    WorldRun& run_;
    Game::TrafficManager& traffic_;
    const Art::City::CityLayout& layout_;
    std::map<const Engine::Object*, CarWatch> cars_;
    std::map<const Engine::Object*, bool> offRoad_;
    std::vector<CarWatch> gone_;
    std::vector<ViewCount> views_; ///< two per district: on foot, at the wheel
    Engine::Ref<Game::Vehicle::DrivableVehicle> heroCar_;
    int mostVehicles_ = 0, mostPeople_ = 0, overCapFrames_ = 0, slotMismatchFrames_ = 0;
    double clearTime_ = 0, offLineTime_ = 0, cruiseShare_ = 0;
    long kerbSamples_ = 0, offKerb_ = 0, sharpTurns_ = 0, wentRound_ = 0;
    double sharpTurnShare_ = 0;
    std::map<std::pair<int, int>, long> offKerbPlaces_; ///< samples off the carriageway, by 10 m square
    long offKerbBy_[std::size(OffKerbPlaceNames)] = {}; ///< the same by where they were
    std::vector<float> spawnDistances_[2]; ///< metres from the camera of each car as it came out: on foot, driving
    bool driving_ = false;                 ///< the hero drove in the last frame counted
    std::map<const Engine::Object*, PersonWatch> people_;
    std::vector<PersonWatch> gonePeople_;
    int peopleBefore_ = 0, leftNow_ = 0, walkersOut_ = 0, mostOver_ = 0;
    int broughtOverCap_ = 0, overCapNotWalkers_ = 0; ///< frames
    double peopleOver_ = 0, peopleOverRun_ = 0, peopleOverLongest_ = 0;
    std::string peopleOverWho_; ///< who the people were at the end of their longest time over the cap
    long frame_ = 0;
    std::map<const Engine::Object*, PursuitWatch> pursuits_; ///< the police cars on their way to the hero
    double chaseTime_ = 0, longestHeld_ = 0;
    long cornerJumpsBack_ = 0;
    Engine::Vec3 longestHeldAt_{0};
};

} // namespace DevTool
