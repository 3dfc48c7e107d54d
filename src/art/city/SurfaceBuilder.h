#pragma once
// Flat-shaded triangles and quads put together one by one, turned to face the way asked: the city's ground,
// streets and markings are built from many small flat pieces rather than from solids.

#include "art/kit/Types.h"

namespace Art::City {

class SurfaceBuilder {
public:
    /// Adds the triangle facing the side of `facing`; its normal is its own face's.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Color colour, Vec3 facing = Math::Up) {
        // Clockwise front faces: the face normal of (a, b, c) is (b - a) × (c - a).
        Vec3 n = Math::Cross(b - a, c - a);
        float length = Math::Length(n);
        if (length < 1e-7f) return;
        if (Math::Dot(n, facing) < 0) {
            std::swap(b, c);
            n = -n;
        }
        n /= length;
        uint32_t first = uint32_t(mesh_.Positions.size());
        for (Vec3 p : {a, b, c}) {
            mesh_.Positions.push_back(p);
            mesh_.Normals.push_back(n);
            mesh_.Colors.push_back(colour);
        }
        mesh_.Indices.insert(mesh_.Indices.end(), {first, first + 1, first + 2});
    }
    /// Corners in order round the quad.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color colour, Vec3 facing = Math::Up) {
        Triangle(a, b, c, colour, facing);
        Triangle(a, c, d, colour, facing);
    }
    /// A convex polygon as a fan from its first corner.
    void Fan(const std::vector<Vec3>& corners, Color colour, Vec3 facing = Math::Up) {
        for (size_t k = 2; k < corners.size(); ++k) Triangle(corners[0], corners[k - 1], corners[k], colour, facing);
    }
    MeshData& Mesh() { return mesh_; }
    MeshData Take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

inline Vec3 At(Vec2 p, float y) { return {p.x, y, p.y}; }

} // namespace Art::City
