#pragma once
// An offscreen target: a colour texture and a depth texture that later passes can sample (water reads
// the scene's depth, shadows are a depth-only target). Made for the context that is current.

#include "engine/render/gl/Texture.h"

#include <memory>

namespace Engine {

class FrameBuffer {
public:
    enum class Kind { ColorAndDepth, DepthOnly };
    FrameBuffer(int width, int height, Kind kind = Kind::ColorAndDepth);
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
    unsigned Id() const { return fbo_; }
    unsigned Generation() const { return generation_; }

private:
    int width_, height_;
    unsigned fbo_ = 0, depth_ = 0;
    unsigned generation_ = 0;
    std::shared_ptr<Texture> color_;
    bool complete_ = false;
};

} // namespace Engine
