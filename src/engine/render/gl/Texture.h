#pragma once
// A 2D picture on the GPU (RGBA, 8 bits a channel), shared by materials, sprites and interface images.
// Made from pixels on the CPU; uploaded when first bound, so it can be made before a context exists.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Texture {
public:
    enum class Filter { Nearest, Linear, Mipmapped };
    enum class Wrap { Clamp, Repeat };

    /// Rows bottom first, four bytes a pixel.
    Texture(int width, int height, std::vector<uint8_t> rgba, Filter filter = Filter::Mipmapped,
            Wrap wrap = Wrap::Repeat);
    /// A texture drawn into by the GPU (render targets): no CPU pixels.
    static std::shared_ptr<Texture> Target(int width, int height);
    static std::shared_ptr<Texture> Solid(Color color);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Binds to a texture unit, uploading first when needed.
    void Bind(int unit) const;
    unsigned Id() const;

private:
    Texture() = default;
    void Upload() const;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    Filter filter_ = Filter::Linear;
    Wrap wrap_ = Wrap::Clamp;
    mutable unsigned id_ = 0;
    mutable unsigned generation_ = 0; ///< of the context that made id_
    mutable bool dirty_ = true;
};

} // namespace Engine
