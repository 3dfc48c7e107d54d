/*
 * Places the view camera for four camera modes, each of which fetches what it needs in Init and
 * then works once per frame. The death, first-person and developer views share one scheme: yaw and
 * pitch are read back from the camera's own forward, changed, and written to it again, so the
 * transform carries the view between updates. The shop view instead eases the camera toward a
 * helper object placed beside the target.
 */
#include "game/camera/modes/SmallCameraModes.h"

#include "engine/input/InputRegistry.h"
#include "game/camera/config/ConfigPresets.h"
#include "game/camera/utils/CameraMath.h"
#include "game/camera/utils/Interpolation.h"
#include "game/controls/Controls.h"
#include "game/controls/utils/CursorLocking.h"
#include "game/controls/utils/Debug.h"

namespace Game::Character::Modes {

namespace EM = Engine::Math;
using Utils::Interpolation;

// The chain stops at the first registration that returns false, so the later modes depend on the
// earlier ones.
static const bool smallCameraModesRegistered = Engine::Register<DeadCameraMode>() &&
                                               Engine::Register<ShopCameraMode>() &&
                                               Engine::Register<FPSCameraMode>() && Engine::Register<DebugCameraMode>();

namespace {
using Game::Character::Utils::Radians;
} // namespace

void DeadCameraMode::Init() {
    CameraMode::Init();
    if (ViewCamera) CameraTransform().LookAt(cameraTarget);
    config = Owner().Get<Config::DeadConfig>();
}

void DeadCameraMode::OnActivate() {
    // The boom starts at the camera's present distance, so the switch causes no jump. With the
    // collision setting off, nothing here changes it and the circle keeps that radius.
    if (ViewCamera) targetDistance = EM::Distance(CameraTransform().Position(), cameraTarget);
}

void DeadCameraMode::PostUpdate() {
    if (!config || !ViewCamera) return;
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    Utils::Math::ToSpherical(CameraTransform().Forward(), rotX, rotY);
    // Radians per second times the frame's seconds: a speed of 0.5 over 0.02 s turns 0.01 radians.
    angle = config->GetFloat("RotationSpeed") * FrameTime();
    rotX += angle;
    // The pitch just read back is replaced, so it stays fixed. The setting is in degrees downward:
    // 20 becomes about -0.35 radians of elevation.
    rotY = -config->GetFloat("Angle") * Radians;
    if (config->GetBool("Collision") && collision) {
        float target = 1, allowed = 0;
        // This test still uses the previous update's look point and facing; both change further
        // down, where the distance is checked again.
        collision->ProcessCollision(cameraTarget, GetTargetHeadPos(), CameraTransform().Forward(),
                                    config->GetFloat("Distance"), target, allowed);
        // Pulling in and easing back out have separate speeds.
        float s = targetDistance > allowed ? collision->GetClipSpeed() : collision->GetReturnSpeed();
        targetDistance = Interpolation::Lerp(targetDistance, allowed, s);
    }
    Engine::Transform& camera = CameraTransform();
    camera.SetForward(Utils::Math::ToCartesian(rotX, rotY));
    // Without a target the last look point stays, and the camera goes on circling it.
    if (Target) cameraTarget = Target->Position() + GetOffsetPos();
    // As behind the hero on foot: the boom never reaches into a wall beside the body, however short it is allowed.
    if (config->GetBool("Collision") && collision)
        targetDistance = collision->ClearDistance(cameraTarget, camera.Forward(), targetDistance);
    // Backing off along the new forward keeps the look point in the middle of the view, so the
    // facing must be set first.
    camera.SetPosition(cameraTarget - camera.Forward() * targetDistance);
}

void ShopCameraMode::Describe(Engine::Fields& fields) {
    CameraMode::Describe(fields);
    fields.Add("Indent", &ShopCameraMode::Indent).Add("CameraSpeed", &ShopCameraMode::CameraSpeed);
}

void ShopCameraMode::Init() {
    CameraMode::Init();
    PositionFinderInit();
}

void ShopCameraMode::SetCameraTarget(Engine::Transform* target) {
    Target = target;
    PositionFinderInit();
}

void ShopCameraMode::PositionFinderInit() {
    if (!Target) return;
    // The helper is created once and moved again for each later target.
    if (!positionFinder) positionFinder = &Engine::SceneObject::Create("Position Finder");
    Engine::Transform& finder = positionFinder->GetTransform();
    finder.SetParent(Target->Parent(), false);
    finder.SetLocalRotation(Target->LocalRotation());
    Engine::Vec3 local = Target->LocalPosition();
    // Only x is replaced, in the space of the target's parent: a target at local (1, 0.5, 3) puts
    // the helper at (-2, 0.5, 3).
    finder.SetLocalPosition({-2, local.y, local.z});
    // Comes last because the direction depends on the helper's final place.
    finder.LookAt(Target->Position());
}

void ShopCameraMode::GameUpdate() {
    if (!positionFinder || !ViewCamera) return;
    Engine::Transform& camera = CameraTransform();
    Engine::Transform& finder = positionFinder->GetTransform();
    // At 0.01 a gap of 10 units closes by 0.1, then by 0.099, so the approach slows as it nears.
    // The share is per call, not per second.
    camera.SetPosition(camera.Position() + (finder.Position() - camera.Position()) * EM::Clamp01(CameraSpeed));
    camera.SetRotation(EM::Slerp(camera.Rotation(), finder.Rotation(), CameraSpeed));
}

Engine::Vec3 FPSCameraMode::GetEyePos() const {
    Engine::Vec3 eye = Target ? Target->Position() : cameraTarget;
    // The offset is added along the world axes and does not turn with the target.
    if (config && config->IsVector3("TargetOffset")) eye += config->GetVector3("TargetOffset");
    return eye;
}

void FPSCameraMode::Init() {
    CameraMode::Init();
    config = Owner().Get<Config::FPSConfig>();
    if (Target) cameraTarget = Target->Position();
    if (!ViewCamera) return;
    CameraTransform().SetPosition(GetEyePos());
    if (config && config->IsFloat("RotationSpeedY")) RotateCamera(0, 0);
}

void FPSCameraMode::FaceTargetForward() {
    if (!Target || !ViewCamera) return;
    cameraTarget = Target->Position();
    Engine::Vec3 eye = GetEyePos();
    CameraTransform().SetPosition(eye);
    CameraTransform().LookAt(eye + Target->Forward());
    // Zero input turns nothing: it takes the angles from the facing just set, limits the pitch and
    // leaves them for UpdateDir.
    RotateCamera(0, 0);
}

void FPSCameraMode::OnActivate() {
    if (Target) FaceTargetForward();
    targetHide = false;
    // UpdateDir counts this down. While it is above zero the view is held on the target's forward,
    // and the meshes can hide only once it is below zero.
    activateTimeout = 1.0f;
}

void FPSCameraMode::SetCameraTarget(Engine::Transform* target) {
    Target = target;
    FaceTargetForward();
}

// Shows the target whether or not it was hidden, so the next mode does not inherit an invisible
// body.
void FPSCameraMode::OnDeactivate() { ShowTarget(true); }

void FPSCameraMode::PostUpdate() {
    if (disableInput || !InputManager || !config || !ViewCamera) return;
    if (activateTimeout < 0) UpdateTargetVisibility();
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    if (InputManager->GetInput(InputType::Rotate).Valid) {
        Engine::Vec2 look = InputManager->GetInput<Engine::Vec2>(InputType::Rotate, Engine::Vec2(0));
        RotateCamera(look.x, look.y);
    }
    UpdateDir();
}

void FPSCameraMode::RotateCamera(float x, float y) {
    if (!config || !ViewCamera) return;
    Utils::Math::ToSpherical(CameraTransform().Forward(), rotX, rotY);
    // An input of 2 at a speed of 5 gives 2 * 5 * 0.01 = 0.1 radians.
    rotY += y * config->GetFloat("RotationSpeedY") * 0.01f;
    rotX += x * config->GetFloat("RotationSpeedX") * 0.01f;
    rotY = Utils::Math::ClampPitch(rotY, config->GetFloat("RotationYMin"), config->GetFloat("RotationYMax"));
}

void FPSCameraMode::UpdateDir() {
    Engine::Transform& camera = CameraTransform();
    camera.SetForward(Utils::Math::ToCartesian(rotX, rotY));
    Engine::Vec3 eye = GetEyePos();
    camera.SetPosition(eye);
    activateTimeout -= FrameTime();
    // Overrides the facing set above, and needs the eye position first because LookAt aims from
    // where the camera stands.
    if (activateTimeout > 0 && Target) camera.LookAt(eye + Target->Forward());
}

void FPSCameraMode::UpdateTargetVisibility() {
    bool hide = config->GetBool("HideTarget");
    // Acts only on a change, so a setting switched while the mode runs is still followed.
    if (hide == targetHide) return;
    targetHide = hide;
    ShowTarget(!hide);
}

void FPSCameraMode::ShowTarget(bool show) {
    if (Target) Utils::Debug::SetVisible(Target->Owner(), show, true);
}

void DebugCameraMode::Init() {
    CameraMode::Init();
    if (ViewCamera) CameraTransform().LookAt(cameraTarget);
    config = Owner().Get<Config::DebugConfig>();
}

void DebugCameraMode::OnActivate() {
    if (!Target) return;
    cameraTarget = Target->Position();
    // Takes up the angles of the view as it stands, so the free camera starts from the picture
    // already shown.
    RotateCamera(0, 0);
}

void DebugCameraMode::PostUpdate() {
    if (!config || !ViewCamera) return;
    ViewCamera->FieldOfView = config->GetFloat("FOV");
    if (Utils::CursorLocking::IsLocked())
        RotateCamera(UI::Controls::GetAxis("Mouse X"), UI::Controls::GetAxis("Mouse Y"));
    // Moves before the new facing is written, so the keys act along the directions the camera had
    // before this turn.
    MoveCamera();
    CameraTransform().SetForward(Utils::Math::ToCartesian(rotX, rotY));
}

void DebugCameraMode::RotateCamera(float x, float y) {
    if (!config || !ViewCamera) return;
    Utils::Math::ToSpherical(CameraTransform().Forward(), rotX, rotY);
    rotY += y * config->GetFloat("RotationSpeedY") * 0.01f;
    rotX += x * config->GetFloat("RotationSpeedX") * 0.01f;
}

void DebugCameraMode::MoveCamera() {
    const auto& input = Engine::InputRegistry::Current();
    Engine::Transform& camera = CameraTransform();
    Engine::Vec3 d{0};
    if (input.Key("W")) d += camera.Forward();
    if (input.Key("S")) d -= camera.Forward();
    if (input.Key("A")) d -= camera.Right();
    if (input.Key("D")) d += camera.Right();
    // Normalizing makes W with D as fast as W alone. A MoveSpeed of 2 over 0.02 s moves 2 * 0.02 *
    // 10 = 0.4 units.
    camera.SetPosition(camera.Position() + EM::Normalize(d) * config->GetFloat("MoveSpeed") * FrameTime() * 10.0f);
}

} // namespace Game::Character::Modes
