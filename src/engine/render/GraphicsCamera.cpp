// One camera's picture: shadow map, clear, opaque meshes near to far, sky, water, transparent things far
// to near, then the camera's screen filters.

#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenFilter.h"
#include "engine/render/Sun.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/RenderState.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

// The tile matrix stands left of the projection, so it acts on finished clip coordinates and picks
// the part of the picture this target holds. Shadow map and scene depth are not set here;
// DrawCamera, DrawShadowMap and DrawScene fill them in once they exist.
DrawContext Graphics::MakeContext(const Camera& camera, IVec2 targetSize, const Mat4& tile) {
    DrawContext context;
    const Transform& t = camera.GetTransform();
    context.View = &camera;
    context.ViewMatrix = camera.ViewMatrix();
    context.Projection = tile * camera.ProjectionMatrix();
    context.ViewProjection = context.Projection * context.ViewMatrix;
    context.CameraPosition = t.Position();
    context.CameraRight = t.Right();
    context.CameraUp = t.Up();
    context.CameraForward = t.Forward();
    context.NearClip = camera.NearClip;
    context.FarClip = camera.FarClip;
    context.Orthographic = camera.Orthographic;
    context.Time = float(Time::Now());
    context.TargetSize = Vec2(targetSize);
    context.Shaders = &shaders_;
    context.Dynamic = &dynamic_;
    context.Stats = &stats_;
    context.InstanceBuffer = instanceBuffer_;
    // Without an active sun the light is black, and direction and shadow strength keep the
    // context's defaults. With one, intensity is multiplied into the colour: 0.5 red at intensity
    // 2 is stored as 1.
    if (const Sun* sun = Sun::Active()) {
        context.SunDirection = sun->Direction();
        Color c = sun->LightColor;
        context.SunColor = {c.r * sun->Intensity, c.g * sun->Intensity, c.b * sun->Intensity, 1};
        context.ShadowStrength = sun->ShadowStrength;
    } else {
        context.SunColor = {0, 0, 0, 1};
    }
    return context;
}

// The shadow map comes first because it binds a framebuffer of its own; DrawScene then binds the
// target and sets the viewport again. Filters come last, since they rework the finished picture.
void Graphics::DrawCamera(Camera& camera, FrameBuffer& target, Vec4 rect, const Mat4& tile) {
    DrawContext context = MakeContext(camera, {target.Width(), target.Height()}, tile);
    const QualityLevel& quality = Quality::Current();
    // The test for a sun must stay: DrawShadowMap dereferences it unchecked.
    if (quality.ShadowMaps && camera.RenderShadows && !camera.Orthographic && Sun::Active()) {
        DrawShadowMap(context, camera);
        context.ShadowMaps = true;
    }
    DrawScene(context, camera, rect, target);
    ApplyFilters(camera, target, rect);
}

void Graphics::DrawShadowMap(DrawContext& context, const Camera& camera) {
    const Sun& sun = *Sun::Active();
    int resolution = Quality::Current().ShadowResolution;
    // Shadows are not fitted beyond the far plane: a shadow distance of 80 with a far clip of 50
    // fits the map to 50.
    float distance = std::min(sun.ShadowDistance, camera.FarClip);
    shadowMap_.Fit(context.CameraPosition, context.CameraForward, sun.Direction(), distance, resolution);
    FrameBuffer& target = shadowMap_.Target(resolution);
    target.Bind();
    // Texels outside what the view can read keep whatever they held: nothing looks them up this frame.
    TexelRect seen = shadowMap_.SeenTexels(context.ViewProjection, resolution);
    // glClear obeys both the scissor rectangle and the depth mask, so both are set before it. The
    // clear then stays inside the seen texels, even if an earlier draw left depth writes off.
    glEnable(GL_SCISSOR_TEST);
    glScissor(seen.From.x, seen.From.y, seen.Size.x, seen.Size.y);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    RenderState::Invalidate();

    // The light's matrix goes into a copy, because the caller's context still needs the camera's
    // own for the scene.
    DrawContext pass = context;
    pass.Pass = DrawPass::Shadow;
    pass.ViewProjection = shadowMap_.LightViewProjection();
    if (!seen.Empty()) {
        std::vector<DrawItem> casters;
        // Casters are culled against the light's view narrowed to the seen texels, not against the
        // camera's frustum, so an object outside the picture can still throw its shadow into it.
        Gather(Frustum::FromMatrix(shadowMap_.Narrowed(seen, resolution)), camera.CullingMask, context, batches_, true,
               casters, nullptr, stats_);
        stats_.ShadowCasters += casters.size();
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f); // pushes casters back a little against acne on sunlit faces
        DrawItems(pass, casters);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glDisable(GL_SCISSOR_TEST);

    // Written even when no texel was seen, since DrawCamera turns shadow maps on in this context
    // either way.
    context.ShadowMatrix = shadowMap_.TextureMatrix();
    context.ShadowTexture = target.DepthTexture();
}

