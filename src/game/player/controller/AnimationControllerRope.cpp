// The rope: a throw along the rope crosshair either pulls the body to a wall, where it clings and climbs,
// or yanks a prop, a person or a vehicle toward the body; a throw that finds neither is shown and costs
// nothing. A stage lasts from the step the throw is wanted until the pull or the yank ends.

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/combat/npc/BaseNPC.h"
#include "game/combat/npc/StatusNPC.h"
#include "game/combat/ragdoll/RagdollWakeUper.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/Registered.h"
#include "game/framework/props/PdoConfiguration.h"
#include "game/framework/props/PseudoDynamicObject.h"
#include "game/framework/sound/PointSoundManager.h"
#include "game/player/Player.h"
#include "game/player/abilities/Rope.h"
#include "game/player/abilities/StruckBodies.h"
#include "game/player/aiming/TargetManager.h"
#include "game/player/controller/AnimationController.h"

#include <array>
#include <cmath>

namespace Game::Character::CharacterController {

namespace {
// RaycastAll gets this many slots, so a single throw weighs at most 32 hits.
constexpr int MaxRopeHits = 32;
constexpr float NearestTarget = 1;      ///< metres; nearer hits are the body's own surroundings
constexpr float LevelFlightBand = 0.5f; ///< metres about the target's height in which the flight levels off
constexpr float ArrivalSteps = 10;      ///< steps of flight within which the target counts as reached
constexpr float WallStandOff = 0.5f;    ///< metres off the wall where a pull ends
constexpr float RopeLiftSpeed = 10;     ///< metres per second up when a pull starts on the ground
constexpr float ButtonDelay = 0.5f;     ///< seconds before a hidden rope button comes back
constexpr float PersonPush = 6;         ///< multiplier of the yank on people and loose bodies
constexpr float VehiclePush = 1.5f, VehicleLift = 1;
constexpr int HipsSearchDepth = 20;
} // namespace

// Speed of a yank by distance, before the multipliers: 8 at 10 m, a peak of 24 at 50 m, and 8
// again at 90 m. Below about 1.01 m and beyond about 99 m the result is negative, which turns the
// yank into a push away from the body.
float ForceScale(float d) { return d - 0.01f * d * d - 1; }

bool AnimationController::RopeAllowed() const { return useRope || (isSuperFlying && UseRopeWhileFlying); }

// Measured from the rigid body's position, and zero without a body, so a force built on it
// vanishes instead of pointing somewhere random.
Engine::Vec3 AnimationController::targetDirection() const {
    return rbody ? Engine::Math::Normalize(target.Point - rbody->Position()) : Engine::Vec3(0);
}

float AnimationController::targetDistance() const {
    return rbody ? Engine::Math::Distance(target.Point, rbody->Position()) : 0;
}

// ShootRope asks this before each throw. Only the current state of the base layer counts, and the
// names must match those in the animator. MainAnimator must be set.
bool AnimationController::RopeAnimationsFinished() const {
    const auto state = MainAnimator->GetCurrentStateInfo(BaseLayer);
    return !state.IsName("RopeDrag") && !state.IsName("Fail");
}

void AnimationController::PlayRopeSound() const {
    if (PointSoundManager* sounds = Registered<PointSoundManager>().Get())
        sounds->PlaySoundAtPoint(GetTransform().Position(), TypeOfSound::RopeShoot);
}

// Whatever was under way, the rope is idle again and the line is gone.
void AnimationController::EndRopeStage() {
    ropeIsActive = false;
    ropeState = RopeShootState::Default;
    if (rope) rope->Disable();
}

// One step of the rope. Default throws through ShootRope, which starts either FlyStarting and then
// Flying, or DragStarting; each path falls back to Default when it ends. The camera and the
// buttons are brought up to date first, even when no rope is wanted.
void AnimationController::HandleRopeStage() {
    if (!_gliding && CharacterModel) CharacterModel->GetTransform().SetLocalRotation(Engine::Math::Identity);
    // ropeIsActive has the last word: clearing it anywhere stops the stage at the next step,
    // whatever ropeState says.
    if (!ropeIsActive) ropeState = RopeShootState::Default;
    // The flight camera is handed back once, on landing or on clinging to a wall. flyCameraEnabled
    // remembers that RopeFlyStart switched it on, so other camera modes are not reset here at
    // every step.
    if (flyCameraEnabled && (animOnGround || animState == AnimState::WallClimb)) {
        if (CameraManager* cameras = CameraManager::Instance()) {
            cameras->ResetCameraMode();
            Modes::CameraMode* mode = cameras->GetCurrentCameraMode();
            if (_hasWall && mode) mode->SetCameraConfigMode("WallClimb");
        }
        flyCameraEnabled = false;
    }
    HideShowButtons();
    const bool wanted = input.shootRope && Engine::Time::Now() - cooldownStartTime > cooldownTime;
    // The flag goes up before the throw and ShootRope takes it down again on a miss. A climbing
    // body leaves the wall first, since ShootRope yanks nothing while animState is WallClimb.
    if (wanted && !ropeIsActive) {
        if (animState == AnimState::WallClimb) JumpOffTheWall();
        ropeIsActive = true;
    }
    // A running stage goes on after the button is released; only an idle rope needs the wish.
    if (!wanted && !ropeIsActive) return;
    switch (ropeState) {
    case RopeShootState::FlyStarting:
        RopeFlyStart();
        break;
    case RopeShootState::DragStarting:
        Drag();
        break;
    case RopeShootState::Flying:
        RopeFlying();
        break;
    case RopeShootState::Default:
        if (input.shootRope) ShootRope();
        break;
    }
}

void AnimationController::HideShowButtons() {
    if (SprintButton) SprintButton->SetActive(!ropeIsActive && animState != AnimState::WallClimb);
    // The rope buttons vanish at once when stamina is short or the hero aims, but come back only
    // after ButtonDelay, so they do not flicker while stamina hovers around the cost.
    const bool affordable = player && player->stats.stamina.Current >= StaminaCost;
    if (affordable && animState != AnimState::MoveAim) {
        for (const auto& button : ShootRopeButtons)
            if (button && !button->ActiveSelf()) ActivateObjectWithDelay(*button, ButtonDelay);
        return;
    }
    for (const auto& button : ShootRopeButtons)
        if (button) button->SetActive(false);
    // An interrupted wait starts again from zero.
    activateTimer = 0;
}

// Meant to be called at every physics step: each call on a hidden object adds one fixed step to
// activateTimer. With one hidden button, a 0.02 s step and a 0.5 s delay, that makes about 25
// calls before it shows.
void AnimationController::ActivateObjectWithDelay(Engine::SceneObject& object, float delay) {
    if (object.ActiveSelf()) return;
    if (activateTimer < delay) {
        activateTimer += Engine::Time::FixedDelta();
        return;
    }
    object.SetActive(true);
    activateTimer = 0;
}

void AnimationController::ShootRope() {
    // The drag or fail clip still plays, so the throw is dropped before the cooldown starts, and a
    // held button tries again at the next step.
    if (!RopeAnimationsFinished()) {
        ropeState = RopeShootState::Default;
        ropeIsActive = false;
        return;
    }
    const double now = Engine::Time::Now();
    if (now - cooldownStartTime <= cooldownTime) return;
    // The cooldown runs from the throw, not from its success: a miss costs no stamina but still
    // has to wait.
    cooldownStartTime = now;

    CameraManager* cameras = CameraManager::Instance();
    Engine::Camera* camera = cameras && cameras->ViewCamera ? cameras->ViewCamera.Get() : Engine::Camera::Main();
    if (!camera) {
        EndRopeStage();
        return;
    }
    TargetManager* aim = TargetManager::Instance();
    // The ray goes through the rope crosshair on the screen; without a TargetManager it leaves the
    // camera straight ahead.
    Engine::Ray ray = aim ? camera->ScreenPointToRay(aim->RopeAimPosition())
                          : Engine::Ray{camera->GetTransform().Position(), camera->GetTransform().Forward()};
    const Engine::Vec3 direction = Engine::Math::Normalize(ray.Direction);
    // The reach is measured on the horizontal, so a steep throw goes further along the ray.
    const float pitchCos =
        std::cos(std::asin(Engine::Math::Clamp(Engine::Math::Dot(direction, Engine::Math::Up), -1.0f, 1.0f)));
    // The cosine of the pitch turns the horizontal reach into a length along the ray. At 60
    // degrees it is 0.5, so the ray is twice maxRopeXZDistance; the floor of 0.01 caps a vertical
    // throw at a hundred times that distance instead of dividing by zero.
    const float length = maxRopeXZDistance / std::max(pitchCos, 0.01f);
    const Engine::LayerMask mask{WallsLayerMask.Bits | DragLayerMask.Bits | DoNotShootThroughThisLayerMask.Bits};
    std::array<Engine::RaycastHit, MaxRopeHits> hits;
    const int count =
        Engine::Physics::RaycastAll(ray.Origin, direction, hits, length, mask, Engine::TriggerInteraction::Ignore);

    // The body turns to the heading of the throw and stays upright. A vertical throw has no
    // heading and leaves the rotation alone.
    Engine::Vec3 flat{direction.x, 0, direction.z};
    if (rbody && Engine::Math::Length(flat) > 0)
        rbody->SetRotation(Engine::Math::LookRotation(Engine::Math::Normalize(flat)));

    // The first hit that suits a pull or a yank wins, in the order RaycastAll returned them. A hit
    // that suits neither is passed over, while a blocking layer ends the search and makes the
    // throw a miss.
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[size_t(i)];
        Engine::SceneObject* object = hit.Object();
        if (!object) continue;
        const int layer = object->Layer();
        if (DoNotShootThroughThisLayerMask.Contains(layer)) break;
        if (object->CompareTag("Player") || hit.Distance <= NearestTarget) continue;
        // Stored before it is accepted, because both stages read target later; after a miss it can
        // hold a hit that started nothing.
        target = hit;
        if (!isSuperFlying && WallsLayerMask.Contains(layer) && IsClimbAngle(hit.Normal) && EnableClimbWalls) {
            target.Point -= targetOffset; // the pull ends with the hands at the hit
            // The offset is added back for the drawn line, which has to end on the wall itself and
            // not where the body is heading.
            if (rope) rope->ShootTarget(target.Point + targetOffset, ropeExpandTime, ropeStraighteningTime, false);
            BeginRopeFlyStage();
            PlayRopeSound();
            return;
        }
        if (DragLayerMask.Contains(layer) && animState != AnimState::WallClimb && !_gliding && hit.Collider) {
            PlayRopeSound();
            // Kept in world axes, from the collider's origin to the hit. The line follows the
            // moving target with it, and Drag uses it again to place the push on a vehicle.
            movingTargetOffset = hit.Point - hit.Collider->GetTransform().Position();
            if (rope)
                rope->ShootMovingTarget(hit.Collider->GetTransform(), movingTargetOffset, ropeExpandTime,
                                        ropeStraighteningTime, false);
            BeginDragStage();
            return;
        }
    }
    PlayRopeSound();
    if (rope) rope->ShootFail(direction, length, ropeExpandTime, ropeStraighteningTime, false);
    // The fail clip is for a standing or flying hero; in a jump or fall only the line and the
    // sound show the miss.
    if (animOnGround || isSuperFlying) MainAnimator->SetTrigger(animatorHashes.RopeFail);
    ropeState = RopeShootState::Default;
    ropeIsActive = false;
}

