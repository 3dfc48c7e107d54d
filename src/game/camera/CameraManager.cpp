#include "game/camera/CameraManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/render/Camera.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/modes/FollowingCameraMode.h"
#include "game/camera/utils/CameraMath.h"
#include "game/controls/InputManager.h"
#include "game/framework/Registered.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Game::Character {

namespace EM = Engine::Math;

namespace {
// Metres the followed point may move in one fixed step and still be drawn between steps: past a step at 120 m/s
// it has been put somewhere.
constexpr float FollowedJump = 2;
// Metres the target may move between two drawn frames, per fixed step run between them, before the view is put
// on it at once. Above the followed point's bound, so that a body carried onto a seat still glides.
constexpr float TargetPutElsewhere = 5;
} // namespace

static const bool cameraManagerRegistered = Engine::Register<CameraManager>({.WakeOrder = -10});

void CameraManager::Describe(Engine::Fields& fields) {
    fields.Add("ViewCamera", &CameraManager::ViewCamera)
        .Add("NormalTransitionSpeed", &CameraManager::NormalTransitionSpeed)
        .Add("NormalTransitionTimeMax", &CameraManager::NormalTransitionTimeMax)
        .Add("FastTransitionSpeed", &CameraManager::FastTransitionSpeed)
        .Add("FastTransitionTimeMax", &CameraManager::FastTransitionTimeMax)
        .Add("FastTranslation", &CameraManager::FastTranslation)
        .Add("ActivateModeOnStart", &CameraManager::ActivateModeOnStart)
        .Add("CameraTarget", &CameraManager::CameraTarget);
}

CameraManager* CameraManager::Instance() { return RegisteredOrFound<CameraManager>(); }

void CameraManager::OnWake() {
    if (!CameraTarget) {
        Engine::Log::Warning("Empty CameraTarget! Creating dummy one...");
        CameraTarget = &Engine::SceneObject::Create("DummyTarget").GetTransform();
    }
    Registered<CameraManager>() = this;
    cameraModes_.clear();
    currMode_ = nullptr;
    if (!ViewCamera) ViewCamera = Get<Engine::Camera>();
    if (!ViewCamera) ViewCamera = Engine::Camera::Main();
    if (Engine::SceneObject* parent = Owner().ParentObject())
        for (size_t i = 0; i < parent->ChildCount(); ++i)
            if (auto* mode = parent->ChildObject(i).Get<Modes::CameraMode>()) RegisterMode(*mode);
    SetMode(ActivateModeOnStart.Get(), false);
}

void CameraManager::OnDestroy() {
    if (Registered<CameraManager>().Get() == this) Registered<CameraManager>() = nullptr;
}

void CameraManager::RegisterMode(Modes::CameraMode& cameraMode) {
    auto [it, added] = cameraModes_.emplace(cameraMode.Type(), &cameraMode);
    if (!added)
        throw std::runtime_error("a second camera mode of kind " + std::string(Engine::EnumName(cameraMode.Type())) +
                                 " on " + cameraMode.Owner().Path());
    cameraMode.Owner().SetActive(false);
}

Modes::CameraMode* CameraManager::SetMode(Modes::CameraMode* cameraMode, bool fastTranslation) {
    if (cameraMode == currMode_.Get()) return cameraMode;
    FastTranslation = fastTranslation;
    if (Modes::CameraMode* old = currMode_.Get()) {
        old->OnDeactivate();
        old->Owner().SetActive(false);
        if (ViewCamera) oldModeTransform_ = CameraTransform(*ViewCamera);
        transition_ = true;
    }
    currMode_ = cameraMode;
    if (!cameraMode) return nullptr;
    cameraMode->SetCameraTarget(CameraTarget.Get());
    cameraMode->Init();
    cameraMode->Owner().SetActive(true);
    cameraMode->OnActivate();
    cameraMode->Reset();
    return cameraMode;
}

Modes::CameraMode* CameraManager::SetMode(Modes::Type modeType, bool fastTranslation) {
    return SetMode(&GetCameraModeByType(modeType), fastTranslation);
}

Modes::CameraMode& CameraManager::GetCameraModeByType(Modes::Type modeType) const {
    auto found = cameraModes_.find(modeType);
    if (found == cameraModes_.end() || !found->second)
        throw std::runtime_error("Camera Manager not contains moode for '" + std::string(Engine::EnumName(modeType)) +
                                 "' mode type.");
    return *found->second;
}

void CameraManager::ResetCameraMode() { SetMode(ActivateModeOnStart.Get(), false); }

void CameraManager::ViewAlongTarget() {
    if (auto* following = dynamic_cast<Modes::FollowingCameraMode*>(currMode_.Get())) following->TurnBehindTarget();
}

void CameraManager::SetCameraTarget(Engine::Transform* target) {
    CameraTarget = target;
    if (Modes::CameraMode* mode = currMode_.Get()) mode->SetCameraTarget(target);
}

void CameraManager::SetDefaultConfiguration(Modes::Type cameraMode, std::string_view configuration) {
    GetCameraModeByType(cameraMode).DefaultConfiguration = std::string(configuration);
}

void CameraManager::SetCameraStatus(bool status) {
    if (ViewCamera) ViewCamera->Owner().SetActive(status);
}

void CameraManager::RegisterTransitionCallback(const Engine::Object& owner, std::function<void()> callback) {
    finishedCallbak.Add(owner, std::move(callback));
}

void CameraManager::UnregisterTransitionCallback(const Engine::Object& owner) { finishedCallbak.RemoveAll(owner); }

