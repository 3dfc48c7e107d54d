#include "game/camera/modes/ThirdPersonCameraMode.h"

#include "game/camera/config/ConfigPresets.h"
#include "game/camera/utils/CameraMath.h"
#include "game/camera/utils/Interpolation.h"
#include "game/player/aiming/TargetManager.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::Modes {

namespace EM = Engine::Math;
using Utils::Interpolation;

static const bool thirdPersonCameraModeRegistered =
    Engine::Register<ThirdPersonCameraMode>() && Engine::Register<ThirdPersonCameraModeBIG>();

namespace {
using Game::Character::Utils::Tiny;
/// Metres the camera keeps from the middle of his head: nearer, his head fills a tenth of the picture or more.
constexpr float HeadRoom = 0.8f;
constexpr float Steepest = EM::Pi * 0.5f - 0.01f; ///< radians up or down the view may be turned to
constexpr float AimingViewSettles = 1.5f;         ///< seconds after the aiming set within which the view is back out
} // namespace

void ThirdPersonCameraMode::Describe(Engine::Fields& fields) {
    FollowingCameraMode::Describe(fields);
    fields.Add("AutoResetTimeout", &ThirdPersonCameraMode::AutoResetTimeout)
        .Add("AutoResetSpeed", &ThirdPersonCameraMode::AutoResetSpeed)
        .Add("AutoReset", &ThirdPersonCameraMode::AutoReset)
        .Add("AutoAimSensitivity", &ThirdPersonCameraMode::AutoAimSensitivity)
        .Add("AutoAimDuration", &ThirdPersonCameraMode::AutoAimDuration);
}

Config::Config* ThirdPersonCameraMode::FindConfig() const { return Owner().Get<Config::ThirdPersonConfig>(); }
Config::Config* ThirdPersonCameraModeBIG::FindConfig() const { return Owner().Get<Config::ThirdPersonConfigBIG>(); }

void ThirdPersonCameraMode::Init() {
    InitFollow(FindConfig());
    targetVelocity = 0;
    fieldOfView = 0;
    aimingView = false;
    sightDepth = -1;
    placedDistance = -1;
    zoomShift = Engine::Vec3(0);
}

void ThirdPersonCameraMode::OnActivate() {
    if (config) config->SetCameraMode(DefaultConfiguration);
    targetVelocity = 0;
    activateTimeout = 1.0f;
}

void ThirdPersonCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (config && config->GetFloat("Spring") <= 0 && !HasDeadZone() && targetFilter)
        targetPos = targetFilter->GetValue();
    UpdateTargetDummy();
}

void ThirdPersonCameraMode::FixedStepUpdate() {
    if (!config || !Target || !ViewCamera) return;
    targetFilter->AddSample(Target->Position());
    UpdateCollision(config->GetFloat("Distance"));
    float dt = FrameTime();
    if (!PullInsideDeadZone(targetFilter->GetValue(), dt))
        targetPos = EM::SmoothDamp(targetPos, targetFilter->GetValue(), springVelocity, config->GetFloat("Spring"), dt);
}

