// The tasks of places and vehicles: reach a point, bring a vehicle to one or leave it there, steal one, be
// taken somewhere.

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/framework/pools/PoolManager.h"
#include "game/interface/quests/SearchProcessing.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/QwestTriggers.h"
#include "game/quests/tasks/QuestTasks.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game {

using Character::PlayerInteractionsManager;

namespace {

bool PlayerDrives() {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    return hub && hub->IsDrivingAVehicle();
}

/// Puts a pooled point of the hub's template at `position` into the task's `slot`. When it goes back to its
/// pool, whoever sends it, the task forgets it and its target, so that a point the pool has since handed to
/// another task is never taken back by this one.
template <class Point, class Task>
void TakePoint(Point* prefab, Task& task, Engine::Ref<Point> Task::*slot, Engine::Vec3 position) {
    // The slot stays as it was when there is no template or no pool manager, which is why callers
    // test point.Get() before they size the point.
    if (!prefab || !PoolManager::Exists()) return;
    GameEventManager& hub = GameEventManager::Required();
    PoolManager& pools = PoolManager::Instance();
    Point* point = pools.GetFromPool(*prefab, position);
    if (!point) return;
    std::shared_ptr<BaseTask> self = task.shared_from_this();
    // The callback holds the task weakly, so that it does not keep a finished task alive, and
    // lock() comes back empty once the task is gone.
    std::weak_ptr<BaseTask> owner = self;
    Engine::Ref<Point> held(point);
    // The callback undoes the links made below: the point's Task, the task's Target and its slot.
    // A new link between the two has to be cleared here as well.
    pools.AddBeforeReturnEvent(&point->Owner(), hub, [owner, held, slot](Engine::SceneObject&) {
        if (Point* returning = held.Get()) returning->Task.reset();
        if (auto alive = owner.lock()) {
            alive->Target.Reset();
            (static_cast<Task&>(*alive).*slot).Reset();
        }
    });
    point->Task = self;
    point->GetTransform().SetParent(&hub.GetTransform());
    // Placed again after parenting, so that the point ends at the given position wherever the hub
    // itself stands.
    point->GetTransform().SetPosition(position);
    task.Target = &point->GetTransform();
    task.*slot = point;
}

void ReturnToPool(Engine::Component* point) {
    if (point && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(point);
}

/// Once the player has left the vehicle, it goes back to its pool, or away when no pool owns it.
Engine::Routine PutVehicleAway(Engine::Ref<Vehicle::DrivableVehicle> vehicle) {
    // Vehicle and player are looked up afresh each frame, since either can disappear during the
    // wait. A vanished vehicle ends the routine; a missing player ends only the wait, and the
    // vehicle is still put away.
    while (true) {
        Vehicle::DrivableVehicle* left = vehicle.Get();
        if (!left) co_return;
        PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
        Character::Player* player = hub ? hub->Player() : nullptr;
        if (!player || !player->GetTransform().IsChildOf(left->GetTransform())) break;
        co_await Engine::NextFrame();
    }
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    Character::Player* player = hub ? hub->Player() : nullptr;
    // While the player is a transformer the vehicle is left where it stands, neither pooled nor
    // destroyed.
    if (player && player->IsTransformer) co_return;
    if (Vehicle::DrivableVehicle* left = vehicle.Get())
        if (!PoolManager::Exists() || !PoolManager::Instance().ReturnToPool(&left->Owner()))
            Engine::Destroy(left->Owner());
}

} // namespace

// Model and kind are tested apart and both must pass. None accepts even a vehicle without a
// specific prefab, while a named model refuses one. With checkKind false, a vehicle of the right
// model and the wrong kind still passes.
bool VehicleMatches(const Vehicle::DrivableVehicle& vehicle, Vehicle::VehicleList model, Vehicle::VehicleType kind,
                    bool checkKind) {
    const Vehicle::VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
    bool modelMatches = model == Vehicle::VehicleList::None || (specific && specific->Name == model);
    bool kindMatches = !checkKind || kind == Vehicle::VehicleType::Any || kind == vehicle.GetVehicleType();
    return modelMatches && kindMatches;
}

// Reach a point.

void ReachPointTask::Describe(Engine::Fields& fields) {
    BaseTask::Describe(fields);
    fields.Add("PointPosition", &ReachPointTask::PointPosition)
        .Add("AdditionalPointRadius", &ReachPointTask::AdditionalPointRadius);
}
const Engine::Fields& ReachPointTask::FieldList() const { return Engine::FieldsOf<ReachPointTask>(); }

void ReachPointTask::TaskStart() {
    BaseTask::TaskStart();
    TakePoint(GameEventManager::Required().QwestPointPrefab.Get(), *this, &ReachPointTask::point, PointPosition);
    // AdditionalPointRadius is added to a scale of one: 0 gives 1, 0.5 gives 1.5 on each axis. It
    // is set at every start, over whatever scale the pooled point had before.
    if (QwestPoint* placed = point.Get()) placed->GetTransform().SetLocalScale(Engine::Vec3(1 + AdditionalPointRadius));
}

void ReachPointTask::PointReachedEvent(Engine::Vec3, BaseTask* task) {
    if (task != this) return;
    // Emptied before Satisfied(), so that a later Finished() passes null and does not send the
    // point back a second time.
    point.Reset(); // the point returns itself
    Satisfied();
}

// Covers a task that ends with its point still standing. The Reset empties the slot even when no
// pool manager is left to run the callback from TakePoint.
void ReachPointTask::Finished() {
    ReturnToPool(point.Get());
    point.Reset();
    BaseTask::Finished();
}

// Bring a vehicle to a point.

void DriveToPointTask::Describe(Engine::Fields& fields) {
    BaseTask::Describe(fields);
    fields.Add("PointPosition", &DriveToPointTask::PointPosition)
        .Add("SpecificVehicleName", &DriveToPointTask::SpecificVehicleName)
        .Add("PointRadius", &DriveToPointTask::PointRadius)
        .Add("VehicleType", &DriveToPointTask::VehicleType);
}
const Engine::Fields& DriveToPointTask::FieldList() const { return Engine::FieldsOf<DriveToPointTask>(); }

void DriveToPointTask::PlacePoint() {
    TakePoint(GameEventManager::Required().QwestVehiclePointPrefab.Get(), *this, &DriveToPointTask::point,
              PointPosition);
    if (QwestVehiclePoint* placed = point.Get()) placed->SetRadius(PointRadius);
}

// A second call finds the slot empty and does nothing, so PointReachedByVehicleEvent and Finished
// can both call it.
void DriveToPointTask::ReturnPoint() {
    ReturnToPool(point.Get());
    point.Reset();
}

void DriveToPointTask::TaskStart() {
    // The task has to begin at the wheel: on foot, or with no hub to ask, it is spoiled before the
    // base start and no point is placed.
    if (!PlayerDrives()) {
        Spoiled();
        return;
    }
    BaseTask::TaskStart();
    PlacePoint();
}

void DriveToPointTask::PointReachedByVehicleEvent(Engine::Vec3, BaseTask* task, Vehicle::DrivableVehicle* vehicle) {
    // A wrong vehicle is ignored rather than punished: the point stays and the task goes on
    // waiting.
    if (task != this || !vehicle || !VehicleMatches(*vehicle, SpecificVehicleName, VehicleType)) return;
    ReturnPoint();
    Satisfied();
}

void DriveToPointTask::PlayerDeadEvent(DethType) { Spoiled(); }

// Which vehicle was left does not matter here. LeaveACarAtPointTask overrides this, since getting
// out is its goal.
void DriveToPointTask::GetOutVehicleEvent(Vehicle::DrivableVehicle*) { Spoiled(); }

void DriveToPointTask::Finished() {
    ReturnPoint();
    BaseTask::Finished();
}

// Leave a vehicle at a point.

void LeaveACarAtPointTask::Describe(Engine::Fields& fields) {
    DriveToPointTask::Describe(fields);
    fields.Add("Range", &LeaveACarAtPointTask::Range).Add("AtPointDialog", &LeaveACarAtPointTask::AtPointDialog);
}
const Engine::Fields& LeaveACarAtPointTask::FieldList() const { return Engine::FieldsOf<LeaveACarAtPointTask>(); }

void LeaveACarAtPointTask::TaskStart() {
    BaseTask::TaskStart();
    if (!PlayerDrives()) {
        Spoiled();
        return;
    }
    PlacePoint();
}

// Arriving only starts the dialog; the point stays, and the task is won in GetOutVehicleEvent.
// Only the model is compared here, and the kind counts when the player gets out.
void LeaveACarAtPointTask::PointReachedByVehicleEvent(Engine::Vec3, BaseTask* task, Vehicle::DrivableVehicle* vehicle) {
    if (task == this && vehicle && VehicleMatches(*vehicle, SpecificVehicleName, VehicleType, false))
        StartDialog(AtPointDialog);
}

void LeaveACarAtPointTask::GetOutVehicleEvent(Vehicle::DrivableVehicle* vehicle) {
    // The distance must be less than Range: with 10, 9.9 passes and 10 does not. A null vehicle
    // counts as far away, and the test of near has to stay first below, as it keeps VehicleMatches
    // from being handed a null vehicle.
    bool near = vehicle && Engine::Math::Distance(vehicle->GetTransform().Position(), PointPosition) < Range;
    if (!near || !VehicleMatches(*vehicle, SpecificVehicleName, VehicleType)) {
        Spoiled();
        return;
    }
    // The routine runs on the player's hub, not on this task, so it can go on waiting for him to
    // climb out after the task is satisfied.
    if (PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance())
        hub->StartRoutine(PutVehicleAway(Engine::Ref<Vehicle::DrivableVehicle>(vehicle)));
    Satisfied();
}

// Steal a vehicle.

void StealAVehicleTask::Describe(Engine::Fields& fields) {
    BaseTask::Describe(fields);
    fields.Add("SpecificVehicleName", &StealAVehicleTask::SpecificVehicleName)
        .Add("VehicleType", &StealAVehicleTask::VehicleType)
        .Add("countVisualMarks", &StealAVehicleTask::countVisualMarks)
        .Add("markVisualType", &StealAVehicleTask::markVisualType);
}
const Engine::Fields& StealAVehicleTask::FieldList() const { return Engine::FieldsOf<StealAVehicleTask>(); }

void StealAVehicleTask::TaskStart() {
    // Copied so that the filter holds plain values rather than the task, and does not depend on
    // how long the task lives.
    Vehicle::VehicleList model = SpecificVehicleName;
    Vehicle::VehicleType kind = VehicleType;
    SearchProcessing::Start<Vehicle::DrivableVehicle>(
        MakeSearch(), countVisualMarks, markVisualType,
        [model, kind](Vehicle::DrivableVehicle& vehicle) { return VehicleMatches(vehicle, model, kind); });
    BaseTask::TaskStart();
}

void StealAVehicleTask::GetIntoVehicleEvent(Vehicle::DrivableVehicle* vehicle) {
    if (vehicle && VehicleMatches(*vehicle, SpecificVehicleName, VehicleType)) Satisfied();
}

void StealAVehicleTask::Finished() {
    DropSearch();
    BaseTask::Finished();
}

// Be taken somewhere.

void TeleportPlayerToPositionTask::Describe(Engine::Fields& fields) {
    BaseTask::Describe(fields);
    fields.Add("targetPosition", &TeleportPlayerToPositionTask::targetPosition)
        .Add("targetRotarion", &TeleportPlayerToPositionTask::targetRotarion);
}
const Engine::Fields& TeleportPlayerToPositionTask::FieldList() const {
    return Engine::FieldsOf<TeleportPlayerToPositionTask>();
}

void TeleportPlayerToPositionTask::TaskStart() {
    BaseTask::TaskStart();
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    // The task is done within its own start when the hub returns true; otherwise it stays
    // unsatisfied.
    if (hub && hub->TeleportPlayerToPosition(targetPosition, targetRotarion)) Satisfied();
}

} // namespace Game
