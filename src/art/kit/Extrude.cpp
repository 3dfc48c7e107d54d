#include "art/kit/Extrude.h"

#include "art/kit/Normals.h"
#include "art/kit/Rings.h"
#include "art/kit/Triangulate.h"

#include <cmath>

namespace Art {
namespace {

// The wall's section from front to back as (inset, z): a quarter round into each rim when bevelled.
std::vector<Vec2> WallSection(float depth, float bevel, int steps) {
    if (bevel <= 0) return {{0, 0}, {0, depth}};
    std::vector<Vec2> section;
    for (int k = 0; k <= steps; ++k) {
        float a = 0.5f * Math::Pi * float(k) / float(steps);
        section.push_back({bevel * (1 - std::sin(a)), bevel * (1 - std::cos(a))});
    }
    for (int k = steps; k >= 0; --k) {
        float a = 0.5f * Math::Pi * float(k) / float(steps);
        section.push_back({bevel * (1 - std::sin(a)), depth - bevel * (1 - std::cos(a))});
    }
    return section;
}

void AddFace(MeshData& mesh, const Shape& shape, float z, bool facingForward) {
    std::vector<Vec2> points(shape.Outer.begin(), shape.Outer.end());
    for (auto& hole : shape.Holes) points.insert(points.end(), hole.begin(), hole.end());
    uint32_t base = uint32_t(mesh.Positions.size());
    for (Vec2 p : points) {
        mesh.Positions.push_back({p.x, p.y, z});
        mesh.UVs.push_back(p);
    }
    std::vector<uint32_t> tris = Triangulate(shape);
    // Triangles counter-clockwise in xy face +z.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        uint32_t a = base + tris[t], b = base + tris[t + 1], c = base + tris[t + 2];
        if (!facingForward) std::swap(b, c);
        mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
    }
}

} // namespace

MeshData Extrude(const Shape& shape, float depth, const ExtrudeOptions& options) {
    float bevel = std::min(options.Bevel, depth * 0.5f);
    int steps = std::max(options.BevelSegments, 1);
    std::vector<Vec2> section = WallSection(depth, bevel, steps);

    // Walls keep the winding as given: outer outlines run clockwise and holes counter-clockwise, so both face
    // away from the solid.
    MeshData mesh;
    auto addWall = [&](const Outline& outline, bool hole) {
        Outline wound = Wound(outline, !hole);
        std::vector<Ring> rings;
        for (Vec2 s : section) {
            // The solid lies outside a hole, so its rim moves back by growing the hole.
            Outline inset = Offset(wound, hole ? s.x : -s.x);
            rings.push_back({});
            for (Vec2 p : inset) rings.back().push_back({p.x, p.y, s.y});
        }
        mesh.Append(StitchRings(rings, {.CreaseDegrees = options.CreaseDegrees, .KeepWinding = true}));
    };
    addWall(shape.Outer, false);
    for (auto& hole : shape.Holes) addWall(hole, true);

    Shape face{Offset(Wound(shape.Outer), -bevel), {}};
    for (auto& hole : shape.Holes) face.Holes.push_back(Offset(Wound(hole), bevel));
    MeshData ends;
    AddFace(ends, face, 0, false);
    AddFace(ends, face, depth, true);
    SetFlatNormals(ends);
    mesh.Append(ends);
    mesh.SubMeshes.clear();

    if (options.Axis == Axis::Y) {
        // Shape (x, y) onto the ground plane (x, z), depth upwards: a swap of y and z, which the transform turns over.
        Mat4 swap(1);
        swap[1] = Vec4(0, 0, 1, 0);
        swap[2] = Vec4(0, 1, 0, 0);
        return Transformed(std::move(mesh), swap);
    }
    if (options.Axis == Axis::X) {
        Mat4 turn = glm::mat4_cast(Math::AngleAxis(90, Math::Up));
        return Transformed(std::move(mesh), turn);
    }
    return mesh;
}

} // namespace Art
