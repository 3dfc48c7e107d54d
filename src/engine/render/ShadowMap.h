#pragma once
// The sun's depth picture of the area around the camera. It is fitted each frame to a box that follows
// the camera, snapped to whole texels so that shadow edges do not crawl as the camera moves. Only the texels
// that a surface in the camera's view can read are drawn: the rest of the box lies behind or beside the eye.

#include "engine/render/gl/FrameBuffer.h"

#include <memory>

namespace Engine {

/// Texels of a map: the lowest corner and the size.
struct TexelRect {
    IVec2 From{0}, Size{0};
    bool Empty() const { return Size.x <= 0 || Size.y <= 0; }
};

class ShadowMap {
public:
    /// Makes (or keeps) the depth target at `resolution` texels a side.
    FrameBuffer& Target(int resolution);
    /// Fits the light's view to `distance` metres ahead of a camera at `eye` looking along `forward`.
    void Fit(Vec3 eye, Vec3 forward, Vec3 sunDirection, float distance, int resolution);
    const Mat4& LightViewProjection() const { return lightViewProjection_; }
    /// The texels that points seen through `viewProjection` (clip depth -w..w) may read,
    /// with room for the lookup's offsets and filtering; empty when the camera sees none of the box.
    TexelRect SeenTexels(const Mat4& viewProjection, int resolution) const;
    /// The light's view and projection narrowed to `texels` of the map, to leave out casters beside them.
    Mat4 Narrowed(TexelRect texels, int resolution) const;
    /// World space to the shadow map's texture space (0..1 in x, y and depth).
    Mat4 TextureMatrix() const;

private:
    std::unique_ptr<FrameBuffer> target_;
    Mat4 lightViewProjection_{1};
};

} // namespace Engine
