/*
 * Runs a player-driven tank in two halves: the vehicle, which borrows a gun from the object pool
 * while someone drives and hurts people it runs into, and the controller, which turns the player's
 * axes into track forces, sound and effects. Init copies the vehicle's wheel and track lists into
 * the controller, takes effects from the pool and resets the driving state. Each fixed step then
 * applies torque, steering and brakes before reading the axes, so the forces answer the previous
 * step's input. The frame update only poses the wheels, gears and tracks from what the physics
 * wheels report. DeInit or DisableEngine must follow a ride, since the effects are borrowed and go
 * back to the pool there.
 */
#include "game/vehicles/Tank.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/controls/Controls.h"
#include "game/controls/panels/VehiclePanels.h"
#include "game/framework/pools/PoolManager.h"
#include "game/framework/sound/SoundManager.h"
#include "game/player/Player.h"
#include "game/traffic/Autopilot.h"

#include <cmath>

namespace Game::Vehicle {

namespace {

// Runs during static initialisation. The second registration happens only if the first one returns
// true.
const bool tankRegistered = Engine::Register<DrivableTank>() && Engine::Register<TankController>();

// The clamp on t keeps a long step from overshooting: going from 0.4 to 1.0 with t = 0.04 gives
// 0.424, and any t of 1 or more lands exactly on the target.
float EaseTowards(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

// Borrows an effect and hangs it on the given point so that it travels with the tank. Gives null
// when the prefab, the point or the pool manager is absent, so callers treat every effect as
// optional.
Engine::ParticleSystem* PooledEffect(Engine::SceneObject* prefab, Engine::Transform* at) {
    if (!prefab || !at || !PoolManager::Exists()) return nullptr;
    Engine::SceneObject& made = PoolManager::Instance().GetFromPool(*prefab, at->Position(), at->Rotation());
    made.GetTransform().SetParent(at, true);
    made.SetActive(true);
    auto* particles = made.Get<Engine::ParticleSystem>();
    if (!particles) particles = made.GetInChildren<Engine::ParticleSystem>(true);
    // Starts silent; from here on Emit decides in each fixed step whether it plays.
    if (particles) particles->Stop();
    return particles;
}

// Takes the caller's own reference so that it can be emptied here, which makes a second return of
// the same effect do nothing. The owner is fetched first because the effect is the only way to it.
void ReturnEffect(Engine::Ref<Engine::ParticleSystem>& effect) {
    if (!effect) return;
    Engine::SceneObject& owner = effect->Owner();
    effect.Reset(); // forgotten at once, so that a later use or return never touches another owner's effect
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&owner);
}

// Called every fixed step, so it acts only when the wanted state differs from the present one and
// does not call Play again on an effect that is already running.
void Emit(Engine::ParticleSystem* effect, bool on) {
    if (!effect || effect->IsPlaying() == on) return;
    on ? effect->Play() : effect->Stop();
}

} // namespace

// ---- the vehicle ----

bool DrivableTank::IsAbleToEnter() {
    // A tank that still has an autopilot driver aboard cannot be entered; it opens up once that
    // driver has left or been killed.
    if (const Autopilot* driver = GetInChildren<Autopilot>(true);
        driver && !driver->DriverExit && !driver->DriverWasKilled)
        return false;
    return DrivableVehicle::IsAbleToEnter();
}

void DrivableTank::Describe(Engine::Fields& fields) {
    DrivableVehicle::Describe(fields);
    fields.Add("GunController", &DrivableTank::GunController)
        .Add("WheelTransformLeft", &DrivableTank::WheelTransformLeft)
        .Add("WheelTransformsRight", &DrivableTank::WheelTransformsRight)
        .Add("WheelCollidersLeft", &DrivableTank::WheelCollidersLeft)
        .Add("WheelCollidersRight", &DrivableTank::WheelCollidersRight)
        .Add("UselessGearTransformsLeft", &DrivableTank::UselessGearTransformsLeft)
        .Add("UselessGearTransformsRight", &DrivableTank::UselessGearTransformsRight)
        .Add("TrackBoneTransformsLeft", &DrivableTank::TrackBoneTransformsLeft)
        .Add("TrackBoneTransformsRight", &DrivableTank::TrackBoneTransformsRight)
        .Add("TrackObjectLeft", &DrivableTank::TrackObjectLeft)
        .Add("TrackObjectRight", &DrivableTank::TrackObjectRight)
        .Add("ExhaustGasPoint", &DrivableTank::ExhaustGasPoint)
        .Add("Tower", &DrivableTank::Tower)
        .Add("MainGun", &DrivableTank::MainGun)
        .Add("MainGunOut", &DrivableTank::MainGunOut);
}

void DrivableTank::Drive(Character::Player& player) {
    DrivableVehicle::Drive(player);
    // The gun is optional, and one already held is kept, so driving again without getting out does
    // not borrow a second.
    if (!GunController || gunControll || !PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& made = pools.GetFromPool(*GunController);
    auto* gun = made.Get<TankGunController>();
    if (!gun) {
        Engine::Log::Error("{}: the gun template has no TankGunController", DebugName());
        pools.ReturnToPool(&made);
        return;
    }
    // The gun is shut down by the pool's return event and not by ReturnGun, so DeInit runs
    // whichever code sends the object back. The event holds a Ref and checks it, as the gun may be
    // gone by then.
    Engine::Ref<TankGunController> held = gun;
    pools.AddBeforeReturnEvent(&made, *this, [held](Engine::SceneObject&) {
        if (held) held->DeInit();
    });
    // The gun is placed at the tank's own origin before it is switched on, and initialised last,
    // once it is parented, active and remembered in gunControll.
    made.GetTransform().SetParent(&GetTransform(), false);
    made.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
    made.SetActive(true);
    gunControll = gun;
    gun->Init(*this, &player);
}

// Reached from both GetOut and DeInit; whichever comes second finds the reference empty and does
// nothing.
void DrivableTank::ReturnGun() {
    if (!gunControll) return;
    Engine::SceneObject& owner = gunControll->Owner();
    gunControll.Reset(); // forgotten before it goes, so that no later return takes it from another tank
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&owner);
}

void DrivableTank::GetOut() {
    DrivableVehicle::GetOut();
    ReturnGun();
}

void DrivableTank::DeInit() {
    DrivableVehicle::DeInit();
    ReturnGun();
}

// Damage is the fixed CrushDamage however hard the touch was, placed at the first contact point
// and credited to the current driver. Anything without a BaseStatusNPC on itself or above it is
// ignored.
void DrivableTank::OnCollisionSpecific(const Engine::Collision& collision) {
    Engine::SceneObject* other = collision.Object();
    if (!other || collision.Contacts.empty()) return;
    BaseStatusNPC* person = other->GetInParent<BaseStatusNPC>(true);
    if (!person) return;
    const Engine::ContactPoint& first = collision.Contacts.front();
    person->OnHit(DamageType::Collision, CurrentDriver.Get(), CrushDamage, first.Point, first.Normal, 0);
}

// ---- the player's controller ----

void TankController::Describe(Engine::Fields& fields) {
    VehicleController::Describe(fields);
    fields.Add("TrackOffset", &TankController::TrackOffset)
        .Add("TrackScrollSpeedMultipler", &TankController::TrackScrollSpeedMultipler)
        .Add("EngineTorqueCurve", &TankController::EngineTorqueCurve)
        .Add("EngineTorque", &TankController::EngineTorque)
        .Add("BrakeTorque", &TankController::BrakeTorque)
        .Add("MinEngineRPM", &TankController::MinEngineRPM)
        .Add("MaxEngineRPM", &TankController::MaxEngineRPM)
        .Add("MaxSpeed", &TankController::MaxSpeed)
        .Add("SteerTorque", &TankController::SteerTorque)
        .Add("EngineRunningAudioSource", &TankController::EngineRunningAudioSource)
        .Add("EngineRunningAudioClip", &TankController::EngineRunningAudioClip)
        .Add("WheelSlipPrefab", &TankController::WheelSlipPrefab)
        .Add("NormalExhaustGas", &TankController::NormalExhaustGas)
        .Add("HeavyExhaustGas", &TankController::HeavyExhaustGas);
}

bool TankController::HasEffects() const {
    return initedNormalExhaustGas || initedHeavyExhaustGas || !wheelParticles.empty();
}

// Clearing the handle lets this run repeatedly. Init calls it before subscribing, so a controller
// initialised twice still has one listener.
void TankController::RemoveVolumeListener() {
    if (!volumeListener) return;
    SoundManager::instance().GameSoundChanged.Remove(volumeListener);
    volumeListener = {};
}

void TankController::Init(DrivableVehicle& vehicle) {
    EnableEngine();
    VehicleController::Init(vehicle);
    SoundManager& sounds = SoundManager::instance();
    currentVolume = sounds.GetSoundValue();
    RemoveVolumeListener();
    // The engine is a sound of the world: its level follows the world's volume, which is 0 while the world is
    // muted. In the pause the fixed step stands still, so the source's own sound controller silences it there.
    Engine::Ref<TankController> self = this;
    volumeListener = sounds.GameSoundChanged.Add([self](float volume) {
        if (self) self->currentVolume = volume;
    });
    if (EngineRunningAudioSource) {
        EngineRunningAudioSource->Clip = EngineRunningAudioClip;
        EngineRunningAudioSource->Loop = true;
    }
    // The lists hold references to the tank's own parts, so torque and poses set through them act
    // on the vehicle itself.
    if (auto* tank = dynamic_cast<DrivableTank*>(&vehicle)) {
        WheelTransformLeft = tank->WheelTransformLeft;
        WheelTransformsRight = tank->WheelTransformsRight;
        WheelCollidersLeft = tank->WheelCollidersLeft;
        WheelCollidersRight = tank->WheelCollidersRight;
        UselessGearTransformsLeft = tank->UselessGearTransformsLeft;
        UselessGearTransformsRight = tank->UselessGearTransformsRight;
        TrackBoneTransformsLeft = tank->TrackBoneTransformsLeft;
        TrackBoneTransformsRight = tank->TrackBoneTransformsRight;
        TrackObjectLeft = tank->TrackObjectLeft;
        TrackObjectRight = tank->TrackObjectRight;
        ExhaustGasPoint = tank->ExhaustGasPoint;
    }
    // Worked out from the vehicle's own figure on each Init, so the driving skill never compounds:
    // 60 with a stat of 1.2 gives 72 every time. Without a player the factor is 1.
    MaxSpeed =
        vehicle.MaxSpeed * (player ? player->stats.GetPlayerStat(Character::Stats::StatsList::DrivingMaxSpeed) : 1.0f);
    // Effects left from an earlier Init go back before new ones are borrowed; otherwise their
    // references would be overwritten and the objects never returned.
    ReturnEffects();
    initedNormalExhaustGas = PooledEffect(NormalExhaustGas.Get(), ExhaustGasPoint.Get());
    initedHeavyExhaustGas = PooledEffect(HeavyExhaustGas.Get(), ExhaustGasPoint.Get());
    allWheelColliders.clear();
    for (auto* side : {&WheelCollidersLeft, &WheelCollidersRight})
        for (auto& wheel : *side)
            if (wheel) {
                // Wheels and their dust are added in the same order, left side first, because the
                // fixed step pairs the two lists by index.
                allWheelColliders.push_back(wheel);
                // Releases the brake that DeInit or Drowning left on.
                wheel->BrakeTorque = 0;
                if (Engine::ParticleSystem* dust = PooledEffect(WheelSlipPrefab.Get(), &wheel->GetTransform()))
                    wheelParticles.push_back(dust);
            }
    if (MainRigidbody) MainRigidbody->SetMaxAngularVelocity(MaxAngularVelocity);
    rotationValueLeft.assign(WheelCollidersLeft.size(), 0);
    rotationValueRight.assign(WheelCollidersRight.size(), 0);
    speed = acceleration = lastVelocity = 0;
    engineRPM = MinEngineRPM;
    motorInput = steerInput = 0;
    reversing = false;
}

// Drives one track; s is 1 for the left side and -1 for the right. Throttle 0.5 with full right
// steer gives the left 1.5, clamped to 1, and the right -0.5. With no throttle the sides get 1 and
// -1 and the tank turns on the spot.
void TankController::SideTorque(std::vector<Engine::Ref<Engine::PhysicsWheel>>& side, float s) {
    for (auto& wheel : side) {
        if (!wheel) continue;
        if (reversing) {
            // In reverse both sides pull alike and steering is left to the yaw torque in the fixed
            // step. The torque stops at ReverseSpeedLimit.
            wheel->MotorTorque = speed < ReverseSpeedLimit ? motorInput * EngineTorque : 0;
        } else if (wheel->IsGrounded() && std::abs(wheel->Rpm()) < MaxWheelRpm) {
            // A negative throttle counts as zero here: until the tank is reversing, pulling back
            // only brakes.
            float drive =
                std::clamp(std::clamp(motorInput, 0.0f, 1.0f) + std::clamp(steerInput * s, -1.0f, 1.0f), -1.0f, 1.0f);
            wheel->MotorTorque = EngineTorque * drive * EngineTorqueCurve.Evaluate(speed);
        } else {
            wheel->MotorTorque = 0;
        }
    }
}

void TankController::OnFixedStep() {
    BaseFixedStep();
    if (!IsInitialized || !engineEnabled || !MainRigidbody) return;
    float dt = Engine::Time::Delta();
    // Engine.
    if (speed > MaxSpeed) {
        // Over the limit the motors are cut but no brake is added, so the tank coasts back down to
        // MaxSpeed.
        for (auto& wheel : allWheelColliders)
            if (wheel) wheel->MotorTorque = 0;
    } else {
        SideTorque(WheelCollidersLeft, 1);
        SideTorque(WheelCollidersRight, -1);
    }
    // The third wheel stands for its whole track's contact with the ground. A side with fewer than
    // three wheels counts as off the ground.
    auto thirdGrounded = [](const std::vector<Engine::Ref<Engine::PhysicsWheel>>& side) {
        return side.size() > 2 && side[2] && side[2]->IsGrounded();
    };
    Engine::Transform& t = MainRigidbody->GetTransform();
    // Turning speed about the tank's own up axis. The steering torque below is withheld once it
    // reaches 1, which caps the turn, and its sign flips in reverse.
    float yawRate = std::abs(Engine::Math::Dot(MainRigidbody->AngularVelocity(), t.Up()));
    if ((thirdGrounded(WheelCollidersLeft) || thirdGrounded(WheelCollidersRight)) && yawRate < 1)
        MainRigidbody->AddRelativeTorque((reversing ? -Engine::Math::Up : Engine::Math::Up) *
                                             (steerInput * SteerTorque),
                                         Engine::ForceMode::Acceleration);
    // Braking.
    auto firstRpm = [](const std::vector<Engine::Ref<Engine::PhysicsWheel>>& side) {
        return !side.empty() && side.front() ? side.front()->Rpm() : 0.0f;
    };
    // The right side is asked only when the left has no wheels at all.
    float leadRpm = !WheelCollidersLeft.empty() ? firstRpm(WheelCollidersLeft) : firstRpm(WheelCollidersRight);
    for (auto& wheel : allWheelColliders) {
        if (!wheel) continue;
        // Three cases: with no throttle, a light brake holds a slow tank that is not steering;
        // pulling back while still rolling forward brakes in proportion, so -0.5 gives half of
        // BrakeTorque; otherwise the brakes are released, so reverse can pull.
        if (motorInput == 0)
            wheel->BrakeTorque =
                speed < SmoothBrakeSpeed && std::abs(steerInput) < 0.1f ? BrakeTorque / SmoothBrakeTorqueReducer : 0;
        else if (motorInput < -0.1f && leadRpm > MinSpeedToHardBrake)
            wheel->BrakeTorque = BrakeTorque * std::abs(motorInput);
        else
            wheel->BrakeTorque = 0;
    }
    // Inputs.
    motorInput = UI::Controls::GetAxis(ThrottleAxeName);
    steerInput = UI::Controls::GetAxis(SteerAxeName);
    // Pulling back at speed brakes first; reverse engages only when the lead wheel has slowed
    // below SpeedToReversing.
    reversing = motorInput < 0 && leadRpm < SpeedToReversing;
    // Both leading wheels must be under MoveDownRpm for the steering to swap. Reverse is left out
    // because the yaw torque already changes sign for it.
    if (!reversing && firstRpm(WheelCollidersLeft) < MoveDownRpm && firstRpm(WheelCollidersRight) < MoveDownRpm)
        steerInput = -steerInput;
    // A magnitude, so it is never negative and also counts sliding and falling; the signed forward
    // speed below is what the acceleration uses.
    speed = Engine::Math::Length(MainRigidbody->Velocity()) * ToShowSpeedMultipler;
    float forward = Engine::Math::Dot(MainRigidbody->Velocity(), t.Forward());
    acceleration = dt > 0 ? (forward - lastVelocity) / dt : 0;
    lastVelocity = forward;
    // Drag grows with forward acceleration, from 0 to at most 1, and is 0 when the tank slows or
    // gathers speed backwards.
    MainRigidbody->SetDrag(std::clamp(acceleration / AccelerationReducer, 0.0f, 1.0f));
    // The two sides are added before the sign is dropped, so turning on the spot with 50 and -50
    // cancels out and leaves the engine at MinEngineRPM.
    engineRPM = std::clamp(MinEngineRPM + std::abs(firstRpm(WheelCollidersLeft) + firstRpm(WheelCollidersRight)) *
                                              EngineRpmMultipler,
                           MinEngineRPM, MaxEngineRPM);
    ProceedEnginePitchSound(UI::Controls::GetAxis(ThrottleAxeName));
    // Effects.
    for (size_t i = 0; i < wheelParticles.size() && i < allWheelColliders.size(); ++i)
        Emit(wheelParticles[i].Get(),
             speed > SmokeInitMinSpeed && allWheelColliders[i] && allWheelColliders[i]->IsGrounded());
    Emit(initedNormalExhaustGas.Get(), speed < NormalExhaustMaxSpeed);
    Emit(initedHeavyExhaustGas.Get(), std::abs(motorInput) > 0.1f || std::abs(steerInput) > 0.1f);
}

void TankController::ProceedEnginePitchSound(float throttle) {
    if (!EngineRunningAudioSource) return;
    float dt = Engine::Time::Delta();
    Engine::AudioSource& source = *EngineRunningAudioSource;
    // Reverse throttle adds no load to the pitch, though it does count in the loudness below.
    float load =
        std::clamp(std::clamp(motorInput, 0.0f, 1.0f) + std::clamp(std::abs(steerInput), 0.0f, 0.5f), 0.35f, 0.85f);
    // With limits of 1000 and 6000, an engine at 1000 rpm under the lowest load of 0.35 gives
    // about 0.05 + 0.35 = 0.40, so a pitch of about 0.64.
    float target =
        Engine::Math::Lerp(0.4f, 1.0f, (engineRPM - MinEngineRPM / 1.5f) / (MinEngineRPM + MaxEngineRPM) + load);
    float p = EaseTowards(source.Pitch, target, 2 * dt);
    averageSpeed = EaseTowards(averageSpeed, speed, dt);
    float loudness = std::clamp(
        std::clamp(std::abs(motorInput), 0.0f, 1.0f) + std::clamp(std::abs(steerInput), 0.0f, 1.0f), 0.35f, 0.85f);
    // A muted world makes currentVolume 0, so the engine fades out instead of cutting off.
    source.Volume = EaseTowards(source.Volume, loudness * currentVolume, 2 * dt);
    // Letting go of the throttle sinks the pitch to 0.4 and sets reducePitch, which makes the next
    // rise gentler.
    if (std::abs(throttle) < 0.1f) {
        reducePitch = true;
        source.Pitch = EaseTowards(source.Pitch, 0.4f, 5 * dt);
    } else if (reducePitch) {
        // p is already only a short way from the present pitch, and this moves a fraction of that
        // way. With a step of 0.02 s and a gap of 0.5, p lies 0.02 higher and the pitch rises by
        // 0.002. The slow rise ends once the pitch is within 0.01 of p.
        source.Pitch = std::clamp(EaseTowards(source.Pitch, p, 5 * dt), 0.4f, 2.0f);
        if (std::abs(source.Pitch - p) < 0.01f) reducePitch = false;
    } else {
        source.Pitch = std::clamp(p, 0.4f, 2.0f);
    }
    if (!source.IsPlaying() && source.Clip) source.Play();
}

// Poses one side. The lists are matched by index but may differ in length or have gaps, so each is
// checked on its own.
void TankController::TrackVisuals(std::vector<Engine::Ref<Engine::PhysicsWheel>>& colliders,
                                  std::vector<Engine::Ref<Engine::Transform>>& models,
                                  std::vector<Engine::Ref<Engine::Transform>>& gears,
                                  std::vector<Engine::Ref<Engine::Transform>>& bones, std::vector<float>& rotation,
                                  Engine::Renderer* track) {
    float dt = Engine::Time::Delta();
    float turned = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (!colliders[i]) continue;
        // Summed up over frames, because the gears and the track texture need a total angle, while
        // the wheel models take their pose straight from the physics.
        if (i < rotation.size()) rotation[i] += colliders[i]->Rpm() * RpmMultipler * dt;
        Engine::Vec3 position;
        Engine::Quat spin;
        colliders[i]->GetWorldPose(position, spin);
        if (i < models.size() && models[i]) models[i]->SetPose(position, spin);
        // Puts the track bone under the wheel, along the wheel's own up axis: a radius of 0.4 and
        // an offset of 0.05 set it 0.45 below the centre.
        if (i < bones.size() && bones[i])
            bones[i]->SetPosition(position - colliders[i]->GetTransform().Up() * (colliders[i]->Radius + TrackOffset));
        // The last wheel present decides how far the gears and the track have moved.
        if (i < rotation.size()) turned = rotation[i];
    }
    // The idle gears turn with the track they carry.
    for (auto& gear : gears)
        if (gear) gear->SetLocalEuler(Engine::Vec3(turned, 0, 0));
    if (track) track->SetTextureOffset(Engine::Vec2(0, turned / OffsetReducer * TrackScrollSpeedMultipler));
}