void Graphics::DrawScene(DrawContext& context, const Camera& camera, Vec4 rect, FrameBuffer& target) {
    target.Bind();
    glViewport(int(rect.x), int(rect.y), int(rect.z), int(rect.w));
    glScissor(int(rect.x), int(rect.y), int(rect.z), int(rect.w));
    // The viewport does not limit glClear, but the scissor does: without it, a camera covering
    // half of the target would wipe the other half.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    RenderState::Invalidate();
    Color background = camera.Background;
    glClearColor(background.r, background.g, background.b, background.a);
    switch (camera.Clear) {
    case ClearMode::Sky:
        // The sky is drawn wherever the opaque pass leaves the cleared depth, so every pixel gets a colour
        // without clearing it first.
        if (shaders_.Get("fullscreen.vert", "sky.frag").Valid()) {
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Without a usable sky shader DrawSky returns without drawing, so the colour has to be
        // cleared to the background after all.
        [[fallthrough]];
    case ClearMode::SolidColor:
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::Nothing:
        break;
    }

    std::vector<DrawItem> opaque, transparent;
    Gather(Frustum::FromMatrix(context.ViewProjection), camera.CullingMask, context, batches_, false, opaque,
           &transparent, stats_);
    DrawItems(context, opaque);
    if (camera.Clear == ClearMode::Sky) DrawSky(context);

    // The copy is made after the opaque pass so that it holds the solid surfaces. It has to be a
    // copy because sampling a depth texture while it is attached to the bound target is undefined
    // in GL.
    bool needsDepth = std::any_of(transparent.begin(), transparent.end(),
                                  [](const DrawItem& item) { return item.Single && item.Single->NeedsSceneDepth(); });
    if (needsDepth) {
        CopyDepth(target);
        context.SceneDepth = depthCopy_->DepthTexture();
        context.Refresh();
        // CopyDepth leaves its own framebuffer bound for drawing, and without this the transparent
        // items would land there. The scissor rectangle is still the one set above.
        target.Bind();
        glViewport(int(rect.x), int(rect.y), int(rect.z), int(rect.w));
    }
    DrawItems(context, transparent);
    glDisable(GL_SCISSOR_TEST);
}

void Graphics::DrawSky(const DrawContext& context) {
    Shader& sky = shaders_.Get("fullscreen.vert", "sky.frag");
    if (!sky.Valid()) return;
    // Less-or-equal lets the sky pass where depth still holds the cleared value; a strict
    // comparison would reject equal depth.
    RenderState{
        .Blend = BlendMode::Opaque, .DepthTest = true, .DepthWrite = false, .CullBack = false, .DepthLessEqual = true}
        .Apply();
    const Atmosphere& air = Atmosphere::Current();
    sky.Use();
    // The inverse includes the tile matrix, so each tile of a large capture gets its own part of
    // the sky.
    sky.Set("uInvViewProj", glm::inverse(context.ViewProjection));
    sky.Set("uCameraPos", context.CameraPosition);
    sky.Set("uSunDir", context.SunDirection);
    sky.Set("uSunColor", context.SunColor);
    sky.Set("uZenith", air.Zenith);
    sky.Set("uHorizon", air.Horizon);
    sky.Set("uGround", air.Ground);
    sky.Set("uCloudColor", air.CloudColor);
    sky.Set("uCloudCover", air.CloudCover);
    sky.Set("uCloudWind", air.CloudWind);
    sky.Set("uSkyRotation", air.Rotation * Math::Deg2Rad);
    sky.Set("uTime", context.Time);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    context.Counted(1);
}

void Graphics::CopyDepth(FrameBuffer& from) {
    // A depth copy needs the same format on both sides: the window's own when drawing straight into it. Only
    // its depth is read, so it has no colour of its own.
    FrameBuffer::Kind kind = from.IsWindow() && windowDepth_ ? *windowDepth_ : FrameBuffer::Kind::Depth;
    if (!depthCopy_ || depthCopy_->Width() != from.Width() || depthCopy_->Height() != from.Height() ||
        depthKind_ != kind) {
        depthCopy_ = std::make_unique<FrameBuffer>(from.Width(), from.Height(), kind);
        depthKind_ = kind;
    }
    // The scissor also clips blits and would leave everything outside the camera's rectangle
    // uncopied. It goes back on below because DrawScene's transparent pass relies on it.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopy_->Id());
    glBlitFramebuffer(0, 0, from.Width(), from.Height(), 0, 0, from.Width(), from.Height(), GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    // A window whose depth will not copy is drawn offscreen from the next frame on.
    if (from.IsWindow() && !Gl::CheckErrors("copying the window's depth")) windowDepth_.reset();
    glEnable(GL_SCISSOR_TEST);
}

// Each filter reads the target, and its result is copied back before the next one runs, so filters
// build on each other in the order GetAll returns them. The blits need the scissor off, as
// DrawScene leaves it.
void Graphics::ApplyFilters(const Camera& camera, FrameBuffer& target, Vec4 rect) {
    std::vector<ScreenFilter*> filters;
    for (ScreenFilter* filter : camera.Owner().GetAll<ScreenFilter>())
        if (filter->IsActiveAndEnabled() && !filter->Neutral()) filters.push_back(filter);
    if (filters.empty()) return;
    std::unique_ptr<FrameBuffer> scratch;
    FrameBuffer* other = scratch_.get();
    // The kept scratch buffer serves only the frame's own target; another target gets a temporary
    // one of its own size, freed on return.
    if (&target != frame_.get() || !other) {
        scratch = std::make_unique<FrameBuffer>(target.Width(), target.Height());
        other = scratch.get();
    }
    RenderState{.Blend = BlendMode::Opaque, .DepthTest = false, .DepthWrite = false, .CullBack = false}.Apply();
    glBindVertexArray(emptyVao_);
    for (ScreenFilter* filter : filters) {
        const bool own = !filter->Shader.empty();
        Shader& shader = shaders_.Get("fullscreen.vert", own ? std::string_view(filter->Shader) : "filter.frag");
        if (!shader.Valid()) continue;
        // Filter into the scratch target, then copy the camera's rectangle back so that later cameras
        // draw over the filtered picture with the depth they expect.
        other->Bind();
        shader.Use();
        shader.Set("uScene", 0);
        target.ColorTexture()->Bind(0);
        if (own) {
            shader.SetProperties(filter->Properties);
        } else {
            shader.Set("uTint", filter->Tint);
            shader.Set("uSaturation", filter->Saturation);
            shader.Set("uContrast", filter->Contrast);
            shader.Set("uBrightness", filter->Brightness);
            shader.Set("uFade", filter->Fade);
        }
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.DrawCalls;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, other->Id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.Id());
        // A rectangle of (960, 0, 960, 1080) copies x from 960 to 1920 and leaves the left half
        // alone. Depth is not touched.
        int x0 = int(rect.x), y0 = int(rect.y), x1 = int(rect.x + rect.z), y1 = int(rect.y + rect.w);
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace Engine
