/*
 * Runs a two-wheeled vehicle from the moment it is mounted until its rider leaves or is thrown,
 * and bends the rider's arms and back to match the handlebar. While the bike is ridden its roll is
 * locked against physics and the controller writes the lean itself, so throwing a rider also means
 * freeing the locks. Each frame the controller turns the axes into steering, torque, gears and
 * brakes; the lean and the rider's bones follow in the late update. Body collisions and a trigger
 * that is active during the ride both lead to DropFrom for the player, while a dummy rider falls
 * through DropRider.
 */
#include "game/vehicles/Motorcycle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/combat/npc/DriverStatus.h"
#include "game/controls/Controls.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/player/sensors/WaterSensor.h"
#include "game/traffic/DummyDriver.h"
#include "game/vehicles/DrivableCar.h"
#include "game/vehicles/VehicleStatus.h"

namespace Game::Vehicle {

using Character::PlayerInteractionsManager;

namespace {

// The registrations run as a side effect of initialising this constant. The && chain stops at the
// first one that yields false, and the types after it would then stay unregistered.
const bool motorcycleRegistered = Engine::Register<DrivableMotorcycle>() && Engine::Register<MotorcycleSpecific>() &&
                                  Engine::Register<MotorcycleController>() && Engine::Register<BikeTrigger>() &&
                                  Engine::Register<MotorcicleHandsPositionController>();

int collisionSensorLayer = -1; ///< resolved when the first trigger wakes

/// Keeps pitch and yaw and eases the roll toward `target` degrees.
void EaseRoll(Engine::Transform& t, float target, float rate) {
    Engine::Vec3 euler = t.Euler();
    euler.z = Engine::Math::LerpAngle(euler.z, target, rate);
    t.SetEuler(euler);
}

} // namespace

// Lets the bike tip over: clearing the locks removes the roll lock that holds it upright under a
// rider. The inertia tensor is recalculated after the locks have changed, and also when there is
// no body to unlock.
void FreeTwoWheeler(DrivableVehicle& vehicle) {
    if (Engine::RigidBody* body = vehicle.MainRigidbody()) body->SetLocks({});
    vehicle.CalculateInertiaTensor();
}

void DrivableMotorcycle::Describe(Engine::Fields& fields) {
    DrivableVehicle::Describe(fields);
    fields.Add("DriverStatPoint", &DrivableMotorcycle::DriverStatPoint)
        .Add("BikeTrigger", &DrivableMotorcycle::BikeTrigger);
}

// Entry is refused only when the vehicle is flagged as deep in water and its sensor also reports
// water. A bike without a sensor can be entered anywhere.
bool DrivableMotorcycle::IsAbleToEnter() { return !(DeepInWater && WaterSensor && WaterSensor->InWater()); }

void DrivableMotorcycle::Init() {
    if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(true, true);
    ChangeColor(m_Renderers);
    if (!WaterSensor) WaterSensor = GetInChildren<Character::WaterSensor>(true);
    if (WaterSensor) WaterSensor->Init();
    if (PoolManager::Exists()) {
        // The pool keeps this callback beyond the call, so it holds a reference it can test rather
        // than a bare this. Freeing the bike here keeps a roll lock from the last ride from going
        // into the pool with it.
        Engine::Ref<DrivableMotorcycle> self = this;
        PoolManager::Instance().AddBeforeReturnEvent(&Owner(), *this, [self](Engine::SceneObject&) {
            if (self) FreeTwoWheeler(*self);
        });
    }
    Engine::RigidBody* body = MainRigidbody();
    // The locks are lifted only while the centre of mass is applied and then put back as they
    // were, so Init leaves a locked bike locked and a free one free.
    Engine::RotationLocks locks = body ? body->Locks() : Engine::RotationLocks{};
    if (body) body->SetLocks({});
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    if (body) body->SetLocks(locks);
}

// The base class goes first because the trigger looks up the vehicle's controller when it is
// switched on, and that has to be the controller of this ride.
void DrivableMotorcycle::Drive(Character::Player& player) {
    DrivableVehicle::Drive(player);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    ConstraintsSetup(true);
    Game::Vehicle::BikeTrigger::SwitchForRide(BikeTrigger.Get(), true);
}

void DrivableMotorcycle::GetOut() {
    DrivableVehicle::GetOut();
    Game::Vehicle::BikeTrigger::SwitchForRide(BikeTrigger.Get(), false);
}

// Motor torque is cleared along with the braking so that no wheel keeps driving against its brake.
// Zeroing the velocity stops the body at once instead of leaving it to slow down on the brakes.
void DrivableMotorcycle::StopVehicle() {
    for (Engine::PhysicsWheel* wheel : AllWheels()) {
        wheel->MotorTorque = 0;
        wheel->BrakeTorque = 400;
    }
    if (Engine::RigidBody* body = MainRigidbody()) body->SetVelocity(Engine::Vec3(0));
}

// Mounted, only roll is locked; pitch and yaw stay with physics so the bike can climb slopes and
// turn. Dismounted, all three axes are free.
void DrivableMotorcycle::ConstraintsSetup(bool isIn) {
    if (Engine::RigidBody* body = MainRigidbody())
        body->SetLocks(isIn ? Engine::RotationLocks{false, false, true} : Engine::RotationLocks{});
}

// Leans by half the steer value to the opposite sign: a steer of 30 aims at a roll of -15 degrees.
// At a frame time of 0.02 the rate is 0.3, so about a third of the gap closes per call.
void DrivableMotorcycle::SteerStabilization(float steer) {
    EaseRoll(GetTransform(), steer * -0.5f, 15 * Engine::Time::Delta());
}

// Enter point 0 serves the left side and 1 the right. A missing point falls back to the vehicle's
// own position, so the caller still gets a usable place.
Engine::Vec3 DrivableMotorcycle::GetExitPosition(bool toLeft) const {
    Engine::Transform* point = VehiclePoints.EnterPoint(toLeft ? 0 : 1);
    return point ? point->Position() : GetTransform().Position();
}

// Reports blocked only when both sides are; with one side hit it returns false but may still fill
// in the offset. The offset is zeroed first, so it holds a defined value when nothing is hit.
bool DrivableMotorcycle::IsDoorBlockedOffset(Engine::LayerMask blockedLayerMask, const Character::Player& driver,
                                             Engine::Vec3& offset, bool /*horizontalCheckOnly*/) const {
    const Engine::Transform& t = GetTransform();
    offset = Engine::Vec3(0);
    float maxHeight = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 1.2f;
    // The rays start at half the vehicle's height, so with the fallback of 1.2 they leave 0.6
    // above the origin, measured along the bike's own up.
    Engine::Vec3 middle = t.Position() + t.Up() * (maxHeight * 0.5f);
    Engine::Vec3 seat =
        VehiclePoints.DriverPosition ? VehiclePoints.DriverPosition->Position() : driver.GetTransform().Position();
    auto cast = [&](Engine::Vec3 direction, float length) {
        // A distance of zero or less switches the test off for that side, which then counts as
        // open.
        return length > 0 && Engine::Physics::Raycast(middle, direction, length, blockedLayerMask,
                                                      Engine::TriggerInteraction::Ignore);
    };
    bool left = cast(-t.Right(), ExitLeftMinDistance), right = cast(t.Right(), ExitRightMinDistance);
    if (left)
        if (Engine::Transform* p = VehiclePoints.EnterPoint(0)) offset = p->Position() - seat;
    if (right)
        if (Engine::Transform* p = VehiclePoints.EnterPoint(1)) offset = p->Position() - seat;
    // With both sides blocked this replaces the sideways offset set above: the way out is straight
    // up in world space, whatever the tilt of the bike.
    if (left && right) offset = Engine::Math::Up * ExitUpMinDistance;
    return left && right;
}

void DrivableMotorcycle::CollisionStep(const Engine::Collision& collision) {
    DrivableVehicle::CollisionStep(collision);
    // Leaving here on an empty contact list is what makes front() valid below.
    if (collision.Contacts.empty()) return;
    const Engine::ContactPoint& first = collision.Contacts.front();
    // Only the part of the relative velocity along the contact normal counts. Sliding along a wall
    // at 20 gives an impact near 0, while hitting it head on gives the full 20 in size.
    float impact = Engine::Math::Dot(collision.RelativeVelocity, first.Normal);
    if (auto* attached = dynamic_cast<MotorcycleController*>(controller.Get())) attached->DropFromSpeed(impact);
    if (impact <= SpeedForDrop || !DummyDriver || !DummyDriver->HaveDriver()) return;
    // Knocked off by a car: its driver is the one who did it.
    HitEntity* attacker = nullptr;
    if (Engine::SceneObject* other = collision.Object())
        if (auto* vehicle = other->GetInParent<DrivableVehicle>(true)) attacker = vehicle->CurrentDriver.Get();
    DropRider(attacker, first.Normal, true);
}

// Listens for damage to the dummy rider so that a hurt rider falls off. Nothing is subscribed
// without a pool manager, because the subscription is undone by the pool's before-return event.
void DrivableMotorcycle::SetDummyDriver(Game::DummyDriver* driver) {
    DrivableVehicle::SetDummyDriver(driver);
    if (!driver || !driver->DriverStatus || !PoolManager::Exists()) return;
    Engine::Ref<Game::DriverStatus> status = driver->DriverStatus;
    status->DamageEvent.Add(this, &DrivableMotorcycle::OnDriverStatusDamageEvent);
    Engine::Ref<DrivableMotorcycle> self = this;
    PoolManager::Instance().AddBeforeReturnEvent(&driver->Owner(), *this, [self, status](Engine::SceneObject&) {
        if (!self) return;
        // The driver object is pooled and can serve another vehicle later. Without this removal
        // its damage would still reach this bike.
        if (status) status->DamageEvent.Remove(self.Get(), &DrivableMotorcycle::OnDriverStatusDamageEvent);
        // With a controller attached the bike is being ridden, and clearing the locks would take
        // away the roll lock that ride depends on.
        if (!self->controller) FreeTwoWheeler(*self);
    });
}

void DrivableMotorcycle::OnDriverStatusDamageEvent(float damage, HitEntity* owner) {
    if (!owner || !DummyDriver || !DummyDriver->HaveDriver() || !DummyDriver->DriverStatus) return;
    Game::DriverStatus& rider = *DummyDriver->DriverStatus;
    // Away from the shooter, the harder the more the shot hurt.
    Engine::Vec3 away = Engine::Math::Normalize(owner->GetTransform().Position() - rider.GetTransform().Position()) *
                        (damage * -DamageForDropMultipler);
    DropRider(owner, away, !rider.Dead);
}

// Callers must have checked that DummyDriver is set and has a driver, since it is dereferenced
// here without a test. The reference to the bike is taken before the ragdoll call and tested after
// it, so the bike is touched again only if it still exists.
void DrivableMotorcycle::DropRider(HitEntity* attacker, Engine::Vec3 push, bool canWakeUp) {
    Engine::Ref<DrivableMotorcycle> self = this;
    DummyDriver->DropRagdoll(attacker, push, canWakeUp, false, 0);
    if (self) FreeTwoWheeler(*self);
}

void MotorcycleSpecific::Describe(Engine::Fields& fields) {
    CarSpecific::Describe(fields);
    fields.Add("DriverModel", &MotorcycleSpecific::DriverModel)
        .Add("Helm", &MotorcycleSpecific::Helm)
        .Add("HelmAngle", &MotorcycleSpecific::HelmAngle)
        .Add("FrontWheelPoint", &MotorcycleSpecific::FrontWheelPoint)
        .Add("MaxLeanAngle", &MotorcycleSpecific::MaxLeanAngle);
}

void MotorcycleController::Describe(Engine::Fields& fields) {
    CarController::Describe(fields);
    fields.Add("EngineTorque", &MotorcycleController::EngineTorque)
        .Add("MaxEngineRPM", &MotorcycleController::MaxEngineRPM)
        .Add("MinEngineRPM", &MotorcycleController::MinEngineRPM)
        .Add("SteerAngle", &MotorcycleController::SteerAngle)
        .Add("Brake", &MotorcycleController::Brake);
}

void MotorcycleController::Init(DrivableVehicle& vehicle) {
    CarController::Init(vehicle);
    // Stays false until the last line of Init. If the close-up part is of the wrong type, the
    // early return leaves OnFrame and OnLateUpdate idle instead of running on missing parts.
    IsInitialized = false;
    motorcycleSpecific = dynamic_cast<MotorcycleSpecific*>(Specific());
    if (!motorcycleSpecific) {
        Engine::Log::Error("{}: a motorcycle needs a MotorcycleSpecific as its close-up part", vehicle.DebugName());
        return;
    }
    mainDrivableVehicle = &vehicle;
    leanAngle = motorcycleSpecific->MaxLeanAngle;
    helm = motorcycleSpecific->Helm ? &motorcycleSpecific->Helm->GetTransform() : nullptr;
    // Scales the wheel's steer angle to the handlebar's. With a HelmAngle of 30 and a SteerAngle
    // of 40 the factor is 0.75, so a wheel steered by 20 turns the handlebar by 15. A SteerAngle
    // of 0 would divide by zero, hence the fallback of 1.
    helmAngleMultiplier = SteerAngle != 0 ? motorcycleSpecific->HelmAngle / SteerAngle : 1;
    helmStartRotation = helm ? helm->LocalEuler() : Engine::Vec3(0);
    if (MainRigidbody) {
        // Roll is locked so that physics cannot tip the bike under its rider; from here on
        // OnLateUpdate sets the lean.
        MainRigidbody->SetLocks({false, false, true});
        MainRigidbody->SetMass(BikeMass);
        MainRigidbody->SetMaxAngularVelocity(2);
    }
    FrontWheelCollider.Reset();
    RearWheelCollider.Reset();
    // The first steering wheel becomes the front one, and the last other wheel in the list becomes
    // the rear one. Both are reset first so that no wheel of an earlier vehicle survives.
    if (!steerWheels.empty()) FrontWheelCollider = steerWheels.front();
    for (auto& wheel : wheels)
        if (wheel && wheel != FrontWheelCollider) RearWheelCollider = wheel;
    FrontWheelController = FrontWheelCollider ? FrontWheelCollider->Get<SimpleWheelController>() : nullptr;
    RearWheelController = RearWheelCollider ? RearWheelCollider->Get<SimpleWheelController>() : nullptr;
    // The wheel point is assigned before the wheel colliders are reset below. DeInit clears it
    // again, as it belongs to this close-up part.
    if (FrontWheelController && motorcycleSpecific->FrontWheelPoint)
        FrontWheelController->WheelPoint = &motorcycleSpecific->FrontWheelPoint->GetTransform();
    if (FrontWheelController) FrontWheelController->ResetWheelCollider();
    if (RearWheelController) RearWheelController->ResetWheelCollider();
    if (BrakeAudioSource && motorcycleSpecific->BrakeSound) {
        BrakeAudioSource->Clip = motorcycleSpecific->BrakeSound;
        BrakeAudioSource->Loop = true;
    }
    maxSpeed = CalcMaxSpeed(false);
    crashed = false;
    reversing = false;
    MotorInput = steerInput = leanInput = 0;
    IsInitialized = true;
}

// One wheel on the ground is enough, so a wheelie still counts as grounded. Missing wheels count
// as airborne.
bool MotorcycleController::AnyWheelGrounded() const {
    return (FrontWheelCollider && FrontWheelCollider->IsGrounded()) ||
           (RearWheelCollider && RearWheelCollider->IsGrounded());
}

void MotorcycleController::OnFrame() {
    if (!IsInitialized || !MainRigidbody || !mainDrivableVehicle) return;
    DrivableVehicle& vehicle = *mainDrivableVehicle;
    float dt = Engine::Time::Delta();
    // Inputs.
    if (vehicle.DeepInWater && vehicle.WaterSensor && vehicle.WaterSensor->InWater()) {
        MotorInput = 0;
        if (EngineAudioSource) EngineAudioSource->Stop();
        return;
    }
    leanInput = UI::Controls::GetAxis(LeanAxisName);
    float forwardVelocity = Engine::Math::Dot(MainRigidbody->Velocity(), MainRigidbody->GetTransform().Forward());
    if (crashed) {
        MotorInput = steerInput = 0;
        reversing = false;
    } else {
        MotorInput = UI::Controls::GetAxis(ThrottleAxeName);
        float axis = UI::Controls::GetAxis(SteerAxeName);
        // Steering eases toward the stick, more slowly at speed; the speed used is last frame's,
        // as it is refreshed further down. At a frame time of 0.02 and standing still the rate is
        // 0.08, and 0.4 once the stick is released, so the bike straightens five times faster than
        // it turns in.
        float rate = dt * 4 * (1 - SteerSpeedRate * std::abs(speed) / maxSpeed);
        if (axis == 0) rate *= 5;
        steerInput = Engine::Math::Lerp(steerInput, axis, rate);
        // Pulling back brakes first: reversing starts only once the forward velocity is below 0.1.
        // The motor and brake branches below both rely on this flag to tell the two meanings of a
        // negative throttle apart.
        reversing = MotorInput < 0 && forwardVelocity < 0.1f;
    }
    // Stamina refills: riding a motorcycle costs none.
    if (player) player->stats.stamina.DoFixedUpdate();
    // Drive.
    if (FrontWheelController) FrontWheelController->ResetWheelCollider();
    if (RearWheelController) RearWheelController->ResetWheelCollider();
    speed = CalcSpeedKmh();
    // The steering range shrinks with speed. With a SteerAngle of 40, a SteerSpeedRate of 0.5 and
    // half the top speed, full stick gives 40 * (1 - 0.25) = 30 degrees.
    float steer = steerInput * SteerAngle * (1 - SteerSpeedRate * std::abs(speed) / maxSpeed);
    if (FrontWheelCollider) FrontWheelCollider->SteerAngle = steer;
    // Our handlebar turns about its own up, which is the steering head's axis on the generated bikes.
    if (helm) helm->SetLocalEuler(helmStartRotation + Engine::Vec3(0, steer * helmAngleMultiplier, 0));
    if (RearWheelCollider) {
        if (speed > maxSpeed) {
            RearWheelCollider->MotorTorque = 0;
        } else if (!reversing) {
            float throttle = UI::Controls::GetAxis(ThrottleAxeName);
            float stat = player ? player->stats.GetPlayerStat(Character::Stats::StatsList::CarAcceleration) : 1.0f;
            // The extra push on the body needs a wheel on the ground, so the throttle cannot
            // propel the bike through the air.
            float f = throttle > 0 && AnyWheelGrounded() ? vehicle.Acceleration * stat * throttle : 0;
            // The throttle axis was read afresh above, past the zeroing of MotorInput, so a
            // crashed bike has to be stopped from accelerating here as well.
            if (crashed) f = 0;
            RearWheelCollider->MotorTorque =
                EngineTorque * std::clamp(MotorInput, 0.0f, 1.0f) * std::clamp(gearEffect, 0.1f, 2.0f);
            MainRigidbody->AddForce(MainRigidbody->GetTransform().Forward() * (1000 * f));
        } else {
            // Reverse uses a quarter of the engine torque and cuts out once speed reaches -10. The
            // torque is negative because MotorInput is negative whenever reversing is set.
            RearWheelCollider->MotorTorque = speed > -10 ? MotorInput * EngineTorque * 0.25f : 0;
        }
    }
    ShiftGears(MotorInput);
    ProceedEnginePitchSound(MotorInput);
    // Braking.
    auto brakes = [&](float front, float rear) {
        if (FrontWheelCollider) FrontWheelCollider->BrakeTorque = front;
        if (RearWheelCollider) RearWheelCollider->BrakeTorque = rear;
    };
    // Three cases: near-zero throttle drags lightly on both wheels, pulling back while rolling
    // forward brakes, and driving either way releases the brakes. At half pull the front wheel
    // gets a tenth of Brake and the rear wheel half of it, and on the ground the body is also
    // pushed backward.
    if (std::abs(MotorInput) <= 0.05f) {
        isBraking = false;
        brakes(Brake / 25, Brake / 25);
    } else if (MotorInput < 0 && !reversing) {
        isBraking = true;
        float amount = std::abs(MotorInput);
        brakes(amount / 5 * Brake, Brake * amount);
        if (AnyWheelGrounded()) MainRigidbody->AddForce(MainRigidbody->GetTransform().Forward() * (MotorInput * Brake));
    } else {
        isBraking = false;
        brakes(0, 0);
    }
    BrakeEffect();
}

void MotorcycleController::OnLateUpdate() {
    if (!IsInitialized || !MainRigidbody) return;
    Engine::Transform& t = MainRigidbody->GetTransform();
    // In the air or upside down the roll is left alone, so the bike is not snapped upright in the
    // middle of a flip.
    if (!AnyWheelGrounded() || t.Up().y < 0) return;
    // Above speedToNextGear the lean depends on steering alone; below it, it grows with speed, so
    // a slow bike stays nearly upright. With a lean angle of 30, steering 0.5, speed 20 and top
    // speed 100 the target is -3 degrees, against -15 when fast.
    float target = std::abs(speed) > speedToNextGear ? -leanAngle * steerInput
                                                     : -speed * leanAngle * steerInput / std::max(maxSpeed, 1.0f);
    EaseRoll(t, target, LeanRate * Engine::Time::Delta());
}

// The sign of the impact does not matter here. A bike with no wheel on the ground throws its rider
// at any collision speed, so a bad landing on the body counts as a crash.
void MotorcycleController::DropFromSpeed(float relativeSpeed) {
    bool airborne = !AnyWheelGrounded();
    if (std::abs(relativeSpeed) >= DropSpeed || airborne) DropFrom();
}

void MotorcycleController::DropFrom() {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    if (!hub || !hub->IsPossibleGetOut() || !IsActiveAndEnabled() || crashed) return;
    // Set only after the checks pass, so a refused drop can be tried again. Once set, it keeps
    // further contacts from starting a second routine and makes OnFrame ignore the throttle; Init
    // and DeInit clear it.
    crashed = true;
    StartRoutine(DropRoutine(this));
}

Engine::Routine MotorcycleController::DropRoutine(Engine::Ref<MotorcycleController> self) {
    if (self && self->IsInitialized && self->mainDrivableVehicle) {
        DrivableVehicle& vehicle = *self->mainDrivableVehicle;
        Character::Player* rider = self->player.Get();
        // The velocity is read before anything is changed, so that the ragdoll flies on with the
        // speed the bike had at the crash.
        Engine::Vec3 velocity = self->MainRigidbody ? self->MainRigidbody->Velocity() : Engine::Vec3(0);
        FreeTwoWheeler(vehicle);
        if (rider) {
            // Raised by one unit before turning into a ragdoll, which starts the body above the
            // seat rather than inside the bike.
            rider->GetTransform().SetPosition(rider->GetTransform().Position() + Engine::Math::Up);
            rider->ReplaceOnRagdoll(true, velocity, false);
        }
        FreeTwoWheeler(vehicle);
        if (PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance()) hub->GetOutFromVehicle(true);
    }
    co_await Engine::Wait(DropFromTimeOut);
}

// Everything borrowed from the vehicle is put back before the references to it are dropped:
// handlebar angle, centre of mass, wheel points. Both wheels are left braked so the bike does not
// roll away. The base class comes last because it takes over the callback, by which time this
// class holds no part of the vehicle.
void MotorcycleController::DeInit(std::function<void()> callbackAfterDeInit) {
    if (helm) helm->SetLocalEuler(helmStartRotation);
    if (MainRigidbody) {
        MainRigidbody->SetCenterOfMass(primordialCenterOfMass);
        MainRigidbody->ResetInertiaTensor();
    }
    MotorInput = 0;
    if (RearWheelCollider) RearWheelCollider->MotorTorque = 0;
    if (FrontWheelCollider) FrontWheelCollider->BrakeTorque = Brake;
    if (RearWheelCollider) RearWheelCollider->BrakeTorque = Brake;
    if (FrontWheelController) FrontWheelController->WheelPoint.Reset();
    FrontWheelCollider.Reset();
    RearWheelCollider.Reset();
    FrontWheelController.Reset();
    RearWheelController.Reset();
    helm.Reset();
    motorcycleSpecific.Reset();
    mainDrivableVehicle.Reset();
    crashed = false;
    CarController::DeInit(std::move(callbackAfterDeInit));
}

void BikeTrigger::OnWake() {
    // The layer is shared by all triggers and looked up by name only while it is still negative.
    if (collisionSensorLayer < 0) collisionSensorLayer = Engine::Layers::FromName("CollisionSensor");
}

// Static so that a bike without a trigger can pass null. The controller is looked up before the
// object is activated, so it is known when the first contact arrives.
void BikeTrigger::SwitchForRide(BikeTrigger* trigger, bool riding) {
    if (!trigger) return;
    if (riding) trigger->Init();
    trigger->Owner().SetActive(riding);
}

void BikeTrigger::Init() {
    DrivableVehicle* vehicle = Owner().GetInParent<DrivableVehicle>(true);
    controller = vehicle ? vehicle->Controller() : nullptr;
}

// Throws the rider on contact without any speed test. Players, the sensor layer and the bike's own
// parts are filtered out first, since they touch the trigger in normal riding.
void BikeTrigger::OnTriggerEnter(Engine::Collider& other) {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    if (!hub || !hub->IsInVehicle()) return;
    if (other.Owner().GetInParent<Character::Player>(true) || other.Owner().CompareTag("Player")) return;
    if (other.Owner().Layer() == collisionSensorLayer) return;
    // The bike's own colliders and wheels never count.
    DrivableVehicle* own = Owner().GetInParent<DrivableVehicle>(true);
    if (own && other.GetTransform().IsChildOf(own->GetTransform())) return;
    if (controller && controller->IsActiveAndEnabled()) controller->DropFrom();
}

void MotorcicleHandsPositionController::BoneState::Describe(Engine::Fields& fields) {
    fields.Add("rotation", &BoneState::rotation);
}

Engine::Quat MotorcicleHandsPositionController::BoneState::Rotation() const {
    // The Euler angles are converted once and then reused every frame. Changing rotation after the
    // first call therefore has no effect on the pose.
    if (!computed) {
        cached = Engine::Math::Euler(rotation);
        computed = true;
    }
    return cached;
}

void MotorcicleHandsPositionController::BoneHandler::Describe(Engine::Fields& fields) {
    fields.Add("bone", &BoneHandler::bone)
        .Add("TurnLeftState", &BoneHandler::TurnLeftState)
        .Add("MiddleState", &BoneHandler::MiddleState)
        .Add("TurnRightState", &BoneHandler::TurnRightState);
}

// The sign of t picks the side pose and its size the share of it: -0.5 lies halfway between the
// middle pose and the left one, and 0 gives the middle pose exactly.
void MotorcicleHandsPositionController::BoneHandler::Blend(float t) const {
    if (!bone) return;
    const BoneState& side = t < 0 ? TurnLeftState : TurnRightState;
    bone->SetLocalRotation(Engine::Math::Slerp(MiddleState.Rotation(), side.Rotation(), std::abs(t)));
}

void MotorcicleHandsPositionController::Arm::Describe(Engine::Fields& fields) {
    fields.Add("Upperarm", &Arm::Upperarm).Add("Forearm", &Arm::Forearm);
}

void MotorcicleHandsPositionController::Spine::Describe(Engine::Fields& fields) {
    fields.Add("spineTransform", &Spine::spineTransform)
        .Add("maxSpinePosition", &Spine::maxSpinePosition)
        .Add("zeroSpinePosition", &Spine::zeroSpinePosition)
        .Add("chestTransform", &Spine::chestTransform)
        .Add("maxChestPosition", &Spine::maxChestPosition)
        .Add("zeroChestPosition", &Spine::zeroChestPosition);
}

void MotorcicleHandsPositionController::Describe(Engine::Fields& fields) {
    fields.Add("spine", &MotorcicleHandsPositionController::spine)
        .Add("LeftArm", &MotorcicleHandsPositionController::LeftArm)
        .Add("RightArm", &MotorcicleHandsPositionController::RightArm)
        .Add("SteeringWheel", &MotorcicleHandsPositionController::SteeringWheel)
        .Add("MaxSteeringAngle", &MotorcicleHandsPositionController::MaxSteeringAngle)
        .Add("ZeroSteeringAngle", &MotorcicleHandsPositionController::ZeroSteeringAngle);
}

float MotorcicleHandsPositionController::SteerBlend() const {
    if (!SteeringWheel || MaxSteeringAngle == 0) return 0;
    // The handlebar turns about its own up (see MotorcycleController).
    float angle = Engine::Math::DeltaAngle(0, SteeringWheel->LocalEuler().y);
    return std::clamp((angle - ZeroSteeringAngle) / MaxSteeringAngle, -1.0f, 1.0f);
}

void MotorcicleHandsPositionController::OnLateUpdate() {
    float t = SteerBlend();
    for (const Arm* arm : {&LeftArm, &RightArm}) {
        arm->Upperarm.Blend(t);
        arm->Forearm.Blend(t);
    }
    // The back uses the size of the turn without its side, so it takes the same pose for left and
    // right. A zero vector as the resting pose means it was not set, and that bone is then left as
    // it is.
    float k = std::abs(t);
    if (spine.spineTransform && spine.zeroSpinePosition != Engine::Vec3(0))
        spine.spineTransform->SetLocalRotation(Engine::Math::Slerp(Engine::Math::Euler(spine.zeroSpinePosition),
                                                                   Engine::Math::Euler(spine.maxSpinePosition), k));
    if (spine.chestTransform && spine.zeroChestPosition != Engine::Vec3(0))
        spine.chestTransform->SetLocalRotation(Engine::Math::Slerp(Engine::Math::Euler(spine.zeroChestPosition),
                                                                   Engine::Math::Euler(spine.maxChestPosition), k));
}

} // namespace Game::Vehicle
