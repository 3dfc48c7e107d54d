// The avatar's side of vehicles: the walk to the door it was asked to enter, getting in and out with an
// animation or at once, and jumping out of a moving vehicle.

#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/pools/PoolManager.h"
#include "game/interface/map/MiniMap.h"
#include "game/player/DontGoThroughThings.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

#include <cmath>

namespace Game::Character {

namespace {

Engine::Routine JumpOut(Engine::Ref<Player> player, bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                        bool jumpInAir, bool revertYRotateOnFinish) {
    CharacterController::AnimationController* controller = player->AnimController();
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    Engine::Ref<Vehicle::DrivableVehicle> vehicle = hub ? hub->LastDrivableVehicle.Get() : nullptr;
    if (controller) {
        controller->SetTweakStart(false);
        controller->SetEnabled(true);
        controller->ExitAnimStart();
        if (controller->MainAnimator) controller->MainAnimator->SetEnabled(true);
        controller->GetInOutVehicle(vehicle ? vehicle->GetVehicleType() : Vehicle::VehicleType::Car, false, false, true,
                                    true, jumpInAir);
    }
    co_await Engine::NextFixedStep();
    if (!player) co_return;
    if (vehicle && vehicle->VehiclePoints.JumpOutPosition && !player->Dead)
        player->GetTransform().SetPosition(vehicle->VehiclePoints.JumpOutPosition->Position());
    if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraTarget(&player->GetTransform());
    co_await Engine::Wait(animationTimeLength);
    if (!player) co_return;
    Engine::Vec3 carVelocity(0);
    if (vehicle)
        if (Engine::RigidBody* body = vehicle->MainRigidbody()) carVelocity = body->Velocity();
    player->GetTransform().SetParent(nullptr);
    if (player->collider) player->collider->SetEnabled(true);
    if (player->rigidbody) player->rigidbody->SetKinematic(false);
    player->SetEnabled(true);
    if (player->CharacterSensor) player->CharacterSensor->SetActive(true);
    if (controller) controller->ExitAnimEnd();
    if (isReplaceOnRagdoll) {
        player->ReplaceOnRagdoll(canWakeUp, false);
        if (Engine::Transform* hips = player->GetRagdollHips()) {
            if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraTarget(hips);
            if (auto* body = hips->Owner().Get<Engine::RigidBody>())
                body->AddForce(carVelocity * 3.0f + Engine::Math::Up * 0.2f, Engine::ForceMode::VelocityChange);
        }
    }
    if (revertYRotateOnFinish) {
        player->GetTransform().SetForward(-player->GetTransform().Forward());
        // The view turns with the body, so that the hero runs on the way he faces now.
        if (CameraManager* camera = CameraManager::Instance(); camera && camera->ViewCamera)
            camera->ViewCamera->GetTransform().SetForward(player->GetTransform().Forward());
    }
    if (auto* guard = player->Get<DontGoThroughThings>()) guard->SetEnabled(true);
    player->ResetRotation();
}

} // namespace

void Player::GetInOutVehicle(bool isInOut, bool force, Vehicle::DrivableVehicle& vehicle, bool crash) {
    bool out = !isInOut;
    if (MiniMap* map = MiniMap::Instance()) isInOut ? map->SetTarget(vehicle.Owner()) : map->ResetTarget();
    if (animController) animController->SetEnabled(out);
    if (collider) collider->SetEnabled(out);
    if (auto* guard = Get<DontGoThroughThings>()) guard->SetEnabled(out);
    if (rigidbody && !IsTransformer) rigidbody->SetKinematic(isInOut);
    if (CharacterSensor) CharacterSensor->SetActive(out);
    if (isInOut) {
        SetEnabled(false);
        if (WaterEffect) WaterEffect->Stop();
        if (WeaponController* weapons = Weapons()) weapons->HideWeapon();
    } else {
        if (animController && animController->MainAnimator) animController->MainAnimator->SetEnabled(true);
        if (!vehicle.HasExitAnimation() || crash) ShowWeapon();
    }
    Engine::Vec3 offset(0);
    if (isInOut) {
        const Engine::Transform* door = DoorOf(vehicle);
        if (MoveToCarTimer < MoveToCarTimeout &&
            (door ? vehicle.HasEnterAnimationFrom(*door) : vehicle.HasEnterAnimation())) {
            vehicle.AnimateGetInOut = true;
            bool toLeft = vehicle.PointOnTheLeft(GetTransform().Position() + offset);
            if (animController)
                animController->GetInOutVehicle(vehicle.GetVehicleType(), true, force, toLeft, false, false);
        } else {
            EnterToVehicleInstantly(vehicle);
            MoveToCarTimer = 0;
        }
    } else {
        bool blocked = vehicle.IsDoorBlockedOffset(BlockedLayerMask, *this, offset, false);
        if (!blocked && !crash && vehicle.HasExitAnimation()) {
            vehicle.AnimateGetInOut = true;
            bool toLeft = vehicle.PointOnTheLeft(GetTransform().Position() + offset);
            if (!IsTransformer) GetTransform().SetPosition(vehicle.GetExitPosition(toLeft));
            if (animController)
                animController->GetInOutVehicle(vehicle.GetVehicleType(), false, force, toLeft, false, false);
        } else {
            ForcedOutOfTheVehicle(offset, vehicle);
        }
        vehicle.ResetDriver();
    }
    if (WeaponController* weapons = Weapons()) weapons->CheckReloadOnWakeUp();
    PlayerGetInOutVehicleEvent(isInOut);
}

void Player::ShowWeapon() {
    if (WeaponController* weapons = Weapons()) weapons->ShowWeapon();
}

void Player::EnterToVehicleInstantly(Vehicle::DrivableVehicle& vehicle) {
    vehicle.AnimateGetInOut = false;
    if (animController && animController->MainAnimator) animController->MainAnimator->SetEnabled(false);
    if (!IsTransformer)
        if (Engine::Transform* point = DoorOf(vehicle))
            GetTransform().SetPosition(point->Position()), GetTransform().SetRotation(Engine::Math::Identity);
    if (vehicle.IsControlsPlayerAnimations() || !animController) return;
    animController->SetGetInTrigger(vehicle);
    if (animController->MainAnimator) animController->MainAnimator->SetEnabled(false);
    animController->StartTweak();
}

void Player::ForcedOutOfTheVehicle(Engine::Vec3 offset, Vehicle::DrivableVehicle& vehicle) {
    GetTransform().SetParent(nullptr);
    if (animController && animController->MainAnimator) animController->MainAnimator->Rebind();
    vehicle.AnimateGetInOut = false;
    SetEnabled(true);
    GetTransform().SetPosition(vehicle.GetTransform().Position() + offset);
    if (animController) {
        animController->ExitAnimStart();
        animController->ExitAnimEnd();
    }
}

void Player::JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                                bool /*lookOnVehicleFirst*/, bool jumpInAir, bool revertYRotateOnFinish,
                                Vehicle::DrivableVehicle* vehicle) {
    if (IsTransformer) return;
    // The routine must outlive this component's disabling; it runs on the object.
    StartRoutine(JumpOut(this, canWakeUp, animationTimeLength, isReplaceOnRagdoll, jumpInAir, revertYRotateOnFinish));
    if (vehicle) vehicle->ResetDriver();
}

