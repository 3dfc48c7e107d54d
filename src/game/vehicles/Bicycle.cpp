/*
 * Turns the player's input into torque, steering and braking on two wheels, and poses bicycle and
 * rider to match. Init picks the front and rear wheel and hands the animator to Animation; OnFrame
 * then reads input, applies stamina, sets the wheels and ends with Animation.Frame. The flag
 * crashed ties the parts together: it blocks pedalling and steering from Init until SeatDown
 * finishes, and again once DropFrom has begun a fall. A hit travels from CollisionStep through
 * DropFromSpeed and DropFrom to DropRoutine, which makes the rider a ragdoll. DeInit must use the
 * wheel and vehicle references before it clears them.
 */
#include "game/vehicles/Bicycle.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/controls/Controls.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/interactions/PlayerInteractionsManager.h"
#include "game/vehicles/Motorcycle.h"
#include "game/vehicles/VehicleParts.h"

namespace Game::Vehicle {

using Character::PlayerInteractionsManager;

namespace {
const bool bicycleRegistered =
    Engine::Register<DrivableBike>() && Engine::Register<BikeController>() && Engine::Register<BikeGrips>();

// Clears the roll and keeps pitch and yaw, so a bicycle on a slope still follows the slope.
void LevelRoll(Engine::Transform& t) {
    Engine::Vec3 euler = t.Euler();
    euler.z = 0;
    t.SetEuler(euler);
}
} // namespace

void DrivableBike::Describe(Engine::Fields& fields) {
    DrivableVehicle::Describe(fields);
    fields.Add("metarig", &DrivableBike::metarig)
        .Add("DriverStatPoint", &DrivableBike::DriverStatPoint)
        .Add("BikeTrigger", &DrivableBike::BikeTrigger)
        .Add("animator", &DrivableBike::animator);
}

void DrivableBike::Drive(Character::Player& player) {
    DrivableVehicle::Drive(player);
    Game::Vehicle::BikeTrigger::SwitchForRide(BikeTrigger.Get(), true);
}

void DrivableBike::GetOut() {
    DrivableVehicle::GetOut();
    Game::Vehicle::BikeTrigger::SwitchForRide(BikeTrigger.Get(), false);
}

void DrivableBike::CollisionStep(const Engine::Collision& collision) {
    // A bicycle takes no damage and makes no crash sounds; it only throws its rider.
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    // The contact list must be checked here, since front() below is undefined on an empty one.
    if (!hub || !hub->IsInVehicle() || collision.Contacts.empty()) return;
    // Only the part of the velocity along the contact normal counts: scraping along a wall at 20
    // with 3 of it into the wall passes on 3, not 20.
    if (auto* attached = dynamic_cast<BikeController*>(controller.Get()))
        attached->DropFromSpeed(Engine::Math::Dot(collision.RelativeVelocity, collision.Contacts.front().Normal));
}

void BikeGrips::Describe(Engine::Fields& fields) {
    fields.Add("LeftGrip", &BikeGrips::LeftGrip)
        .Add("RightGrip", &BikeGrips::RightGrip)
        .Add("SettleTime", &BikeGrips::SettleTime)
        .Add("ElbowOut", &BikeGrips::ElbowOut);
}

// Moves one shared weight up while the rider is seated and down otherwise, then gives it to both
// hands and both elbow hints, so the arms blend between clip and grips instead of snapping.
void BikeGrips::OnAnimatorIK(int) {
    auto* animator = Get<Engine::Animator>();
    if (!animator || !LeftGrip || !RightGrip) return;
    // Only a seated rider holds the bar: while he climbs on, his hands follow the clip.
    bool seated = animator->GetBool("Sit") && animator->GetCurrentStateInfo(0).IsTag("Seated");
    // With SettleTime at 0.3 and a frame of 0.03 s the step is 0.1, so the hands need ten frames;
    // a SettleTime of zero or less moves them in a single frame.
    float step = SettleTime > 0 ? Engine::Time::Delta() / SettleTime : 1;
    weight = Engine::Math::Clamp01(weight + (seated ? step : -step));
    if (weight <= 0) return;
    const Engine::Transform& bike = GetTransform();
    Engine::Vec3 back = -bike.Forward() * 0.2f;
    const std::pair<Engine::IKGoal, Engine::IKHint> sides[] = {{Engine::IKGoal::LeftHand, Engine::IKHint::LeftElbow},
                                                               {Engine::IKGoal::RightHand, Engine::IKHint::RightElbow}};
    for (const auto& [goal, hint] : sides) {
        // The grips are read anew on each pass, which lets the hands follow the fork as it turns.
        const Engine::Transform& grip = goal == Engine::IKGoal::LeftHand ? *LeftGrip : *RightGrip;
        float side = goal == Engine::IKGoal::LeftHand ? -1.0f : 1.0f;
        animator->SetIKPosition(goal, grip.Position());
        animator->SetIKPositionWeight(goal, weight);
        // Each elbow is drawn outward on its own side, by -0.35 along the bicycle's right for the
        // left arm and +0.35 for the right at the default ElbowOut, and 0.2 behind the grip.
        animator->SetIKHintPosition(hint, grip.Position() + bike.Right() * (side * ElbowOut) + back);
        animator->SetIKHintPositionWeight(hint, weight);
    }
}

void BikeAnimatorController::Describe(Engine::Fields& fields) {
    fields.Add("TimeToSit", &BikeAnimatorController::TimeToSit);
}

// Runs from BikeController::Init, before the first Frame. It leaves sit alone, because DeInit has
// already cleared it for the next ride.
void BikeAnimatorController::Init(BikeController& controller, Engine::Animator* bikeAnimator) {
    bikeController = &controller;
    animator = bikeAnimator;
    tweakingTimer = 0;
    controller.crashed = true; // no pedalling until seated
    if (animator) animator->SetEnabled(true);
}

void BikeAnimatorController::Frame() {
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    if (!bikeController) return;
    BikeController& c = *bikeController;
    // The flag sit makes this a one-time start: without it a new SeatDown routine would begin on
    // every frame of the ride.
    if (hub && hub->IsInVehicle() && !sit) {
        sit = true;
        isTweaking = true;
        tweakingTimer = 0;
        c.StartRoutine(SeatDown(&c));
    }
    if (!animator) return;
    // Steering from -1 to 1 becomes 0 to 1, with 0.5 as straight ahead.
    animator->SetFloat("Steer", (c.steerInput + 1) * 0.5f);
    // The cast cuts toward zero, so a half-pressed axis of 0.6 gives 0 and only a full 1 or -1
    // gives a direction.
    animator->SetInt("Direction", int(c.MotorInput));
    // Scales speed to the animator's range: 90 km/h of a 180 maximum gives 2 out of 4. The lower
    // bound of 1 keeps a zero maxSpeed from dividing by zero.
    animator->SetFloat("Speed", c.Speed * maxAnimatorSpid / std::max(c.maxSpeed, 1.0f));
    animator->SetBool("Revers", c.reversing);
}

// Seats the rider in timed stages and ends by clearing crashed, which is what gives him the
// pedals. The controller comes as a Ref and is tested after each wait, since it may have gone in
// the meantime.
Engine::Routine BikeAnimatorController::SeatDown(Engine::Ref<BikeController> controller) {
    co_await Engine::Wait(2 * Engine::Time::Delta() + tweakingTimeout);
    if (!controller) co_return;
    // The rider now sits below the bicycle: bind again, so that the animator finds his bones. A clip turns
    // each bone from the pose it had when bound, so the rider's own animator first puts his bones back at
    // rest; otherwise an arm raised for a weapon a moment ago would stay raised on the bars.
    if (Character::PlayerManager* players = Character::PlayerManager::Instance())
        if (Character::Player* rider = players->Player.Get())
            if (auto* body = rider->AnimController(); body && body->MainAnimator) body->MainAnimator->Rebind();
    if (Engine::Animator* animator = controller->Animation.animator.Get()) {
        animator->Rebind();
        animator->SetBool("Enter", true);
    }
    co_await Engine::Wait(controller->Animation.TimeToSit);
    // The ride may have ended during the wait; going on would clear crashed on a controller that
    // is no longer in use.
    if (!controller || !controller->IsInitialized) co_return;
    if (controller->Animation.animator) controller->Animation.animator->SetBool("Sit", true);
    controller->crashed = false;
}

void BikeAnimatorController::LateFrame() {
    if (!isTweaking) return;
    tweakingTimer += Engine::Time::Delta();
    if (tweakingTimer >= tweakingTimeout) isTweaking = false;
}

// The animator's flags are cleared while the reference still exists. Dropping bikeController makes
// a later Frame return at once, and clearing sit lets the next ride seat its rider again.
void BikeAnimatorController::DeInit() {
    if (animator) {
        animator->SetBool("Enter", false);
        animator->SetBool("Sit", false);
        animator->Rebind();
        animator->SetEnabled(false);
    }
    animator.Reset();
    bikeController.Reset();
    sit = false;
    isTweaking = false;
}

void BikeController::Describe(Engine::Fields& fields) {
    VehicleController::Describe(fields);
    fields.Add("EngineTorque", &BikeController::EngineTorque)
        .Add("MaxEngineRPM", &BikeController::MaxEngineRPM)
        .Add("MinEngineRPM", &BikeController::MinEngineRPM)
        .Add("SteerAngle", &BikeController::SteerAngle)
        .Add("Brake", &BikeController::Brake)
        .Add("Animation", &BikeController::Animation);
}

void BikeController::Init(DrivableVehicle& vehicle) {
    VehicleController::Init(vehicle);
    // Stays false until the last line, so that OnFrame and OnLateUpdate do nothing on a
    // half-prepared controller.
    IsInitialized = false;
    mainDrivableVehicle = &vehicle;
    if (MainRigidbody) {
        MainRigidbody->SetLocks({false, false, true});
        MainRigidbody->SetMass(BikeMass);
        MainRigidbody->SetMaxAngularVelocity(2);
    }
    FrontWheelCollider.Reset();
    RearWheelCollider.Reset();
    auto* steering = vehicle.Get<SteeringWheels>();
    if (!steering) steering = vehicle.GetInChildren<SteeringWheels>(true);
    // The first steering wheel is taken as the front one. Of the remaining wheels the last in the
    // list becomes the rear one, so the front has to be known before the loop.
    if (steering && !steering->Wheels.empty()) FrontWheelCollider = steering->Wheels.front();
    for (Engine::PhysicsWheel* wheel : vehicle.AllWheels()) {
        // DeInit leaves the wheels braked, and this releases them for the new ride.
        wheel->BrakeTorque = 0;
        if (wheel != FrontWheelCollider.Get()) RearWheelCollider = wheel;
    }
    auto* bike = dynamic_cast<DrivableBike*>(&vehicle);
    // A vehicle of another class gives a null animator: Frame then sets no parameters, yet
    // SeatDown still runs and unlocks the pedals.
    Animation.Init(*this, bike ? bike->animator.Get() : nullptr);
    maxSpeed =
        vehicle.MaxSpeed * (player ? player->stats.GetPlayerStat(Character::Stats::StatsList::DrivingMaxSpeed) : 1.0f);
    MotorInput = steerInput = leanInput = 0;
    reversing = brakingNow = false;
    IsInitialized = true;
}

void BikeController::OnFrame() {
    if (!IsInitialized || !MainRigidbody) return;
    float dt = Engine::Time::Delta();
    Engine::Transform& t = MainRigidbody->GetTransform();
    // Inputs.
    leanInput = UI::Controls::GetAxis(LeanAxisName);
    if (UI::Controls::GetButtonDown(JumpAxisName)) Jump();
    if (crashed) {
        MotorInput = steerInput = 0;
        reversing = false;
    } else {
        MotorInput = UI::Controls::GetAxis(ThrottleAxeName);
        steerInput = UI::Controls::GetAxis(SteerAxeName);
        // A negative throttle means braking while the bicycle rolls forward and reversing once it
        // already rolls backward.
        reversing = MotorInput < 0 && Engine::Math::Dot(MainRigidbody->Velocity(), t.Forward()) < 0;
    }
    // Stamina: pedalling spends it, and a tired rider cannot pedal.
    if (player) {
        Game::CharacterStat& stamina = player->stats.stamina;
        if (MotorInput <= 0)
            stamina.DoFixedUpdate();
        else
            stamina.Change(-StaminaPerSecond * dt);
        // At 10 stamina or less only forward input is cut; negative values pass, so a tired rider
        // can still brake or back up.
        if (stamina.Current <= MinStaminaToPedal) MotorInput = std::min(MotorInput, 0.0f);
    }
    // Lean: a wheelie or the nose down while pedalling.
    if (std::abs(leanInput) > 0.3f && MotorInput != 0)
        MainRigidbody->AddRelativeTorque(Engine::Math::Right * (leanInput * 5000));
    // Drive.
    Speed = Engine::Math::Dot(MainRigidbody->Velocity(), t.Forward()) * 3.6f;
    if (FrontWheelCollider) FrontWheelCollider->SteerAngle = steerInput * SteerAngle;
    if (RearWheelCollider) {
        // Full pedalling gives 1500 at the default EngineTorque and half gives 750, while reverse
        // gets a fifth, -300, and stops pulling at -10 km/h. Braking input is clamped to zero
        // drive here.
        if (Speed > maxSpeed)
            RearWheelCollider->MotorTorque = 0;
        else if (!reversing)
            RearWheelCollider->MotorTorque = EngineTorque * std::clamp(MotorInput, 0.0f, 1.0f);
        else
            RearWheelCollider->MotorTorque = Speed > -10 ? MotorInput * EngineTorque / 5 : 0;
    }
    // Braking.
    float front = 0, rear = 0;
    // With Brake at 2500, letting go drags each wheel with 100, and full braking puts 500 on the
    // front and 2500 on the rear. Pedalling and reversing leave both at zero.
    if (std::abs(MotorInput) <= 0.05f) {
        front = rear = Brake / 25;
    } else if (MotorInput < 0 && !reversing) {
        front = std::abs(MotorInput) / 5 * Brake;
        rear = Brake * std::abs(MotorInput);
    }
    brakingNow = MotorInput < 0 && !reversing;
    if (FrontWheelCollider) FrontWheelCollider->BrakeTorque = front;
    if (RearWheelCollider) RearWheelCollider->BrakeTorque = rear;
    // Comes last so that the animator sees this frame's speed, input and reversing flag.
    Animation.Frame();
}

void BikeController::OnFixedStep() {
    // Stamina refills only while the rider is not pedalling.
    float before = player ? player->stats.stamina.Current : 0;
    BaseFixedStep();
    // Takes back what the base step added but keeps any loss: from 40, a rise to 40.5 returns to
    // 40, while a drop to 39 stands.
    if (player && MotorInput > 0) player->stats.stamina.Current = std::min(player->stats.stamina.Current, before);
}

void BikeController::OnLateUpdate() {
    if (!IsInitialized || !MainRigidbody) return;
    Animation.LateFrame();
    bool grounded = (FrontWheelCollider && FrontWheelCollider->IsGrounded()) ||
                    (RearWheelCollider && RearWheelCollider->IsGrounded());
    // One wheel on the ground is enough to level the bicycle; in the air its roll is left as it
    // is.
    if (grounded) LevelRoll(MainRigidbody->GetTransform());
}

void BikeController::Jump() {
    // Only the rear wheel counts, so a jump also works in a wheelie, but not with the rear wheel
    // lifted.
    if (!MainRigidbody || !RearWheelCollider || !RearWheelCollider->IsGrounded()) return;
    if (player) player->stats.stamina.Change(-StaminaPerJump);
    MainRigidbody->AddForce(Engine::Math::Up * jumpForce);
}

// With a wheel down the hit must reach 14.8 in either direction; with both wheels off the ground
// any hit throws the rider. A missing wheel counts as off the ground.
void BikeController::DropFromSpeed(float relativeSpeed) {
    bool airborne = !(FrontWheelCollider && FrontWheelCollider->IsGrounded()) &&
                    !(RearWheelCollider && RearWheelCollider->IsGrounded());
    if (std::abs(relativeSpeed) >= DropSpeed || airborne) DropFrom();
}

void BikeController::DropFrom() {
    // Ask the hub first: when it refuses the exit, the rider stays seated and whole.
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    if (!hub || !hub->IsPossibleGetOut() || crashed || !IsInitialized) return;
    // Set before the wait, so that a second contact within it cannot start another routine. It
    // also cuts pedalling at once.
    crashed = true;
    StartRoutine(DropRoutine(this));
}

Engine::Routine BikeController::DropRoutine(Engine::Ref<BikeController> self) {
    co_await Engine::Wait(DropFromTimeOut);
    if (!self || !self->IsInitialized || !self->mainDrivableVehicle) co_return;
    PlayerInteractionsManager* hub = PlayerInteractionsManager::Instance();
    Character::Player* rider = self->player.Get();
    // The hub may have changed its answer during the wait. In that case crashed is cleared, or the
    // rider would stay seated without control.
    if (!hub || !hub->IsPossibleGetOut() || !rider) {
        self->crashed = false;
        co_return;
    }
    DrivableVehicle& vehicle = *self->mainDrivableVehicle;
    Engine::Transform& bike = vehicle.GetTransform();
    Engine::Vec3 at = bike.TransformPoint(Engine::Math::Up * DropFromOffsetRate);
    // When the bicycle leans more than about 66 degrees, its own up no longer lifts the rider
    // clear. On its side the first offset goes 2 sideways, and this adds 2 upward.
    if (bike.Up().y < 0.4f) at += Engine::Math::Up * DropFromOffsetRate;
    Engine::Transform& body = rider->GetTransform();
    body.SetPosition(at);
    body.SetParent(nullptr);
    // Keeps only the heading, so the body leaves the bicycle upright whatever its tilt was.
    body.SetEuler(Engine::Vec3(0, body.Euler().y, 0));
    rider->ReplaceOnRagdoll(true, false);
    FreeTwoWheeler(vehicle);
    if (Engine::Transform* hips = rider->GetRagdollHips()) {
        Engine::Vec3 euler = hips->Euler();
        hips->SetEuler(Engine::Vec3(euler.x, euler.y, 0));
    }
    // The hub hears of the exit last, when the rider is already unparented and a ragdoll.
    hub->GetOutFromVehicle(true);
}

void BikeController::DeInit(std::function<void()> callbackAfterDeInit) {
    // Has to come before mainDrivableVehicle is reset further down.
    if (mainDrivableVehicle) FreeTwoWheeler(*mainDrivableVehicle);
    if (MainRigidbody) {
        MainRigidbody->SetCenterOfMass(primordialCenterOfMass);
        MainRigidbody->ResetInertiaTensor();
    }
    MotorInput = 0;
    if (RearWheelCollider) RearWheelCollider->MotorTorque = 0;
    // The wheels stay braked after the rider leaves, so both torques are written before the
    // references are dropped.
    if (FrontWheelCollider) FrontWheelCollider->BrakeTorque = Brake;
    if (RearWheelCollider) RearWheelCollider->BrakeTorque = Brake;
    FrontWheelCollider.Reset();
    RearWheelCollider.Reset();
    Animation.DeInit();
    mainDrivableVehicle.Reset();
    crashed = false;
    BaseDeInit(callbackAfterDeInit);
}

} // namespace Game::Vehicle
