// The body's side of getting into and out of a vehicle: the animator's get-in, get-out and jump-out states,
// and the seat: once a get-in clip ends, the hands and feet reach for the vehicle's controls, the hips ease
// onto the seat and the animator stops, so that the body holds its seated pose while the vehicle moves.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/ik/ArmIK.h"
#include "game/ik/LookSolver.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game::Character::CharacterController {

namespace {

constexpr float HipsTweenTime = 0.4f; ///< seconds from the get-in pose to the seat

// Walks from the last drivable vehicle to its seat targets and gives null when a link is missing.
// The pointer leads into the vehicle's own data, so use it at once and do not store it.
const Vehicle::PlayerIKTargets* SeatTargets() {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    Vehicle::DrivableVehicle* vehicle = hub ? hub->LastDrivableVehicle.Get() : nullptr;
    Vehicle::VehicleController* controller = vehicle ? vehicle->Controller() : nullptr;
    Vehicle::VehicleSpecific* specific = controller ? controller->Specific() : nullptr;
    return specific ? &specific->ikTargets : nullptr;
}

/// Switches a limb on and sends it to `target`, fading in; a knee or elbow hint, when there is one, steers the bend.
void ReachFor(OstravelinIK::ArmIKThreadedController* limb, Engine::Transform* target, Engine::Transform* hint,
              bool arm) {
    if (!limb) return;
    limb->SetEnabled(true);
    // An arm gets full bend weight even without a hint; a leg gets it only together with one.
    if (arm) limb->solver->bendModifierWeight = 1;
    limb->SetTargetSmooth(target, 0);
    if (hint) {
        limb->solver->bendGoal = Engine::Ref<Engine::Transform>(*hint);
        limb->solver->bendModifierWeight = 1;
    }
}

} // namespace

// Seats the body: limbs to the controls, hips to the seat, animator off. Without seat targets the
// limbs and hips stay where they are, but the animator still stops and the spine look still
// starts.
void AnimationController::StartTweak() {
    tweakStart = true;
    const Vehicle::PlayerIKTargets* seat = SeatTargets();
    Engine::Transform* target = seat ? seat->SkeletonHipsTarget.Get() : nullptr;
    if (seat) {
        ReachFor(RightArm.Get(), seat->RightHand.Get(), nullptr, true);
        ReachFor(LeftArm.Get(), seat->LeftHand.Get(), nullptr, true);
        ReachFor(LeftLeg.Get(), seat->LeftLeg.Get(), seat->LeftLegHint.Get(), false);
        ReachFor(RightLeg.Get(), seat->RightLeg.Get(), seat->RightLegHint.Get(), false);
    }
    if (!MainAnimator) return;
    // With the animator already off there is no get-in pose to ease from, so a step of 0 makes
    // TweenHips snap at the next frame.
    if (!MainAnimator->Enabled()) {
        StartRoutine(TweenHips(this, 0, target, HipsTweenTime));
        return;
    }
    StartRoutine(TweenHips(this, Engine::Time::FixedDelta(), target, HipsTweenTime));
    // A running animator would keep writing its own pose over the hips, and OnAnimatorIK would
    // switch SpineIK off again.
    MainAnimator->SetEnabled(false);
}

