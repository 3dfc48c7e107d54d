#pragma once
// The sun's depth picture of the area around the camera. It is fitted each frame to a box that follows
// the camera, snapped to whole texels so that shadow edges do not crawl as the camera moves.

#include "engine/render/gl/FrameBuffer.h"

#include <memory>

namespace Engine {

class ShadowMap {
public:
    /// Makes (or keeps) the depth target at `resolution` texels a side.
    FrameBuffer& Target(int resolution);
    /// Fits the light's view to `distance` metres ahead of a camera at `eye` looking along `forward`.
    void Fit(Vec3 eye, Vec3 forward, Vec3 sunDirection, float distance, int resolution);
    const Mat4& LightViewProjection() const { return lightViewProjection_; }
    /// World space to the shadow map's texture space (0..1 in x, y and depth).
    Mat4 TextureMatrix() const;

private:
    std::unique_ptr<FrameBuffer> target_;
    Mat4 lightViewProjection_{1};
};

} // namespace Engine
