/*
 * Collects coloured quads and strips as vertices and indices on the CPU, then uploads both arrays
 * whole and draws them in one call. A batch goes Clear, then the Add methods, then Draw, which
 * leaves the arrays filled, so what is not cleared is drawn again. The GL objects are made at the
 * first Draw that has something to show, and made anew when the context's generation has changed.
 */
#include "engine/render/DynamicGeometry.h"

#include "engine/render/Mesh.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"

#include <cstddef>

namespace Engine {

glm::u8vec4 ToBytes(Color c) {
    // Adding a half before the cut rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float v) { return uint8_t(Math::Clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

DynamicGeometry::~DynamicGeometry() {
    // Names from an earlier context may belong to other objects in the present one, so they are
    // deleted only in the generation that made them.
    if (!vao_ || !GlContext::Alive() || generation_ != GlContext::Generation()) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void DynamicGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
}

void DynamicGeometry::AddQuad(const Vec3 (&corners)[4], Vec4 uv, Color color) {
    uint32_t base = uint32_t(vertices_.size());
    glm::u8vec4 c = ToBytes(color);
    // Corner 0 takes the minimum of the UV rectangle and corner 2, opposite it, the maximum.
    vertices_.push_back({corners[0], {uv.x, uv.y}, c});
    vertices_.push_back({corners[1], {uv.x, uv.w}, c});
    vertices_.push_back({corners[2], {uv.z, uv.w}, c});
    vertices_.push_back({corners[3], {uv.z, uv.y}, c});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DynamicGeometry::AddStrip(const std::vector<Vec3>& points, const std::vector<float>& widths,
                               const std::vector<Color>& colors, Vec3 eye) {
    if (points.size() < 2) return;
    uint32_t base = uint32_t(vertices_.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // Runs between the two neighbours, or to the single one at an end, so both segments at a
        // joint share one edge.
        Vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
        Vec3 side = Math::Normalize(Math::Cross(along, eye - points[i]));
        // There is no sideways direction where the strip points straight at the eye or its points
        // coincide.
        if (side == Vec3(0)) side = Math::Right;
        float half = 0.5f * (i < widths.size() ? widths[i] : widths.empty() ? 0.1f : widths.back());
        glm::u8vec4 c = ToBytes(i < colors.size() ? colors[i] : colors.empty() ? Color() : colors.back());
        float u = float(i) / float(points.size() - 1);
        vertices_.push_back({points[i] - side * half, {u, 0}, c});
        vertices_.push_back({points[i] + side * half, {u, 1}, c});
    }
    for (uint32_t i = 0; i + 1 < uint32_t(points.size()); ++i) {
        uint32_t a = base + i * 2;
        indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

void DynamicGeometry::Draw() {
    if (indices_.empty()) return;
    if (!vao_ || generation_ != GlContext::Generation()) {
        generation_ = GlContext::Generation();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glEnableVertexAttribArray(Mesh::Position);
        glVertexAttribPointer(Mesh::Position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, Position)));
        glEnableVertexAttribArray(Mesh::UV);
        glVertexAttribPointer(Mesh::UV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, UV)));
        glEnableVertexAttribArray(Mesh::Colour);
        glVertexAttribPointer(Mesh::Colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, Color)));
    }
    glBindVertexArray(vao_);
    // Attributes without arrays read these constants; the unlit shader ignores the normal.
    glVertexAttrib3f(Mesh::Normal, 0, 1, 0);
    // The vertex array remembers the index buffer but not this one, so it is bound again before
    // the upload.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
}

} // namespace Engine
