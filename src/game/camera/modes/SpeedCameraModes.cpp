#include "game/camera/modes/SpeedCameraModes.h"

#include "game/camera/config/ConfigPresets.h"
#include "game/camera/utils/CameraMath.h"
#include "game/controls/Controls.h"

#include <cmath>
#include <utility>

namespace Game::GlobalComponent {

namespace EM = Engine::Math;
using Game::Character::Utils::Math;

static const bool speedCameraModesRegistered =
    Engine::Register<VehicleCameraMode>() && Engine::Register<FlyCameraMode>();

namespace {
using Game::Character::Utils::Tiny;
constexpr int FilterSamples = 10;
} // namespace

Character::Config::Config* VehicleCameraMode::FindConfig() const { return Owner().Get<Character::Config::CarConfig>(); }
Character::Config::Config* FlyCameraMode::FindConfig() const { return Owner().Get<Character::Config::FlyConfig>(); }

float VehicleCameraMode::GoalPitch() const { return -config->GetFloat("DefaultYRotation") * Radians; }

float SpeedCameraMode::FlightPitch() const {
    // Looking along no velocity at all gives no rotation, so a hovering flight keeps a level view.
    float e = EM::ToEuler(EM::LookRotation(velocityFilter ? velocityFilter->GetValue() : Engine::Vec3(0))).x;
    return -e * Radians;
}

void SpeedCameraMode::Init() {
    InitFollow(FindConfig());
    targetVelocity = Engine::Vec3(0);
    velocityFilter.emplace(FilterSamples, 1.0f);
    velocityFilter->Reset(Engine::Vec3(0));
}

void FlyCameraMode::Init() {
    SpeedCameraMode::Init();
    // Every flight starts from the preset and the text again, with "Default" current.
    if (config) config->LoadDefault();
}

void SpeedCameraMode::OnActivate() {
    if (config) config->SetCameraMode(DefaultConfiguration);
    targetVelocity = Engine::Vec3(0);
    activateTimeout = 1.0f;
    boomToPutOut = !IsFly();
}

void FlyCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (!config || !Target) return;
    if (config->GetFloat("Spring") <= 0 && !HasDeadZone()) targetPos = Target->Position();
    UpdateTargetDummy();
    float dt = FrameTime();
    if (dt > 0) {
        targetVelocity = (targetPos - lastTargetPos) / dt;
        velocityFilter->AddSample(targetVelocity);
    }
}

void SpeedCameraMode::FixedStepUpdate() {
    if (!config || !Target || !ViewCamera) return;
    targetFilter->AddSample(Target->Position());
    UpdateCollision(config->GetFloat("Distance") + rollbackDistance);
    // Getting in, the boom starts at the on-foot camera's distance, which for a long vehicle is just behind its
    // rear. Eased out from there, the switch's blend would carry the view down onto the roof and the back doors.
    // It is put out at once instead, as far as it is free, and the blend takes the view straight up behind.
    if (std::exchange(boomToPutOut, false)) targetDistance = collisionDistance;
    float dt = FrameTime();
    if (!IsFly()) {
        UpdateTargetDummy();
        if (dt > 0) {
            targetVelocity = (Target->Position() - lastTargetPos) / dt;
            velocityFilter->AddSample(targetVelocity);
        }
    }
    if (PullInsideDeadZone(targetFilter->GetValue(), dt)) return;
    if (IsFly()) {
        targetPos = EM::SmoothDamp(targetPos, targetFilter->GetValue(), springVelocity, config->GetFloat("Spring"), dt);
    } else {
        targetPos = EM::SmoothDamp(lastTargetPos, Target->Position(), springVelocity, config->GetFloat("Spring"), dt);
        lastTargetPos = targetPos;
    }
}

void SpeedCameraMode::PostUpdate() {
    if (!InputManager || !config || !ViewCamera || !Target) return;
    if (InputManager->GetInput<bool>(Character::InputType::Reset, false)) activateTimeout = 0.1f;
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    RotateCamera();
    UpdateDistance();
    UpdateDir();
}

void SpeedCameraMode::RotateCamera() {
    Engine::Vec2 input{UI::Controls::GetAxis("Horizontal_R"), UI::Controls::GetAxis("Vertical_R")};
    rotationInput = input.x * input.x + input.y * input.y > Tiny;
    rotationInputTimeout += FrameTime();
    if (rotationInput) {
        rotationInputTimeout = 0;
        autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
    }
    RotateOrbit(input);
}

void SpeedCameraMode::UpdateDir() {
    activateTimeout -= FrameTime();
    if (activateTimeout > 0) {
        rotX = TargetYaw();
        rotY = GoalPitch();
    }
    UpdateAutoReset();
    Engine::Vec3 dir = Math::ToCartesian(rotX, rotY);
    float speed = EM::Length(velocityFilter->GetValue());
    rollbackDistance = config->GetFloat("Distance") * EM::Clamp01(config->GetFloat("SpeedRollback") * speed);
    PlaceCamera(dir);
    if (IsFly()) lastTargetPos = targetPos;
}

void SpeedCameraMode::UpdateAutoReset() {
    if (!config->GetBool("AutoReset")) return;
    float dt = FrameTime();
    resetTimeout -= dt;
    if (rotationInputTimeout < 0.1f) resetTimeout = config->GetFloat("AutoResetTimeout");
    if (resetTimeout > 0) {
        autoCameraVelocityTurn = false;
        return;
    }
    resetTimeout = 0;
    float s = EM::Length(targetVelocity) * 3.6f;
    float w = config->GetFloat("WhenRotateSpeed");
    float minSpeed = config->GetFloat("AutoTurnMinSpeed");
    float goalYaw;
    if (s > w || (autoCameraVelocityTurn && s > 0.1f * w)) {
        goalYaw = std::atan2(targetVelocity.x, targetVelocity.z);
        autoCameraVelocityTurn = true;
    } else {
        goalYaw = rotX;
        autoRotSpeed = minSpeed;
        if (s < 0.1f * w) autoCameraVelocityTurn = false;
    }
    // The yaw and the pitch each turn toward their goal at the swing's speed, apart. The shortest rotation
    // between two views half a turn apart in yaw runs through straight down: swinging round from in front of a
    // car that has reversed, the view would pass over its roof. Apart, it goes round at the set's pitch.
    float yawGap = EM::DeltaAngle(rotX * EM::Rad2Deg, goalYaw * EM::Rad2Deg);
    // The flight's pitch comes as an angle of 0 to 360 degrees: a climb's is near 360, so the pitch is wrapped too.
    float pitchGap = EM::DeltaAngle(rotY * EM::Rad2Deg, GoalPitch() * EM::Rad2Deg);
    float a = std::max(std::abs(yawGap), std::abs(pitchGap));
    // The engine's clamp tests the lower bound first, so a cap below the present speed keeps the speed.
    autoRotSpeed = EM::Clamp(
        a, autoRotSpeed,
        std::min(autoRotSpeed * config->GetFloat("AutoTurnAcceleration"), config->GetFloat("AutoTurnMaxSpeed")));
    float step = autoRotSpeed * dt;
    float yawStep = EM::Clamp(yawGap, -step, step), pitchStep = EM::Clamp(pitchGap, -step, step);
    if (std::max(std::abs(yawStep), std::abs(pitchStep)) < Tiny) autoRotSpeed = minSpeed;
    rotX += yawStep * Radians;
    Math::ToPIRange(rotX);
    rotY += pitchStep * Radians;
}

} // namespace Game::GlobalComponent