void ThirdPersonCameraMode::PostUpdate() {
    if (disableInput || !InputManager || !config || !ViewCamera) return;
    if (InputManager->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
    UpdateFOV();
    if (InputManager->GetInput(InputType::Rotate).Valid)
        RotateCamera(InputManager->GetInput<Engine::Vec2>(InputType::Rotate, Engine::Vec2(0)));
    UpdateFollow();
    UpdateDistance();
    UpdateYRotation();
    UpdateDir();
    UpdateAutoAim();
}

// The crosshair rests above the middle of the screen, so a narrower view alone would tilt the line through it
// down (by nearly two degrees from the walking view to the aiming one): whatever the player had under it, a man
// across the street, would drop out from under it on the first shot. The view turns with the field of view, so
// that the crosshair's line keeps its way through the world as the view zooms in and out.
void ThirdPersonCameraMode::UpdateFOV() {
    const float fov = config->GetFloat("FOV");
    auto* targets = CharacterController::TargetManager::Instance();
    UpdateAimingView();
    // Only a change of this mode's own set is made up for: on coming from another mode the view is placed anew.
    const bool zooming = aimingView && ViewCamera->FieldOfView == fieldOfView && fov != fieldOfView && targets;
    // Through the crosshair's mark, not where auto aim has slid it: so the turns in and out undo each other.
    const Engine::Vec3 before = zooming ? targets->GetCameraScreenPointToRay().Direction : Engine::Vec3(0);
    ViewCamera->FieldOfView = fieldOfView = fov;
    if (!zooming) return;
    const Engine::Vec3 forward = TurnLine(targets->GetCameraScreenPointToRay().Direction, before);
    // The camera swings round the look point with the turn, and so shifts the line a little.
    zoomShift -= (CameraTransform().Forward() - forward) * targetDistance;
}

Engine::Vec3 ThirdPersonCameraMode::TurnLine(Engine::Vec3 line, Engine::Vec3 goal) {
    float yawLine = 0, pitchLine = 0, yawGoal = 0, pitchGoal = 0;
    Utils::Math::ToSpherical(EM::Normalize(line), yawLine, pitchLine);
    Utils::Math::ToSpherical(EM::Normalize(goal), yawGoal, pitchGoal);
    return TurnView(std::remainder(yawGoal - yawLine, 2 * EM::Pi), pitchGoal - pitchLine);
}

Engine::Vec3 ThirdPersonCameraMode::TurnView(float turnX, float turnY) {
    Engine::Transform& camera = CameraTransform();
    const Engine::Vec3 forward = camera.Forward();
    float yaw = 0, pitch = 0;
    Utils::Math::ToSpherical(forward, yaw, pitch);
    camera.SetForward(Utils::Math::ToCartesian(yaw + turnX, std::clamp(pitch + turnY, -Steepest, Steepest)));
    rotX += turnX;
    rotY += turnY;
    return forward;
}

// Only the way into the aiming view and back out to walking or flying is made up for: the other sets' changes come
// with a move of the hero's own (a sprint, a climb), where the view had better follow him than a point.
void ThirdPersonCameraMode::UpdateAimingView() {
    const std::string& set = config->GetCurrentMode();
    const bool aiming = set == "Aim" || set == "MeleeAim";
    if (aiming) {
        aimingView = true;
        sinceAiming = 0;
    } else if (aimingView) {
        sinceAiming += FrameTime();
        if (sinceAiming > AimingViewSettles || (set != "Default" && set != "SuperFly")) aimingView = false;
    }
    if (!aimingView) sightDepth = -1;
}

// With the aiming set the camera also comes in nearer and further over the shoulder: the line through the
// crosshair, its way kept, would pass a hand's breadth below what lay under it. The view turns onto that point
// again, where it lay along the line; a point far off needs no turn.
void ThirdPersonCameraMode::KeepSightPoint() {
    const Engine::Vec3 offset =
        config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Engine::Vec3(0);
    Engine::Transform& camera = CameraTransform();
    Engine::Vec3 shift = zoomShift;
    zoomShift = Engine::Vec3(0);
    if (placedDistance >= 0) {
        const Engine::Vec3 moved = offset - placedOffset;
        shift += Utils::Math::VectorXZ(camera.Forward()) * moved.z +
                 Utils::Math::VectorXZ(camera.Right()) * (moved.x * shoulder) + EM::Up * moved.y;
        // A boom easing to the set's length, not one a wall pushes in.
        if (std::min(collisionDistance, freeReach) >= wantedDistance - 0.01f)
            shift -= camera.Forward() * (targetDistance - placedDistance);
    }
    placedDistance = targetDistance;
    placedOffset = offset;
    auto* targets = CharacterController::TargetManager::Instance();
    if (!aimingView || EM::LengthSquared(shift) < 1e-8f || !targets) return;
    const Engine::Vec3 line = targets->GetCameraScreenPointToRay().Direction;
    // The point is the one under the crosshair as the view went in; kept for the way out too, so that in and out
    // undo each other and the view does not creep after a fight whose man has fallen.
    if (sightDepth < 0) sightDepth = targets->SightDistance();
    const float beyond = sightDepth - targetDistance; // from the look point the camera turns about
    if (beyond < 1) return;
    const Engine::Vec3 across = shift - line * EM::Dot(shift, line);
    float yaw = 0, pitch = 0;
    Utils::Math::ToSpherical(camera.Forward(), yaw, pitch);
    const float turnY = -EM::Dot(across, camera.Up()) / beyond;
    const float turnX = -EM::Dot(across, camera.Right()) / (beyond * std::max(std::cos(pitch), 0.1f));
    const Engine::Vec3 forward = TurnView(turnX, turnY);
    camera.SetPosition(cameraTarget +
                       EM::FromToRotation(forward, camera.Forward()) * (camera.Position() - cameraTarget));
}

void ThirdPersonCameraMode::RotateCamera(Engine::Vec2 input) {
    rotationInput = input.x * input.x + input.y * input.y > Tiny;
    rotationInputTimeout += FrameTime();
    if (rotationInput) {
        rotationInputTimeout = 0;
        hasRotated = true;
    }
    RotateOrbit(input);
}

void ThirdPersonCameraMode::UpdateFollow() {
    float dt = FrameTime();
    Engine::Vec3 moved = targetPos - lastTargetPos;
    float flat = std::sqrt(moved.x * moved.x + moved.z * moved.z);
    targetVelocity = dt > Tiny ? std::min(5.0f, flat) / dt : 0.0f;
    if (!InputManager->GetInput(InputType::Move).Valid) return;
    Engine::Vec2 m = EM::Normalize(InputManager->GetInput<Engine::Vec2>(InputType::Move, Engine::Vec2(0)));
    rotX += EM::Clamp01(rotationInputTimeout) * targetVelocity * config->GetFloat("FollowCoef") *
            std::sin(std::atan2(m.x, m.y)) * dt * 0.2f;
}

void ThirdPersonCameraMode::UpdateYRotation() {
    if (rotationInput || targetVelocity <= 0.1f) return;
    float t = EM::Clamp01(rotationInputTimeout) *
              EM::Clamp01(targetVelocity * config->GetFloat("AutoYRotation") * FrameTime());
    float p = -rotY * Degrees;
    rotY = -Interpolation::Lerp(p, config->GetFloat("DefaultYRotation"), t) * Radians;
}

void ThirdPersonCameraMode::UpdateDir() {
    activateTimeout -= FrameTime();
    if (activateTimeout > 0) {
        rotY = -config->GetFloat("DefaultYRotation") * Radians;
        rotX = TargetYaw();
    }
    Engine::Vec3 dir = Utils::Math::ToCartesian(rotX, rotY);
    UpdateAutoReset(dir);
    // Only the hero on foot is followed so close that a wall can leave no place that shows him.
    PlaceCamera(dir, HeadRoom, Type() == Modes::Type::ThirdPerson);
    KeepSightPoint();
    lastTargetPos = targetPos;
}

void ThirdPersonCameraMode::UpdateAutoReset(Engine::Vec3& dir) {
    if (!AutoReset) return;
    resetTimeout -= FrameTime();
    if (rotationInputTimeout < 0.1f) resetTimeout = AutoResetTimeout;
    if (resetTimeout >= 0 || !hasRotated) return;
    float yaw = TargetYaw();
    float elevation = -config->GetFloat("DefaultYRotation") * Radians;
    if (std::abs(yaw - rotX) < 0.1f && std::abs(elevation - rotY) < 0.1f) hasRotated = false;
    Engine::Vec3 goal = Utils::Math::ToCartesian(yaw, elevation);
    Engine::Quat q = EM::FromToRotation(dir, goal);
    dir = EM::Slerp(EM::Identity, q, FrameTime() * AutoResetSpeed * 10) * dir;
}

} // namespace Game::Character::Modes

