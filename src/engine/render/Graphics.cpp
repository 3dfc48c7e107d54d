/*
 * Draws the cameras and then the overlays, once a frame from a hook on the world's draw phase or
 * on request into an image. A frame goes straight into the window when its depth format allows and
 * no screen camera has a working filter; otherwise it goes into an off-screen frame that is then
 * copied over. A capture runs the same drawing once per tile, with each camera's projection
 * stretched to the part that falls in the tile. RenderState is invalidated around direct GL calls
 * and overlays, which change state without going through it.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenFilter.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/RenderState.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/World.h"

#include <optional>

namespace Engine {

namespace {
Graphics* current = nullptr;
}

Graphics::Graphics(World& world) : world_(world) {
    GlContext::SetAlive(true);
    RenderState::Invalidate();
    current = this;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    // The water reads a copy of the depth, which a copy from the window gets only into a target that holds
    // depth as the window does.
    GLint depthType = GL_NONE, stencilType = GL_NONE, depthBits = 0, stencilBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &depthType);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &stencilType);
    }
    // Asking for the size of an attachment that does not exist is a GL error, hence the check of
    // its type first.
    if (depthType != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
    if (stencilType != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                              &stencilBits);
    Gl::CheckErrors("asking how the window holds depth");
    // Any other layout leaves windowDepth_ unset, and WindowTarget then sends every frame through
    // the off-screen target.
    if (depthBits == 24 && stencilBits == 8)
        windowDepth_ = FrameBuffer::Kind::DepthAndStencil;
    else if (depthBits == 24 && stencilBits == 0)
        windowDepth_ = FrameBuffer::Kind::Depth;
    hook_ = world_.AddPhaseHook(Phase::Draw, 0, [this] { RenderFrame(); });
}

Graphics::~Graphics() {
    // The hook holds this object's pointer, so it goes before anything RenderFrame uses.
    world_.RemovePhaseHook(hook_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
    frame_.reset();
    scratch_.reset();
    depthCopy_.reset();
    shaders_.Clear();
    if (current == this) current = nullptr;
    // Comes after the releases above: once the context is marked dead, destructors such as
    // DynamicGeometry's skip their GL deletes.
    GlContext::SetAlive(false);
}

Graphics* Graphics::Current() { return current; }

FrameBuffer& Graphics::FrameTarget(IVec2 size) {
    // Both targets are replaced together so that their sizes stay equal; a reference returned
    // earlier ends with the old frame.
    if (!frame_ || frame_->Width() != size.x || frame_->Height() != size.y) {
        frame_ = std::make_unique<FrameBuffer>(size.x, size.y);
        scratch_ = std::make_unique<FrameBuffer>(size.x, size.y);
    }
    return *frame_;
}

FrameBuffer* Graphics::WindowTarget(IVec2 size) {
    if (!windowDepth_) return nullptr;
    // Only cameras that draw to the screen count; a filter on a camera with its own texture does
    // not keep the frame out of the window.
    for (Camera* camera : Camera::AllCameras()) {
        if (camera->TargetTexture) continue;
        for (ScreenFilter* filter : camera->Owner().GetAll<ScreenFilter>())
            if (filter->IsActiveAndEnabled() && !filter->Neutral()) return nullptr;
    }
    if (!window_ || window_->Width() != size.x || window_->Height() != size.y ||
        window_->Generation() != GlContext::Generation())
        window_ = FrameBuffer::Window(size.x, size.y);
    return window_.get();
}

void Graphics::RenderFrame() {
    if (!framesDrawn_) return;
    DrawnPoses::Showing shown;
    IVec2 size = Screen::Size();
    // Straight into the window where nothing filters the picture: a copy of every pixel saved.
    if (FrameBuffer* window = WindowTarget(size)) {
        DrawCameras(*window, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        FrameBuffer& frame = FrameTarget(size);
        DrawCameras(frame, 1);
        Present(frame, 0, size);
    }
    Gl::CheckErrors("the end of a frame");
}

void Graphics::Finish() { glFinish(); }

namespace {

/// The part of a camera's rectangle that lies in a tile, and the matrix that stretches that part of its
/// projection over the whole clip space; empty when they do not meet.
std::optional<std::pair<Vec4, Mat4>> TileOf(Vec4 rect, Vec4 tile) {
    float x0 = std::max(rect.x, tile.x), y0 = std::max(rect.y, tile.y);
    float x1 = std::min(rect.x + rect.z, tile.x + tile.z), y1 = std::min(rect.y + rect.w, tile.y + tile.w);
    // Rectangles that merely touch do not meet. Past this line the camera's rectangle has a width
    // and height above zero, so the divisions below hold.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    // The overlap in the camera's own clip space, -1..1 across its rectangle.
    Vec2 low{(x0 - rect.x) / rect.z * 2 - 1, (y0 - rect.y) / rect.w * 2 - 1};
    Vec2 high{(x1 - rect.x) / rect.z * 2 - 1, (y1 - rect.y) / rect.w * 2 - 1};
    // Maps low to -1 and high to 1. A camera 200 pixels wide at 0 and a tile of 100 starting at
    // 100 give low 0 and high 1, so scale is 2 and offset -1: 0 goes to -1 and 1 stays 1.
    Vec2 scale = 2.0f / (high - low), offset = -(high + low) / (high - low);
    Mat4 stretch(1.0f);
    stretch[0][0] = scale.x;
    stretch[1][1] = scale.y;
    // In the translation column the offset is multiplied by w, so it still holds after the
    // perspective divide.
    stretch[3][0] = offset.x;
    stretch[3][1] = offset.y;
    return std::make_pair(Vec4(x0 - tile.x, y0 - tile.y, x1 - x0, y1 - y0), stretch);
}

} // namespace

bool Graphics::FirstScreenCameraClearsAll(const FrameBuffer& screen, int multiple, IVec2 origin) {
    Vec4 tile{float(origin.x), float(origin.y), float(screen.Width()), float(screen.Height())};
    for (Camera* camera : Camera::AllCameras()) {
        if (camera->TargetTexture) continue;
        auto part = TileOf(camera->PixelRect() * float(multiple), tile);
        // A camera outside this tile draws nothing here, so the next one may be the first.
        if (!part) continue;
        bool clears = camera->Clear == ClearMode::Sky || camera->Clear == ClearMode::SolidColor;
        Vec4 rect = part->first;
        // Half a pixel of slack keeps rounding in the scaled rectangle from forcing a needless
        // clear.
        return clears && rect.x <= 0.5f && rect.y <= 0.5f && rect.x + rect.z >= tile.z - 0.5f &&
               rect.y + rect.w >= tile.w - 0.5f;
    }
    return false;
}

void Graphics::DrawCameras(FrameBuffer& screen, int multiple, IVec2 origin) {
    // Starts again on each call, so the counts of a tiled capture do not add up over its tiles.
    stats_ = {};
    RenderState::Invalidate();
    glFrontFace(GL_CW); // our meshes wind clockwise seen from the front
    glDisable(GL_SCISSOR_TEST);
    batches_.Update();
    // Where the first camera on the screen clears all of it, a clear before it would only be drawn over
    // (on a software rasteriser that is a pass over every pixel of its own).
    if (!FirstScreenCameraClearsAll(screen, multiple, origin)) {
        screen.Bind();
        glClearColor(0, 0, 0, 1);
        // glClear leaves depth untouched while depth writes are off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RenderState::Invalidate();
    }
    for (Camera* camera : Camera::AllCameras()) {
        if (camera->TargetTexture) {
            // Once a picture: the later tiles of a capture find the image already drawn.
            if (origin == IVec2(0)) DrawCamera(*camera, camera->TargetTexture->Target(), camera->PixelRect(), Mat4(1));
        } else {
            Vec4 tile{float(origin.x), float(origin.y), float(screen.Width()), float(screen.Height())};
            if (auto part = TileOf(camera->PixelRect() * float(multiple), tile))
                DrawCamera(*camera, screen, part->first, part->second);
        }
    }
    // A copy, so that an overlay may add or remove overlays while it draws.
    std::vector<OverlayEntry> overlays = overlays_;
    // An overlay gets the size of the whole picture as well as the tile's place in it, so it can
    // lay itself out alike in every tile.
    OverlayTarget where{screen,
                        Screen::Size() * multiple,
                        {float(origin.x), float(origin.y), float(screen.Width()), float(screen.Height())}};
    for (OverlayEntry& overlay : overlays) {
        // Bound anew each time, since the overlay before may have left another target bound.
        screen.Bind();
        RenderState::Invalidate();
        overlay.Draw(where);
    }
    RenderState::Invalidate();
}

void Graphics::DrawPicture(Camera& camera) {
    // Draws one camera's texture outside the usual frame; a camera without a texture belongs to
    // the screen and is left alone.
    if (!camera.TargetTexture) return;
    RenderState::Invalidate();
    glFrontFace(GL_CW);
    glDisable(GL_SCISSOR_TEST);
    DrawCamera(camera, camera.TargetTexture->Target(), camera.PixelRect(), Mat4(1));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    RenderState::Invalidate();
}

int Graphics::AddOverlay(int order, Overlay overlay) {
    int id = nextOverlay_++;
    // Finds the place after equal orders: adding 0 to orders 0 and 10 puts it between them, so it
    // draws over the older 0.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& entry) { return o < entry.Order; });
    overlays_.insert(at, {id, order, std::move(overlay)});
    return id;
}

void Graphics::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const OverlayEntry& entry) { return entry.Id == id; });
}

void Graphics::Present(FrameBuffer& frame, unsigned destination, IVec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, frame.Width(), frame.Height(), 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Graphics::Capture(int multiple) {
    DrawnPoses::Showing shown;
    multiple = std::max(multiple, 1);
    IVec2 size = Screen::Size() * multiple;
    int tileSize = std::max(CaptureTileSize, 64);
    // Rounds up, then shares the size out evenly. 2500 pixels with a limit of 1024 take 3 tiles of
    // (2500 + 2) / 3 = 834; the last starts at 1668 and only 832 of its columns are kept.
    IVec2 tiles = (size + IVec2(tileSize - 1)) / tileSize;
    IVec2 tile = (size + tiles - IVec2(1)) / tiles; // even tiles, none larger than the limit
    FrameBuffer target(tile.x, tile.y);
    if (!target.Complete()) return {};
    Image image;
    image.Width = size.x;
    image.Height = size.y;
    image.Pixels.resize(size_t(size.x) * size_t(size.y) * 4);
    for (int ty = 0; ty < tiles.y; ++ty)
        for (int tx = 0; tx < tiles.x; ++tx) {
            IVec2 origin{tx * tile.x, ty * tile.y};
            DrawCameras(target, multiple, origin);
            glBindFramebuffer(GL_FRAMEBUFFER, target.Id());
            Image part = Image::ReadBound(tile.x, tile.y);
            // Tiles count from the bottom; picture rows from the top.
            int width = std::min(tile.x, size.x - origin.x), height = std::min(tile.y, size.y - origin.y);
            for (int row = 0; row < height; ++row) {
                int top = size.y - 1 - (origin.y + row);
                // The tile's own rows are stored from the top too, so row 0, its lowest, is the
                // last one in the buffer.
                const uint8_t* from = &part.Pixels[size_t(tile.y - 1 - row) * size_t(tile.x) * 4];
                std::copy(from, from + size_t(width) * 4,
                          &image.Pixels[(size_t(top) * size_t(size.x) + size_t(origin.x)) * 4]);
            }
        }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Drawing can leave any alpha behind, and the picture must not be see-through.
    for (size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
    Gl::CheckErrors("a frame capture");
    return image;
}

bool Graphics::CaptureToPng(const std::string& path, int multiple) { return Capture(multiple).WritePng(path); }

} // namespace Engine