void AnimationController::BeginRopeFlyStage() {
    // Only an idle rope may start a stage, so stamina is charged once per stage. A new throw in
    // mid-flight must therefore put ropeState back to Default first.
    if (ropeState != RopeShootState::Default) return;
    if (rbody) rbody->SetUseGravity(false);
    if (player) player->stats.stamina.SetAmount(-StaminaCost);
    startTime = Engine::Time::Now();
    ropeState = RopeShootState::FlyStarting;
    MainAnimator->SetTrigger(animatorHashes.ShootRopeFly);
    // RopeFlying cancels the pull as soon as it sees animOnGround, so a standing body is lifted
    // off during the start delay.
    if (animOnGround) {
        velocity.y = RopeLiftSpeed;
        animOnGround = false;
        JumpEvent();
    }
}

void AnimationController::BeginDragStage() {
    if (ropeState != RopeShootState::Default) return;
    if (player) player->stats.stamina.SetAmount(-StaminaCost);
    startTime = Engine::Time::Now();
    ropeState = RopeShootState::DragStarting;
    MainAnimator->SetTrigger(animatorHashes.ShootRopeDrag);
}

void AnimationController::RopeFlyStart() {
    // The throw clip and the line get flyStartDelay seconds before the body is pulled.
    if (Engine::Time::Now() - startTime <= flyStartDelay) return;
    // A wall met during the delay is climbed right away. The fly trigger is cleared so that it
    // cannot fire later, out of the climb.
    if (_hasWall) {
        MainAnimator->ResetTrigger(animatorHashes.ShootRopeFly);
        animState = AnimState::WallClimb;
        if (rope) rope->Disable();
        ropeIsActive = false;
        ropeState = RopeShootState::Default;
        return;
    }
    // The lift or fall of the delay is wiped out, so that the impulse below alone sets the start
    // speed and direction.
    velocity = Engine::Vec3(0);
    if (rbody) rbody->SetVelocity(Engine::Vec3(0));
    if (CameraManager* cameras = CameraManager::Instance()) cameras->SetMode(Modes::Type::Fly, true);
    flyCameraEnabled = true;
    if (rbody) rbody->AddForce(targetDirection() * ropeStartForce, Engine::ForceMode::Impulse);
    ropeState = RopeShootState::Flying;
}

