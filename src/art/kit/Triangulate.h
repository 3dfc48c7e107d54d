#pragma once
// Splits a 2D shape, holes included, into triangles for caps and flat faces.

#include "art/kit/Outline.h"

#include <cstdint>

namespace Art {

/// Triangles over the shape's points, numbered outer first and then each hole in turn. Each triangle is
/// counter-clockwise in the plane (x right, y up), whatever the winding of the outlines given.
std::vector<uint32_t> Triangulate(const Shape& shape);
std::vector<uint32_t> Triangulate(std::span<const Vec2> outline);

} // namespace Art