namespace Game::Character::Modes {

void ThirdPersonCameraMode::UpdateAutoAim() {
    auto* targets = CharacterController::TargetManager::Instance();
    if (!targets || !targets->UseAutoAim) return;
    Engine::Transform* target = targets->AutoAimTarget.Get();
    if (target && !target->Owner().ActiveInHierarchy()) return;
    bool aiming = InputManager->GetInput<bool>(InputType::Aim, false);
    if (currentAutoAimPerformed) {
        if (!aiming || !target) {
            currentAutoAimPerformed = false;
            currentAutoAimDuration = 0;
        }
        return;
    }
    if (!aiming || !target) return;
    // The crosshair's line is what turns onto him, not the middle of the view: the mark rests above the middle,
    // and a view centred on his chest would leave it over his head, where the auto aim lets a far man go.
    const Engine::Vec3 f = targets->GetCameraScreenPointToRay().Direction;
    // Toward the target point itself, not its direction: a far target pulls harder.
    const Engine::Vec3 v = target->Position() + targets->TargetLocalOffset() - CameraTransform().Position();
    TurnLine(f, f + (v - f) * EM::Clamp01(AutoAimSensitivity * FrameTime()));
    currentAutoAimDuration += FrameTime();
    if (currentAutoAimDuration >= AutoAimDuration) currentAutoAimPerformed = true;
}

} // namespace Game::Character::Modes