// One step of the pull, with four ways out: cancelled, arrived, thrown again, or ended by
// RopeContact on touching a wall.
void AnimationController::RopeFlying() {
    if (!rbody) return;
    // This also pitches the body up or down the rope; RopeFlyCancel levels it again.
    rbody->GetTransform().LookAt(target.Point);
    rbody->AddForce(targetDirection() * ropeForce);
    // Both hands are on the rope while it pulls.
    if (weaponController) weaponController->FreeHands();
    const Engine::Vec3 v = rbody->Velocity();
    if (std::abs(target.Point.y - rbody->Position().y) < LevelFlightBand && v.y != 0) velocity = {v.x, 0, v.z};
    // Tested before arrival, so landing, a wall or a jump wins even when the target is within
    // reach in the same step.
    if (animOnGround || _hasWall || input.jump) {
        RopeFlyCancel();
        return;
    }
    // The arrival radius grows with speed, so a fast body cannot skip past the target between two
    // steps: at 20 m/s and 0.02 s it is 4 m.
    if (targetDistance() < Engine::Math::Length(v) * Engine::Time::Delta() * ArrivalSteps) {
        RopeFlyFinish();
    } else if (input.shootRope && Engine::Time::Now() - cooldownStartTime > cooldownTime) {
        // BeginRopeFlyStage and BeginDragStage refuse any other state.
        ropeState = RopeShootState::Default;
        ShootRope();
    }
}

