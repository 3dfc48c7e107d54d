/*
 * Turns rings into one mesh in stages: lay the points out as a grid of rows, join neighbouring
 * rows with triangles, settle which way the surface faces, then add caps and compute normals. The
 * grid's fixed stride lets a triangle be addressed by row and column alone. Facing is judged from
 * a sum gathered while the bands are built, so the flip must follow the last band and precede the
 * caps, which orient themselves.
 */
#include "art/kit/Rings.h"

#include "art/kit/Normals.h"
#include "art/kit/Triangulate.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Art {
namespace {

Vec3 Centre(const Ring& ring) {
    Vec3 sum(0);
    for (Vec3 p : ring) sum += p;
    // Divides by the point count; StitchRings turns empty rings away before calling this, because
    // their size matches neither 1 nor the common count.
    return sum / float(ring.size());
}

// The plane of a ring, robust for non-planar rings (Newell's method).
Vec3 RingNormal(const Ring& ring) {
    Vec3 n(0);
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec3 a = ring[i], b = ring[(i + 1) % ring.size()];
        n += Vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return Math::Normalize(n);
}

void AddCap(MeshData& mesh, const Ring& ring, Vec3 outward) {
    Vec3 n = RingNormal(ring);
    if (Math::Dot(n, outward) < 0) n = -n;
    // The reference axis changes when the cap is nearly horizontal, since a cross product with an
    // almost parallel vector would give no dependable direction.
    Vec3 u = Math::Normalize(Math::Cross(n, std::abs(n.y) < 0.9f ? Math::Up : Math::Right));
    Vec3 v = Math::Cross(n, u);
    Outline flat;
    for (Vec3 p : ring) flat.push_back({Math::Dot(p, u), Math::Dot(p, v)});
    // The cap has its own copies of the ring's points, because its UVs are the flattened
    // coordinates and not those of the side surface.
    uint32_t base = uint32_t(mesh.Positions.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        mesh.Positions.push_back(ring[i]);
        mesh.UVs.push_back(flat[i]);
    }
    std::vector<uint32_t> tris = Triangulate(flat);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        uint32_t a = base + tris[t], b = base + tris[t + 1], c = base + tris[t + 2];
        Vec3 face = Math::Cross(mesh.Positions[b] - mesh.Positions[a], mesh.Positions[c] - mesh.Positions[a]);
        // Checking every triangle against n means the winding that Triangulate returns does not
        // matter.
        if (Math::Dot(face, n) < 0) std::swap(b, c);
        mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
    }
}

} // namespace

MeshData StitchRings(const std::vector<Ring>& rings, const RingOptions& options) {
    MeshData mesh;
    size_t count = rings.size();
    if (count < 2) return mesh;
    size_t points = 1;
    for (const Ring& ring : rings) points = std::max(points, ring.size());
    for (const Ring& ring : rings)
        if (ring.size() != 1 && ring.size() != points) {
            // A generator's mistake, and it would tear the surface: say so and build nothing.
            Engine::Log::Error("Rings of {} and {} points cannot be joined", ring.size(), points);
            return mesh;
        }
    // Four points make four segments in a closed ring and three in an open one.
    size_t segments = options.ClosedRings ? points : points - 1;

    // Each ring gets points + 1 vertices so that the UV seam can wrap; a pole repeats its point.
    std::vector<float> along{0};
    for (size_t r = 1; r < count; ++r)
        along.push_back(along.back() + Math::Distance(Centre(rings[r - 1]), Centre(rings[r])));
    // A loop repeats its first ring as an extra last row, so that v can reach the full length
    // there instead of dropping back to 0.
    size_t ringCount = options.Loop ? count + 1 : count;
    if (options.Loop) along.push_back(along.back() + Math::Distance(Centre(rings.back()), Centre(rings.front())));
    size_t stride = points + 1;
    for (size_t r = 0; r < ringCount; ++r) {
        const Ring& ring = rings[r % count];
        for (size_t j = 0; j <= points; ++j) {
            // For a closed ring of 4 points, u runs 0, 0.25, 0.5, 0.75, 1 and the fifth vertex
            // repeats the first. An open ring gets the extra vertex too, but no triangle uses it.
            mesh.Positions.push_back(ring.size() == 1 ? ring[0] : ring[j % ring.size()]);
            mesh.UVs.push_back({float(j) / float(points), along[r]});
        }
    }
    float outwardSum = 0;
    for (size_t r = 0; r + 1 < ringCount; ++r) {
        bool poleA = rings[r % count].size() == 1, poleB = rings[(r + 1) % count].size() == 1;
        // Two poles in a row span no surface.
        if (poleA && poleB) continue;
        Vec3 axis = (Centre(rings[r % count]) + Centre(rings[(r + 1) % count])) * 0.5f;
        for (size_t j = 0; j < segments; ++j) {
            uint32_t a0 = uint32_t(r * stride + j), a1 = a0 + 1;
            uint32_t b0 = uint32_t((r + 1) * stride + j), b1 = b0 + 1;
            auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
                mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
                Vec3 pa = mesh.Positions[a], pb = mesh.Positions[b], pc = mesh.Positions[c];
                // The cross product's length is twice the triangle's area, so large faces outweigh
                // small ones. A positive term means the triangle faces away from the midpoint
                // between the two ring centres.
                outwardSum += Math::Dot(Math::Cross(pb - pa, pc - pa), (pa + pb + pc) / 3.0f - axis);
            };
            // At a pole two corners of the quad coincide, so one triangle is enough and the other
            // would have no area.
            if (poleA)
                add(a0, b0, b1);
            else if (poleB)
                add(a0, b1, a1);
            else if (Math::LengthSquared(mesh.Positions[a0] - mesh.Positions[b1]) <=
                     Math::LengthSquared(mesh.Positions[a1] - mesh.Positions[b0])) {
                // The shorter diagonal: better shaped triangles, and a mirror image splits the same way.
                add(a0, b0, b1);
                add(a0, b1, a1);
            } else {
                add(a0, b0, a1);
                add(a1, b0, b1);
            }
        }
    }
    // The surface is flipped as a whole or not at all, so hollows that rightly face the centre
    // line keep their winding relative to their neighbours.
    if (!options.KeepWinding && outwardSum < 0)
        for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) std::swap(mesh.Indices[t + 1], mesh.Indices[t + 2]);
    // A loop has no ends to cap. Otherwise each cap faces away from the neighbouring ring's
    // centre, and rings of one or two points have no area to fill.
    if (!options.Loop) {
        if (options.CapFirst && rings.front().size() > 2)
            AddCap(mesh, rings.front(), Centre(rings[0]) - Centre(rings[1]));
        if (options.CapLast && rings.back().size() > 2)
            AddCap(mesh, rings.back(), Centre(rings[count - 1]) - Centre(rings[count - 2]));
    }
    // Comes last so that the caps and the final winding are taken into account.
    SetCreaseNormals(mesh, options.CreaseDegrees);
    return mesh;
}

} // namespace Art
