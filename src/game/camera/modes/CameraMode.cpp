/*
 * Supplies what camera modes share: finding the camera, input and collision, the look-point
 * marker, the projection switch and a few measures for placing the camera. Init fetches the
 * references, and GameUpdate then refreshes marker, parameter set and projection. Much of the code
 * works from cameraTarget, which Init seeds from the target's position. Most helpers check
 * ViewCamera themselves, but CameraTransform does not, so its callers must.
 */
#include "game/camera/modes/CameraMode.h"

#include "engine/input/InputRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "game/camera/CameraManager.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/Config.h"
#include "game/camera/utils/DebugDraw.h"
#include "game/controls/InputManager.h"

#include <cmath>

namespace Game::Character::Modes {

namespace EM = Engine::Math;

void CameraMode::Describe(Engine::Fields& fields) {
    fields.Add("Target", &CameraMode::Target)
        .Add("ShowTargetDummy", &CameraMode::ShowTargetDummy)
        .Add("EnableLiveGUI", &CameraMode::EnableLiveGUI)
        .Add("DefaultConfiguration", &CameraMode::DefaultConfiguration);
}

Engine::Transform& CameraMode::CameraTransform() const { return ViewCamera->GetTransform(); }

float CameraMode::FrameTime() { return Engine::Time::Delta(); }

void CameraMode::Init() {
    CameraManager* manager = CameraManager::Instance();
    if (manager) ViewCamera = manager->ViewCamera;
    InputManager = Character::InputManager::Instance();
    // A target already set is kept; the manager's serves only as a fallback. ViewCamera has to be
    // fetched before the distance below can be measured.
    if (!Target && manager) Target = manager->CameraTarget;
    if (Target) {
        cameraTarget = Target->Position();
        if (ViewCamera) targetDistance = EM::Distance(CameraTransform().Position(), cameraTarget);
    }
    collision = CollisionSystem::CameraCollision::Instance();
}

void CameraMode::SetCameraConfigMode(std::string_view modeName) {
    if (config) config->SetCameraMode(modeName);
}

void CameraMode::GameUpdate() {
    if (ViewCamera && Engine::InputRegistry::Current().KeyDown("O")) EnableOrthoCamera(!ViewCamera->Orthographic);
    UpdateTargetDummy();
    if (config) {
        config->EnableLiveGUI(EnableLiveGUI);
        config->StepTransition();
        // Comes after the O key, so a set with this key has the last word on the projection in
        // each frame.
        if (config->IsBool("Orthographic")) EnableOrthoCamera(config->GetBool("Orthographic"));
    }
}

void CameraMode::EnableCollision(bool status) {
    if (collision) collision->Enable(status);
}

bool CameraMode::IsOrthoCamera() const { return ViewCamera && ViewCamera->Orthographic; }

// The size is half the distance, and the way back uses twice the size: 8 metres become size 4,
// then 8 metres again. Returning early on an unchanged status keeps a size altered meanwhile.
void CameraMode::EnableOrthoCamera(bool status) {
    if (!ViewCamera || ViewCamera->Orthographic == status) return;
    Engine::Transform& camera = CameraTransform();
    if (status) {
        ViewCamera->Orthographic = true;
        ViewCamera->OrthographicSize = 0.5f * EM::Distance(camera.Position(), cameraTarget);
    } else {
        ViewCamera->Orthographic = false;
        camera.SetPosition(cameraTarget - camera.Forward() * 2.0f * ViewCamera->OrthographicSize);
    }
}

void CameraMode::CreateTargetDummy() {
    Engine::SceneObject& dummy = Engine::SceneObject::Create("TargetDummy", &GetTransform());
    auto& renderer = dummy.Add<Engine::MeshRenderer>();
    renderer.SharedMesh = Utils::DebugDraw::SphereMesh();
    renderer.SetMaterial(Engine::Material::Make(Engine::Color(1, 0, 1)));
    dummy.GetTransform().SetPosition(cameraTarget);
    dummy.SetActive(ShowTargetDummy);
    targetDummy = &dummy;
}

void CameraMode::UpdateTargetDummy() {
    Engine::SceneObject* dummy = targetDummy.Get();
    if (!dummy) return;
    dummy->SetActive(ShowTargetDummy);
    if (ViewCamera) {
        // Growing with distance offsets perspective, so the marker looks about equally large up to
        // 70 metres: 35 metres give scale 0.5, and beyond 70 it stays at 1.
        float scale =
            std::min(EM::Distance(CameraTransform().Position(), dummy->GetTransform().Position()), 70.0f) / 70;
        dummy->GetTransform().SetLocalScale(Engine::Vec3(scale));
    }
    dummy->GetTransform().SetPosition(cameraTarget);
}

Engine::Vec3 CameraMode::GetTargetHeadPos() const {
    Engine::Vec3 base = Target ? Target->Position() : cameraTarget;
    bool crouching = InputManager && InputManager->GetInput<bool>(InputType::Crouch, false);
    // Crouching takes precedence over the collision system's height; 1.6 serves when there is no
    // collision system.
    float height = crouching ? 1.2f : (collision ? collision->GetHeadOffset() : 1.6f);
    return base + EM::Up * height;
}

float CameraMode::GetZoomFactor() const {
    if (!ViewCamera) return 0;
    float d = ViewCamera->Orthographic ? ViewCamera->OrthographicSize
                                       : EM::Distance(CameraTransform().Position(), cameraTarget);
    // Dampens large distances: 10 gives about 3.03. Both branches meet at 1, and using d itself
    // below that avoids the zero divisor near 0.37.
    return d > 1 ? d / (std::log(d) + 1) : d;
}

Engine::Vec3 CameraMode::GetOffsetPos() const {
    if (!config || !ViewCamera) return Engine::Vec3(0);
    Engine::Vec3 o = config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Engine::Vec3(0);
    Engine::Transform& camera = CameraTransform();
    // Dropping y and normalising keeps the offset's full length however far the camera is pitched.
    auto flat = [](Engine::Vec3 v) { return EM::Normalize(Engine::Vec3{v.x, 0, v.z}); };
    return o.z * flat(camera.Forward()) + o.x * flat(camera.Right()) + o.y * EM::Up;
}

} // namespace Game::Character::Modes
