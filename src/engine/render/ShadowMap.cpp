#include "engine/render/ShadowMap.h"

#include "engine/render/gl/GlContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>

namespace Engine {

namespace {

constexpr float CasterReach = 250; ///< metres above the fitted box from which towers still cast into it
/// Texels around the seen part that lookups still reach: the receiver's offset along its normal (1.4 texels
/// at the finest map), the filter's taps 0.7 texels out, and the comparison's own filtering a texel more.
constexpr int ReadMargin = 4;

using Corners = std::array<Vec3, 8>;

/// The world corners of the volume that `clip` maps onto its -1..1 cube.
Corners CornersOf(const Mat4& clip) {
    Mat4 inverse = glm::inverse(clip);
    Corners corners;
    for (int i = 0; i < 8; ++i) {
        Vec4 p = inverse * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        corners[size_t(i)] = Vec3(p) / p.w;
    }
    return corners;
}

/// The part of the segment a..b (as 0..1 along it) inside the volume that `clip` maps onto its cube; false
/// when none is. Clip coordinates are linear along a world segment, so each plane cuts it once.
bool ClipSegment(const Mat4& clip, Vec3 a, Vec3 b, float& enter, float& leave) {
    Vec4 ca = clip * Vec4(a, 1), cb = clip * Vec4(b, 1);
    enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            // Inside where w - side * coordinate >= 0.
            float fa = ca.w - side * ca[axis], fb = cb.w - side * cb[axis];
            if (fa < 0 && fb < 0) return false;
            if (fa < 0) enter = std::max(enter, fa / (fa - fb));
            if (fb < 0) leave = std::min(leave, fa / (fa - fb));
        }
    return enter <= leave;
}

constexpr int Edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

} // namespace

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

TexelRect ShadowMap::SeenTexels(const Mat4& viewProjection, int resolution) const {
    // Both volumes are convex, so their common part is spanned by each one's edges clipped to the other.
    Vec2 low{Math::Infinity}, high{-Math::Infinity};
    auto spanEdges = [&](const Corners& corners, const Mat4& other) {
        for (const auto& edge : Edges) {
            Vec3 a = corners[size_t(edge[0])], b = corners[size_t(edge[1])];
            float enter, leave;
            if (!ClipSegment(other, a, b, enter, leave)) continue;
            for (float t : {enter, leave}) {
                Vec2 p = Vec2(lightViewProjection_ * Vec4(a + (b - a) * t, 1));
                low = glm::min(low, p), high = glm::max(high, p);
            }
        }
    };
    spanEdges(CornersOf(viewProjection), lightViewProjection_);
    spanEdges(CornersOf(lightViewProjection_), viewProjection);
    if (low.x > high.x) return {};
    auto texel = [&](float clip) { return (clip * 0.5f + 0.5f) * float(resolution); };
    IVec2 from =
        glm::clamp(IVec2(int(std::floor(texel(low.x))), int(std::floor(texel(low.y)))) - ReadMargin, 0, resolution);
    IVec2 to =
        glm::clamp(IVec2(int(std::ceil(texel(high.x))), int(std::ceil(texel(high.y)))) + ReadMargin, 0, resolution);
    return {from, to - from};
}

Mat4 ShadowMap::Narrowed(TexelRect texels, int resolution) const {
    // The texels' rectangle in clip space, stretched over the whole of it.
    Vec2 low = Vec2(texels.From) / float(resolution) * 2.0f - 1.0f;
    Vec2 high = Vec2(texels.From + texels.Size) / float(resolution) * 2.0f - 1.0f;
    Mat4 stretch(1.0f);
    stretch[0][0] = 2 / (high.x - low.x);
    stretch[1][1] = 2 / (high.y - low.y);
    stretch[3][0] = -(high.x + low.x) / (high.x - low.x);
    stretch[3][1] = -(high.y + low.y) / (high.y - low.y);
    return stretch * lightViewProjection_;
}

Mat4 ShadowMap::TextureMatrix() const {
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    return bias * lightViewProjection_;
}

} // namespace Engine
