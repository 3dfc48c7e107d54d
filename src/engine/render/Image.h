#pragma once
// A picture read back from the GPU: frame captures, render textures (item pictures, the map).

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// Rows from the top, four bytes a pixel.
struct Image {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
    /// The pixel at x from the left and y from the top; transparent black outside.
    Color At(int x, int y) const;
    bool WritePng(const std::string& path) const;
    /// Reads the currently bound framebuffer's rectangle (GL's rows bottom first) into a picture.
    static Image ReadBound(int width, int height);
};

} // namespace Engine
