#pragma once
// Geometry rebuilt every frame on the CPU (particles, trails, lines, sprites): camera-facing quads and
// strips written into one streaming buffer and drawn with a material.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class DynamicGeometry {
public:
    struct Vertex {
        Vec3 Position;
        Vec2 UV;
        glm::u8vec4 Color;
    };

    DynamicGeometry() = default;
    ~DynamicGeometry();
    DynamicGeometry(const DynamicGeometry&) = delete;
    DynamicGeometry& operator=(const DynamicGeometry&) = delete;

    void Clear();
    bool Empty() const { return indices_.empty(); }
    size_t TriangleCount() const { return indices_.size() / 3; }
    /// A quad from four corners given clockwise as seen from its front, with a UV rectangle (min, max).
    void AddQuad(const Vec3 (&corners)[4], Vec4 uvRect, Color color);
    /// A strip through points, `width` metres wide, turned to face `eye`; u runs 0..1 along it.
    void AddStrip(const std::vector<Vec3>& points, const std::vector<float>& widths, const std::vector<Color>& colors,
                  Vec3 eye);
    /// Uploads and draws what was added (the material is bound by the caller).
    void Draw();

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, generation_ = 0;
};

glm::u8vec4 ToBytes(Color color);

} // namespace Engine
