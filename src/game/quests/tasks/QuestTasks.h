/*
 * Declares quest tasks as settings plus reactions to what the player does. The public fields hold
 * what a quest asks for, the private ones the state of a run. TaskStart sets a task going, the
 * event overrides compare what happened with the settings, and Finished clears up what is left.
 * The counter and the teleport override no events and decide inside TaskStart.
 * LeaveACarAtPointTask builds on DriveToPointTask, while the others derive from BaseTask directly.
 */
#pragma once
// The kinds of quest task: reach a point, bring a vehicle somewhere or leave it there, steal one, collect
// what enemies drop, reach a kill combo, a massacre with one weapon, buy an item, a teleport, and a counter
// that loops the quest back through earlier tasks.

#include "engine/core/Event.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/quests/BaseTask.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleType.h"

namespace Game {

class QwestPoint;
class QwestVehiclePoint;

/// A vehicle passes when its model and kind are those asked for (None and Any accept every one).
bool VehicleMatches(const Vehicle::DrivableVehicle& vehicle, Vehicle::VehicleList model, Vehicle::VehicleType kind,
                    bool checkKind = true);

class ReachPointTask : public BaseTask {
public:
    Engine::Vec3 PointPosition{0};
    // A scale rather than a length: TaskStart adds it to 1, so 0.5 gives a point scaled 1.5 times.
    float AdditionalPointRadius = 0;
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "ReachPointTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
    void PointReachedEvent(Engine::Vec3 position, BaseTask* task) override;
    void Finished() override;

private:
    // Empty whenever this task has no point out: before the start, once the point was reached, and
    // after the pool has taken it back.
    Engine::Ref<QwestPoint> point;
};

// The player has to be driving when it starts, and dying or getting out spoils it. A matching
// vehicle reaching the point wins it.
class DriveToPointTask : public BaseTask {
public:
    Engine::Vec3 PointPosition{0};
    Vehicle::VehicleList SpecificVehicleName = Vehicle::VehicleList::None;
    // Handed to the point as it is, unlike AdditionalPointRadius, which is added to 1.
    float PointRadius = 2;
    Vehicle::VehicleType VehicleType = Vehicle::VehicleType::Any;
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "DriveToPointTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
    void PointReachedByVehicleEvent(Engine::Vec3 position, BaseTask* task, Vehicle::DrivableVehicle* vehicle) override;
    void PlayerDeadEvent(DethType cause) override;
    void GetOutVehicleEvent(Vehicle::DrivableVehicle* vehicle) override;
    void Finished() override;

protected:
    void PlacePoint();
    void ReturnPoint();
    Engine::Ref<QwestVehiclePoint> point;
};

// Turns the meaning of getting out round: near the point and from a matching vehicle it wins the
// task, otherwise it spoils it. Death still spoils it through the inherited handler.
class LeaveACarAtPointTask : public DriveToPointTask {
public:
    float Range = 10; ///< metres from the point within which the vehicle may be left
    std::string AtPointDialog;
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "LeaveACarAtPointTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
    void PointReachedByVehicleEvent(Engine::Vec3 position, BaseTask* task, Vehicle::DrivableVehicle* vehicle) override;
    void GetOutVehicleEvent(Vehicle::DrivableVehicle* vehicle) override;
};

// Won on getting into a matching vehicle; with None and Any left as they are, the first vehicle
// entered will do.
class StealAVehicleTask : public BaseTask {
public:
    Vehicle::VehicleList SpecificVehicleName = Vehicle::VehicleList::None;
    Vehicle::VehicleType VehicleType = Vehicle::VehicleType::Any;
    int countVisualMarks = 3;
    std::string markVisualType = "Car";
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "StealAVehicleTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
    void GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) override;
    void Finished() override;
};

class CollectItemsTask : public BaseTask {
public:
    int InitialCountToCollect = 3;
    QwestPickupType PickupType = QwestPickupType::Phone;
    Faction TargetFaction = Faction::Gang;
    int MarksCount = 2;
    std::string MarksTypeNPC = "Kill";
    std::string MarksTypePickUp = "Pickup";
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "CollectItemsTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
    void NpcKilledEvent(Engine::Vec3 position, Faction victimFaction, HitEntity* victim, HitEntity* killer) override;
    void PickedQwestItemEvent(Engine::Vec3 position, QwestPickupType type, BaseTask* task) override;
    void PlayerDeadEvent(DethType cause) override;
    std::string TaskStatus() const override;
    void Finished() override;
    int ItemsCollected() const { return itemsCollected; }

private:
    int itemsCollected = 0;
};

// Sends the quest back until this task has been started TaskChecksCount times. With 2, the first
// start counts 1 and moves the quest to ReturnTask; the second counts 2 and satisfies the task.
// With 1 or less there is no loop.
class CounterTask : public BaseTask {
public:
    int TaskChecksCount = 2;
    // Not among the fields that Describe registers, and not owned here: the task it points to must
    // live as long as the quest may loop back.
    BaseTask* ReturnTask = nullptr;
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "CounterTask"; }
    const Engine::Fields& FieldList() const override;

    void Init(Qwest& qwest) override;
    void TaskStart() override;

private:
    // Reset in Init and not in TaskStart, since each pass round the loop starts this task again
    // and has to find the earlier count.
    int checkedCount = 0;
};

class ComboTask : public BaseTask {
public:
    bool WeaponDependent = true;
    WeaponNameList RequiredWeapon = WeaponNameList::Any;
    int RequiredComboCount = 10;
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "ComboTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
    void Finished() override;
    std::string TaskStatus() const override;
    /// One reported combo: the weapon, the streak's length.
    void CheckForComplite(WeaponNameList weapon, int comboMultiplier);

private:
    int maxComboAchieved = 0;
    Engine::ListenerId listener;
    bool listening = false;
};

class MassacreTask : public BaseTask {
public:
    int WeaponItemID = 0;
    int RequiredVictimsCount = 50;
    std::string MarksTypeNPC = "Kill";
    int MarksCount = 5;
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "MassacreTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
    void Finished() override;
    std::string TaskStatus() const override;
    void CheckForComplite(HitEntity* enemy);
    int Victims() const { return currVictimsCount; }

private:
    int currVictimsCount = 0;
    int defaultWeaponID = 0;
    bool replacedWeapon = false; ///< this start put the task weapon in place of the player's own
    bool started = false;
    Engine::ListenerId listener;
};

// Satisfied at once when the item is already bought and its MaxAmount is 1. An item that may be
// owned more than once has to be bought anew.
class BuyGameItemTask : public BaseTask {
public:
    int ItemID = 0;
    // Given only after the check for an item already owned, so a start that ends there pays
    // nothing.
    int AddMoneyBeforeStartTask = 0;
    bool InGems = false;
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "BuyGameItemTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
    void BuyItemEvent(GameItem* item) override;
    void Finished() override;

private:
    /// Shop buttons dark, no target, the exit glowing.
    void DeactivateHighLights();
};

// Waits for no event: TaskStart moves the player and, when the hub reports success, satisfies the
// task in the same call.
class TeleportPlayerToPositionTask : public BaseTask {
public:
    Engine::Vec3 targetPosition{0};
    // The spelling is also the key in Describe; renaming the member alone leaves that key as it
    // is.
    Engine::Quat targetRotarion = Engine::Math::Identity;
    static void Describe(Engine::Fields& fields);
    std::string_view TypeName() const override { return "TeleportPlayerToPositionTask"; }
    const Engine::Fields& FieldList() const override;

    void TaskStart() override;
};

} // namespace Game
