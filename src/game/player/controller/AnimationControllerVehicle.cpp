// The body's side of getting into and out of a vehicle: the animator's get-in, get-out and jump-out states,
// and the seat: once a get-in clip ends, the hips ease onto the seat and the animator stops, so that the body
// holds its seated pose while the vehicle moves.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game::Character::CharacterController {

namespace {

constexpr float HipsTweenTime = 0.4f; ///< seconds from the get-in pose to the seat

Engine::Transform* SeatTarget() {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    Vehicle::DrivableVehicle* vehicle = hub ? hub->LastDrivableVehicle.Get() : nullptr;
    Vehicle::VehicleController* controller = vehicle ? vehicle->Controller() : nullptr;
    Vehicle::VehicleSpecific* specific = controller ? controller->Specific() : nullptr;
    return specific ? specific->ikTargets.SkeletonHipsTarget.Get() : nullptr;
}

} // namespace

void AnimationController::StartTweak() {
    tweakStart = true;
    Engine::Transform* target = SeatTarget();
    if (!MainAnimator) return;
    if (!MainAnimator->Enabled()) {
        StartRoutine(TweenHips(this, 0, target, HipsTweenTime));
        return;
    }
    StartRoutine(TweenHips(this, Engine::Time::FixedDelta(), target, HipsTweenTime));
    MainAnimator->SetEnabled(false);
}

Engine::Routine AnimationController::TweenHips(Engine::Ref<AnimationController> self, float timeStep,
                                               Engine::Ref<Engine::Transform> target, float maxPeriod) {
    auto hips = [&]() -> Engine::Transform* { return self && self->player ? self->player->GetHips() : nullptr; };
    auto snap = [&] {
        if (Engine::Transform* h = hips(); h && target) {
            h->SetPosition(target->Position());
            h->SetRotation(target->Rotation());
        }
    };
    if (timeStep <= 0) {
        co_await Engine::NextFrame();
        snap();
        co_return;
    }
    double start = Engine::Time::Now();
    float fraction = timeStep / maxPeriod;
    if (timeStep > maxPeriod) {
        snap();
        co_return;
    }
    for (int iteration = 0; self && Engine::Time::Now() <= start + maxPeriod && self->tweakStart; ++iteration) {
        float k = fraction * float(iteration);
        if (Engine::Transform* h = hips(); h && target) {
            h->SetPosition(Engine::Math::Lerp(h->Position(), target->Position(), std::clamp(k, 0.0f, 1.0f)));
            h->SetRotation(Engine::Math::Slerp(h->Rotation(), target->Rotation(), k));
        }
        co_await Engine::Wait(timeStep);
    }
    snap();
}

void AnimationController::SetGetInTrigger(Vehicle::DrivableVehicle& vehicle) {
    if (!MainAnimator) return;
    MainAnimator->SetTrigger(animatorHashes.GetInVehicle);
    MainAnimator->SetInt(animatorHashes.VehicleType, int(vehicle.GetVehicleType()));
}

void AnimationController::GetInOutVehicle(Vehicle::VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft,
                                          bool jump, bool jumpInAir) {
    if (!MainAnimator) return;
    Engine::Animator& animator = *MainAnimator;
    animator.SetInt(animatorHashes.VehicleType, int(vehicleType));
    animator.SetBool(animatorHashes.CharacterLeftFromVehicle, isLeft);
    animator.SetBool(animatorHashes.JumpOutVehicle, jump);
    if (isGettingIn) {
        animator.SetTrigger(animatorHashes.GetInVehicle);
        animator.SetBool(animatorHashes.ForceGetVehicle, force);
    } else {
        animator.SetTrigger(animatorHashes.GetOutVehicle);
        if (!jump) animator.SetBool(animatorHashes.ForceGetVehicle, force);
        if (jump && jumpInAir) animator.SetBool(animatorHashes.OnGround, false);
    }
    float delay = Engine::Time::Delta();
    if (const Engine::AnimationClip* clip = animator.GetCurrentClip(BaseLayer))
        delay = clip->Length * ExitTimeMultipler;
    if (!isGettingIn && animator.Owner().ActiveInHierarchy()) {
        isGetinOutState = true;
        ExitAnimEndDelay(delay);
    }
}

void AnimationController::StartInCar(Vehicle::VehicleType vehicleType, bool force, bool driverDead) {
    if (!MainAnimator) return;
    Engine::Animator& animator = *MainAnimator;
    animator.SetInt(animatorHashes.VehicleType, int(vehicleType));
    animator.SetBool(animatorHashes.ForceGetVehicle, force);
    animator.SetBool(animatorHashes.DeadInCar, driverDead);
    animator.SetTrigger(animatorHashes.StartInCar);
    isGetinOutState = true;
    const Engine::AnimationClip* clip = animator.GetCurrentClip(BaseLayer);
    ExitAnimEndDelay(clip ? clip->Length * ExitTimeMultipler : Engine::Time::Delta());
}

void AnimationController::ExitAnimEndDelay(float delay) {
    Engine::Ref<AnimationController> self = this;
    Invoke(
        [self] {
            if (self) self->ExitAnimEnd();
        },
        delay);
}

void AnimationController::ExitAnimStart() {
    if (isGetinOutState) return;
    if (player) {
        if (MainAnimator) MainAnimator->SetEnabled(true);
        player->SetEnabled(false);
    }
    isGetinOutState = true;
}

void AnimationController::ExitAnimEnd() {
    if (!isGetinOutState || !player) return;
    player->SetEnabled(true);
    if (coll) coll->SetEnabled(true);
    if (!player->IsTransformer) GetTransform().SetParent(nullptr);
    player->ResetRotation();
    isGetinOutState = false;
}

void AnimationController::NotAnimatedGetInOutVehicle(bool on, Engine::SceneObject* hidedObject) {
    if (hidedObject) hidedObject->SetActive(!on);
}

} // namespace Game::Character::CharacterController
