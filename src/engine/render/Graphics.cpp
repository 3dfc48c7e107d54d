#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/RenderState.h"
#include "engine/scene/World.h"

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
    hook_ = world_.AddPhaseHook(Phase::Draw, 0, [this] { RenderFrame(); });
}

Graphics::~Graphics() {
    world_.RemovePhaseHook(hook_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
    frame_.reset();
    scratch_.reset();
    depthCopy_.reset();
    shaders_.Clear();
    if (current == this) current = nullptr;
    GlContext::SetAlive(false);
}

Graphics* Graphics::Current() { return current; }

FrameBuffer& Graphics::FrameTarget(IVec2 size) {
    if (!frame_ || frame_->Width() != size.x || frame_->Height() != size.y) {
        frame_ = std::make_unique<FrameBuffer>(size.x, size.y);
        scratch_ = std::make_unique<FrameBuffer>(size.x, size.y);
    }
    return *frame_;
}

void Graphics::RenderFrame() {
    IVec2 size = Screen::Size();
    FrameBuffer& frame = FrameTarget(size);
    DrawCameras(frame, 1);
    Present(frame, 0, size);
    Gl::CheckErrors("the end of a frame");
}

void Graphics::DrawCameras(FrameBuffer& screen, int multiple) {
    stats_ = {};
    RenderState::Invalidate();
    glFrontFace(GL_CW); // our meshes wind clockwise seen from the front
    glDisable(GL_SCISSOR_TEST);
    batches_.Update();
    screen.Bind();
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderState::Invalidate();
    for (Camera* camera : Camera::AllCameras()) {
        if (camera->TargetTexture) {
            FrameBuffer& target = camera->TargetTexture->Target();
            DrawCamera(*camera, target, camera->PixelRect());
        } else {
            Vec4 rect = camera->PixelRect() * float(multiple);
            DrawCamera(*camera, screen, rect);
        }
    }
    // A copy, so that an overlay may add or remove overlays while it draws.
    std::vector<OverlayEntry> overlays = overlays_;
    for (OverlayEntry& overlay : overlays) {
        screen.Bind();
        RenderState::Invalidate();
        overlay.Draw(screen, {screen.Width(), screen.Height()});
    }
    RenderState::Invalidate();
}

int Graphics::AddOverlay(int order, Overlay overlay) {
    int id = nextOverlay_++;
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
    multiple = std::max(multiple, 1);
    IVec2 size = Screen::Size() * multiple;
    FrameBuffer target(size.x, size.y);
    if (!target.Complete()) return {};
    DrawCameras(target, multiple);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Id());
    Image image = Image::ReadBound(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
    Gl::CheckErrors("a frame capture");
    return image;
}

bool Graphics::CaptureToPng(const std::string& path, int multiple) { return Capture(multiple).WritePng(path); }

} // namespace Engine