// While seated the hero's own collider is off; a hit box at the wheel takes the shots and blows meant for him
// and hands them on (the box forwards every hit to the hero).
void Player::ProceedDriverStatus(Vehicle::DrivableVehicle& vehicle, bool isGettingIn, float delayedActivateTime) {
    if (!PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    // A box left from a seat that was never left properly goes back before the new one is put in.
    if (initiatedDriverStatusGO) pools.ReturnToPool(initiatedDriverStatusGO.Get());
    if (!isGettingIn || !DriverStatusPrefab) return;
    Engine::SceneObject& box = pools.GetFromPool(*DriverStatusPrefab);
    initiatedDriverStatusGO = &box;
    Engine::Ref<Player> self = this;
    Engine::Ref<Vehicle::DrivableVehicle> seat = &vehicle;
    pools.AddBeforeReturnEvent(&box, *this, [self, seat](Engine::SceneObject& returned) {
        if (!self) return;
        if (seat && seat->CurrentDriver.Get() == self->InitiatedDriverStatus.Get()) seat->CurrentDriver.Reset();
        if (self->initiatedDriverStatusGO.Get() == &returned) {
            self->initiatedDriverStatusGO.Reset();
            self->InitiatedDriverStatus.Reset();
        }
    });
    const Vehicle::VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
    box.GetTransform().SetParent(&vehicle.GetTransform(), false);
    box.GetTransform().SetLocalPose(
        specific ? specific->PlayerDriverStatusPosition : Engine::Vec3(0),
        Engine::Math::Euler(specific ? specific->PlayerDriverStatusRotation : Engine::Vec3(0)));
    InitiatedDriverStatus = box.Get<DriverStatus>();
    if (!InitiatedDriverStatus) return;
    InitiatedDriverStatus->Init(Owner(), vehicle.DriverIsVulnerable());
    vehicle.CurrentDriver = InitiatedDriverStatus.Get();
    if (delayedActivateTime > 0) {
        box.SetActive(false);
        Invoke([this] { DelayedDriverStatusActivator(); }, delayedActivateTime);
    }
}

void Player::DelayedDriverStatusActivator() {
    if (initiatedDriverStatusGO) initiatedDriverStatusGO->SetActive(true);
}

void Player::WalkToDoor(Engine::Transform* door, Engine::Transform* other) {
    MoveToCar = true;
    CarToMove = door;
    otherDoor = other;
    doorToChoose = true;
    doorChoiceIn = DoorChoiceDelay;
    // A vehicle taken back into its pool mid-walk is soon put out again elsewhere: the walk ends with it rather
    // than follow its doors across the city.
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    Vehicle::DrivableVehicle* vehicle = hub ? hub->LastDrivableVehicle.Get() : nullptr;
    if (vehicle && PoolManager::Exists())
        PoolManager::Instance().AddBeforeReturnEvent(&vehicle->Owner(), this, &Player::VehicleWalkedToReturned);
}

void Player::VehicleWalkedToReturned(Engine::SceneObject& vehicle) {
    if (CarToMove && CarToMove->IsChildOf(vehicle.GetTransform())) CarToMove.Reset(), otherDoor.Reset();
}

Engine::Transform* Player::DoorOf(const Vehicle::DrivableVehicle& vehicle) const {
    if (CarToMove && CarToMove->IsChildOf(vehicle.GetTransform())) return CarToMove.Get();
    return vehicle.VehiclePoints.EnterPoint(0);
}

// The walking ground round a thin wall or a fence may be cut coarser than the wall itself: a way across it is
// looked along at the waist for walls before it is trusted.
bool Player::WayClear(const Engine::NavPath& path) const {
    static const Engine::LayerMask statics =
        Engine::Layers::Mask({"Default", "SimpleStaticObject", "ComplexStaticObject"});
    const Engine::LayerMask walls{statics.Bits & BlockedLayerMask.Bits};
    const Engine::Vec3 waist = Engine::Math::Up * Vehicle::DrivableVehicle::ExitWaistHeight;
    for (size_t i = 1; i < path.Corners.size(); ++i) {
        Engine::Vec3 along = path.Corners[i] - path.Corners[i - 1];
        float length = Engine::Math::Length(along);
        if (length > 1e-3f && Engine::Physics::Raycast(path.Corners[i - 1] + waist, along / length, length, walls,
                                                       Engine::TriggerInteraction::Ignore))
            return false;
    }
    return true;
}

bool Player::ChooseDoor(Vehicle::DrivableVehicle& vehicle) {
    Engine::Transform* best = nullptr;
    float shortest = Engine::Math::Infinity;
    for (Engine::Transform* door : {CarToMove.Get(), otherDoor.Get()}) {
        if (!door || vehicle.DoorBlocked(BlockedLayerMask, *door)) continue;
        Engine::Vec3 straight = door->Position() - GetTransform().Position();
        straight.y = 0;
        float way = Engine::Math::Length(straight);
        if (agent) {
            // A door point off the walking ground (inside the vehicle's own cut of it, or by a kerb) is planned
            // to the nearest spot on it. That spot may lie round the wall or the car beside it, so the plan
            // counts only where it ends at the door, or near it with nothing but the vehicle itself across the
            // last straight step.
            Engine::NavPath path = agent->CalculatePath(door->Position());
            if (path.Status == Engine::NavPathStatus::Invalid || path.Corners.empty() || !WayClear(path)) continue;
            Engine::Vec3 short_ = door->Position() - path.Corners.back();
            short_.y = 0;
            const float gap = Engine::Math::Length(short_);
            if (gap * gap > DistanceForDoor &&
                (gap > DoorStepReach || !vehicle.StepToDoorClear(path.Corners.back(), *door, BlockedLayerMask)))
                continue;
            way = path.Length() + gap;
        }
        if (way < shortest) shortest = way, best = door;
    }
    if (best) CarToMove = best;
    return best != nullptr;
}

void Player::WalkToCar(Engine::Vec2 moveInput) {
    MoveToCarTimer += Engine::Time::Delta();
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    Vehicle::DrivableVehicle* vehicle = hub ? hub->LastDrivableVehicle.Get() : nullptr;
    auto stop = [&] {
        MoveToCar = false;
        move = Engine::Vec3(0);
        if (agent) agent->SetEnabled(false);
        if (hub) hub->RemoveObstacles();
    };
    // Where no door can be come to, he gets in from where he stands, by the door he made for: the seating slides
    // him the rest of the way and, at the driver's door, plays its get-in clip, as it would had he reached it.
    // Popping him into the seat is kept for the time-out.
    auto getInFromHere = [&] {
        stop();
        hub->InteractionWithVehicle();
    };
    if (!vehicle || !CarToMove) return stop();
    if (vehicle->Speed() > BlocketMoveToCarSpeed) {
        MoveToCarTimer = 0;
        walkStalledFor = 0;
    } else if (MoveToCarTimer >= MoveToCarTimeout && hub->IsAbleToInteractWithVehicle()) {
        stop();
        hub->InteractionWithVehicle();
        return;
    }
    if (Engine::Math::Distance(GetTransform().Position(), vehicle->GetTransform().Position()) > RangeToStop)
        return stop();
    // Of a vehicle with a door on each side, the nearer is taken that he can come to and get in by; with
    // neither, the first, to come as near to it as he can. The choice waits until the vehicle has been cut
    // out of the walking ground, which takes a few frames, so that no way is planned through it.
    doorChoiceIn -= Engine::Time::Delta();
    if (doorToChoose && doorChoiceIn <= 0) {
        doorToChoose = false;
        lastDoor = straightToDoor = !ChooseDoor(*vehicle);
    }
    Engine::Vec3 door = CarToMove->Position();
    // Arrival is judged on the ground plane: a door point above or below the walker's feet (a kerb, a high
    // floor) still counts as reached.
    Engine::Vec3 toDoor = door - GetTransform().Position();
    toDoor.y = 0;
    // A push of the stick takes the walk back, unless it leads to the door anyway: a player who steers
    // the hero there, or still holds the way he came, wants him to get in.
    if (moveInput != Engine::Vec2(0)) {
        Engine::Transform* cam = CameraTransform();
        Engine::Vec3 forward = cam ? cam->Forward() : GetTransform().Forward();
        Engine::Vec3 right = cam ? cam->Right() : GetTransform().Right();
        forward.y = right.y = 0;
        Engine::Vec3 pushed = forward * moveInput.y + right * moveInput.x;
        const bool towardTheDoor =
            Engine::Math::Dot(toDoor, toDoor) <= DistanceForDoor ||
            (Engine::Math::Dot(pushed, pushed) > 1e-6f &&
             Engine::Math::Dot(Engine::Math::Normalize(pushed), Engine::Math::Normalize(toDoor)) >= PushTowardTheDoor);
        if (!towardTheDoor) return stop();
    }
    // With no door to get in by, the ground's way round to one is no use: he steps straight up to the first.
    if (agent && !straightToDoor) {
        if (!agent->Enabled()) agent->SetEnabled(true);
        agent->SetDestination(door);
    } else if (agent && agent->Enabled()) {
        agent->SetEnabled(false);
    }
    // At a door he cannot get in by (it has been blocked since he set out), or where his way ends short of
    // the door, or where he has come no nearer for a while: the other door if he can come to it, else in from
    // where he stands instead of treading on the spot short of it.
    const bool atTheDoor = Engine::Math::Dot(toDoor, toDoor) <= DistanceForDoor;
    const bool doorBlocked = atTheDoor && vehicle->DoorBlocked(BlockedLayerMask, *CarToMove);
    if (atTheDoor && !doorBlocked && hub->IsAbleToInteractWithVehicle()) {
        stop();
        hub->InteractionWithVehicle();
        return;
    }
    const bool stalled = !atTheDoor && WalkStalled(toDoor);
    const bool wayEnded = !atTheDoor && walkStalledFor >= WayEndedFor &&
                          (straightToDoor || (agent && agent->HasPath() && !agent->PathPending() &&
                                              agent->RemainingDistance() < WayEnded));
    if ((doorBlocked || wayEnded || stalled) && hub->IsAbleToInteractWithVehicle()) {
        Engine::Transform* here = CarToMove.Get();
        if (lastDoor || !ChooseDoor(*vehicle) || CarToMove.Get() == here) return getInFromHere();
        lastDoor = true;
        walkStalledFor = 0;
        return;
    }
    // The last step from where the walking ground ends up to a door inside the vehicle's cut of it is straight.
    const bool lastStep = agent && agent->HasPath() && !agent->PathPending() && agent->RemainingDistance() < WayEnded;
    Engine::Vec3 steer =
        agent && agent->HasPath() && !lastStep ? agent->SteeringTarget() - GetTransform().Position() : toDoor;
    steer.y = 0;
    move = SmoothVelocityVector(Engine::Math::Normalize(steer));
}

bool Player::WalkStalled(Engine::Vec3 toDoor) {
    // The way left along the path, which also shrinks while the walk goes round the vehicle to its far side;
    // the straight way only until there is a path, and again for the last step off its end to the door.
    const bool alongPath = agent && agent->HasPath() && !agent->PathPending() &&
                           std::isfinite(agent->RemainingDistance()) && agent->RemainingDistance() >= WayEnded;
    const float left = alongPath ? agent->RemainingDistance() : Engine::Math::Length(toDoor);
    const float dt = Engine::Time::Delta();
    // A new walk, a way now measured along the path, a nearer spot or a longer way round (a new plan) each
    // start the count again.
    if (MoveToCarTimer <= dt || alongPath != walkAlongPath || left < walkNearest - WalkProgress ||
        left > walkNearest + WalkReplanned) {
        walkNearest = left;
        walkAlongPath = alongPath;
        walkStalledFor = 0;
        return false;
    }
    walkStalledFor += dt;
    return walkStalledFor >= WalkStallTime;
}

Engine::Vec3 Player::SmoothVelocityVector(Engine::Vec3 v) { return velocityFilter.SmoothGroundDirection(v); }

} // namespace Game::Character
