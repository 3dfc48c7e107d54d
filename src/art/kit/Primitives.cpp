/*
 * Builds solids by three routes: round shapes are half profiles handed to Lathe, slabs are plans
 * handed to Extrude, and flat-faced solids are fanned face by face in Polyhedron. The box has its
 * own builder, which collects loose triangles, turns each one to agree with its normals and welds
 * the vertices at the end.
 */
#include "art/kit/Primitives.h"

#include "art/kit/Extrude.h"
#include "art/kit/Lathe.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Normals.h"

#include <cmath>

namespace Art {
namespace {

// (cos, sin) of a quarter turn split into `steps`, exact at both ends so that patches meet bit for bit.
Vec2 QuarterArc(int k, int steps) {
    // The ends are literals because the cosine of a rounded half pi is not quite zero, and edges
    // shared by a patch and a strip would then differ in their last bits.
    if (steps == 0 || k == 0) return {1, 0};
    if (k == steps) return {0, 1};
    float a = 0.5f * Math::Pi * float(k) / float(steps);
    return {std::cos(a), std::sin(a)};
}

// Builds a rounded box from corner patches, edge strips and flat faces. A vertex is named by the corner it
// belongs to (signs) and its unsigned direction from that corner's centre.
class RoundedBoxBuilder {
public:
    // inner_ is the centre of the corner sphere in the all-positive octant; the signs mirror it to
    // the other seven.
    RoundedBoxBuilder(Vec3 half, float radius) : inner_(half - Vec3(radius)), radius_(radius) {}

    void Triangle(Vec3 sa, Vec3 da, Vec3 sb, Vec3 db, Vec3 sc, Vec3 dc) {
        uint32_t a = Vertex(sa, da), b = Vertex(sb, db), c = Vertex(sc, dc);
        Vec3 face = Math::Cross(mesh_.Positions[b] - mesh_.Positions[a], mesh_.Positions[c] - mesh_.Positions[a]);
        // Callers may give corners in either order: a triangle whose face opposes the sum of its
        // corner normals is flipped.
        if (Math::Dot(face, mesh_.Normals[a] + mesh_.Normals[b] + mesh_.Normals[c]) < 0) std::swap(b, c);
        mesh_.Indices.insert(mesh_.Indices.end(), {a, b, c});
    }
    void Quad(Vec3 sa, Vec3 da, Vec3 sb, Vec3 db, Vec3 sc, Vec3 dc, Vec3 sd, Vec3 dd) {
        Triangle(sa, da, sb, db, sc, dc);
        Triangle(sa, da, sc, dc, sd, dd);
    }
    MeshData Finish() {
        // Each triangle pushed three vertices of its own, so neighbours share vertices only after
        // this weld. The mesh is then moved out, so call Finish once, last.
        WeldIdentical(mesh_);
        return std::move(mesh_);
    }

private:
    uint32_t Vertex(Vec3 signs, Vec3 direction) {
        // With half size 1, radius 0.2, signs (-1, 1, 1) and direction +x, the vertex lands at
        // (-1, 0.8, 0.8).
        mesh_.Positions.push_back(signs * (inner_ + radius_ * direction));
        mesh_.Normals.push_back(signs * direction + Vec3(0)); // no negative zeros, which would not weld
        return uint32_t(mesh_.Positions.size() - 1);
    }

