#pragma once
// An image that a camera draws into, for the interface to show (the mini-map) or for captures. Its GPU
// target is made on first use, with the context current.

#include "engine/render/Image.h"
#include "engine/render/gl/FrameBuffer.h"

#include <memory>

namespace Engine {

class RenderTexture {
public:
    RenderTexture(int width, int height) : width_(width), height_(height) {}
    static std::shared_ptr<RenderTexture> Make(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Changes the size; the target is remade on next use.
    void Resize(int width, int height);
    /// The colour image, for interface images to sample.
    const std::shared_ptr<Texture>& ColorTexture();
    FrameBuffer& Target();
    /// What was last drawn into it, read back (item pictures drawn from models, map snapshots).
    Image Read();

private:
    int width_, height_;
    std::unique_ptr<FrameBuffer> target_;
};

} // namespace Engine
