#pragma once
// A point of view that draws the layers in its mask onto the screen or into a RenderTexture. Cameras
// draw in order of Depth (lowest first); a later one over the screen keeps what is there unless it
// clears. Screen points are pixels with the origin at the bottom left; viewport points run 0..1; the z
// of a screen or viewport point is the distance in metres along the camera's forward axis.

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <memory>
#include <vector>

namespace Engine {

enum class ClearMode { Sky, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    static void Describe(Fields& fields);

    bool Orthographic = false;
    float FieldOfView = 60;     ///< vertical, degrees
    float OrthographicSize = 5; ///< half the view's height, metres
    float NearClip = 0.3f;      ///< metres
    float FarClip = 1000;       ///< metres
    LayerMask CullingMask = LayerMask::All();
    float Depth = 0; ///< drawing order; lower first
    ClearMode Clear = ClearMode::Sky;
    Color Background{0.19f, 0.3f, 0.47f, 1};
    Vec4 Viewport{0, 0, 1, 1}; ///< x, y, width, height as fractions of the target
    bool RenderShadows = true; ///< sun shadows when the quality level has them
    bool Fog = true;           ///< the shared fog over what it draws; off for cameras that draw pictures (the map)
    std::shared_ptr<RenderTexture> TargetTexture; ///< null draws to the screen

    /// The enabled camera tagged "MainCamera", looked up on every call (cameras come and go), or null.
    static Camera* Main();
    /// Every enabled camera, lowest Depth first.
    static std::vector<Camera*> AllCameras();

    /// The target's size in pixels (screen or texture), and the part of it this camera draws to.
    IVec2 TargetSize() const;
    Vec4 PixelRect() const; ///< x, y, width, height in pixels
    float Aspect() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    Frustum GetFrustum() const { return Frustum::FromMatrix(ViewProjection()); }
    bool IsVisible(const Bounds& bounds) const { return GetFrustum().Intersects(bounds); }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    ~Camera() override;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
