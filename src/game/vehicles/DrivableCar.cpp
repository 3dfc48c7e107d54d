/*
 * Runs a car's ground check, anti-roll torque and borrowed door part, and fits wheel models to
 * physics wheels. OnWake gathers the wheels that CheckLocationOnGround and ApplyStabilization go
 * through, and the torque relies on the ground flag the check left behind. OpenVehicleDoor swaps
 * the simple model for a pooled part, a routine gives the part back, and PartReturned undoes the
 * swap. SimpleWheelController works by itself on one wheel: its model is posed in OnFrame, its
 * radius changed from the fixed step.
 */
#include "game/vehicles/DrivableCar.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/framework/pools/PoolManager.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game::Vehicle {

namespace {
const bool drivableCarRegistered = Engine::Register<DrivableCar>() && Engine::Register<SimpleWheelController>();
constexpr float PlainPartTime = 1; ///< seconds a close-up part without a door animation stays
} // namespace

void DrivableCar::Describe(Engine::Fields& fields) {
    DrivableVehicle::Describe(fields);
    fields.Add("HasEnterAnim", &DrivableCar::HasEnterAnim).Add("HasExitAnim", &DrivableCar::HasExitAnim);
}

void DrivableCar::OnWake() {
    DrivableVehicle::OnWake();
    steeringWheels = Get<SteeringWheels>();
    if (!steeringWheels) Engine::Log::Warning("{}: Drivable car without steeringWheels", DebugName());
    wheels.clear();
    for (Engine::PhysicsWheel* wheel : AllWheels()) wheels.push_back(wheel);
    if (wheels.empty()) Engine::Log::Error("{}: Drivable car without wheels", DebugName());
}

void DrivableCar::CheckLocationOnGround() {
    // One wheel on the ground is enough.
    OnGround = false;
    for (const auto& wheel : wheels)
        if (wheel && wheel->IsGrounded()) OnGround = true;
}

// Sums, over the wheels, how far the suspension is extended (a share of its travel) times the
// wheel's sideways distance from the centre of mass. With wheels 0.8 m to each side, the left
// extended by 0.5 and the right by 0.25, the sum is 0.4 - 0.2 = 0.2, and a force of 1000 gives a
// torque of 200 about the car's forward axis. Equal extension on both sides cancels out.
void DrivableCar::ApplyStabilization(float force) {
    Engine::RigidBody* body = MainRigidbody();
    if (!OnGround || !body) return;
    Engine::Vec3 reference = VehiclePoints.CenterOfMass ? VehiclePoints.CenterOfMass->Position() : body->Position();
    Engine::Vec3 right = GetTransform().Right();
    float sum = 0;
    for (const auto& wheel : wheels) {
        // Without suspension travel the share below would divide by zero.
        if (!wheel || wheel->SuspensionDistance <= 0) continue;
        Engine::Vec3 centre;
        Engine::Quat turn;
        wheel->GetWorldPose(centre, turn);
        Engine::Vec3 at = wheel->GetTransform().Position();
        sum +=
            Engine::Math::Distance(centre, at) / wheel->SuspensionDistance * Engine::Math::Dot(reference - at, right);
    }
    body->AddRelativeTorque(Engine::Math::Forward * (sum * force));
}

// The lock holds for the first half of the door's time, so nobody else gets in while the door is
// still swinging.
bool DrivableCar::IsAbleToEnter() { return !whileDoorOpenLock && DrivableVehicle::IsAbleToEnter() && !DeepInWater; }

void DrivableCar::OpenVehicleDoor(VehicleDoor door, bool isGettingIn) {
    // A car being driven, or one whose part is still out, keeps what it has: a second part would
    // overwrite the only reference to the first.
    if (controller || vehicleSpecific || !VehicleSpecificPrefab || !PoolManager::Exists()) return;
    PoolManager& pools = PoolManager::Instance();
    Engine::SceneObject& part = pools.GetFromPool(VehicleSpecificPrefab->Owner());
    vehicleSpecific = part.Get<VehicleSpecific>();
    whileDoorOpenLock = true;
    // Tied to the part's return rather than to the timer, so that an early return by Drive or
    // DeInit also lifts the lock and shows the simple model.
    pools.AddBeforeReturnEvent(&part, this, &DrivableCar::PartReturned);
    if (SimpleModel) SimpleModel->SetActive(false);
    part.GetTransform().SetParent(&GetTransform(), false);
    part.GetTransform().SetLocalPose(Engine::Vec3(0), Engine::Math::Identity);
    part.SetActive(true);
    auto* car = dynamic_cast<CarSpecific*>(vehicleSpecific.Get());
    if (car) ChangeColor(car->m_Renderers);
    if (car && car->CarAnimator) {
        car->CarAnimator->SetBool(CarSpecific::EnterInCarAnimatorBool, isGettingIn);
        car->CarAnimator->SetTrigger(door == VehicleDoor::LeftDoor ? CarSpecific::LeftDoorOpenTrigger
                                                                   : CarSpecific::RightDoorOpenTrigger);
    }
    // A part that is no CarSpecific stays for PlainPartTime: the lock lifts after 0.5 s and the
    // part goes back after 1 s.
    StartRoutine(ReturnToPoolVehicleSpecific(this, car ? car->GetOutAnimationTime : PlainPartTime));
}

