/*
 * Builds offscreen targets whose textures later passes can sample, or wraps the window's
 * framebuffer, which is name 0, in the same type. The kind picks the attachments, the depth format
 * and how the depth is filtered. Each object remembers the context generation it was made under,
 * and its names are freed only while that context is the live one. Building a target or letting
 * its depth go leaves framebuffer 0 bound, so Bind has to follow before drawing.
 */
#include "engine/render/gl/FrameBuffer.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"

namespace Engine {

FrameBuffer::FrameBuffer(int width, int height, Kind kind) : width_(width), height_(height) {
    generation_ = GlContext::Generation();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (kind == Kind::ColorAndDepth) {
        color_ = Texture::Target(width, height);
        glBindTexture(GL_TEXTURE_2D, color_->Id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_->Id(), 0);
    } else {
        // Nothing to colour: a shadow map, or a copy of the depth.
        GLenum none = GL_NONE;
        // The draw and read buffer choice belongs to the bound framebuffer object, so the window's
        // own is unaffected.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    if (kind == Kind::DepthAndStencil)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                     nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
    GLint filter = kind == Kind::DepthOnly ? GL_LINEAR : GL_NEAREST; // linear + compare gives 2x2 shadow filtering
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With the compare on, a sample gives the result of reference <= stored depth, not the depth
    // itself; the other kinds keep plain values.
    if (kind == Kind::DepthOnly) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER,
                           kind == Kind::DepthAndStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                           GL_TEXTURE_2D, depth_, 0);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // An incomplete target is logged, not thrown, so the caller has to ask Complete().
    if (!complete_) Log::Error("Offscreen target {}x{} is incomplete", width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameBuffer::LetDepthGo() {
    if (!depth_ || IsWindow() || generation_ != GlContext::Generation()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Deleting a texture detaches it only from the framebuffer bound at that moment, so it is
    // detached here by hand first.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteTextures(1, &depth_);
    // Zero makes a second call return early, and the destructor's glDeleteTextures ignores it.
    depth_ = 0;
}

std::unique_ptr<FrameBuffer> FrameBuffer::Window(int width, int height) {
    // The default constructor is private, which rules out std::make_unique. It leaves fbo_ at 0,
    // and that is what IsWindow tests.
    std::unique_ptr<FrameBuffer> window(new FrameBuffer());
    window->width_ = width;
    window->height_ = height;
    window->generation_ = GlContext::Generation();
    window->complete_ = true;
    return window;
}

FrameBuffer::~FrameBuffer() {
    // In a later context the same numbers may name other objects, so deleting them there would
    // destroy those.
    if (IsWindow() || !GlContext::Alive() || generation_ != GlContext::Generation()) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
}

void FrameBuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

} // namespace Engine