void TankController::OnFrame() {
    // Does not ask whether the engine is enabled, so wheels that roll on after it is disabled
    // still look right.
    if (!IsInitialized) return;
    TrackVisuals(WheelCollidersLeft, WheelTransformLeft, UselessGearTransformsLeft, TrackBoneTransformsLeft,
                 rotationValueLeft, TrackObjectLeft.Get());
    TrackVisuals(WheelCollidersRight, WheelTransformsRight, UselessGearTransformsRight, TrackBoneTransformsRight,
                 rotationValueRight, TrackObjectRight.Get());
}

void TankController::Drowning() {
    VehicleController::Drowning();
    for (auto& wheel : allWheelColliders)
        if (wheel) wheel->BrakeTorque = BrakeTorque;
}

void TankController::ReturnEffects() {
    ReturnEffect(initedNormalExhaustGas);
    ReturnEffect(initedHeavyExhaustGas);
    for (auto& dust : wheelParticles) ReturnEffect(dust);
    wheelParticles.clear();
}

// Clearing engineEnabled makes the fixed step return early, so it cannot start the sound again.
void TankController::DisableEngine() {
    VehicleController::DisableEngine();
    ReturnEffects();
    if (EngineRunningAudioSource) EngineRunningAudioSource->Stop();
    engineEnabled = false;
}

void TankController::DeInit(std::function<void()> callbackAfterDeInit) {
    engineEnabled = false;
    RemoveVolumeListener();
    // Copied first, so the same wheels are let go below whatever BaseDeInit or the callback does
    // to the list.
    std::vector<Engine::Ref<Engine::PhysicsWheel>> held = allWheelColliders;
    BaseDeInit(callbackAfterDeInit);
    if (EngineRunningAudioSource) EngineRunningAudioSource->Stop();
    ReturnEffects();
    for (auto& wheel : held)
        if (wheel) {
            // A wheel keeps the last torque it was given, so without this an empty tank could
            // drive on. The brake then holds it until the next Init.
            wheel->MotorTorque = 0;
            wheel->BrakeTorque = BrakeTorque * DeInitBrakeMultipler;
        }
    allWheelColliders.clear();
}

} // namespace Game::Vehicle