void DrivableCar::PartReturned(Engine::SceneObject&) {
    whileDoorOpenLock = false;
    vehicleSpecific.Reset();
    if (SimpleModel && !controller) SimpleModel->SetActive(true);
}

Engine::Routine DrivableCar::ReturnToPoolVehicleSpecific(Engine::Ref<DrivableCar> car, float timeDelay) {
    co_await Engine::Wait(timeDelay * 0.5f);
    // The car may be gone, or its part already returned, by the time a wait ends; this is looked
    // at after both waits.
    if (!car || !car->vehicleSpecific) co_return;
    car->whileDoorOpenLock = false;
    co_await Engine::Wait(timeDelay * 0.5f);
    if (car && car->vehicleSpecific) car->ReturnBorrowedPart();
}

void DrivableCar::ReturnBorrowedPart() {
    // The reference is not cleared here: PartReturned does that when the pool takes the part.
    if (!vehicleSpecific || !PoolManager::Exists()) return;
    PoolManager::Instance().ReturnToPool(&vehicleSpecific->Owner());
}

void DrivableCar::Drive(Character::Player& player) {
    // Before the base class takes a controller: PartReturned shows the simple model again, and the
    // base then hides it for the drive.
    ReturnBorrowedPart();
    DrivableVehicle::Drive(player);
}

void DrivableCar::DeInit() {
    ReturnBorrowedPart();
    DrivableVehicle::DeInit();
}

void SimpleWheelController::Describe(Engine::Fields& fields) {
    fields.Add("Wheel", &SimpleWheelController::Wheel)
        .Add("WheelModel", &SimpleWheelController::WheelModel)
        .Add("WheelPoint", &SimpleWheelController::WheelPoint)
        .Add("IsBikeWheel", &SimpleWheelController::IsBikeWheel);
}

void SimpleWheelController::OnWake() {
    if (!WheelModel && GetTransform().ChildCount() > 0) WheelModel = &GetTransform().Child(0);
    if (!Wheel) Wheel = Get<Engine::PhysicsWheel>();
    startWheelRadius = Wheel ? Wheel->Radius : 0;
    // A start radius of 0.4 m may grow to 0.6 m.
    maxWheelRadius = startWheelRadius * MaxGrowth;
    slowUpdate = SlowUpdateProc([this] { AdjustRadius(); }, Period);
}

void SimpleWheelController::ResetWheelCollider() {
    if (Wheel) Wheel->Radius = startWheelRadius;
}

void SimpleWheelController::OnFrame() {
    if (!Wheel || !WheelModel) return;
    const bool onPoint = IsBikeWheel && WheelPoint;
    // A wheel that has not moved, turned or sprung since its model was posed, under a model nothing else has
    // moved, keeps its model where it is: the cars parked along the streets and the traffic waiting at the lights.
    ShownPose now{Wheel->GetTransform().Version(), WheelModel->Version(), onPoint ? WheelPoint->Version() : 0,
                  Wheel->GetPoseInputs()};
    if (now == shown_) return;
    Engine::Vec3 position;
    Engine::Quat rotation;
    Wheel->GetWorldPose(position, rotation);
    if (onPoint) {
        Engine::Vec3 point = WheelPoint->Position();
        // A bike wheel takes only its height from the physics; the point on the frame gives the
        // rest.
        position = {point.x, position.y, point.z};
    }
    WheelModel->SetPose(position, rotation);
    // Read again after posing, because SetPose itself changes the model's version: with the older
    // number the next frame would never match and the wheel would be posed every time.
    now.Model = WheelModel->Version();
    now.Wheel = Wheel->GetTransform().Version(); // the model may hang below the wheel
    now.Point = onPoint ? WheelPoint->Version() : 0;
    shown_ = now;
}

void SimpleWheelController::OnFixedStep() { slowUpdate.ProceedOnFixedUpdate(); }

// Changes the radius by one fixed step's worth of metres per call, twice that when shrinking. With
// a step of 0.02 s a wheel in the air grows from 0.4 to 0.6 m in ten calls and, once grounded, is
// back in five; the clamps stop it exactly at the limits.
void SimpleWheelController::AdjustRadius() {
    if (!Wheel) return;
    float step = Engine::Time::FixedDelta();
    if (Wheel->IsGrounded() && Wheel->Radius > startWheelRadius)
        Wheel->Radius = std::max(startWheelRadius, Wheel->Radius - 2 * step);
    else if (!Wheel->IsGrounded() && Wheel->Radius < maxWheelRadius)
        Wheel->Radius = std::min(maxWheelRadius, Wheel->Radius + step);
}

} // namespace Game::Vehicle