    MeshData mesh_;
    Vec3 inner_;
    float radius_;
};

// Direction on a corner's sphere: row i of `steps` from the pole (+y), point j of i along the row (+x to +z).
Vec3 CornerDirection(int i, int j, int steps) {
    if (i == 0) return {0, 1, 0};
    // Row i has i + 1 points, so 2 steps give rows of 1, 2 and 3. The patch's three borders (j =
    // 0, j = i and i = steps) yield the same directions as the edge strips in Box, which is what
    // lets them weld.
    Vec2 polar = QuarterArc(i, steps), around = QuarterArc(j, i);
    return {polar.y * around.x, polar.x, polar.y * around.y};
}

} // namespace

MeshData Box(Vec3 size, float bevelRadius, int bevelSegments) {
    Vec3 half = size * 0.5f;
    // Staying just under half the shortest side leaves every flat face some width: a 1 m cube
    // asked for a 0.6 bevel gets 0.4995.
    float radius = std::min(bevelRadius, std::min({half.x, half.y, half.z}) * 0.999f);
    int s = radius > 0 ? bevelSegments : 0;
    // Without segments there are no strips or patches to fill the gaps, so the radius must go too
    // and the flat faces meet at sharp edges.
    if (s <= 0) radius = 0;
    RoundedBoxBuilder box(half, radius);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 d(0);
            // All four corners share the face's own direction, so the face lies at full size along
            // its axis and is inset by the radius along the other two.
            d[axis] = 1;
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 c[4];
            for (int k = 0; k < 4; ++k) {
                c[k][axis] = side;
                c[k][u] = (k == 1 || k == 2) ? 1.0f : -1.0f;
                c[k][v] = k >= 2 ? 1.0f : -1.0f;
            }
            box.Quad(c[0], d, c[1], d, c[2], d, c[3], d);
        }
    for (int k = 0; k < s; ++k)
        for (float a : {-1.0f, 1.0f})
            for (float b : {-1.0f, 1.0f}) {
                // Each strip covers one step of the quarter turn, and its two ends belong to
                // corners that differ only in sign along the edge.
                Vec2 p = QuarterArc(k, s), q = QuarterArc(k + 1, s);
                // Along x at (y, z) = (a, b); along z at (x, y) = (a, b); along y at (x, z) = (a, b).
                box.Quad({-1, a, b}, {0, p.x, p.y}, {1, a, b}, {0, p.x, p.y}, {1, a, b}, {0, q.x, q.y}, {-1, a, b},
                         {0, q.x, q.y});
                box.Quad({a, b, -1}, {p.y, p.x, 0}, {a, b, 1}, {p.y, p.x, 0}, {a, b, 1}, {q.y, q.x, 0}, {a, b, -1},
                         {q.y, q.x, 0});
                box.Quad({a, -1, b}, {p.x, 0, p.y}, {a, 1, b}, {p.x, 0, p.y}, {a, 1, b}, {q.x, 0, q.y}, {a, -1, b},
                         {q.x, 0, q.y});
            }
    for (int corner = 0; corner < 8 && s > 0; ++corner) {
        // The bits of the corner number pick the signs: 5 is binary 101, giving (+, -, +).
        Vec3 signs(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
        // Row i holds i + 1 triangles pointing to the pole and i between them, so a patch has s
        // squared in all: for s = 2, 1 + 3 = 4.
        for (int i = 0; i < s; ++i) {
            for (int j = 0; j <= i; ++j)
                box.Triangle(signs, CornerDirection(i, j, s), signs, CornerDirection(i + 1, j, s), signs,
                             CornerDirection(i + 1, j + 1, s));
            for (int j = 0; j < i; ++j)
                box.Triangle(signs, CornerDirection(i, j, s), signs, CornerDirection(i + 1, j + 1, s), signs,
                             CornerDirection(i, j + 1, s));
        }
    }
    return box.Finish();
}

MeshData Cylinder(float radius, float height, int segments) { return Cone(radius, radius, height, segments); }

MeshData Cone(float bottomRadius, float topRadius, float height, int segments) {
    // The profile starts and ends on the axis, so both flat discs are part of it.
    return Lathe({{0, 0}, {bottomRadius, 0}, {topRadius, height}, {0, height}}, {.Segments = segments});
}

MeshData Sphere(float radius, int segments, int rings) {
    std::vector<Vec2> profile;
    // One ring would leave nothing but the two poles.
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        float a = Math::Pi * float(i) / float(rings);
        // The poles are put exactly on the axis, since the sine of a rounded pi is not quite zero.
        // The negated cosine makes the profile climb from bottom to top.
        profile.push_back(i == 0 || i == rings ? Vec2(0, -std::cos(a) * radius)
                                               : Vec2(std::sin(a) * radius, -std::cos(a) * radius));
    }
    return Lathe(profile, {.Segments = segments, .CreaseDegrees = 80});
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
    // Anything shorter would make the round ends overlap: radius 0.3 with height 0.5 becomes 0.6.
    height = std::max(height, 2 * radius);
    capRings = std::max(capRings, 1);
    std::vector<Vec2> profile{{0, 0}};
    for (int i = 1; i <= capRings; ++i) {
        float a = 0.5f * Math::Pi * float(i) / float(capRings);
        profile.push_back({std::sin(a) * radius, radius - std::cos(a) * radius});
    }
    // Counting down keeps the profile climbing. Both loops emit the full-radius point, and the
    // stretch between those two is the straight side, which shrinks to nothing at the minimum
    // height.
    for (int i = capRings; i >= 1; --i) {
        float a = 0.5f * Math::Pi * float(i) / float(capRings);
        profile.push_back({std::sin(a) * radius, height - radius + std::cos(a) * radius});
    }
    profile.push_back({0, height});
    return Lathe(profile, {.Segments = segments, .CreaseDegrees = 80});
}

MeshData Wedge(Vec3 size) {
    Vec3 h = size * 0.5f;
    Vec3 fl{-h.x, 0, -h.z}, fr{h.x, 0, -h.z}, bl{-h.x, 0, h.z}, br{h.x, 0, h.z};
    Vec3 tl{-h.x, size.y, h.z}, tr{h.x, size.y, h.z};
    // Each loop only has to run round its face, in either direction, because Polyhedron settles
    // the facing.
    return Polyhedron({{fl, fr, br, bl}, {bl, br, tr, tl}, {fl, tl, tr, fr}, {fl, bl, tl}, {fr, tr, br}});
}

MeshData RoundedSlab(Vec2 size, float thickness, float cornerRadius, int cornerSegments) {
    Shape plan{RoundedRectangle(size, cornerRadius, cornerSegments), {}};
    return Extrude(plan, thickness, {.Axis = Axis::Y});
}

MeshData Polyhedron(const std::vector<std::vector<Vec3>>& faces) {
    MeshData mesh;
    Vec3 centre(0);
    size_t corners = 0;
    for (auto& face : faces)
        for (Vec3 p : face) centre += p, ++corners;
    // The mean of all corners serves as an inside point; facing comes out right only if it lies
    // behind every face, as it does in a convex solid.
    centre /= float(std::max<size_t>(corners, 1));
    for (auto& face : faces) {
        uint32_t base = uint32_t(mesh.Positions.size());
        // Faces get their own copies of shared corners, so each can carry its own flat normal.
        mesh.Positions.insert(mesh.Positions.end(), face.begin(), face.end());
        Vec3 mid(0);
        for (Vec3 p : face) mid += p;
        mid /= float(face.size());
        // Fans from the first corner, so a square gives (0, 1, 2) and (0, 2, 3). A loop of fewer
        // than three corners adds no triangle.
        for (uint32_t k = 1; k + 1 < face.size(); ++k) {
            uint32_t a = base, b = base + k, c = base + k + 1;
            Vec3 n = Math::Cross(face[k] - face[0], face[k + 1] - face[0]);
            if (Math::Dot(n, mid - centre) < 0) std::swap(b, c);
            mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
        }
    }
    SetFlatNormals(mesh);
    return mesh;
}

} // namespace Art