// The references are held by value and tested after each wait, because the controller, the player
// or the vehicle may be gone before the tween ends. Clearing tweakStart stops it early.
Engine::Routine AnimationController::TweenHips(Engine::Ref<AnimationController> self, float timeStep,
                                               Engine::Ref<Engine::Transform> target, float maxPeriod) {
    auto hips = [&]() -> Engine::Transform* { return self && self->player ? self->player->GetHips() : nullptr; };
    // On the seat; from then on the spine looks along the view, also after an entry without a tween.
    auto snap = [&] {
        if (Engine::Transform* h = hips(); h && target) {
            h->SetPosition(target->Position());
            h->SetRotation(target->Rotation());
        }
        if (self && self->SpineIK && self->tweakStart) self->SpineIK->SetEnabled(true);
    };
    if (timeStep <= 0) {
        co_await Engine::NextFrame();
        snap();
        co_return;
    }
    double start = Engine::Time::Now();
    // Share of the tween per step: 0.02 s of 0.4 s gives 0.05. A step longer than the whole period
    // leaves nothing to ease and snaps.
    float fraction = timeStep / maxPeriod;
    if (timeStep > maxPeriod) {
        snap();
        co_return;
    }
    for (int iteration = 0; self && Engine::Time::Now() <= start + maxPeriod && self->tweakStart; ++iteration) {
        float k = fraction * float(iteration);
        if (Engine::Transform* h = hips(); h && target) {
            // The blend starts from where the hips are now, not from where they began, so k is a
            // share of the remaining way: 5% at iteration 1, then 10% of what is left, and so on.
            // The hips therefore close in sooner than a straight blend would.
            h->SetPosition(Engine::Math::Lerp(h->Position(), target->Position(), std::clamp(k, 0.0f, 1.0f)));
            h->SetRotation(Engine::Math::Slerp(h->Rotation(), target->Rotation(), k));
        }
        // With a period of 0.4 the threshold is 0.12, so at steps of 0.05 the spine starts to look
        // at iteration 3, well before the hips arrive.
        if (k >= maxPeriod * 0.3f && self->SpineIK) self->SpineIK->SetEnabled(true);
        co_await Engine::Wait(timeStep);
    }
    // Removes whatever distance is left. After an early stop the hips are still placed, but snap
    // leaves the spine look alone because tweakStart is false.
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
        // A jump out leaves ForceGetVehicle at its earlier value.
        if (!jump) animator.SetBool(animatorHashes.ForceGetVehicle, force);
        if (jump && jumpInAir) animator.SetBool(animatorHashes.OnGround, false);
    }
    // The wait is a share of the clip playing at this moment, or one frame when there is none.
    float delay = Engine::Time::Delta();
    if (const Engine::AnimationClip* clip = animator.GetCurrentClip(BaseLayer))
        delay = clip->Length * ExitTimeMultipler;
    // Only leaving is timed here. While isGetinOutState is set, OnAnimatorMove does nothing, and
    // ExitAnimEnd clears it when the delay is over.
    if (!isGettingIn && animator.Owner().ActiveInHierarchy()) {
        isGetinOutState = true;
        ExitAnimEndDelay(delay);
    }
}

// Starts the body in the vehicle's animator states, then runs the same timed ending as getting
// out, so ExitAnimEnd gives control back to the player.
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
    // The limbs let go during the first fifth of the delay, 0.4 s of a 2 s wait; ExitAnimEnd then
    // switches them off for good.
    for (auto* limb : {LeftArm.Get(), RightArm.Get(), LeftLeg.Get(), RightLeg.Get()})
        if (limb && limb->Enabled()) limb->PrepareDisableSmooth(delay * 0.2f);
    // The call comes later, when the controller may no longer exist, so the lambda holds a
    // reference it can test and not a bare this.
    Engine::Ref<AnimationController> self = this;
    Invoke(
        [self] {
            if (self) self->ExitAnimEnd();
        },
        delay);
}

// Opens the exit: the animator that StartTweak stopped runs again, and the player is disabled
// until ExitAnimEnd. A second call during the same exit does nothing.
void AnimationController::ExitAnimStart() {
    if (isGetinOutState) return;
    if (player) {
        if (MainAnimator) MainAnimator->SetEnabled(true);
        player->SetEnabled(false);
    }
    isGetinOutState = true;
}

void AnimationController::ExitAnimEnd() {
    // The flag makes the ending run once: a second timer that fires after it finds the flag
    // cleared and returns.
    if (!isGetinOutState || !player) return;
    player->SetEnabled(true);
    if (coll) coll->SetEnabled(true);
    for (auto* limb : {LeftArm.Get(), RightArm.Get(), LeftLeg.Get(), RightLeg.Get()})
        if (limb) limb->SetEnabled(false);
    if (SpineIK) SpineIK->SetEnabled(false);
    player->ShowWeapon();
    // The body leaves the vehicle's hierarchy, or it would go on moving with it; a transformer
    // keeps its parent.
    if (!player->IsTransformer) GetTransform().SetParent(nullptr);
    player->ResetRotation();
    isGetinOutState = false;
}

// The entry without animation: the given object is hidden while `on` is set and shown again
// otherwise.
void AnimationController::NotAnimatedGetInOutVehicle(bool on, Engine::SceneObject* hidedObject) {
    if (hidedObject) hidedObject->SetActive(!on);
}

} // namespace Game::Character::CharacterController
