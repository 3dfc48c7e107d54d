/*
 * Measures, joins and checks triangle meshes held as parallel arrays. Each optional attribute is
 * either empty or as long as Positions, and Append keeps it so by filling gaps with defaults.
 * ComputeNormals and Append use indices and counts without testing them, so data from elsewhere
 * should pass Validate first.
 */
#include "engine/core/MeshData.h"

#include <fmt/format.h>

namespace Engine {

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    if (Empty()) return out;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the corner: 5 takes Max.x, Min.y and Max.z. All eight are
        // needed because a rotation can make any of them the outermost.
        Vec3 corner{i & 1 ? Max.x : Min.x, i & 2 ? Max.y : Min.y, i & 4 ? Max.z : Min.z};
        out.Encapsulate(Vec3(m * Vec4(corner, 1)));
    }
    return out;
}

Bounds MeshData::ComputeBounds() const {
    Bounds bounds;
    for (Vec3 p : Positions) bounds.Encapsulate(p);
    return bounds;
}

void MeshData::ComputeNormals() {
    Normals.assign(Positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
        uint32_t a = Indices[i], b = Indices[i + 1], c = Indices[i + 2];
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
        Vec3 n = Math::Cross(Positions[b] - Positions[a], Positions[c] - Positions[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives large triangles more weight. A vertex that no triangle uses ends with a zero
        // normal.
        Normals[a] += n;
        Normals[b] += n;
        Normals[c] += n;
    }
    for (Vec3& n : Normals) n = Math::Normalize(n);
}

// The other mesh must not be this one, since the loops would grow the arrays they walk. Bone
// indices are copied unshifted, so both meshes must number their bones alike.
void MeshData::Append(const MeshData& other, const Mat4& transform) {
    uint32_t base = uint32_t(Positions.size());
    uint32_t firstIndex = uint32_t(Indices.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale; it
    // needs a transform that can be inverted.
    Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(transform)));
    // Appending 3 vertices with UVs to 4 without gives 4 default UVs followed by the 3.
    auto fill = [&](auto& mine, const auto& theirs, auto fallback) {
        if (mine.empty() && theirs.empty()) return;
        mine.resize(base, fallback);
        if (theirs.empty())
            mine.resize(base + other.Positions.size(), fallback);
        else
            mine.insert(mine.end(), theirs.begin(), theirs.end());
    };
    for (Vec3 p : other.Positions) Positions.push_back(Vec3(transform * Vec4(p, 1)));
    std::vector<Vec3> normals;
    for (Vec3 n : other.Normals) normals.push_back(Math::Normalize(normalMatrix * n));
    fill(Normals, normals, Vec3(0, 1, 0));
    fill(UVs, other.UVs, Vec2(0));
    fill(Colors, other.Colors, Color());
    fill(Bones, other.Bones, glm::u8vec4(0));
    fill(Weights, other.Weights, Vec4(1, 0, 0, 0));
    for (uint32_t index : other.Indices) Indices.push_back(index + base);
    if (other.SubMeshes.empty()) {
        if (!SubMeshes.empty() || firstIndex > 0) {
            // Once a second range exists, the implied one over all indices must be written out: 6
            // indices plus 3 become {0,6,0} and {6,3,0}.
            if (SubMeshes.empty()) SubMeshes.push_back({0, firstIndex, 0});
            SubMeshes.push_back({firstIndex, uint32_t(other.Indices.size()), 0});
        }
    } else {
        if (SubMeshes.empty() && firstIndex > 0) SubMeshes.push_back({0, firstIndex, 0});
        for (auto sub : other.SubMeshes)
            SubMeshes.push_back({sub.FirstIndex + firstIndex, sub.IndexCount, sub.Material});
    }
}

std::string MeshData::Validate() const {
    size_t n = Positions.size();
    auto count = [&](size_t size, const char* what) -> std::string {
        return size == 0 || size == n ? "" : fmt::format("{} {} for {} positions", size, what, n);
    };
    for (auto problem : {count(Normals.size(), "normals"), count(UVs.size(), "uvs"), count(Colors.size(), "colours"),
                         count(Bones.size(), "bone sets"), count(Weights.size(), "weight sets")})
        if (!problem.empty()) return problem;
    if (Indices.size() % 3 != 0) return fmt::format("{} indices is not whole triangles", Indices.size());
    for (uint32_t index : Indices)
        if (index >= n) return fmt::format("index {} is past the {} positions", index, n);
    for (Vec3 p : Positions)
        if (!Math::IsFinite(p)) return "a position is not finite";
    for (auto& sub : SubMeshes)
        if (size_t(sub.FirstIndex) + sub.IndexCount > Indices.size()) return "a sub-mesh runs past the indices";
    return {};
}

} // namespace Engine