void AnimationController::RopeFlyFinish() {
    velocity = Engine::Vec3(0);
    if (rbody) rbody->SetVelocity(Engine::Vec3(0));
    ropeState = RopeShootState::Default;
    animState = AnimState::WallClimb;
    ropeIsActive = false;
    Engine::Transform& body = rbody ? rbody->GetTransform() : GetTransform();
    // The normal points out of the wall, so the body ends half a metre in front of it and faces
    // it. A point at z = 10 with normal (0, 0, -1) puts the body at z = 9.5, looking along +z.
    body.SetPosition(target.Point + target.Normal * WallStandOff);
    body.SetRotation(Engine::Math::LookRotation(-target.Normal, Engine::Math::Up));
    if (rope) rope->Disable();
}

// Ends the pull in the air. The body is set upright on its present heading and keeps its speed;
// when it points straight up or down there is no heading, and the rotation stays.
void AnimationController::RopeFlyCancel() {
    if (rbody) {
        Engine::Vec3 forward = rbody->Rotation() * Engine::Math::Forward;
        forward.y = 0;
        if (Engine::Math::Length(forward) > 0)
            rbody->GetTransform().SetRotation(Engine::Math::LookRotation(Engine::Math::Normalize(forward)));
    }
    EndRopeStage();
}

void AnimationController::OnCollisionEnter(const Engine::Collision& collision) {
    RopeContact(collision);
    FlightContact(collision, true);
    NotePost(collision);
}

// A wall touched on the way replaces the thrown target, so RopeFlyFinish places the body at the
// contact and not at a point it never reached. A surface that cannot be climbed only cancels the
// pull.
void AnimationController::RopeContact(const Engine::Collision& collision) {
    if (ropeState != RopeShootState::Flying || collision.Contacts.empty()) return;
    const Engine::SceneObject* other = collision.Object();
    if (!other || !WallsLayerMask.Contains(other->Layer())) return;
    target.Point = collision.Contacts.front().Point;
    target.Normal = collision.Contacts.front().Normal;
    if (IsClimbAngle(target.Normal))
        RopeFlyFinish();
    else
        RopeFlyCancel();
}

