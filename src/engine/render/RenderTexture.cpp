/*
 * Creates the GPU target lazily: resizing only drops it, and drawing, sampling and reading back
 * all obtain it through Target().
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"

namespace Engine {

void RenderTexture::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    target_.reset();
}

FrameBuffer& RenderTexture::Target() {
    // A target from another context generation is replaced too, and its picture must then be drawn
    // again.
    if (!target_ || target_->Generation() != GlContext::Generation())
        target_ = std::make_unique<FrameBuffer>(width_, height_);
    return *target_;
}

const std::shared_ptr<Texture>& RenderTexture::ColorTexture() { return Target().ColorTexture(); }

} // namespace Engine

namespace Engine {

Image RenderTexture::Read() {
    glBindFramebuffer(GL_FRAMEBUFFER, Target().Id());
    Image image = Image::ReadBound(width_, height_);
    // Leaves framebuffer 0 bound, whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

} // namespace Engine
