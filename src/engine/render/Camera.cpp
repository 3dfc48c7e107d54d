/*
 * Keeps a list of enabled cameras, from which the main camera and the drawing order are worked out
 * on request, and turns a camera's pose and lens settings into matrices, points and rays. Screen
 * and world points convert by way of viewport space, so PixelRect and the half extents of the view
 * are the two places where target size and lens enter. Projections are left-handed with depth
 * running from -1 to 1, so view space looks along positive z.
 */
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

static const bool cameraRegistered = Engine::Register<Camera>();

namespace {
// Raw pointers in the order of enabling. The list owns nothing, so a camera has to leave it before
// its memory goes.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
void Forget(Camera* camera) { std::erase(EnabledCameras(), camera); }
} // namespace

void Camera::Describe(Fields& fields) {
    fields.Add("Orthographic", &Camera::Orthographic)
        .Add("FieldOfView", &Camera::FieldOfView)
        .Add("OrthographicSize", &Camera::OrthographicSize)
        .Add("NearClip", &Camera::NearClip)
        .Add("FarClip", &Camera::FarClip)
        .Add("CullingMask", &Camera::CullingMask)
        .Add("Depth", &Camera::Depth)
        .Add("Clear", &Camera::Clear)
        .Add("Background", &Camera::Background)
        .Add("Viewport", &Camera::Viewport)
        .Add("RenderShadows", &Camera::RenderShadows)
        .Add("Fog", &Camera::Fog);
}

// Erasing a camera that is no longer listed does nothing, so this is harmless after OnDisable and
// still prevents a dangling pointer when no disable came first.
Camera::~Camera() { Forget(this); }
void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable() { Forget(this); }

Camera* Camera::Main() {
    if (!World::Exists()) return nullptr;
    // Asked for many times a frame: when a single enabled camera stands on an object tagged "MainCamera", that
    // is the one, found without a search through the world. With several, the world's order decides.
    Camera* only = nullptr;
    for (Camera* camera : EnabledCameras()) {
        if (!camera->IsActiveAndEnabled() || !camera->Owner().CompareTag("MainCamera")) continue;
        // A second match ends the shortcut: the world's tag search then picks the first active
        // camera in its own order, and null is returned if it yields none.
        if (only) {
            only = nullptr;
            for (SceneObject* object : World::Current().FindWithTag("MainCamera"))
                for (Camera* tagged : object->GetAll<Camera>())
                    if (tagged->IsActiveAndEnabled()) return tagged;
            break;
        }
        only = camera;
    }
    return only;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras = EnabledCameras();
    // Sorts a copy, and stably: cameras of equal Depth stay in the order they were enabled.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth < b->Depth; });
    return cameras;
}

IVec2 Camera::TargetSize() const {
    return TargetTexture ? IVec2(TargetTexture->Width(), TargetTexture->Height()) : Screen::Size();
}

Vec4 Camera::PixelRect() const {
    Vec2 size(TargetSize());
    // On a 1280x720 target, a Viewport of {0.5, 0, 0.5, 1} gives {640, 0, 640, 720}.
    Vec4 v = glm::clamp(Viewport, Vec4(0), Vec4(1));
    return {v.x * size.x, v.y * size.y, v.z * size.x, v.w * size.y};
}

float Camera::Aspect() const {
    Vec4 rect = PixelRect();
    return rect.w > 0 ? rect.z / rect.w : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Built with a scale of one, so a scaled object does not stretch its camera's view.
    return glm::inverse(Math::TRS(t.Position(), t.Rotation(), Math::One));
}

Mat4 Camera::ProjectionMatrix() const {
    // Near stays at least 1 mm and far at least 1 cm beyond it, since the projection divides by
    // their difference.
    float nearClip = std::max(NearClip, 0.001f);
    float farClip = std::max(FarClip, nearClip + 0.01f);
    if (Orthographic) {
        float h = OrthographicSize, w = OrthographicSize * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(FieldOfView * Math::Deg2Rad, Aspect(), nearClip, farClip);
}

// The conversions work in view space directly rather than through inverted matrices, so that points far
// from the origin keep their precision.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec3 view = Math::Inverse(t.Rotation()) * (world - t.Position());
    // Half the view's height at the point's depth. With 60 degrees at 10 m it is about 5.77 m, so
    // a point 2.89 m above the axis lands at y = 0.75. Behind the camera it turns negative and
    // mirrors x and y; callers can tell by the negative z.
    float halfHeight = Orthographic ? OrthographicSize : std::tan(FieldOfView * 0.5f * Math::Deg2Rad) * view.z;
    // A point level with a perspective camera has no projection; the centre is returned instead of
    // dividing by zero.
    if (halfHeight == 0) return {0.5f, 0.5f, view.z};
    float halfWidth = halfHeight * Aspect();
    return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, view.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Transform& t = GetTransform();
    float halfHeight = Orthographic ? OrthographicSize : std::tan(FieldOfView * 0.5f * Math::Deg2Rad) * viewport.z;
    float halfWidth = halfHeight * Aspect();
    Vec3 view{(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
    return t.Position() + t.Rotation() * view;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    Vec4 rect = PixelRect();
    // A rectangle less than a pixel wide or high counts as one pixel, which avoids a division by
    // zero.
    return {(screen.x - rect.x) / std::max(rect.z, 1.0f), (screen.y - rect.y) / std::max(rect.w, 1.0f), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    Vec4 rect = PixelRect();
    return {rect.x + viewport.x * rect.z, rect.y + viewport.y * rect.w, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Vec3 nearPoint = ViewportToWorldPoint({viewport, NearClip});
    // Orthographic rays run parallel to the camera's forward axis; perspective ones fan out from
    // its position. Both start at the NearClip distance.
    if (Orthographic) return Ray(nearPoint, GetTransform().Forward());
    return Ray(nearPoint, nearPoint - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const { return ViewportPointToRay(Vec2(ScreenToViewportPoint({screen, 0}))); }

} // namespace Engine
