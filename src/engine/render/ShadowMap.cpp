#include "engine/render/ShadowMap.h"

#include "engine/render/gl/GlContext.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {
constexpr float CasterReach = 250; ///< metres above the fitted box from which towers still cast into it
}

FrameBuffer& ShadowMap::Target(int resolution) {
    if (!target_ || target_->Width() != resolution || target_->Generation() != GlContext::Generation())
        target_ = std::make_unique<FrameBuffer>(resolution, resolution, FrameBuffer::Kind::DepthOnly);
    return *target_;
}

void ShadowMap::Fit(Vec3 eye, Vec3 forward, Vec3 sunDirection, float distance, int resolution) {
    float radius = distance * 0.5f;
    Vec3 center = eye + Math::Normalize(Vec3(forward.x, 0, forward.z)) * (radius * 0.8f);
    Quat rotation = Math::LookRotation(sunDirection, std::abs(sunDirection.y) > 0.99f ? Math::Forward : Math::Up);
    Mat4 lightToWorld = Math::TRS(Vec3(0), rotation, Math::One);
    Mat4 worldToLight = glm::inverse(lightToWorld);
    // Snap the centre, in light space, to whole texels.
    Vec3 local = Vec3(worldToLight * Vec4(center, 1));
    float texel = 2 * radius / float(resolution);
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    Mat4 view = glm::translate(Mat4(1), -local) * worldToLight;
    Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, -CasterReach, radius + 50.0f);
    lightViewProjection_ = projection * view;
}

Mat4 ShadowMap::TextureMatrix() const {
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    return bias * lightViewProjection_;
}

} // namespace Engine
