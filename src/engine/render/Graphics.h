#pragma once
// The drawing system: made once the GL context is current, it hooks the world's drawing phase and draws
// every enabled camera in depth order, then shows the picture. It also captures frames to PNG at a whole
// multiple of the screen size and counts what each frame cost. Main thread only.

#include "engine/render/DynamicGeometry.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Image.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/Shader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class World;
class DrawContext;

class Graphics {
public:
    /// Needs a current GL ES 3.0 context. Shaders are read from the shader folder (see ShaderSource.h).
    /// End it before the world and before the context.
    explicit Graphics(World& world);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* Current();

    /// Draws every camera and shows the result on the default framebuffer. The drawing phase calls it; it
    /// does nothing while frames are not drawn.
    void RenderFrame();
    /// A run that only needs pictures now and then (a driven test) skips drawing its frames, which costs far
    /// more than the rest of a frame on a software rasteriser; captures still draw the whole picture.
    void SetFramesDrawn(bool drawn) { framesDrawn_ = drawn; }
    bool FramesDrawn() const { return framesDrawn_; }
    /// Draws the frame again at `multiple` times the screen size and reads it back. Pictures wider or
    /// taller than CaptureTileSize are drawn in tiles, so any multiple fits the device and its memory.
    Image Capture(int multiple = 1);
    bool CaptureToPng(const std::string& path, int multiple = 1);
    /// Draws one camera into its RenderTexture at once, outside the frame, whether or not it is enabled:
    /// for pictures that are taken once and kept (the shop's list pictures). Main thread, context current.
    void DrawPicture(Camera& camera);
    /// Waits until the device has drawn everything asked of it, so that a frame's time is its real cost.
    void Finish();
    int CaptureTileSize = 2048; ///< pixels along a side of the largest target a capture draws at once

    /// Where an overlay draws: the whole picture is `Size` pixels (a capture's multiple of the screen), and
    /// the bound target holds the part of it at `Region` (x, y, width, height in pixels, from the bottom
    /// left). A frame has one region, the whole picture; a large capture is drawn in several.
    struct OverlayTarget {
        FrameBuffer& Target;
        IVec2 Size;
        Vec4 Region;
    };
    /// Drawing over the finished world (the interface), lower order first. Returns an id for RemoveOverlay.
    using Overlay = std::function<void(const OverlayTarget& target)>;
    int AddOverlay(int order, Overlay overlay);
    void RemoveOverlay(int id);

    /// Counts of the last frame drawn.
    const FrameStats& Stats() const { return stats_; }
    ShaderLibrary& Shaders() { return shaders_; }

private:
    /// Draws every camera into `target`, which holds the part of a picture `multiple` times the screen
    /// whose bottom-left pixel is `origin`.
    void DrawCameras(FrameBuffer& target, int multiple, IVec2 origin = {0, 0});
    bool FirstScreenCameraClearsAll(const FrameBuffer& target, int multiple, IVec2 origin);
    /// `tile` maps the camera's projection onto the part of its rectangle that `pixelRect` covers.
    void DrawCamera(Camera& camera, FrameBuffer& target, Vec4 pixelRect, const Mat4& tile);
    void DrawShadowMap(DrawContext& context, const Camera& camera);
    void DrawScene(DrawContext& context, const Camera& camera, Vec4 pixelRect, FrameBuffer& target);
    void DrawSky(const DrawContext& context);
    void ApplyFilters(const Camera& camera, FrameBuffer& target, Vec4 pixelRect);
    void CopyDepth(FrameBuffer& from);
    void Present(FrameBuffer& frame, unsigned destination, IVec2 size);
    FrameBuffer& FrameTarget(IVec2 size);
    /// The window itself, when this frame can be drawn straight into it: no screen camera filters its picture,
    /// and the window's depth can be copied for the water. Otherwise null, and the frame is drawn offscreen and
    /// copied to the window.
    FrameBuffer* WindowTarget(IVec2 size);
    DrawContext MakeContext(const Camera& camera, IVec2 targetSize, const Mat4& tile);

    World& world_;
    int hook_ = 0;
    bool framesDrawn_ = true;
    ShaderLibrary shaders_;
    StaticBatches batches_;
    ShadowMap shadowMap_;
    DynamicGeometry dynamic_;
    std::unique_ptr<FrameBuffer> frame_, scratch_, depthCopy_, window_;
    /// How the window holds depth, to copy it as it is; null when it cannot be copied (nothing is then drawn
    /// straight into the window).
    std::optional<FrameBuffer::Kind> windowDepth_;
    FrameBuffer::Kind depthKind_ = FrameBuffer::Kind::ColorAndDepth; ///< of depthCopy_
    unsigned instanceBuffer_ = 0, emptyVao_ = 0;
    FrameStats stats_;
    struct OverlayEntry {
        int Id, Order;
        Overlay Draw;
    };
    std::vector<OverlayEntry> overlays_;
    int nextOverlay_ = 1;
};

} // namespace Engine
