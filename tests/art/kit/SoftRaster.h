#pragma once
// A tiny software rasteriser for looking at the kit's meshes in tests: orthographic three-quarter views, depth
// buffer, vertex colours lit by a warm sun and a cool sky. Back faces are drawn magenta so that a face turned
// the wrong way shows at once. Perspective views with fog show a whole street or skyline.

#include "engine/core/MeshData.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
// A later source compiled in the same batch reads only the declarations.
#undef STB_IMAGE_WRITE_IMPLEMENTATION

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Testing {

class SoftRaster {
public:
    SoftRaster(int width, int height)
        : width_(width), height_(height), rgb_(size_t(width * height) * 3), depth_(size_t(width * height)) {}

    /// Sky gradient behind every cell.
    void Clear() {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                float t = float(y % 256) / 255.0f;
                Put(x, y, {0.80f - 0.15f * t, 0.86f - 0.1f * t, 0.93f - 0.05f * t}, 1e30f, true);
            }
    }

    /// Draws `mesh` fitted into the square cell at (`left`, `top`) of `size` pixels, seen from `yawDegrees`
    /// around and `pitchDegrees` down.
    void Draw(const Engine::MeshData& mesh, int left, int top, int size, float yawDegrees = 35,
              float pitchDegrees = 28) {
        Engine::Bounds bounds = mesh.ComputeBounds();
        DrawFramed(mesh, left, top, size, yawDegrees, pitchDegrees, bounds.Center(),
                   Engine::Math::Length(bounds.Size()) * 0.5f);
    }

    /// Draws `mesh` with `centre` in the middle of the cell and `extent` metres from there to near its edge, so
    /// that several meshes drawn with the same framing keep their sizes relative to each other.
    void DrawFramed(const Engine::MeshData& mesh, int left, int top, int size, float yawDegrees, float pitchDegrees,
                    Engine::Vec3 centre, float extent) {
        using namespace Engine;
        float yaw = yawDegrees * Math::Deg2Rad, pitch = pitchDegrees * Math::Deg2Rad;
        // The camera looks along `forward`, from the front-right and above.
        Vec3 forward(-std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        Vec3 right = Math::Normalize(Math::Cross(Math::Up, forward));
        Vec3 up = Math::Cross(forward, right);
        float scale = float(size) * 0.46f / std::max(extent, 1e-3f);
        std::vector<Vec3> screen;
        for (Vec3 p : mesh.Positions) {
            Vec3 d = p - centre;
            screen.push_back({float(left) + float(size) * 0.5f + Math::Dot(d, right) * scale,
                              float(top) + float(size) * 0.5f - Math::Dot(d, up) * scale, Math::Dot(d, forward)});
        }
        const Vec3 sun = Math::Normalize(Vec3(-0.5f, 0.8f, -0.6f));
        for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
            uint32_t i[3] = {mesh.Indices[t], mesh.Indices[t + 1], mesh.Indices[t + 2]};
            Vec3 a = screen[i[0]], b = screen[i[1]], c = screen[i[2]];
            Fill(a, b, c, left, top, left + size - 1, top + size - 1,
                 [&](int x, int y, float w0, float w1, float w2, bool front) {
                     float z = w0 * a.z + w1 * b.z + w2 * c.z;
                     Vec3 color(1, 0, 1);
                     if (front) {
                         Vec3 n = mesh.Normals.empty()
                                      ? Vec3(0, 1, 0)
                                      : Math::Normalize(w0 * mesh.Normals[i[0]] + w1 * mesh.Normals[i[1]] +
                                                        w2 * mesh.Normals[i[2]]);
                         Vec3 albedo(1);
                         if (!mesh.Colors.empty()) {
                             Vec4 ca = mesh.Colors[i[0]].ToVec4(), cb = mesh.Colors[i[1]].ToVec4(),
                                  cc = mesh.Colors[i[2]].ToVec4();
                             albedo = Vec3(w0 * ca + w1 * cb + w2 * cc);
                         }
                         float lambert = std::max(Math::Dot(n, sun), 0.0f);
                         float sky = 0.5f + 0.5f * n.y;
                         Vec3 light = Vec3(1.0f, 0.9f, 0.75f) * (0.85f * lambert) +
                                      Vec3(0.45f, 0.5f, 0.6f) * (0.35f + 0.4f * sky);
                         color = albedo * light;
                     }
                     Put(x, y, color, z, false);
                 });
        }
    }

    /// A vertical sky gradient over the whole picture, from `zenith` at the top to `horizon` at the bottom.
    void ClearSky(Engine::Vec3 zenith, Engine::Vec3 horizon) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                float t = std::pow(float(y) / float(height_ - 1), 0.6f);
                Put(x, y, zenith + (horizon - zenith) * t, 1e30f, true);
            }
    }

    /// Draws `mesh` over the whole picture as seen from `eye` looking at `target`, `fovDegrees` from top to
    /// bottom; beyond `fogStart` metres it fades into `fog`, fully at `fogEnd`.
    void DrawPerspective(const Engine::MeshData& mesh, Engine::Vec3 eye, Engine::Vec3 target, float fovDegrees,
                         Engine::Vec3 fog, float fogStart, float fogEnd) {
        using namespace Engine;
        Vec3 forward = Math::Normalize(target - eye);
        Vec3 right = Math::Normalize(Math::Cross(Math::Up, forward));
        Vec3 up = Math::Cross(forward, right);
        float focal = float(height_) * 0.5f / std::tan(fovDegrees * 0.5f * Math::Deg2Rad);
        const float nearPlane = 0.2f;
        const Vec3 sun = Math::Normalize(Vec3(-0.55f, 0.5f, -0.65f));
        struct Corner {
            Vec3 View;
            Vec3 Colour;
        };
        auto shade = [&](uint32_t i) {
            Vec3 n = mesh.Normals.empty() ? Vec3(0, 1, 0) : mesh.Normals[i];
            Vec3 albedo = mesh.Colors.empty() ? Vec3(1) : Vec3(mesh.Colors[i].ToVec4());
            float lambert = std::max(Math::Dot(n, sun), 0.0f);
            Vec3 light = Vec3(1.0f, 0.88f, 0.72f) * (0.75f * lambert) +
                         Vec3(0.58f, 0.64f, 0.76f) * (0.55f + 0.3f * (0.5f + 0.5f * n.y));
            Vec3 d = mesh.Positions[i] - eye;
            Vec3 view(Math::Dot(d, right), Math::Dot(d, up), Math::Dot(d, forward));
            float f = std::clamp((Math::Length(d) - fogStart) / std::max(fogEnd - fogStart, 1.0f), 0.0f, 1.0f);
            return Corner{view, albedo * light * (1 - f) + fog * f};
        };
        for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
            Corner c[3] = {shade(mesh.Indices[t]), shade(mesh.Indices[t + 1]), shade(mesh.Indices[t + 2])};
            if (c[0].View.z < nearPlane && c[1].View.z < nearPlane && c[2].View.z < nearPlane) continue;
            // Cut at the near plane; what is left is a polygon of three or four corners.
            std::vector<Corner> polygon;
            for (int k = 0; k < 3; ++k) {
                const Corner &a = c[k], &b = c[(k + 1) % 3];
                if (a.View.z >= nearPlane) polygon.push_back(a);
                if ((a.View.z >= nearPlane) != (b.View.z >= nearPlane)) {
                    float u = (nearPlane - a.View.z) / (b.View.z - a.View.z);
                    polygon.push_back({a.View + (b.View - a.View) * u, a.Colour + (b.Colour - a.Colour) * u});
                }
            }
            for (size_t k = 2; k < polygon.size(); ++k) FillProjected(polygon[0], polygon[k - 1], polygon[k], focal);
        }
    }

    const std::vector<uint8_t>& Pixels() const { return rgb_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Writes the picture to `path` as a PNG; false when it could not be written.
    bool WritePng(const std::string& path) const {
        return stbi_write_png(path.c_str(), width_, height_, 3, rgb_.data(), width_ * 3) != 0;
    }
    /// Fraction of the cell's pixels that are magenta, i.e. back faces in view.
    float BackFaceShare(int left, int top, int size) const {
        return Share(left, top, size, [](const uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 255; });
    }
    /// Whether something was drawn on the pixel at (`x`, `y`).
    bool Covered(int x, int y) const { return depth_[size_t(y * width_ + x)] < 1e30f; }
    /// Fraction of the cell's pixels that something was drawn on.
    float CoveredShare(int left, int top, int size) const {
        return Share(left, top, size, [&](const uint8_t* p) { return depth_[size_t(p - rgb_.data()) / 3] < 1e30f; });
    }

private:
    template <typename Corner>
    void FillProjected(const Corner& ca, const Corner& cb, const Corner& cc, float focal) {
        using namespace Engine;
        auto project = [&](Vec3 v) {
            return Vec3(float(width_) * 0.5f + v.x / v.z * focal, float(height_) * 0.5f - v.y / v.z * focal, 1 / v.z);
        };
        Vec3 a = project(ca.View), b = project(cb.View), c = project(cc.View);
        Fill(a, b, c, 0, 0, width_ - 1, height_ - 1, [&](int x, int y, float w0, float w1, float w2, bool front) {
            float inverse = w0 * a.z + w1 * b.z + w2 * c.z; // 1/depth is linear on the screen
            Vec3 colour =
                front ? (w0 * a.z * ca.Colour + w1 * b.z * cb.Colour + w2 * c.z * cc.Colour) / inverse : Vec3(1, 0, 1);
            Put(x, y, colour, 1 / inverse, false);
        });
    }

    /// Calls `pixel` (x, y, the three corner weights, whether the face is a front face) for every pixel centre
    /// of the rectangle from (`x0`, `y0`) to (`x1`, `y1`) inside the screen triangle `a`, `b`, `c`.
    template <typename Pixel>
    static void Fill(Engine::Vec3 a, Engine::Vec3 b, Engine::Vec3 c, int x0, int y0, int x1, int y1, Pixel pixel) {
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-6f) return;
        bool front = area > 0; // screen y runs down, so a clockwise front face has a positive area
        x0 = std::max(x0, int(std::floor(std::min({a.x, b.x, c.x}))));
        x1 = std::min(x1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        y0 = std::max(y0, int(std::floor(std::min({a.y, b.y, c.y}))));
        y1 = std::min(y1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Engine::Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                pixel(x, y, w0, w1, w2, front);
            }
    }

    template <typename Test>
    float Share(int left, int top, int size, Test test) const {
        int count = 0;
        for (int y = top; y < top + size; ++y)
            for (int x = left; x < left + size; ++x) count += test(&rgb_[size_t(y * width_ + x) * 3]);
        return float(count) / float(size * size);
    }
    void Put(int x, int y, Engine::Vec3 color, float z, bool force) {
        size_t i = size_t(y * width_ + x);
        if (!force && z >= depth_[i]) return;
        depth_[i] = z;
        for (int k = 0; k < 3; ++k) rgb_[i * 3 + size_t(k)] = uint8_t(std::clamp(color[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    int width_, height_;
    std::vector<uint8_t> rgb_;
    std::vector<float> depth_;
};

} // namespace Testing
