/*
 * Turns game events into progress on long-term goals. A typical handler first decides whether the
 * event counts, then moves achiveCounter in the shared record and calls AchievComplite once the
 * target is met. Init writes a fresh record and must come before LoadAchiev, which lays the saved
 * state over it. The goals with a list also save what is left of it under a second key, the taxi
 * goal converts its clock to and from the counter, and the collection goals copy their counts from
 * CollectionPickUpsManager instead of keeping their own.
 */
#include "game/quests/achievements/AchievementKinds.h"

#include "engine/scene/Time.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/Player.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/Tank.h"
#include "game/vehicles/VehicleStatus.h"

#include <algorithm>

namespace Game {

// The && chain stops at the first Register that returns false, and the kinds after it would then
// stay unregistered.
static const bool registered = Engine::Register<GetLevellAchievement>() && Engine::Register<DieAchievment>() &&
                               Engine::Register<KillAchievement>() && Engine::Register<DrownTankAchievement>() &&
                               Engine::Register<GetStoreAchievement>() && Engine::Register<CarThiefAchievement>() &&
                               Engine::Register<SuicideAchievment>() && Engine::Register<TaxiDriverAchievement>() &&
                               Engine::Register<GetVardelCollectionAchievement>() &&
                               Engine::Register<GetGorvantiCollectionAchievement>() &&
                               Engine::Register<GetQuorvelCollectionAchievement>();

namespace {

Vehicle::VehicleList ModelOf(const Vehicle::DrivableVehicle* vehicle) {
    // No vehicle and a vehicle without a VehicleSpecificPrefab both give None, so callers may pass
    // null.
    const Vehicle::VehicleSpecific* specific = vehicle ? vehicle->VehicleSpecificPrefab.Get() : nullptr;
    return specific ? specific->Name : Vehicle::VehicleList::None;
}

/// Removes the first entry equal to `value`; false when there is none.
template <class T>
bool TakeOut(std::vector<T>& list, T value) {
    // Only one entry goes per call: from {A, B, A} taking A leaves {B, A}, so a value listed twice
    // has to be met twice.
    auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// The remaining lists are saved as their enumeration values.
template <class T>
void StoreList(const std::vector<T>& list, const std::string& key) {
    // The numbers go into the player's save, so renumbering the enumeration would change what an
    // existing save means.
    std::vector<int> values;
    for (T entry : list) values.push_back(int(entry));
    BaseProfile::StoreArray(values, key);
}

/// The saved list, or nothing when none is stored or it cannot be read.
template <class T>
std::optional<std::vector<T>> ResolveList(const std::string& key) {
    try {
        // Nothing stored and an unreadable store end alike in nullopt, on which the callers keep
        // the list they already have.
        std::optional<std::vector<int>> values = BaseProfile::ResolveArray<int>(key);
        if (!values) return std::nullopt;
        std::vector<T> list;
        for (int value : *values) list.push_back(T(value));
        return list;
    } catch (const ProfileReadError&) {
        return std::nullopt;
    }
}

} // namespace

// Counted goals. The counter moves first and is then held against the target, so that a goal reads
// "20/20" exactly when it completes.

void GetLevellAchievement::Init() { achiveParams = SaveLoadAchievmentStruct(false, 0, TargetLevel); }

void GetLevellAchievement::GetLevelEvent(int level) {
    // The level is copied, not counted, so a jump from 19 to 21 still completes the goal.
    achiveParams.achiveCounter = level;
    if (achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

void DieAchievment::Init() { achiveParams = SaveLoadAchievmentStruct(false, 0, TargetDeaths); }

void DieAchievment::PlayerDeadEvent(DethType) {
    ++achiveParams.achiveCounter;
    if (achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

void KillAchievement::Init() { achiveParams = SaveLoadAchievmentStruct(false, 0, TargetKills); }

void KillAchievement::NpcKilledEvent(Engine::Vec3, Faction, HitEntity* victim, HitEntity* killer) {
    // Vehicles report their destruction through this event too when the victim is a VehicleStatus;
    // those are left out before the killer is looked at.
    if (dynamic_cast<Vehicle::VehicleStatus*>(victim)) return;
    // The killer is first resolved through DriverStatus::Behind, and the kill counts only if a
    // Player comes out of it.
    if (!dynamic_cast<const Character::Player*>(DriverStatus::Behind(killer))) return;
    if (++achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

void DrownTankAchievement::VehicleDrawingEvent(Vehicle::DrivableVehicle* vehicle) {
    // Only the hero's own dive counts: a police tank whose officer drives it into the sea is not his doing.
    if (!dynamic_cast<Vehicle::DrivableTank*>(vehicle)) return;
    // There is no counter here: the first event that passes both tests completes the goal.
    if (dynamic_cast<const Character::Player*>(DriverStatus::Behind(vehicle->CurrentDriver.Get()))) AchievComplite();
}

void GetStoreAchievement::Init() { achiveParams = SaveLoadAchievmentStruct(false, 0, TargetPurchases); }

void GetStoreAchievement::GetShopEvent() {
    if (++achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

// Goals with a list of their own, saved beside the record.

void CarThiefAchievement::Describe(Engine::Fields& fields) {
    Achievement::Describe(fields);
    fields.Add("carsYouNeed", &CarThiefAchievement::carsYouNeed);
}

void CarThiefAchievement::Init() {
    // The target is the length of the whole list, so it has to be taken before LoadAchiev swaps
    // carsYouNeed for the remainder. vehicleList keeps the full list.
    achiveParams = SaveLoadAchievmentStruct(false, 0, int(carsYouNeed.size()));
    vehicleList = carsYouNeed;
}

void CarThiefAchievement::SaveAchiev() {
    Achievement::SaveAchiev();
    // The base record holds only the numbers; without this second entry a reload would ask again
    // for models already taken.
    StoreList(carsYouNeed, ListKey());
}

void CarThiefAchievement::LoadAchiev() {
    Achievement::LoadAchiev();
    // A finished goal has no use for its remainder, so the stored list is not read.
    if (achiveParams.isDone) return;
    if (auto stored = ResolveList<Vehicle::VehicleList>(ListKey())) carsYouNeed = *stored;
}

void CarThiefAchievement::GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) {
    // An empty list is a goal with nothing to do, and never completes.
    if (!TakeOut(carsYouNeed, ModelOf(vehicle))) return;
    // With three models listed, the third match brings the counter to 3 of 3 and empties the list
    // in the same call; the empty list is what completes the goal.
    ++achiveParams.achiveCounter;
    if (carsYouNeed.empty()) AchievComplite();
}

void SuicideAchievment::Describe(Engine::Fields& fields) {
    Achievement::Describe(fields);
    fields.Add("deathYouNeed", &SuicideAchievment::deathYouNeed);
}

void SuicideAchievment::Init() {
    // As with the car list, the target is fixed from the full list before a load can shorten it.
    achiveParams = SaveLoadAchievmentStruct(false, 0, int(deathYouNeed.size()));
    DeathList = deathYouNeed;
}

void SuicideAchievment::SaveAchiev() {
    Achievement::SaveAchiev();
    StoreList(deathYouNeed, ListKey());
}

void SuicideAchievment::LoadAchiev() {
    Achievement::LoadAchiev();
    if (auto stored = ResolveList<DethType>(ListKey())) deathYouNeed = *stored;
}

void SuicideAchievment::PlayerDeadEvent(DethType cause) {
    // A cause that is not on the list, or was already used up, changes nothing.
    if (!TakeOut(deathYouNeed, cause)) return;
    ++achiveParams.achiveCounter;
    if (deathYouNeed.empty()) AchievComplite();
}

// The taxi's clock.

void TaxiDriverAchievement::Init() {
    achiveParams = SaveLoadAchievmentStruct(false, 0, int(StartTime));
    timeLeft = StartTime;
}

void TaxiDriverAchievement::SaveAchiev() {
    // The record stores seconds driven, not seconds left: with 450.5 s left it saves 600 - 450 =
    // 150, and LoadAchiev turns that back into 450 s. The counter is brought up to date only here,
    // not during the ride.
    achiveParams.achiveCounter = int(StartTime) - int(timeLeft);
    Achievement::SaveAchiev();
}

void TaxiDriverAchievement::LoadAchiev() {
    Achievement::LoadAchiev();
    timeLeft = StartTime - float(achiveParams.achiveCounter);
}

void TaxiDriverAchievement::GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) {
    // Any other model leaves the clock as it is; stopping it is left to getting out, dying or
    // being destroyed.
    if (ModelOf(vehicle) == Vehicle::VehicleList::Taxi) isTimerOn = true;
}

void TaxiDriverAchievement::GetOutVehicleEvent(Vehicle::DrivableVehicle*) { isTimerOn = false; }
void TaxiDriverAchievement::PlayerDeadEvent(DethType) { isTimerOn = false; }
void TaxiDriverAchievement::OnDestroy() { isTimerOn = false; }

void TaxiDriverAchievement::OnLateUpdate() {
    if (!isTimerOn) return;
    timeLeft -= Engine::Time::Delta();
    if (timeLeft > 0) return;
    // Stopped before completing, so that the next frame does not complete the goal a second time.
    isTimerOn = false;
    AchievComplite();
}

// The collectible sets.

void CollectionAchievement::Init() {
    Achievement::Init();
    CollectionPickUpsManager* sets = CollectionPickUpsManager::Instance();
    // If the manager has been replaced since the last Init, the listeners on the old one are taken
    // off first, or its events would go on moving this counter.
    if (CollectionPickUpsManager* old = listenedTo.Get(); old && old != sets) {
        old->OnManagerInitAction.RemoveAll(*this);
        old->OnElementTakenEvent.RemoveAll(*this);
    }
    listenedTo = sets;
    if (!sets) return;
    // Init runs again when a saved record cannot be read: one listener each, never two.
    sets->OnManagerInitAction.RemoveAll(*this);
    sets->OnElementTakenEvent.RemoveAll(*this);
    // Covers a manager that does its counting after this Init; LoadAchiev covers one that had
    // already finished.
    sets->OnManagerInitAction.Add(*this, [this] {
        if (CollectionPickUpsManager* manager = listenedTo.Get()) TakeCounts(*manager);
    });
    // This only keeps the shown count in step. Completion comes from PickUpCollectionEvent, not
    // from the counter reaching the target.
    sets->OnElementTakenEvent.Add(*this, [this](CollectionTypes type) {
        if (type == collectionType) ++achiveParams.achiveCounter;
    });
}

void CollectionAchievement::LoadAchiev() {
    Achievement::LoadAchiev();
    // Sets that were counted before the hub woke are not announced again.
    if (CollectionPickUpsManager* sets = listenedTo.Get(); sets && sets->initialized) TakeCounts(*sets);
}

void CollectionAchievement::TakeCounts(const CollectionPickUpsManager& sets) {
    auto count = [](const std::map<CollectionTypes, int>& counts, CollectionTypes type) {
        // A set the manager has no entry for counts as 0, where operator[] could not be used on a
        // const map.
        auto found = counts.find(type);
        return found == counts.end() ? 0 : found->second;
    };
    // Both numbers are overwritten, so the manager's counts win over whatever the saved record
    // held.
    achiveParams.achiveTarget = count(sets.totalAmmount, collectionType);
    achiveParams.achiveCounter = count(sets.countAmmount, collectionType);
}

void CollectionAchievement::PickUpCollectionEvent(const std::string& collection) {
    if (collection == CollectionPickUpsManager::Name(collectionType)) AchievComplite();
}

void CollectionAchievement::OnDestroy() {
    if (CollectionPickUpsManager* sets = listenedTo.Get()) {
        // The listeners capture this object, so they must be gone before it is.
        sets->OnManagerInitAction.RemoveAll(*this);
        sets->OnElementTakenEvent.RemoveAll(*this);
    }
}

} // namespace Game
