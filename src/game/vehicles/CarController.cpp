/*
 * Drives a car from the player's input and keeps its gears, engine sound, brake lights and scratch
 * sparks in step with it. Init collects the wheels, sounds and gear widths; OnFrame only steers,
 * and OnFixedStep does the rest. There the order matters: speed is measured first, isBraking
 * follows from it, and BrakeEffect, ShiftGears and ProceedEnginePitchSound read both before forces
 * and torques are applied. DeInit stops the car and either finishes at once or waits for the door
 * animation, after which FinishDeInitNow completes the exit.
 */
#include "game/vehicles/CarController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/controls/Controls.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/player/Player.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

#include <cmath>

namespace Game::Vehicle {

namespace {

const bool carControllerRegistered = Engine::Register<CarController>();

// Clamping t keeps a long frame from overshooting: from 0 to 10, a t of 0.25 gives 2.5 and a t of
// 3 gives 10.
float EaseTowards(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

} // namespace

void CarController::Describe(Engine::Fields& fields) {
    VehicleController::Describe(fields);
    fields.Add("ScratchParticles", &CarController::ScratchParticles)
        .Add("minFrictionMaterial", &CarController::minFrictionMaterial)
        .Add("standartFrictionMaterial", &CarController::standartFrictionMaterial);
}

// Reverse is limited to half: a vehicle maximum of 200 with a player stat of 1.1 allows 220
// forward and 110 backward. Without a vehicle 100 is used, and without a player the factor is 1.
float CarController::CalcMaxSpeed(bool reverse) const {
    DrivableVehicle* vehicle = Vehicle();
    float max = vehicle ? vehicle->MaxSpeed : 100;
    if (reverse) max *= 0.5f;
    return max * (player ? player->stats.GetPlayerStat(Character::Stats::StatsList::DrivingMaxSpeed) : 1.0f);
}

// The result is signed and counts only motion along the car's nose: 10 m/s forward gives 36,
// rolling back gives a negative value, and a pure sideways slide gives 0.
float CarController::CalcSpeedKmh() const {
    if (!MainRigidbody) return 0;
    return Engine::Math::Dot(MainRigidbody->Velocity(), MainRigidbody->GetTransform().Forward()) * 3.6f;
}

void CarController::Init(DrivableVehicle& vehicle) {
    VehicleController::Init(vehicle);
    // The lists are emptied first, so that a controller used again does not keep the wheels of its
    // former car.
    wheels.clear();
    steerWheels.clear();
    for (Engine::PhysicsWheel* wheel : vehicle.AllWheels()) {
        wheel->BrakeTorque = 0;
        wheels.push_back(wheel);
    }
    if (auto* steering = vehicle.GetInChildren<SteeringWheels>(true))
        steerWheels = steering->Wheels;
    else if (auto* own = vehicle.Get<SteeringWheels>())
        steerWheels = own->Wheels;
    carSpecific = dynamic_cast<CarSpecific*>(Specific());
    vehicleStatus = vehicle.GetVehicleStatus();
    if (carSpecific) {
        // The vehicle's shared sound set is read first, and the car's own sounds then replace it
        // wherever they are present.
        if (VehicleSound* set = vehicle.SoundsPrefab.Get()) {
            engineSounds = set->EngineSounds;
            gearShiftSound = set->GearShiftSound;
        }
        if (!carSpecific->EngineSounds.empty()) engineSounds = carSpecific->EngineSounds;
        if (carSpecific->GearShiftSound) gearShiftSound = carSpecific->GearShiftSound;
        if (carSpecific->BrakeSound && BrakeAudioSource) {
            BrakeAudioSource->Clip = carSpecific->BrakeSound;
            BrakeAudioSource->Loop = true;
        }
        if (EngineAudioSource) EngineAudioSource->Pitch = StartPitch;
    }
    if (EngineAudioSource && !engineSounds.empty()) {
        EngineAudioSource->Clip = engineSounds.front();
        EngineAudioSource->Loop = true;
        EngineAudioSource->Play();
    }
    // Width in km/h of one gear's speed band. For example, a top speed of 200 and a
    // lastGearOverallPercentage of 0.25 give 200 * 0.75 / 5 = 30.
    speedToNextGear = CalcMaxSpeed(false) * (1 - lastGearOverallPercentage) / 5;
    // The top speed cancels out in this division, so fast and slow cars pause equally long between
    // shifts. The fallback avoids dividing by a zero band.
    shiftGearTimeOut = speedToNextGear > 0 ? CalcMaxSpeed(false) / (speedToNextGear * GearsCount) : 0.9f;
    currGear = 0;
    // Full pull from the first press: a pooled controller would otherwise start on whatever its last ride left.
    gearEffect = 1;
    // Drowning does nothing until this is set, and again after DeInit clears it.
    inited = true;
}

void CarController::Animate(DrivableVehicle& vehicle) {
    // Looked up here as well, so the door can open without Init having run before.
    carSpecific = dynamic_cast<CarSpecific*>(Specific());
    if (!carSpecific || !carSpecific->CarAnimator || !vehicle.AnimateGetInOut) return;
    carSpecific->CarAnimator->SetBool(CarSpecific::EnterInCarAnimatorBool, true);
    carSpecific->CarAnimator->SetTrigger(CarSpecific::LeftDoorOpenTrigger);
}

void CarController::OnFrame() {
    if (!IsInitialized) return;
    float steer = UI::Controls::GetAxis(SteerAxeName) * SteerMaxAngle;
    for (auto& wheel : steerWheels)
        if (wheel) wheel->SteerAngle = steer;
    // Falls by 2 per second and stops once it is at or below -1.
    if (hitTimer > -1) hitTimer -= Engine::Time::Delta() * 2;
}

// Strict on purpose of its callers' pull and pitch: one lifted or missing wheel, or a body tilted
// too far, is enough to answer false.
bool CarController::OnGround() const {
    if (wheels.empty() || !MainRigidbody) return false;
    for (const auto& wheel : wheels)
        if (!wheel || !wheel->IsGrounded()) return false;
    return MainRigidbody->GetTransform().Up().y >= HALFSQRTOFTWO;
}

void CarController::OnFixedStep() {
    VehicleController::BaseFixedStep();
    if (!IsInitialized) {
        // The controller is not active, so a squeal still playing is ended once; clearing
        // isBraking keeps later steps from repeating it.
        if (isBraking && BrakeAudioSource) {
            isBraking = false;
            BrakeAudioSource->Stop();
        }
        return;
    }
    speed = CalcSpeedKmh();
    float throttle = UI::Controls::GetAxis(ThrottleAxeName);
    float steer = UI::Controls::GetAxis(SteerAxeName);
    // Off both pedals the drivetrain holds the car back as a car in gear does, so a released W slows it to a
    // stand; at top speed under a held W the motor gives no torque either, and there the car must roll on.
    for (auto& wheel : wheels)
        if (wheel) wheel->Coasting = throttle == 0;
    // Truncation treats speeds below 1 km/h as standing: throttle -1 at 5 km/h brakes, but at 0.8
    // it already pulls backward.
    isBraking = throttle * std::trunc(speed) < 0;
    BrakeEffect();
    // Comes after isBraking is set, so the brakes still work with the engine off while the pull,
    // gears and pitch see a released pedal.
    if (!engineEnabled) throttle = 0;
    ShiftGears(throttle);
    ProceedEnginePitchSound(throttle);
    Engine::RigidBody* body = MainRigidbody.Get();
    DrivableVehicle* vehicle = Vehicle();
    if (!body || !vehicle) return;
    float dt = Engine::Time::Delta();
    // Input against the motion is let through even above the top speed; otherwise a car going too
    // fast downhill could not brake.
    bool opposing = (throttle < 0 && speed > 0) || (throttle > 0 && speed < 0);
    if (std::abs(speed) < CalcMaxSpeed(speed < 0) || opposing) {
        if (OnGround()) {
            float stat = player ? player->stats.GetPlayerStat(Character::Stats::StatsList::CarAcceleration) : 1.0f;
            // The push on the body needs all wheels on the ground and is weakened by gearEffect
            // just after a shift up. The wheel torque below depends on neither.
            body->AddRelativeForce(Engine::Math::Forward *
                                   (throttle * PullForce * dt * gearEffect * vehicle->Acceleration * stat));
        }
        for (auto& wheel : wheels) {
            if (!wheel) continue;
            // The torque is shared out, so a car with more wheels does not pull harder. While
            // braking, the drive is cut so it does not work against the brakes.
            wheel->MotorTorque = isBraking ? 0 : dt * throttle * EngineTorque / float(wheels.size());
            wheel->BrakeTorque = isBraking ? FullBrakeTorque : 0;
        }
    } else {
        // Over the top speed nothing pulls: torque left on a wheel would keep it driving.
        for (auto& wheel : wheels)
            if (wheel) wheel->MotorTorque = 0;
    }
    // The turning help flips sign in reverse and is zero at a standstill, so the car cannot spin
    // on the spot.
    float direction = speed > 0 ? 1.0f : speed < 0 ? -1.0f : 0.0f;
    body->AddRelativeTorque(Engine::Math::Up * (direction * steer * RotateForce * dt));
    vehicle->ApplyStabilization(Engine::Time::FixedDelta() * StabilizationForce);
}

// Moves at most one gear per call, then waits out shiftGearTimeOut. A shift up halves gearEffect,
// which starts climbing steadily back to 1 only after the wait and only while the throttle is
// held.
void CarController::ShiftGears(float throttle) {
    shiftGearTimer -= Engine::Time::Delta();
    if (shiftGearTimer > 0) return;
    if (std::abs(throttle) < 0.2f || std::abs(speed) < 0.1f) return;
    float g = float(currGear), s = speed, d = speedToNextGear;
    if (d <= 0) return;
    // Sets how fast the pull recovers: the higher the gear and the further the speed is through
    // its band, the slower. With a band of 30, gear 2 and 45 km/h, the car is half way through.
    float k = 1 - 0.5f * (g / GearsCount + (s - d * (g - 1)) / d);
    if (s <= 0 && currGear != 0) {
        currGear = 0;
        shiftGearTimer = shiftGearTimeOut;
    } else if (s > d && currGear <= 5 && s > d * g) {
        currGear += 1;
        gearEffect = 0.5f;
        // The pause starts with the shift, so the new gear is held before another is considered.
        shiftGearTimer = shiftGearTimeOut;
    } else if (currGear >= 2 && s + 0.5f * d < d * (g - 1)) {
        currGear -= 1;
        shiftGearTimer = shiftGearTimeOut;
    }
    gearEffect = EaseTowards(gearEffect, 1, std::abs(k) * Engine::Time::Delta());
}

// Pitch follows a smoothed speed within the current gear. Letting go of the throttle or braking
// sets reducePitch, which lowers the sound to idle; pressing again eases it back up before it
// follows the speed directly.
void CarController::ProceedEnginePitchSound(float throttle) {
    if (!MainRigidbody || !EngineAudioSource) return;
    float dt = Engine::Time::Delta();
    averageSpeed = EaseTowards(averageSpeed, speed, dt);
    float p = carSpecific ? carSpecific->PitchOffset : 0;
    float d = std::max(speedToNextGear, 0.001f);
    float low, target, high;
    if (currGear > 1) {
        low = p + 0.45f;
        // With a band of 30, gear 3, an average of 72 and no offset, the target is 72 / 90 = 0.8.
        // A shift up enlarges the divisor, which gives the drop in pitch.
        target = p + averageSpeed / (d * float(currGear));
        high = p + 2;
    } else {
        low = p + 0.4f;
        // Gears 0 and 1 start from the idle pitch: with no offset, 0.4 at rest and 0.8 at one full
        // band of speed.
        target = low + (std::abs(averageSpeed) / d + p) * low;
        high = p + 1.5f;
    }
    bool wasReducing = false;
    if (std::abs(throttle) < 0.1f) {
        reducePitch = true;
    } else {
        wasReducing = reducePitch;
        ProceedEngineSound(currGear);
    }
    float& pitch = EngineAudioSource->Pitch;
    if (isBraking) {
        reducePitch = true;
        pitch = EaseTowards(pitch, low, 5 * dt);
    } else if (wasReducing) {
        pitch = std::clamp(EaseTowards(pitch, target, 5 * dt), low, high);
        // Within 0.01 of the target the easing ends, and from the next call the pitch can follow
        // the speed without a jump.
        if (std::abs(pitch - target) < 0.01f) reducePitch = false;
    } else if (reducePitch) {
        pitch = EaseTowards(pitch, low, 5 * dt);
    } else if (OnGround()) {
        pitch = std::clamp(target, low, high);
    } else {
        // With the wheels off the ground, speed no longer guides the sound, so it drifts to half
        // of the upper limit.
        pitch = EaseTowards(pitch, high * 0.5f, high * dt);
    }
}

void CarController::ProceedEngineSound(int id) {
    if (engineSounds.empty() || !EngineAudioSource) return;
    // Gears beyond the list share the last clip: gear 6 with three clips uses index 2. The shift
    // sound is tied to a change of clip, so shifts between such gears are silent.
    const auto& clip = engineSounds[size_t(std::clamp(id, 0, int(engineSounds.size()) - 1))];
    if (EngineAudioSource->Clip.Get() != clip.Get()) {
        if (gearShiftSound && MainRigidbody)
            if (PointSoundManager* sounds = PointSoundManager::Instance())
                sounds->PlaySoundAtPoint(MainRigidbody->Position(), gearShiftSound.Get(), 1);
        EngineAudioSource->Clip = clip;
        EngineAudioSource->Play();
    }
    if (!EngineAudioSource->IsPlaying()) EngineAudioSource->Play();
}

void CarController::BrakeEffect() {
    if (!carSpecific) return;
    if (BrakeAudioSource) {
        // A squeal starts only at speed, then lasts as long as the brakes are held on the road.
        if (BrakeAudioSource->IsPlaying() != isBraking) {
            if (isBraking && std::abs(speed) > speedToNextGear)
                BrakeAudioSource->Play();
            else
                BrakeAudioSource->Stop();
        }
        // Tyres off the road cannot squeal, even while the brake is held.
        if (!OnGround()) BrakeAudioSource->Stop();
    }
    const auto& lights = carSpecific->Taillights;
    // The first lamp stands for all, so the lamps are switched only when the braking state
    // changes.
    if (!lights.empty() && lights.front() && lights.front()->ActiveSelf() != isBraking)
        for (const auto& light : lights)
            if (light) light->SetActive(isBraking);
}

void CarController::Particles(const Engine::Collision& collision) {
    if (collision.Contacts.empty() || !ScratchParticles || !PoolManager::Exists()) return;
    Engine::Vec3 n = collision.Contacts.front().Normal, v = collision.RelativeVelocity;
    // The double cross product removes the part of the velocity along the normal, leaving the unit
    // direction in which the car slides over the surface.
    Engine::Vec3 t = Engine::Math::Normalize(Engine::Math::Cross(Engine::Math::Cross(n, v), n));
    if (std::abs(Engine::Math::Dot(t, v)) <= minScratchVelocity) return;
    // This is the cosine between motion and surface. Moving 3 along a wall and 4 into it gives
    // 0.6; a pure scrape gives 1 and a head-on hit nearly 0, which makes no sparks.
    if (Engine::Math::Dot(t, Engine::Math::Normalize(v)) <= normalizedImpactAngle) return;
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& sparks =
        pools.GetFromPool(*ScratchParticles, collision.Contacts.front().Point, Engine::Math::LookRotation(t + v));
    sparks.SetActive(true);
    pools.ReturnToPoolWithDelay(&sparks, ScratchLifetime);
}

// Brakes the wheels and lets the car roll out, or kills its velocity at once when inMoment is set.
void CarController::StopVehicle(bool inMoment) {
    if (inMoment && MainRigidbody) MainRigidbody->SetVelocity(Engine::Vec3(0));
    for (auto& wheel : wheels)
        if (wheel) {
            wheel->MotorTorque = 0;
            wheel->BrakeTorque = BrakeTorque;
            wheel->Coasting = false; // whoever drives it next, the traffic's driver keeps his own pace
        }
    if (vehicleStatus && standartFrictionMaterial)
        if (auto* collider = vehicleStatus->Get<Engine::Collider>())
            collider->SetMaterial(standartFrictionMaterial.Get());
}

void CarController::Drowning() {
    if (!inited) return;
    VehicleController::Drowning();
    if (EngineAudioSource) EngineAudioSource->Stop();
    for (auto& wheel : wheels)
        if (wheel) wheel->BrakeTorque = BrakeTorque;
}

// One wheel on the ground is enough here, unlike in OnGround, so a tilted car can still be left; a
// car in the air cannot.
bool CarController::EnabledToExit() {
    for (const auto& wheel : wheels)
        if (wheel && wheel->IsGrounded()) return true;
    return false;
}

void CarController::DeInit(std::function<void()> callbackAfterDeInit) {
    // Has to run before the wheel list is cleared, or no wheel would receive the brake.
    StopVehicle(false);
    if (EngineAudioSource) EngineAudioSource->Stop();
    IsInitialized = false;
    wheels.clear();
    steerWheels.clear();
    DrivableVehicle* vehicle = Vehicle();
    CarSpecific* part = dynamic_cast<CarSpecific*>(Specific());
    inited = false;
    if (part && part->CarAnimator && vehicle && vehicle->AnimateGetInOut) {
        part->CarAnimator->SetBool(CarSpecific::EnterInCarAnimatorBool, false);
        part->CarAnimator->SetTrigger(CarSpecific::LeftDoorOpenTrigger);
        // The door animation plays before the vehicle's side of the exit completes.
        deInitAction = std::move(callbackAfterDeInit);
        // The timer may fire after the controller is gone, so it holds a Ref and tests it instead
        // of using a bare this.
        Engine::Ref<CarController> self = this;
        exitTimer = Invoke(
            [self] {
                if (self) self->FinishDeInitNow();
            },
            part->GetOutAnimationTime);
        return;
    }
    BaseDeInit(callbackAfterDeInit);
}

// Ends a waiting exit, either from the timer or earlier by a direct call. Cancelling the timer
// first prevents a second run.
void CarController::FinishDeInitNow() {
    exitTimer.Cancel();
    if (!deInitAction) return;
    // The action is taken out and the field cleared before the call, so a repeated call finds
    // nothing left to do.
    std::function<void()> action = std::move(deInitAction);
    deInitAction = nullptr;
    BaseDeInit(action);
}

} // namespace Game::Vehicle
