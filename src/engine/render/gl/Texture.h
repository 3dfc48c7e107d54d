#pragma once
// A 2D picture on the GPU (RGBA, 8 bits a channel), shared by materials, sprites and interface images.
// Made from pixels on the CPU; uploaded when first bound, so it can be made before a context exists.
// A picture that can be made again (read from its file, drawn by its generator) holds its pixels only until
// they are on the device, and has them made again for a new device after the old one was lost.

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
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
    /// Makes the pixels (rows bottom first, four bytes a pixel); called again for each new device.
    using Maker = std::function<std::vector<uint8_t>()>;
    /// Pixels from `make`, now and for every new device; between uploads the texture holds none.
    Texture(int width, int height, Maker make, Filter filter = Filter::Mipmapped, Wrap wrap = Wrap::Repeat);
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
    mutable std::vector<uint8_t> pixels_; ///< let go once uploaded when a maker can make them again
    Maker make_;
    Filter filter_ = Filter::Linear;
    Wrap wrap_ = Wrap::Clamp;
    mutable unsigned id_ = 0;
    mutable unsigned generation_ = 0; ///< of the context that made id_
    mutable bool dirty_ = true;
};

} // namespace Engine
