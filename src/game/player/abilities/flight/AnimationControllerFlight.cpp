// Super flight and gliding. With the fly ability the hero hovers with gravity off, turns with the camera, flies
// along the view when the stick is pushed, sprints lying flat, slides along walls and floats on the water.
// Without it, a fall with enough clear air below turns into a glide that carries the body forward.

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/player/Player.h"
#include "game/player/controller/AnimationController.h"
#include "game/player/sensors/SurfaceSensor.h"

#include <array>
#include <cmath>

namespace Game::Character::CharacterController {

namespace {
constexpr float StickDeadZone = 0.1f;
constexpr float AimTurnRate = 10;       ///< per second, for a smooth turn
constexpr float GlideProbeRaise = 0.1f; ///< metres above the feet where the glide's ground ray starts
constexpr int GlideProbeHits = 16;
constexpr float SquareOnSlide = 0.35f;    ///< the view's share along a wall below which it meets it square on
constexpr float WallUprightAtMost = 0.5f; ///< the up share of a wall's normal: steeper than a roof or the ground

bool OutsideDeadZone(Engine::Vec3 stick) {
    return std::abs(stick.x) >= StickDeadZone || std::abs(stick.y) >= StickDeadZone;
}
} // namespace

void AnimationController::OnFixedStep() {
    ++FUCounts;
    if (UseSuperFly) AutoResetButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
}

void AnimationController::ManageSuperFlying() {
    if (!UseSuperFly || !player) return;
    const bool flies = player->IsFlying();
    if (flies && _gliding) SetGliding(false);
    if (flies && !isSuperFlying) StartSuperFlying();
    if (!flies && isSuperFlying) StopSuperFlying();
    // A flight ended by a reset holds its immunities until the player has left the air for good.
    if (!flies && !isSuperFlying && (heldCollInvul || heldExpInvul)) ReleaseFlightInvul();
}

void AnimationController::StartSuperFlying() {
    if (rbody) rbody->SetDrag(1);
    if (player) {
        if (RDCollInvulOnFly && !heldCollInvul) {
            player->SetRDCollInvul(true);
            heldCollInvul = true;
        }
        if (RDExpInvulOnFly && !heldExpInvul) {
            player->SetRDExpInvul(true);
            heldExpInvul = true;
        }
    }
    FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    isSuperFlying = true;
    StartSuperFlyEvent();
}

void AnimationController::ReleaseFlightInvul() {
    if (!player) return;
    if (heldCollInvul) player->SetRDCollInvul(false);
    if (heldExpInvul) player->SetRDExpInvul(false);
    heldCollInvul = heldExpInvul = false;
}

void AnimationController::StopSuperFlying() {
    ResetDrag();
    collisionNormal = Engine::Vec3(0);
    resetNearWalls = true;
    ReleaseFlightInvul();
    FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    isSuperFlying = false;
    StopSuperFlyEvent();
    Engine::Transform& body = GetTransform();
    Engine::Quat upright = Engine::Math::Euler(0, Engine::Math::ToEuler(body.Rotation()).y, 0);
    body.SetRotation(upright);
    if (rbody) {
        rbody->SetRotation(upright);
        rbody->SetUseGravity(true);
    }
    SetCapsuleToVertical();
}

void AnimationController::ResetDrag() {
    if (rbody) rbody->SetDrag(defaultDrag);
}

float AnimationController::SwitchButtonsState(std::vector<Engine::Ref<Engine::SceneObject>>& buttons, float CDstartTime,
                                              float CD) {
    const float now = float(Engine::Time::Now());
    if (now < CDstartTime + CD) return CDstartTime;
    for (auto& button : buttons)
        if (button) button->SetActive(!button->ActiveSelf());
    return now;
}

void AnimationController::AutoResetButtonsState(std::vector<Engine::Ref<Engine::SceneObject>>& buttons,
                                                float CDstartTime, float CD) {
    if (buttons.empty() || !buttons.front() || buttons.front()->ActiveSelf()) return;
    if (float(Engine::Time::Now()) < CDstartTime + CD) return;
    for (auto& button : buttons)
        if (button) button->SetActive(true);
}

void AnimationController::SetCollisionInvulStatus(bool status) {
    RDCollInvulOnFly = status;
    if (!status && isSuperFlying && heldCollInvul && player) {
        player->SetRDCollInvul(false);
        heldCollInvul = false;
    }
}

void AnimationController::SetExplosionInvulStatus(bool status) {
    RDExpInvulOnFly = status;
    if (!status && isSuperFlying && heldExpInvul && player) {
        player->SetRDExpInvul(false);
        heldExpInvul = false;
    }
}

void AnimationController::ResetCollisionNormal() {
    collisionNormal = Engine::Vec3(0);
    resetNearWalls = true;
}

void AnimationController::SuperFlyMovement(Engine::Vec3 lookDelta) {
    if (!rbody) return;
    using namespace Engine::Math;
    const float dt = Engine::Time::Delta();
    Engine::Transform& body = GetTransform();
    rbody->SetUseGravity(false);
    flyNearWalls = collisionNormal != Engine::Vec3(0);
    if (resetNearWalls) {
        flyNearWalls = true;
        resetNearWalls = false;
    }
    // The view the player sees; the camera the body met when it was set up may belong to the loading screen.
    if (CameraManager* cameras = CameraManager::Instance(); cameras && cameras->ViewCamera)
        cameraTransform = &cameras->ViewCamera->GetTransform();
    else if (Engine::Camera* camera = Engine::Camera::Main())
        cameraTransform = &camera->GetTransform();
    Engine::Vec3 c = cameraTransform ? cameraTransform->Forward() : body.Forward();
    Engine::Vec3 camRight = cameraTransform ? cameraTransform->Right() : body.Right();
    const Engine::Vec3 stick = input.inputMove;
    const bool sprint = input.sprint;
    const bool aim = input.AttackState && input.AttackState->Aim;

    Engine::Quat qYaw = Identity, qPitch = Identity;
    if (sprint) {
        float p = std::atan2(lookDelta.y, lookDelta.z) * Rad2Deg;
        if (input.smoothAimRotation) p *= dt * AimTurnRate;
        qPitch = AngleAxis(-p, Right);
    } else if (OutsideDeadZone(stick) || aim) {
        float y = std::atan2(lookDelta.x, lookDelta.z) * Rad2Deg;
        if (input.smoothAimRotation) y *= dt * AimTurnRate;
        qYaw = AngleAxis(y, Up);
    }
    Engine::Quat q = body.Rotation() * qYaw * qPitch;
    Engine::Vec3 e = ToEuler(q);
    float ex = e.x, ey = e.y;

    const SurfaceStatePack surface = SurfaceSensor ? SurfaceSensor->CurrSurfaceStatePack() : SurfaceStatePack{};
    const bool inWater = surface.InWater;
    const bool nearSurface = surface.AboveGround || surface.AboveWater || surface.InWater;
    if (nearSurface) {
        ex = std::min(ex, MaxAngleNearTheGround);
        if (c.y < 0 && stick.y > 0) c.y = 0;
    }
    if (inWater) {
        Engine::Vec3 at = body.Position();
        float t = Clamp01(2 * dt);
        at.y += (SurfaceSensor->CurrWaterSurfaceHeight() - at.y) * t;
        rbody->SetPosition(at);
        body.SetPosition(at);
    }
    Engine::Quat targetRotation;
    if (flyNearWalls) {
        turnAnimMult = -1;
        if (Dot(c, collisionNormal) < 0 && stick.y > 0) {
            // Met square on, a wall leaves no way along it to slide: at its foot, the view held level by the
            // ground, he hung at a waist-high hedge with the stick pushed on. So he rises up its face and over
            // it, as a flier pushing on into a wall would.
            const Engine::Vec3 along = ProjectOnPlane(c, collisionNormal);
            const bool upright = std::abs(collisionNormal.y) < WallUprightAtMost;
            c = upright && Length(along) < SquareOnSlide ? Up : Normalize(along);
        }
        // The body keeps its heading while it touches the wall. Left with the spin that striking it at a slant
        // gave, a sprinting flier turned away and off the wall, and the view brought him back into it, striking
        // it again and again along its length.
        rbody->SetAngularVelocity(Engine::Vec3(0));
        targetRotation = body.Rotation();
    } else {
        turnAnimMult = 1;
        targetRotation = Euler(ex, ey, 0);
    }
    float speed;
    if (sprint) {
        speed = SuperFlySprintSpeed;
        body.SetRotation(targetRotation);
        SetCapsuleToHorizontal();
    } else {
        speed = stick.y < 0 ? SuperFlyBackwardsSpeed : SuperFlySpeed;
        body.SetRotation(Slerp(body.Rotation(), Euler(0, ey, 0), Clamp01(dt * FlyRotationLerpMult)));
        SetCapsuleToVertical();
    }
    rbody->SetRotation(body.Rotation());
    if (!OutsideDeadZone(stick)) return; // the drag of the flight slows the body down
    if (!sprint) {
        rbody->SetVelocity(c * forwardAmount * speed + camRight * strafeAmount * SuperFlyStrafeSpeed);
        return;
    }
    // Lying flat at full speed the flier follows the view near a surface and his body elsewhere; both look a
    // little down, so he would sink, or skim the street at knee height where he took off, and every parked car,
    // bench and passer-by would knock him out of the air. So he holds a car's height and more above the ground,
    // climbing back to it when lower, quickly at first. Looking up still climbs faster; floating in water he
    // stays at its surface; letting go of the sprint and flying on with the view down brings him to the street
    // to land.
    Engine::Vec3 v = (nearSurface ? c : body.Forward()) * forwardAmount * SuperFlySprintSpeed;
    if (!inWater && SurfaceSensor)
        if (const std::optional<float> below = SurfaceSensor->SurfaceWithin(FlySprintGroundReach))
            v.y = std::max(v.y, std::min((FlySprintGroundReach - *below) * FlySprintClimbRate, FlySprintClimbSpeed));
    rbody->SetVelocity(v);
}

void AnimationController::FlightContact(const Engine::Collision& collision, bool begins) {
    if (!isSuperFlying) return;
    const Engine::SceneObject* other = collision.Object();
    if (!other || (other->Layer() != ComplexObjectsLH && other->Layer() != SimpleObjectsLH)) return;
    if (!begins) {
        collisionNormal = Engine::Vec3(0);
        return;
    }
    if (Engine::Math::Length(collision.Impulse) > 0) {
        collisionNormal = Engine::Math::Normalize(collision.Impulse);
    } else if (!collision.Contacts.empty()) {
        collisionNormal = collision.Contacts.front().Normal; // a resting touch pushes nothing yet
    }
}

void AnimationController::OnCollisionExit(const Engine::Collision& collision) { FlightContact(collision, false); }

void AnimationController::SetGliding(bool setGliding) {
    CameraManager* cameras = CameraManager::Instance();
    if (!setGliding) {
        if (!_gliding) return;
        if (cameras) cameras->ResetCameraMode();
        flyCameraEnabled = false;
        _gliding = false;
        return;
    }
    if (!_gliding) {
        if (cameras) cameras->SetMode(Modes::Type::Fly, false);
        flyCameraEnabled = true;
        _gliding = true;
    }
    if (!rbody) return;
    Engine::Vec3 f = rbody->Rotation() * Engine::Math::Forward;
    f.y = 0;
    f = Engine::Math::Length(f) > 0 ? Engine::Math::Normalize(f) : Engine::Vec3(0);
    Engine::Vec3 horizontal =
        f * superheroAirSpeed + Engine::Vec3(input.camMove.x, 0, input.camMove.z) * superheroFastAirSpeed;
    velocity.x = horizontal.x;
    velocity.z = horizontal.z;
}

bool AnimationController::EnoughHeightForGlide() const {
    if (_gliding) return true;
    const Engine::Transform& body = GetTransform();
    std::array<Engine::RaycastHit, GlideProbeHits> hits;
    int count = Engine::Physics::RaycastAll(body.Position() + body.Up() * GlideProbeRaise, Engine::Math::Down, hits,
                                            MinHeightForGlide, advancedSettings.GroundLayerMask,
                                            Engine::TriggerInteraction::Collide);
    for (int i = 0; i < count; ++i)
        if (hits[i].Collider && !hits[i].Collider->IsTrigger()) return false;
    return true;
}

} // namespace Game::Character::CharacterController
