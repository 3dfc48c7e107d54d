#pragma once
// An offscreen target: a colour texture and a depth texture that later passes can sample (water reads
// the scene's depth, shadows are a depth-only target). Made for the context that is current. The window's
// own picture can stand in as a target too, with nothing to sample.

#include "engine/render/gl/Texture.h"

#include <memory>

namespace Engine {

class FrameBuffer {
public:
    /// DepthOnly is the sun's shadow map, sampled with a compare. Depth holds a copy of a picture's depth and
    /// nothing else, read back as plain values; DepthAndStencil does the same for a window that keeps stencil
    /// beside its depth, so that the window's depth can be copied into it.
    enum class Kind { ColorAndDepth, DepthOnly, Depth, DepthAndStencil };
    FrameBuffer(int width, int height, Kind kind = Kind::ColorAndDepth);
    /// The window's picture, `width` x `height` pixels from its bottom left.
    static std::unique_ptr<FrameBuffer> Window(int width, int height);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Complete() const { return complete_; }
    /// Binds for drawing and sets the viewport to the whole target.
    void Bind() const;
    const std::shared_ptr<Texture>& ColorTexture() const { return color_; }
    unsigned DepthTexture() const { return depth_; }
    /// Frees the depth of a target that will not be drawn into again but is still sampled (pictures taken
    /// once for the interface): drawn into afterwards, nothing would hide what lies behind.
    void LetDepthGo();
    unsigned Id() const { return fbo_; }
    bool IsWindow() const { return fbo_ == 0; }
    unsigned Generation() const { return generation_; }

private:
    FrameBuffer() = default;

    int width_ = 0, height_ = 0;
    unsigned fbo_ = 0, depth_ = 0;
    unsigned generation_ = 0;
    std::shared_ptr<Texture> color_;
    bool complete_ = false;
};

} // namespace Engine
