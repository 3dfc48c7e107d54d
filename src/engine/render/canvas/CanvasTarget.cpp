/*
 * Pairs a framebuffer with an RGBA renderbuffer, clears it for a picture of the interface and
 * copies the result back to memory. The order is Bind, draw, ReadPixels, then Unbind, since
 * reading leaves the target bound.
 */
#include "engine/render/canvas/CanvasTarget.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <stdexcept>

namespace Engine {

CanvasTarget::CanvasTarget(IVec2 size) : size_(size) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) throw std::runtime_error("the canvas target cannot be drawn into");
}

CanvasTarget::~CanvasTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
}

void CanvasTarget::Bind(Color background) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
    // glClear obeys the scissor box, so a clip left on by earlier drawing would keep part of the
    // old picture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void CanvasTarget::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<uint8_t> CanvasTarget::ReadPixels() const {
    size_t rowBytes = size_t(size_.x) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * size_t(size_.y));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Rows must be packed tightly: an alignment of 8 would pad a 3-pixel row from 12 bytes to 16,
    // which no longer matches rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // GL returns the bottom row first: with a height of 3, row 0 is taken from row 2.
    for (int y = 0; y < size_.y; ++y)
        std::memcpy(&topDown[size_t(y) * rowBytes], &bottomUp[size_t(size_.y - 1 - y) * rowBytes], rowBytes);
    return topDown;
}

} // namespace Engine