// The old velocity is cleared first, so the yank is the same for a resting and a moving body. The
// target direction points away from the hero, hence the minus. At 10 m with dirMult 6 the pull is
// 8 * 6 = 48 m/s; an offset from the centre of mass adds spin.
void AnimationController::Push(Engine::RigidBody& body, float dirMult, float upMult, Engine::Vec3 offset) {
    body.SetVelocity(Engine::Vec3(0));
    Engine::Vec3 change = Engine::Math::Up * dragVerticalSpeedComponent * upMult -
                          targetDirection() * ForceScale(targetDistance()) * dirMult;
    body.AddForceAtPosition(change, body.Position() + offset, Engine::ForceMode::VelocityChange);
}

namespace {
/// The first object named "hips" from `from` up through its parents: the root of a loose limb's ragdoll.
Engine::Transform* FindHips(Engine::Transform* from) {
    // The start object is tested first, then up to twenty parents.
    for (int depth = 0; from && depth <= HipsSearchDepth; ++depth, from = from->Parent())
        if (from->Owner().Name() == "hips") return from;
    return nullptr;
}
} // namespace

void AnimationController::Drag() {
    if (Engine::Time::Now() - startTime <= dragDelay) return;
    if (rope) rope->Decrease();
    // The stage is closed before the target is looked at, so each early return below leaves the
    // rope idle.
    ropeIsActive = false;
    ropeState = RopeShootState::Default;

    // The body's owner is preferred, because the ray may have hit a collider on a child that
    // carries none of these components.
    Engine::SceneObject* o = target.Body ? &target.Body->Owner() : target.Object();
    if (!o) return;
    auto* prop = o->Get<PseudoDynamicObject>();
    auto* human = o->Get<Human>();
    auto* person = o->Get<HumanoidStatusNPC>();
    Engine::RigidBody* parentBody = o->GetInParent<Engine::RigidBody>();
    Engine::RigidBody* smallBody = o->Layer() == SmallDynamicLH ? o->Get<Engine::RigidBody>() : nullptr;

    // The first match wins, and the order matters: a body found through the parents is the
    // broadest test and comes last, or it could claim targets that need their own handling.
    if (prop) {
        // The prop has to become dynamic before its body is asked for and pushed.
        prop->ReplaceOnDynamic(Engine::Vec3(0), Engine::Vec3(0));
        if (Engine::RigidBody* body = prop->OwnRigidbody())
            body->AddForceAtPosition(Engine::Math::Up * dragVerticalSpeedComponent -
                                         targetDirection() * ForceScale(targetDistance()),
                                     target.Point, Engine::ForceMode::VelocityChange);
    } else if (human) {
        Engine::SceneObject* ragdoll = nullptr;
        human->ReplaceOnRagdoll(true, ragdoll, false);
        if (Engine::RigidBody* body = ragdoll ? ragdoll->GetInChildren<Engine::RigidBody>() : nullptr)
            Push(*body, PersonPush, PersonPush, Engine::Vec3(0));
    } else if (person) {
        // A passer-by is yanked off his feet, and turns on the hero once he is up again.
        if (!person->Ragdollable) return;
        if (player) TurnOnHero(*person, *player);
        Engine::SceneObject* ragdoll = nullptr;
        person->ReplaceOnRagdoll(true, ragdoll);
        if (Engine::Transform* hips = person->GetRagdollHips())
            if (auto* body = hips->Owner().Get<Engine::RigidBody>())
                Push(*body, PersonPush, PersonPush, Engine::Vec3(0));
    } else if (smallBody) {
        Engine::RigidBody* body = smallBody;
        Engine::Vec3 offset{0};
        if (Engine::Transform* hips = FindHips(&smallBody->GetTransform())) {
            // A limb belongs to a ragdoll, so the hips take the yank and the other parts follow; a
            // loose body without hips is pushed itself.
            if (auto* hipsBody = hips->Owner().Get<Engine::RigidBody>()) {
                body = hipsBody;
                // A ragdoll that is still standing up is held down, so that it flies limp.
                auto* wakeUper = hips->Owner().GetInChildren<Combat::RagdollWakeUper>();
                if (wakeUper && wakeUper->CurrentState() != Combat::RagdollState::Ragdolled)
                    wakeUper->SetRagdollWakeUpStatus(false);
            }
            offset = hips->Position() - smallBody->Position();
        }
        Push(*body, PersonPush, PersonPush, offset);
    } else if (parentBody) {
        // The vehicle is loosened before the push. Its multipliers are far smaller than those for
        // people: 1.5 against 6 along the rope, and 1 against 6 upward.
        if (player) LoosenStruckVehicle(*parentBody, *player);
        Push(*parentBody, VehiclePush, VehicleLift, movingTargetOffset);
    }
}

} // namespace Game::Character::CharacterController
