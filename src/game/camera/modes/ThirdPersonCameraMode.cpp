#include "game/camera/modes/ThirdPersonCameraMode.h"

#include "game/camera/config/ConfigPresets.h"
#include "game/camera/utils/CameraMath.h"
#include "game/camera/utils/Interpolation.h"
#include "game/player/aiming/TargetManager.h"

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
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    if (InputManager->GetInput(InputType::Rotate).Valid)
        RotateCamera(InputManager->GetInput<Engine::Vec2>(InputType::Rotate, Engine::Vec2(0)));
    UpdateFollow();
    UpdateDistance();
    UpdateYRotation();
    UpdateDir();
    UpdateAutoAim();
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
    Engine::Transform& camera = CameraTransform();
    Engine::Vec3 f = camera.Forward();
    // Toward the target point itself, not its direction: a far target pulls harder.
    Engine::Vec3 v = target->Position() + targets->TargetLocalOffset() - camera.Position();
    camera.SetForward(f + (v - f) * EM::Clamp01(AutoAimSensitivity * FrameTime()));
    currentAutoAimDuration += FrameTime();
    if (currentAutoAimDuration >= AutoAimDuration) currentAutoAimPerformed = true;
}

} // namespace Game::Character::Modes
