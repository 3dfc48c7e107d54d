/*
 * Rebuilds normals from the triangles by crease angle, and turns meshes inside out.
 * SetCreaseNormals first measures each face's normal and corner angles, then gathers the corners
 * that lie at one position, whatever vertices they use. It gives each corner a vertex of its own
 * with a blended normal, and WeldIdentical finally joins the corners that came out equal.
 */
#include "art/kit/Normals.h"

#include "art/kit/MeshOps.h"
#include "art/kit/PositionIndex.h"

#include <cmath>

namespace Art {
namespace {

float CornerAngle(Vec3 at, Vec3 a, Vec3 b) {
    Vec3 u = Math::Normalize(a - at), v = Math::Normalize(b - at);
    // Rounding can carry the dot product just past 1, where acos has no result.
    return std::acos(Math::Clamp(Math::Dot(u, v), -1.0f, 1.0f));
}

// Copies vertex `from` of `source` to the end of `out`, every attribute that the source has.
void CopyVertex(const MeshData& source, uint32_t from, MeshData& out) {
    // Normals are left out: the caller adds one for each copied vertex, which keeps the arrays the
    // same length.
    out.Positions.push_back(source.Positions[from]);
    if (!source.UVs.empty()) out.UVs.push_back(source.UVs[from]);
    if (!source.Colors.empty()) out.Colors.push_back(source.Colors[from]);
    if (!source.Bones.empty()) out.Bones.push_back(source.Bones[from]);
    if (!source.Weights.empty()) out.Weights.push_back(source.Weights[from]);
}

} // namespace

void SetCreaseNormals(MeshData& mesh, float creaseDegrees) {
    size_t triangles = mesh.TriangleCount();
    std::vector<Vec3> faceNormal(triangles);
    std::vector<Vec3> cornerWeight(triangles); // corner angles, radians
    for (size_t t = 0; t < triangles; ++t) {
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = mesh.Positions[mesh.Indices[t * 3 + k]];
        faceNormal[t] = Math::Normalize(Math::Cross(p[1] - p[0], p[2] - p[0]));
        // The angles add up across a diagonal: a square corner cut into 45 and 45 degrees weighs
        // the same 90 as an uncut one.
        for (int k = 0; k < 3; ++k) cornerWeight[t][k] = CornerAngle(p[k], p[(k + 1) % 3], p[(k + 2) % 3]);
    }
    std::vector<uint32_t> group = GroupPositions(mesh.Positions);
    uint32_t groups = 0;
    for (uint32_t g : group) groups = std::max(groups, g + 1);
    std::vector<std::vector<uint32_t>> cornersAt(groups); // corner = triangle * 3 + k
    for (uint32_t c = 0; c < triangles * 3; ++c) cornersAt[group[mesh.Indices[c]]].push_back(c);

    // Just within the crease angle still counts as smooth, so a quarter circle of two segments stays round at 45.
    float threshold = creaseDegrees <= 0 ? 2.0f : std::cos((creaseDegrees + 0.01f) * Math::Deg2Rad);
    MeshData out;
    out.Name = mesh.Name;
    // The ranges stay valid because corner c is written back to index slot c.
    out.SubMeshes = mesh.SubMeshes;
    for (uint32_t c = 0; c < triangles * 3; ++c) {
        uint32_t t = c / 3;
        Vec3 normal = faceNormal[t] * cornerWeight[t][c % 3];
        // A crease of 0 or less sets the threshold to 2, beyond a cosine's reach, so the corner
        // keeps its own face's normal without looking at neighbours.
        if (threshold <= 1.0f) {
            normal = Vec3(0);
            for (uint32_t other : cornersAt[group[mesh.Indices[c]]]) {
                uint32_t u = other / 3;
                // The face itself counts whatever its dot product rounds to. Neighbours are
                // compared with this corner's face and not with each other, so two corners at one
                // position may blend different sets of faces.
                if (u == t || Math::Dot(faceNormal[t], faceNormal[u]) >= threshold)
                    normal += faceNormal[u] * cornerWeight[u][other % 3];
            }
        }
        CopyVertex(mesh, mesh.Indices[c], out);
        Vec3 n = Math::Normalize(normal);
        // Falls back to the face normal when the blended sum normalises to zero.
        out.Normals.push_back(n == Vec3(0) ? faceNormal[t] : n);
        out.Indices.push_back(c);
    }
    mesh = std::move(out);
    WeldIdentical(mesh);
}

void FlipFaces(MeshData& mesh) {
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) std::swap(mesh.Indices[t + 1], mesh.Indices[t + 2]);
    for (Vec3& n : mesh.Normals) n = -n;
}

} // namespace Art
