/*
 * Flies a helicopter and brings it back to an ordinary body when the pilot leaves. Rotor speed
 * links the two main classes: it lives on the vehicle, where it drives blades, sound and drag,
 * while the controller raises it and allows flight only above a threshold. In flight the
 * controller switches gravity off and turns the input axes into lift, tilt and side forces, with
 * the camera setting the heading. Getting in and out runs on timers matched to animations, so the
 * controls wake late and the release is finished later. Those timers must be cancelled when a
 * controller or helicopter is reused before they fire.
 */
#include "game/vehicles/Helicopter.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/controls/Controls.h"
#include "game/framework/Registered.h"
#include "game/framework/pools/PoolManager.h"
#include "game/player/Player.h"
#include "game/player/sensors/WaterSensor.h"

#include <cmath>

namespace Game::Vehicle {

namespace {

const bool helicopterRegistered = Engine::Register<HelicopterSpecific>() && Engine::Register<DrivableHelicopter>() &&
                                  Engine::Register<HelicopterController>();

constexpr float ReleasedAngularDrag = 0.05f; ///< the body's own, once nobody flies it

// Gives 0 for zero, so in VerticalControl a resting force has the sign of neither direction.
float SignOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

} // namespace

// ---- HelicopterSpecific ----

void HelicopterSpecific::Describe(Engine::Fields& fields) {
    VehicleSpecific::Describe(fields);
    fields.Add("CabinAnimator", &HelicopterSpecific::CabinAnimator)
        .Add("GetOutAnimationTime", &HelicopterSpecific::GetOutAnimationTime);
}

// ---- DrivableHelicopter ----

void DrivableHelicopter::Describe(Engine::Fields& fields) {
    DrivableVehicle::Describe(fields);
    fields.Add("GunController", &DrivableHelicopter::GunController)
        .Add("MinigunPoint", &DrivableHelicopter::MinigunPoint)
        .Add("RocketsPoints", &DrivableHelicopter::RocketsPoints)
        .Add("BigBlade", &DrivableHelicopter::BigBlade)
        .Add("SmallBlade", &DrivableHelicopter::SmallBlade)
        .Add("AdditionalObstacles", &DrivableHelicopter::AdditionalObstacles)
        .Add("RigidbodyMaxDrag", &DrivableHelicopter::RigidbodyMaxDrag);
}

void DrivableHelicopter::OnWake() {
    DrivableVehicle::OnWake();
    WaterLayerNumber();
    bladesAudioSource = GetInChildren<Engine::AudioSource>(true);
    // Silent until the blades turn; OnFixedStep starts and stops the sound from then on.
    if (bladesAudioSource) bladesAudioSource->Stop();
    // Read from the template because no controller hangs below the helicopter until somebody
    // drives it, yet OnFixedStep needs this value to scale pitch and drag.
    if (VehicleControllerPrefab)
        if (auto* heli = VehicleControllerPrefab->Get<HelicopterController>())
            maxBladeRotateSpeed = heli->MaxBladesRotateSpeed;
}

void DrivableHelicopter::Init() {
    DrivableVehicle::Init();
    bladesRotateSpeed = 0;
}

void DrivableHelicopter::DeInit() {
    // A helicopter abandoned in the air must not be tipped over, nor keep its flight settings, once reused.
    DrivableVehicle::DeInit();
    ReturnGuns();
    // Stops a tilt that is still due, which would otherwise push this body after the pool has
    // taken it back.
    if (evacuatingController) evacuatingController->CancelEvacuationTilt();
    evacuatingController.Reset();
    if (Engine::RigidBody* body = MainRigidbody()) {
        body->SetUseGravity(true);
        body->SetAngularDrag(ReleasedAngularDrag);
    }
    bladesRotateSpeed = 0;
}

// Falls back to the previous controller only when there is no current one; a current controller of
// another kind gives null.
HelicopterController* DrivableHelicopter::HeliController() const {
    if (controller) return dynamic_cast<HelicopterController*>(controller.Get());
    return dynamic_cast<HelicopterController*>(oldController.Get());
}

// The ground is tested by the controller alone, so a helicopter without one counts as grounded.
bool DrivableHelicopter::IsGrounded() const {
    auto* heli = dynamic_cast<HelicopterController*>(controller.Get());
    return heli ? heli->IsGrounded() : true;
}

void DrivableHelicopter::Drive(Character::Player& player) {
    DrivableVehicle::Drive(player);
    // The water check is the vehicle's one routine and must go on while flown, so nothing is stopped here.
    if (!GunController || gunControllerLocal || !PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& made = pools.GetFromPool(GunController->Owner());
    // Shuts the guns down whichever way they reach the pool, so ReturnGuns calls DeInit itself
    // only if the pool did not take them.
    pools.AddBeforeReturnEvent(&made, *this, [](Engine::SceneObject& guns) {
        if (auto* gun = guns.Get<HelicopterGunController>()) gun->DeInit();
    });
    made.GetTransform().SetParent(&GetTransform(), false);
    made.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
    made.SetActive(true);
    gunControllerLocal = made.Get<HelicopterGunController>();
    if (gunControllerLocal) gunControllerLocal->Init(*this, player);
}

void DrivableHelicopter::GetOut() {
    DrivableVehicle::GetOut();
    ReturnGuns();
}

void DrivableHelicopter::ReturnGuns() {
    if (!gunControllerLocal) return;
    // The member is emptied before the return, so a call that comes back here from a pool callback
    // finds nothing left to hand over.
    Engine::Ref<HelicopterGunController> guns = gunControllerLocal;
    gunControllerLocal.Reset();
    if (PoolManager::Exists() && PoolManager::Instance().ReturnToPool(guns.Get())) return;
    guns->DeInit();
}

bool DrivableHelicopter::AddObstacle() {
    bool added = DrivableVehicle::AddObstacle();
    // Switched on only when the base really put its obstacle up, so the two stay in step.
    if (added && AdditionalObstacles) AdditionalObstacles->SetActive(true);
    return added;
}

void DrivableHelicopter::RemoveObstacle() {
    DrivableVehicle::RemoveObstacle();
    if (AdditionalObstacles && AdditionalObstacles->ActiveSelf()) AdditionalObstacles->SetActive(false);
}

void DrivableHelicopter::OnFixedStep() {
    BaseFixedStep();
    float dt = Engine::Time::Delta();
    if (bladesRotateSpeed > 0) {
        // With no pilot the speed falls by 1 a second, the same rate at which SpinRotors raises
        // it: blades at 6 stand still after six seconds.
        if (!controller) bladesRotateSpeed = std::max(0.0f, bladesRotateSpeed - dt);
        // The speed goes to Rotate once a fixed step without being scaled by time, so it is an
        // angle per step, not per second.
        if (BigBlade) BigBlade->Rotate(Engine::Vec3(0, bladesRotateSpeed, 0));
        if (SmallBlade) SmallBlade->Rotate(Engine::Vec3(bladesRotateSpeed, 0, 0));
    }
    if (bladesAudioSource) {
        if (bladesRotateSpeed > 0) {
            if (!bladesAudioSource->IsPlaying()) bladesAudioSource->Play();
            // Pitch is the share of full speed: blades at 5 of 20 play at 0.25. A maximum of zero
            // gives pitch 0 instead of a division by zero.
            float pitch = maxBladeRotateSpeed > 0 ? bladesRotateSpeed / maxBladeRotateSpeed : 0;
            if (pitch >= 0) bladesAudioSource->Pitch = pitch;
        } else if (bladesAudioSource->IsPlaying()) {
            bladesAudioSource->Stop();
        }
    }
    // Drag follows the rotor speed, also with nobody aboard: at half speed it is half of
    // RigidbodyMaxDrag, and with the blades still it is 0, so nothing slows the fall of a dead
    // helicopter.
    if (Engine::RigidBody* body = MainRigidbody())
        body->SetDrag(maxBladeRotateSpeed > 0 ? RigidbodyMaxDrag * bladesRotateSpeed / maxBladeRotateSpeed : 0);
}

// ---- HelicopterController ----

void HelicopterController::Describe(Engine::Fields& fields) {
    VehicleController::Describe(fields);
    fields.Add("GroundLayerMask", &HelicopterController::GroundLayerMask)
        .Add("TiltAngleSpeed", &HelicopterController::TiltAngleSpeed)
        .Add("MaxTiltAngle", &HelicopterController::MaxTiltAngle)
        .Add("VerticalMovementVelocity", &HelicopterController::VerticalMovementVelocity)
        .Add("MaxVerticalVelocity", &HelicopterController::MaxVerticalVelocity)
        .Add("VerticalMovementBrakeForce", &HelicopterController::VerticalMovementBrakeForce)
        .Add("SideMovementForce", &HelicopterController::SideMovementForce)
        .Add("MaximumSideForce", &HelicopterController::MaximumSideForce)
        .Add("TorqueForce", &HelicopterController::TorqueForce)
        .Add("MaxBladesRotateSpeed", &HelicopterController::MaxBladesRotateSpeed)
        .Add("AvaibleToFlyBladesRotateSpeed", &HelicopterController::AvaibleToFlyBladesRotateSpeed)
        .Add("RigidbodyAngularDrag", &HelicopterController::RigidbodyAngularDrag);
}

void HelicopterController::Init(DrivableVehicle& vehicle) {
    // A controller can be taken up again while timers of its last flight are running; a late tilt
    // would then hit the new one.
    CancelTimers();
    CancelEvacuationTilt();
    VehicleController::Init(vehicle);
    // Set after the base Init and held false until the timer fires; until then OnFixedStep stops
    // before it reads any input or spins the rotors.
    IsInitialized = false;
    currentHelicopter = dynamic_cast<DrivableHelicopter*>(&vehicle);
    cameraTransform.Reset();
    if (Character::CameraManager* camera = Character::CameraManager::Instance())
        if (camera->ViewCamera) cameraTransform = &camera->ViewCamera->GetTransform();
    verticalForce = xTiltAngle = zTiltAngle = xForce = zForce = 0;
    OpenCabine(true);
    // The controls wake once the player has climbed in and shut the cabin.
    Engine::Ref<HelicopterController> self = this;
    enterTimer = Invoke(
        [self] {
            if (!self) return;
            self->IsInitialized = true;
            if (self->MainRigidbody) self->MainRigidbody->SetAngularDrag(self->RigidbodyAngularDrag);
        },
        EnterInAnimationLength);
}

// Delays the camera change by the same time as the controls. The lambda names the base method
// explicitly, since a virtual call would land here again and only start another timer.
void HelicopterController::SetCameraFollowTarget(DrivableVehicle& vehicle) {
    Engine::Ref<HelicopterController> self = this;
    Engine::Ref<DrivableVehicle> target = &vehicle;
    cameraTimer = Invoke(
        [self, target] {
            if (self && target) self->VehicleController::SetCameraFollowTarget(*target);
        },
        EnterInAnimationLength);
}

// Adds 1 a second up to the maximum. The speed is kept on the helicopter, so a pilot who gets in
// while the blades still turn takes off sooner: with a threshold of 8 and blades at 5, after three
// seconds instead of eight.
void HelicopterController::SpinRotors() {
    if (!currentHelicopter) return;
    float speed =
        std::clamp(currentHelicopter->CurrentBladesRotateSpeed() + Engine::Time::Delta(), 0.0f, MaxBladesRotateSpeed);
    currentHelicopter->SetCurrentBladesRotateSpeed(speed);
    avaibleToFly = speed >= AvaibleToFlyBladesRotateSpeed;
}

void HelicopterController::OnFixedStep() {
    DrivableVehicle* vehicle = Vehicle();
    if (!vehicle || !MainRigidbody) return;
    // Comes before the test for woken controls, so the helicopter sinks even while the pilot is
    // still climbing in. Drowning clears IsInitialized, which ends the step on the next line.
    if (vehicle->WaterSensor && vehicle->WaterSensor->InWater()) Drowning();
    if (!IsInitialized) return;
    BaseFixedStep();
    xAccelerationInput = UI::Controls::GetAxis(XAccelerationAxisName);
    zAccelerationInput = -UI::Controls::GetAxis(ZAccelerationAxisName);
    verticalMovementInput = UI::Controls::GetAxis(VerticalMovementAxisName);
    SpinRotors();
    const Engine::Transform& t = MainRigidbody->GetTransform();
    // The ray starts 0.2 above the origin so that it does not begin inside the ground the
    // helicopter rests on; it therefore reaches 0.2 less than its length below the origin.
    isGrounded = Engine::Physics::Raycast(t.Position() + t.Up() * 0.2f, -t.Up(), GroundCheckRayDistance,
                                          GroundLayerMask, Engine::TriggerInteraction::Ignore);
    // Once the rotors are fast enough, gravity no longer acts and lift alone decides the height,
    // so a vertical force of 0 adds no pull up or down.
    MainRigidbody->SetUseGravity(!avaibleToFly);
    if (!avaibleToFly) return;
    VerticalControl(verticalMovementInput);
    // On the ground only lift is applied, which is what gets it into the air; tilt and side forces
    // are zeroed so that it takes off level and without a leftover push.
    if (isGrounded) {
        xForce = zForce = xTiltAngle = zTiltAngle = 0;
        return;
    }
    TiltControl(xAccelerationInput, zAccelerationInput);
    YawControl();
}

// Builds the force up while the input agrees with it. Against the input the force first fades, and
// turns round only once it is below about 0.05, where its tenfold rounds to 0. With force 3, input
// -1, a brake force of 5 and a step of 0.02 the factor is 0.1, giving 2.7. With no input the
// factor is just the step time, giving 2.94.
void HelicopterController::VerticalControl(float input) {
    float dt = Engine::Time::Delta();
    float s = SignOf(input);
    if (input != 0 && (s == SignOf(verticalForce) || std::round(verticalForce * 10) == 0))
        verticalForce += VerticalMovementVelocity * input;
    else if (input != 0)
        verticalForce =
            Engine::Math::Lerp(verticalForce, 0.0f, std::clamp(dt * VerticalMovementBrakeForce, 0.0f, 1.0f));
    else
        verticalForce = Engine::Math::Lerp(verticalForce, 0.0f, std::clamp(dt, 0.0f, 1.0f));
    verticalForce = std::clamp(verticalForce, -MaxVerticalVelocity, MaxVerticalVelocity);
    if (!MainRigidbody) return;
    // Comes after the clamp and overrides the input: at the ceiling the force is full downward,
    // and since it is stored, the climb has to be built up again from there.
    if (MainRigidbody->Position().y >= MaximumHelicopterY) verticalForce = -MaxVerticalVelocity;
    // Pushes along the helicopter's own up axis, so when tilted part of the lift becomes sideways
    // movement. As an acceleration it does not depend on mass.
    MainRigidbody->AddForce(MainRigidbody->GetTransform().Up() * verticalForce, Engine::ForceMode::Acceleration);
}

// Each input drives a tilt and the matching push: x tilts about x and pushes along z, z tilts
// about z and pushes along x with the sign reversed. Input is added per step, not per second. A
// released axis eases back by the step time: a tilt of 10 becomes 9.8 after a step of 0.02.
void HelicopterController::TiltControl(float xInput, float zInput) {
    float dt = std::clamp(Engine::Time::Delta(), 0.0f, 1.0f);
    xTiltAngle = std::clamp(xTiltAngle + xInput * TiltAngleSpeed, -MaxTiltAngle, MaxTiltAngle);
    zTiltAngle = std::clamp(zTiltAngle + zInput * TiltAngleSpeed, -MaxTiltAngle, MaxTiltAngle);
    zForce = std::clamp(zForce + SideMovementForce * xInput, -MaximumSideForce, MaximumSideForce);
    xForce = std::clamp(xForce - SideMovementForce * zInput, -MaximumSideForce, MaximumSideForce);
    if (xInput == 0) {
        xTiltAngle = Engine::Math::LerpAngle(xTiltAngle, 0, dt);
        zForce = Engine::Math::Lerp(zForce, 0.0f, dt);
    }
    if (zInput == 0) {
        zTiltAngle = Engine::Math::LerpAngle(zTiltAngle, 0, dt);
        xForce = Engine::Math::Lerp(xForce, 0.0f, dt);
    }
    if (!MainRigidbody) return;
    Engine::Transform& t = MainRigidbody->GetTransform();
    // The whole rotation is rewritten every time, so the present yaw has to be carried over;
    // otherwise YawControl's turning would be lost. Roll and pitch from collisions are overwritten
    // by the stored tilts.
    float yaw = t.Euler().y;
    MainRigidbody->SetRotation(Engine::Math::Euler(xTiltAngle, yaw, zTiltAngle));
    MainRigidbody->AddForce(t.TransformDirection(Engine::Vec3(xForce, 0, zForce)), Engine::ForceMode::Acceleration);
}

// Turns the nose toward a point 100 units ahead of the camera. The local x of that point over its
// distance is the sine of the sideways angle: 30 degrees off gives half of TorqueForce, 90 degrees
// the full torque. Straight behind it is 0 again, so the pull is weak there.
void HelicopterController::YawControl() {
    if (!cameraTransform || !MainRigidbody) return;
    Engine::Vec3 ahead = cameraTransform->Position() + cameraTransform->Forward() * 100.0f;
    Engine::Vec3 p = MainRigidbody->GetTransform().InverseTransformPoint(ahead);
    float length = Engine::Math::Length(p);
    if (length <= 0) return;
    float n = p.x / length;
    float torque = std::abs(n) * TorqueForce;
    MainRigidbody->AddRelativeTorque(Engine::Math::Up * (n > 0 ? torque : -torque));
}

// Covers only the timers of getting in; the tilt and the delayed release are left running, because
// DeInit calls this just before it starts them.
void HelicopterController::CancelTimers() {
    enterTimer.Cancel();
    cameraTimer.Cancel();
}

void HelicopterController::DeInit(std::function<void()> callbackAfterDeInit) {
    // The delayed start and camera change belong to this flight only.
    CancelTimers();
    Engine::RigidBody* body = MainRigidbody.Get();
    // On the ground the body is released at once and the blades are capped at the flying
    // threshold, so speed 12 with a threshold of 8 becomes 8. In the air gravity is left as it is
    // until the tilt, while the jump-out animation plays.
    if (isGrounded) {
        if (body) {
            body->SetUseGravity(true);
            body->SetAngularDrag(ReleasedAngularDrag);
        }
        if (currentHelicopter)
            currentHelicopter->SetCurrentBladesRotateSpeed(
                std::min(currentHelicopter->CurrentBladesRotateSpeed(), AvaibleToFlyBladesRotateSpeed));
    } else {
        Engine::Ref<HelicopterController> self = this;
        tiltTimer = Invoke(
            [self] {
                if (self) self->EvacuationTilt();
            },
            JumpOutFromHelicopterAnimationLenght);
        // Lets the helicopter cancel the tilt if it goes back to its pool first.
        if (currentHelicopter) currentHelicopter->SetEvacuatingController(this);
    }
    IsInitialized = false;
    xForce = zForce = xTiltAngle = zTiltAngle = verticalForce = 0;
    OpenCabine(false);
    // Held until DeferredDeInit passes it on, after the get-out time, or with a delay of 0 if
    // there is no helicopter part.
    deInitAction = std::move(callbackAfterDeInit);
    auto* part = dynamic_cast<HelicopterSpecific*>(Specific());
    Engine::Ref<HelicopterController> self = this;
    deInitTimer = Invoke(
        [self] {
            if (self) self->DeferredDeInit();
        },
        part ? part->GetOutAnimationTime : 0);
}

void HelicopterController::CancelEvacuationTilt() {
    tiltTimer.Cancel();
    // The handle is emptied as well, because DeferredDeInit and FinishDeInitNow test it to learn
    // whether a tilt is still due.
    tiltTimer = {};
}

void HelicopterController::EvacuationTilt() {
    tiltTimer = {};
    if (currentHelicopter) currentHelicopter->SetEvacuatingController(nullptr);
    // The body is fetched through the helicopter because BaseDeInit may already have run on this
    // controller by now.
    Engine::RigidBody* body = currentHelicopter ? currentHelicopter->MainRigidbody() : nullptr;
    if (!body) return;
    body->SetUseGravity(true);
    body->SetAngularDrag(ReleasedAngularDrag);
    const Engine::Transform& t = body->GetTransform();
    // A sideways kick independent of mass and a roll about the forward axis make the abandoned
    // helicopter tip over as gravity takes hold.
    body->AddForce(t.Right() * EvacuationForce, Engine::ForceMode::VelocityChange);
    body->AddTorque(-t.Forward() * 2.0f, Engine::ForceMode::Acceleration);
}

void HelicopterController::DeferredDeInit() {
    deInitTimer = {};
    // Moved out and cleared first, so that a callback leading back into this controller does not
    // find the same action again.
    std::function<void()> action = std::move(deInitAction);
    deInitAction = nullptr;
    // A tilt still to come needs the helicopter; the helicopter forgets it when it goes back to its pool.
    if (!tiltTimer) currentHelicopter.Reset();
    BaseDeInit(action);
}

// Finishes at once what the timers would have done later. Gravity and drag are restored here
// because the cancelled tilt can no longer do it.
void HelicopterController::FinishDeInitNow() {
    CancelTimers();
    // Has to be read before the cancelling below, which empties both handles.
    bool pending = bool(deInitTimer) || bool(tiltTimer);
    CancelEvacuationTilt();
    if (currentHelicopter) currentHelicopter->SetEvacuatingController(nullptr);
    deInitTimer.Cancel();
    deInitTimer = {};
    if (Engine::RigidBody* body = currentHelicopter ? currentHelicopter->MainRigidbody() : nullptr) {
        body->SetUseGravity(true);
        body->SetAngularDrag(ReleasedAngularDrag);
    }
    if (pending || deInitAction) DeferredDeInit();
}

void HelicopterController::StopVehicle(bool inMoment) {
    VehicleController::StopVehicle(inMoment);
    // Puts the controls to sleep, so SpinRotors no longer raises the speed that is capped below.
    IsInitialized = false;
    if (currentHelicopter)
        currentHelicopter->SetCurrentBladesRotateSpeed(
            std::min(currentHelicopter->CurrentBladesRotateSpeed(), AvaibleToFlyBladesRotateSpeed));
}

// Runs on every step in water. The rotors are wound down here because the helicopter does so
// itself only without a controller: blades at 12 with a threshold of 8 drop to 7.98 in a step of
// 0.02. Zero input then levels the tilt gradually, while a vertical input of -1 builds up a
// downward force.
void HelicopterController::Drowning() {
    VehicleController::Drowning();
    IsInitialized = false;
    if (currentHelicopter) {
        float speed = std::min(currentHelicopter->CurrentBladesRotateSpeed(), AvaibleToFlyBladesRotateSpeed);
        if (speed > 0) speed = std::max(0.0f, speed - Engine::Time::Delta());
        currentHelicopter->SetCurrentBladesRotateSpeed(speed);
    }
    xAccelerationInput = zAccelerationInput = 0;
    TiltControl(0, 0);
    verticalMovementInput = -1;
    VerticalControl(-1);
}

void HelicopterController::OpenCabine(bool getIn) {
    auto* part = dynamic_cast<HelicopterSpecific*>(Specific());
    DrivableVehicle* vehicle = Vehicle();
    if (!part || !part->CabinAnimator || !vehicle || !vehicle->AnimateGetInOut) return;
    // The direction is set before the trigger, so that the animator already knows which way to go
    // when the trigger fires.
    part->CabinAnimator->SetBool(HelicopterSpecific::EnterAnimatorBool, getIn);
    part->CabinAnimator->SetTrigger(HelicopterSpecific::OpenCabineTrigger);
}

} // namespace Game::Vehicle