bool CameraManager::IsInCameraFrustrum(Engine::Vec3 point) const {
    if (!ViewCamera) return false;
    return ViewCamera->IsVisible(Engine::Bounds::FromCenter(point, PointBounds));
}

void CameraManager::OnFrame() {
    Modes::CameraMode* mode = currMode_.Get();
    if (!mode) return;
    if (InputManager* input = InputManager::Instance()) input->GameUpdate();
    mode->GameUpdate();
}

void CameraManager::OnFixedStep() {
    Modes::CameraMode* mode = currMode_.Get();
    if (!mode) return;
    ++stepsSinceLate_;
    auto* following = dynamic_cast<Modes::FollowingCameraMode*>(mode);
    if (following) followedBefore_ = following->FollowedPoint();
    mode->FixedStepUpdate();
    steppedMode_ = following;
    if (following) followedAfter_ = following->FollowedPoint();
}

Engine::Vec3 CameraManager::DrawnMove(Modes::CameraMode& mode) const {
    float behind = Engine::DrawnPoses::Blend() - 1;
    auto* following = dynamic_cast<Modes::FollowingCameraMode*>(&mode);
    // A followed point that moves only in fixed steps, smoothed by the mode: its own last step, unless that was a
    // jump (the view put back on a respawned or carried target), which is drawn at once.
    if (following && steppedMode_ == following && following->FollowedPoint() == followedAfter_) {
        Engine::Vec3 step = followedAfter_ - followedBefore_;
        return EM::Length(step) < FollowedJump ? step * behind : Engine::Vec3(0);
    }
    // Otherwise the view keeps to what it follows as that is drawn.
    Engine::Transform* target = mode.Target.Get();
    if (!target) return Engine::Vec3(0);
    Engine::Vec3 at = target->Position();
    return Engine::DrawnPoses::ShiftOf(*target).Point(at) - at;
}

void CameraManager::OnLateUpdate() {
    Modes::CameraMode* mode = currMode_.Get();
    if (!mode) return;
    bool running = Engine::Time::Delta() > 0;
    auto* following = dynamic_cast<Modes::FollowingCameraMode*>(mode);
    if (TargetWasPutElsewhere(*mode) && following) {
        // The view goes with the target at once, also while the game is paused (a dialogue that opens as the
        // hero is sent up a tower): it would otherwise glide there, or stay showing the place he left. A blend
        // still running would only hold the old place on screen.
        following->PutOnTarget();
        transition_ = false;
        mode->PostUpdate();
    } else if (running) {
        mode->PostUpdate();
    }
    if (transition_ && ViewCamera) {
        transition_ = oldModeTransform_.Interpolate(*ViewCamera, TransitionSpeed(), TransitionTimeMax());
        if (!transition_ && !finishedCallbak.Empty()) finishedCallbak();
    }
    // The effects move the pose the mode placed; a paused frame has no new pose, so they would pile up.
    if (running)
        if (CameraEffects::EffectManager* effects = CameraEffects::EffectManager::Instance()) effects->PostUpdate();
    if (ViewCamera) Engine::DrawnPoses::SetFollower(&ViewCamera->GetTransform(), DrawnMove(*mode));
}

bool CameraManager::TargetWasPutElsewhere(const Modes::CameraMode& mode) {
    const Engine::Transform* target = mode.Target.Get();
    int steps = std::exchange(stepsSinceLate_, 0);
    if (!target) {
        watchedTarget_ = nullptr;
        return false;
    }
    Engine::Vec3 at = target->Position();
    bool same = target == watchedTarget_;
    Engine::Vec3 before = std::exchange(watchedAt_, at);
    watchedTarget_ = target;
    // While paused no step runs, so there any move past the bound was made by code.
    return same && EM::Length(at - before) > TargetPutElsewhere * float(std::max(1, steps));
}

CameraManager::CameraTransform::CameraTransform(const Engine::Camera& cam) {
    const Engine::Transform& t = cam.GetTransform();
    pos = t.Position();
    rot = t.Rotation();
    fov = cam.FieldOfView;
}

bool CameraManager::CameraTransform::Interpolate(Engine::Camera& cam, float speed, float timeMax) {
    Engine::Transform& t = cam.GetTransform();
    float dt = Engine::Time::Delta();
    float smoothTime = speedRatio * speed;
    pos = EM::SmoothDamp(pos, t.Position(), posVel, smoothTime, dt);
    Engine::Vec3 from = EM::ToEuler(rot), to = t.Euler();
    Engine::Vec3 euler;
    for (int i = 0; i < 3; ++i) {
        // The shortest way round: aim at the target angle moved next to the current one.
        float goal = from[i] + EM::DeltaAngle(from[i], to[i]);
        euler[i] = EM::SmoothDamp(from[i], goal, rotVel[i], smoothTime, dt);
    }
    if (EM::IsFinite(euler.x) && EM::IsFinite(euler.y) && EM::IsFinite(euler.z)) rot = EM::Euler(euler);
    Utils::Math::CorrectRotationUp(rot);
    fov = EM::SmoothDamp(fov, cam.FieldOfView, fovVel, 0.05f, dt);
    bool arrived = EM::LengthSquared(t.Position() - pos) < 0.001f &&
                   (EM::Angle(t.Rotation(), rot) < 0.001f || EM::Approximately(t.Rotation(), rot)) &&
                   std::abs(fov - cam.FieldOfView) < 0.001f;
    timeout += dt;
    speedRatio = 1 - EM::Clamp01(timeout / timeMax);
    t.SetPose(pos, rot);
    cam.FieldOfView = fov;
    return !arrived;
}

} // namespace Game::Character
