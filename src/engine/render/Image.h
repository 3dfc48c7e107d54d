#pragma once
// A picture read back from the GPU: frame captures, render textures (item pictures, the map); or one read from
// a PNG file that the build baked.

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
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
    /// Turns the rows upside down: the GPU's rows run bottom first.
    void FlipRows();
    /// None when the file is missing or is not a PNG.
    static std::optional<Image> ReadPng(const std::string& path);
    /// Reads the currently bound framebuffer's rectangle (GL's rows bottom first) into a picture.
    static Image ReadBound(int width, int height);
};

} // namespace Engine
