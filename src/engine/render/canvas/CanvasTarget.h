#pragma once
// An offscreen colour buffer to draw the interface into, for screenshots at any resolution (a 4K capture
// of a phone screen, pictures in the build's checks). Needs a current OpenGL ES 3.0 context.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class CanvasTarget {
public:
    explicit CanvasTarget(IVec2 size);
    ~CanvasTarget();
    CanvasTarget(const CanvasTarget&) = delete;
    CanvasTarget& operator=(const CanvasTarget&) = delete;

    /// Makes the target the framebuffer that drawing goes to, and clears it to `background`.
    void Bind(Color background);
    /// Back to the window's framebuffer.
    static void Unbind();
    /// RGBA bytes, top row first (as image files store them).
    std::vector<uint8_t> ReadPixels() const;
    IVec2 Size() const { return size_; }

private:
    IVec2 size_;
    uint32_t framebuffer_ = 0, colour_ = 0;
};

} // namespace Engine
