/*
 * Seats a driver's body in a car and puts a walker in its place when the driver leaves. InitDriver
 * takes the body, and the hit box that holds its health, from the pool. From there
 * InitOutOfVehicle prepares an exit that GetOut plays over several frames, or DropRagdoll throws
 * out a limp body within one call. Both ask for driverOnVehicle and clear it, so one seating gives
 * one walker. A completed exit of either kind stops the car and sends the traffic driver and this
 * object back to the pool.
 */
#include "game/traffic/DummyDriver.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/FactionsManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/npc/SmartHumanoidAnimationController.h"
#include "game/combat/npc/SmartHumanoidController.h"
#include "game/combat/npc/SmartHumanoidWeaponController.h"
#include "game/combat/npc/SpecificNPCLinks.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/sensors/WaterSensor.h"
#include "game/traffic/Autopilot.h"
#include "game/traffic/TrafficDriver.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

namespace Game {

static const bool dummyDriverRegistered = Engine::Register<DummyDriver>();

namespace {
/// The seated skeleton of the car's close-up part, or null when the part has none.
Engine::Transform* SeatSkeleton(const Vehicle::DrivableVehicle& vehicle, bool dead) {
    const Vehicle::VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
    if (!specific) return nullptr;
    // The result may be null here too. CopyTransformRecurse does nothing with a null source, and
    // InitDriver then falls back on the seat point.
    return dead ? specific->SkeletonDead.Get() : specific->Skeleton.Get();
}

/// A body that cannot get up again lies on as a corpse by itself. The walker it stood for is done and goes back:
/// left inactive, he stayed in the city unseen for the rest of the game, and held his pedestrian slot.
void ReturnFallenWalker(Engine::SceneObject& walker) {
    if (!walker.ActiveSelf() && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&walker);
}
} // namespace

void DummyDriver::Describe(Engine::Fields& fields) {
    fields.Add("DriverModel", &DummyDriver::DriverModel)
        .Add("DriverNPC", &DummyDriver::DriverNPC)
        .Add("DriverVehStatusPrefab", &DummyDriver::DriverVehStatusPrefab)
        .Add("forceGetOutAnimationLength", &DummyDriver::forceGetOutAnimationLength)
        .Add("getOutAnimationLength", &DummyDriver::getOutAnimationLength);
}

// Set from the walker that InitOutOfVehicle makes, before his exit is played, so listeners of
// DummyExitEvent can read it. DropRagdoll does not set it.
HumanoidStatusNPC* DummyDriver::InitedStatusNPC() const { return initedStatusNpc.Get(); }

// Without a model or a pool nothing changes and the seat counts as empty. The body has to come
// before the hit box, which hangs on the body's hips.
void DummyDriver::InitDriver(Vehicle::DrivableVehicle& vehicle) {
    if (!DriverModel || !PoolManager::Exists()) return;
    PoolManager& pool = PoolManager::Instance();
    driverOnVehicle = true;
    Engine::Transform& car = vehicle.GetTransform();
    Engine::SceneObject& body = pool.GetFromPool(*DriverModel, car.Position(), car.Rotation());
    body.GetTransform().SetParent(&GetTransform());
    initedDriverModel = &body;
    localDrivableVehicle = &vehicle;
    // A hit box this driver still holds is used again. Without a prefab there is none,
    // DriverStatus stays null, and the health is then not carried over to the walker.
    if (!driverStatusGO && DriverVehStatusPrefab) {
        Engine::SceneObject& status = pool.GetFromPool(*DriverVehStatusPrefab);
        Engine::Transform* hips = body.GetTransform().Find(HumanoidStatusNPC::HipsPath);
        status.GetTransform().SetParent(hips ? hips : &body.GetTransform(), false);
        const Vehicle::VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
        // The offset is local to the hips, so the hit box follows the body's pose. A car without a
        // close-up part puts it right on the hips.
        status.GetTransform().SetLocalPose(
            specific ? specific->DriverStatusPosition : Engine::Vec3(0),
            Engine::Math::Euler(specific ? specific->DriverStatusRotation : Engine::Vec3(0)));
        driverStatusGO = &status;
        Engine::Ref<DummyDriver> self = this;
        // Whichever way the hit box goes back, the reference is dropped with it, so the next
        // InitDriver takes a new one instead of one already in the pool.
        pool.AddBeforeReturnEvent(&status, *this, [self](Engine::SceneObject&) {
            if (self) self->driverStatusGO.Reset();
        });
    }
    DriverStatus = driverStatusGO ? driverStatusGO->Get<Game::DriverStatus>() : nullptr;
    if (DriverStatus) DriverStatus->Init(Owner(), vehicle.DriverIsVulnerable());
    vehicle.SetDummyDriver(this);
    pool.AddBeforeReturnEvent(&Owner(), *this, [self = Engine::Ref<DummyDriver>(this)](Engine::SceneObject&) {
        if (!self) return;
        // An exit cut short by the car's return leaves a half-made walker behind; he gets his body back.
        if (self->exiting) self->RestoreWalker(true);
        // The listeners belong to this one seating. This object is pooled, and kept ones would be
        // called when its next driver gets out.
        self->DummyExitEvent.Clear();
        if (self->driverStatusGO && PoolManager::Exists())
            PoolManager::Instance().ReturnToPool(self->driverStatusGO.Get());
    });
    // The object may have ended its last use with a dead driver.
    DriverDead = false;
    driverIdeal = SeatSkeleton(vehicle, false);
    if (driverIdeal) {
        // The root is copied too, so the body gets the same local place under this driver as the
        // skeleton has under its own parent.
        CopyTransformRecurse(driverIdeal.Get(), &body.GetTransform());
    } else if (Engine::Transform* seat = vehicle.VehiclePoints.DriverPosition.Get()) {
        // A car without a seated skeleton seats the body by its hips point; the body's own clip poses it.
        body.GetTransform().SetPose(seat->Position() + car.Rotation() * SeatToBody, car.Rotation());
    }
    if (auto* animator = body.Get<Engine::Animator>()) {
        animator->SetInt("VehicleType", int(vehicle.GetVehicleType()));
        // A pooled body may come back from a driver who died in his seat, with the flag that
        // DriverDie raised.
        animator->SetBool("DeadInCar", false);
        animator->SetBool("ForceGet", false);
    }
}

// Does nothing once the body is gone, so it may be called after an exit that has already returned
// it.
void DummyDriver::DeInitDriver() {
    if (!initedDriverModel) return;
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(initedDriverModel.Get());
    initedDriverModel.Reset();
    driverIdeal.Reset();
    initedStatusNpc.Reset();
    // The event that InitDriver hung on the hit box clears driverStatusGO, so it needs no reset
    // here.
    if (driverStatusGO && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(driverStatusGO.Get());
}

// Walks the model's children and looks up each by name in the ideal, so the order of the bones may
// differ. The first namesake wins. A bone without one keeps its pose, and so does everything below
// it.
void DummyDriver::CopyTransformRecurse(Engine::Transform* ideal, Engine::Transform* model) {
    if (!ideal || !model) return;
    model->SetLocalPosition(ideal->LocalPosition());
    model->SetLocalRotation(ideal->LocalRotation());
    model->SetLocalScale(ideal->LocalScale());
    for (size_t i = 0; i < model->ChildCount(); ++i) {
        Engine::Transform& child = model->Child(i);
        Engine::Transform* namesake = nullptr;
        for (size_t k = 0; k < ideal->ChildCount() && !namesake; ++k)
            if (ideal->Child(k).Owner().Name() == child.Owner().Name()) namesake = &ideal->Child(k);
        if (namesake) CopyTransformRecurse(namesake, &child);
    }
}

void DummyDriver::DeInitTrafficDriver() {
    if (!localDrivableVehicle || !PoolManager::Exists()) return;
    if (auto* driver = localDrivableVehicle->Owner().GetInChildren<TrafficDriver>(true))
        PoolManager::Instance().ReturnToPool(driver);
}

// The body stays in the seat and takes the dead pose; a walker is made only if an exit follows.
void DummyDriver::DriverDie() {
    if (localDrivableVehicle && initedDriverModel)
        CopyTransformRecurse(SeatSkeleton(*localDrivableVehicle, true), &initedDriverModel->GetTransform());
    if (initedDriverModel)
        if (auto* animator = initedDriverModel->Get<Engine::Animator>()) animator->SetBool("DeadInCar", true);
    // Has to be set before the crew is let out: an exit begun from there reads it to choose the
    // pedestrian slot, the exit point and the length of the wait.
    DriverDead = true;
    DeInitTrafficDriver();
    if (!localDrivableVehicle) return;
    // A crew whose car blows up goes with it. Let out now, the officer would stand up in his seat, inside the hull
    // the wreck takes over, and the blast would lay his body there: the physics shoots it out of the hull at
    // hundreds of metres a second or leaves it thrashing inside.
    const Vehicle::VehicleStatus* hull = localDrivableVehicle->GetVehicleStatus();
    if (!hull || !hull->IsBlowingUp())
        if (auto* autopilot = localDrivableVehicle->Owner().GetInChildren<Autopilot>(true)) autopilot->DropPassangers();
    // Checked again, since letting the crew out runs other code that may have done away with the
    // car.
    if (localDrivableVehicle) localDrivableVehicle->StopVehicle();
}

void DummyDriver::InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) {
    if (!initedDriverModel || !driverOnVehicle || !DriverNPC || !localDrivableVehicle || !PoolManager::Exists()) return;
    // Cleared at once so that a second call cannot make a second walker. It is set again below if
    // the prefab turns out to have no BaseNPC.
    driverOnVehicle = false;
    Vehicle::DrivableVehicle& vehicle = *localDrivableVehicle;
    // The seat's own driver getting out leaves it as empty as no driver at all: a car nobody sits in is on nobody's
    // side, whoever drove it last.
    if (!vehicle.CurrentDriver || vehicle.CurrentDriver.Get() == DriverStatus.Get())
        if (Vehicle::VehicleStatus* status = vehicle.GetVehicleStatus()) status->Faction = Faction::NoneFaction;

    PoolManager& pool = PoolManager::Instance();
    Engine::SceneObject& walkerObject =
        pool.GetFromPool(*DriverNPC, initedDriverModel->GetTransform().Position(), GetTransform().Rotation());
    auto* walker = walkerObject.Get<BaseNPC>();
    if (!walker) {
        pool.ReturnToPool(&walkerObject);
        driverOnVehicle = true;
        return;
    }
    if (walker->WaterSensor) walker->WaterSensor->Reset();
    // Kept as a value for the return event: DriverDead may have changed by the time the walker
    // goes back, and a slot must be freed just when one was taken. A dead driver takes none.
    const bool tookSlot = !DriverDead;
    TrafficManager* traffic = TrafficManager::Instance();
    if (tookSlot && traffic) traffic->TakePedestrianSlot(walker);
    auto* controller =
        dynamic_cast<SmartHumanoidController*>(walker->ChangeController(BaseNPC::NPCControllerType::Smart));
    Engine::Ref<BaseNPC> walkerRef(walker);
    pool.AddBeforeReturnEvent(&walkerObject, *this, [walkerRef, tookSlot](Engine::SceneObject&) {
        if (walkerRef && walkerRef->WaterSensor) walkerRef->WaterSensor->Reset();
        if (tookSlot)
            if (TrafficManager* manager = TrafficManager::Instance()) manager->FreePedestrianSlot();
    });
    if (controller) controller->InitBackToDummyLogic();

    // These members outlive this call because the exit can end in two places: in GetOut, or in the
    // return event of this object when it is cut short. RestoreWalker serves both.
    exitWalker = walker;
    exitController = controller;
    exitColliders.clear();
    if (walker->SpecificNpcLinks)
        for (const auto& collider : walker->SpecificNpcLinks->ModelColliders) exitColliders.push_back(collider);
    exitBody = walker->NPCRigidbody;
    initedStatusNpc = dynamic_cast<HumanoidStatusNPC*>(walker->StatusNpc.Get());
    exiting = true;

    // Beside the driver under the same parent, he moves along with it during the exit.
    // RestoreWalker sets him free.
    walkerObject.GetTransform().SetParent(GetTransform().Parent());
    // As triggers on a kinematic body his colliders neither push the hull he climbs out of nor are
    // pushed by it.
    for (const auto& collider : exitColliders)
        if (collider) collider->SetTrigger(true);
    if (exitBody) exitBody->SetKinematic(true);
    // A driver shot down to 30 gets out with 30, not with the full health of a fresh walker.
    if (driverStatusGO && DriverStatus && walker->StatusNpc)
        walker->StatusNpc->Health.Current = DriverStatus->Health.Current;
    if (controller && controller->AnimationController)
        controller->AnimationController->StartInCar(int(vehicle.GetVehicleType()), force, DriverDead);
    StartRoutine(GetOut(force, disturber, isReplaceOnRagdoll));
}

// The disturber is held as a Ref because he may be gone by the end of the waits.
Engine::Routine DummyDriver::GetOut(bool force, Engine::Ref<HitEntity> disturber, bool isReplaceOnRagdoll) {
    co_await Engine::EndOfFrame();
    // While the routine waited, this driver may have gone back to the pool; RestoreWalker has then
    // cleared exiting and there is nothing left to play.
    if (!exiting || !exitWalker || !localDrivableVehicle) co_return;
    Vehicle::DrivableVehicle& vehicle = *localDrivableVehicle;
    if (exitController) {
        if (exitController->WeaponController) exitController->WeaponController->HideWeapon();
        // Switched off, the controller cannot steer him while the exit plays. RestoreWalker
        // switches it on again.
        exitController->Owner().SetActive(false);
    }
    const auto& exits = vehicle.VehiclePoints.EnterFromPositions;
    // Force goes before death here, but death goes before force in the wait below: a dead driver
    // pulled out leaves by point 2 and waits CorpseFallAnimationLength. If the point is missing he
    // stays where the body sat.
    const size_t exitIndex = force ? 2 : DriverDead ? 4 : 0;
    if (exitIndex < exits.size() && exits[exitIndex])
        exitWalker->GetTransform().SetPose(exits[exitIndex]->Position(), exits[exitIndex]->Rotation());
    // The hit box stays with the driver object, so the next car to seat this body carries only its own.
    if (driverStatusGO) driverStatusGO->GetTransform().SetParent(&GetTransform());
    if (initedDriverModel && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(initedDriverModel.Get());
    initedDriverModel.Reset();
    const float wait = DriverDead ? CorpseFallAnimationLength
                       : force
                           ? (vehicle.VehicleSpecificPrefab ? vehicle.VehicleSpecificPrefab->forceGetOutAnimationLength
                                                            : forceGetOutAnimationLength)
                           : getOutAnimationLength;
    co_await Engine::Wait(wait);
    if (!exiting || !exitWalker) co_return;

    // Copies, because RestoreWalker resets the members and both are needed after it.
    Engine::Ref<BaseNPC> walker = exitWalker;
    Engine::Ref<SmartHumanoidController> controller = exitController;
    // Comes before the ragdoll and the controller's logic, which need him solid, movable and free
    // of the car.
    RestoreWalker(false);
    HumanoidStatusNPC* status = initedStatusNpc.Get();
    if (DriverDead) {
        if (status) status->ReplaceOnRagdoll(false);
    } else {
        walker->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
        if (controller) controller->InitBackToDummyLogic();
        if (isReplaceOnRagdoll && status) {
            status->ReplaceOnRagdoll(true);
            if (Engine::Transform* hips = status->GetRagdollHips())
                if (auto* body = hips->Owner().Get<Engine::RigidBody>())
                    body->AddForce(GetTransform().Forward() * -DropForce);
        } else {
            // The exit point may lean with the car. Of a pose with pitch 12 and yaw 90 just the
            // yaw stays, so he stands upright.
            walker->GetTransform().SetEuler(Engine::Vec3(0, walker->GetTransform().Euler().y, 0));
        }
    }
    if (disturber && status) {
        status->OnStatusAlarm(disturber.Get());
        if (controller) controller->AddPersonalTarget(disturber.Get());
        // Just a forced exit counts as the player's crime; a driver who gets out by himself is
        // alarmed but reports nothing.
        if (disturber->Faction == Faction::Player && force && FactionsManager::Exists())
            FactionsManager::Instance().CommitedACrime();
    }
    if (DummyExitEvent.Count() > 0) {
        // Comes before a dead driver's walker goes back, so listeners still find him.
        DummyExitEvent();
        DummyExitEvent.Clear();
    }
    if (DriverDead && walker) ReturnFallenWalker(walker->Owner());
    if (localDrivableVehicle) localDrivableVehicle->StopVehicle();
    DeInitTrafficDriver();
    // The body went back before the wait, so this normally returns at once. The hit box goes back
    // through the event that ReturnSelf sets off.
    DeInitDriver();
    ReturnSelf();
}

// Undoes what InitOutOfVehicle and GetOut did to the walker. With toPool he goes back as well, for
// an exit cut short; without it he stays in the city.
void DummyDriver::RestoreWalker(bool toPool) {
    exiting = false;
    BaseNPC* walker = exitWalker.Get();
    if (exitController) {
        exitController->Owner().SetActive(true);
        if (exitController->WeaponController) exitController->WeaponController->ShowWeapon();
    }
    for (const auto& collider : exitColliders)
        if (collider) collider->SetTrigger(false);
    if (exitBody) exitBody->SetKinematic(false);
    if (walker) walker->GetTransform().SetParent(nullptr);
    exitColliders.clear();
    exitBody.Reset();
    exitController.Reset();
    exitWalker.Reset();
    if (toPool && walker && PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&walker->Owner());
}

void DummyDriver::ReturnSelf() {
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&Owner());
}

// Unlike the animated exit this leaves the exit members alone and is done when it returns.
// canWakeUp tells whether the body may get up again.
void DummyDriver::DropRagdoll(HitEntity* disturber, Engine::Vec3 direction, bool canWakeUp, bool isOnWater,
                              float waterHight) {
    if (!initedDriverModel || !driverOnVehicle || !DriverNPC || !PoolManager::Exists()) return;
    PoolManager& pool = PoolManager::Instance();
    Engine::SceneObject& walkerObject = pool.GetFromPool(*DriverNPC);
    auto* walker = walkerObject.Get<BaseNPC>();
    if (!walker) {
        pool.ReturnToPool(&walkerObject);
        return;
    }
    // Cleared only once a usable walker is there, so a failed try leaves the driver seated.
    driverOnVehicle = false;
    auto* status = dynamic_cast<HumanoidStatusNPC*>(walker->StatusNpc.Get());
    if (driverStatusGO && DriverStatus && status) status->Health.Current = DriverStatus->Health.Current;
    // Gives the walker the seated pose first, so that he starts limp from the way he sat.
    if (walker->RootModel && localDrivableVehicle)
        CopyTransformRecurse(SeatSkeleton(*localDrivableVehicle, false), &walker->RootModel->GetTransform());
    const Engine::Transform& seated = initedDriverModel->GetTransform();
    walkerObject.GetTransform().SetPose(seated.Position(), seated.Rotation());
    // The copy also moved the model's root to the skeleton's offset. The walker himself already
    // stands at the body's place, so that offset would count on top of it.
    if (walker->RootModel) walker->RootModel->GetTransform().SetLocalPosition(Engine::Vec3(0));
    walker->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
    const bool tookSlot = !DriverDead;
    if (tookSlot)
        if (TrafficManager* traffic = TrafficManager::Instance()) traffic->TakePedestrianSlot(walker);
    pool.AddBeforeReturnEvent(&walkerObject, *this, [tookSlot](Engine::SceneObject&) {
        if (tookSlot)
            if (TrafficManager* manager = TrafficManager::Instance()) manager->FreePedestrianSlot();
    });
    if (disturber) {
        auto* smart =
            dynamic_cast<SmartHumanoidController*>(walker->ChangeController(BaseNPC::NPCControllerType::Smart));
        if (status) status->OnStatusAlarm(disturber);
        if (smart) {
            smart->AddPersonalTarget(disturber);
            smart->InitBackToDummyLogic();
        }
        if (disturber->Faction == Faction::Player && FactionsManager::Exists()) {
            // A driver who may get up again is reported as a person attacked, through his hit
            // box's status; one who cannot, or who has no status, as a crime.
            if (canWakeUp && DriverStatus)
                FactionsManager::Instance().PlayerAttackHuman(*DriverStatus);
            else
                FactionsManager::Instance().CommitedACrime();
        }
    }
    if (status) {
        status->IsInWater = isOnWater;
        // Stored 1.6 lower than the height passed in: 10 becomes 8.4. Like the health, it is set
        // before the ragdoll takes his place.
        status->LastWaterHeight = waterHight - 1.6f;
        status->ReplaceOnRagdoll(canWakeUp);
        // The hips are asked for after the replacement, which makes the ragdoll. The length of
        // direction counts: one of length 2 pushes twice as hard.
        if (Engine::Transform* hips = status->GetRagdollHips())
            if (auto* body = hips->Owner().Get<Engine::RigidBody>()) body->AddForce(direction * DropForce);
        if (!canWakeUp) ReturnFallenWalker(walkerObject);
    }
    if (localDrivableVehicle) localDrivableVehicle->StopVehicle();
    DeInitTrafficDriver();
    // Here the body is still seated, so this call returns both it and the hit box.
    DeInitDriver();
    ReturnSelf();
}

} // namespace Game
