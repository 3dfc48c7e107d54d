#include "art/kit/Slice.h"

#include <map>

namespace Art {
namespace {

// The vertex where the plane crosses edge (a, b), made once per edge so that both neighbours use it.
uint32_t Crossing(MeshData& mesh, std::map<std::pair<uint32_t, uint32_t>, uint32_t>& made, uint32_t a, uint32_t b,
                  float height) {
    if (a > b) std::swap(a, b);
    auto [it, added] = made.emplace(std::pair(a, b), uint32_t(mesh.Positions.size()));
    if (!added) return it->second;
    float t = (height - mesh.Positions[a].y) / (mesh.Positions[b].y - mesh.Positions[a].y);
    auto mix = [&](auto& values) {
        if (!values.empty()) values.push_back(values[a] + (values[b] - values[a]) * t);
    };
    Vec3 p = mesh.Positions[a] + (mesh.Positions[b] - mesh.Positions[a]) * t;
    p.y = height;
    mesh.Positions.push_back(p);
    mix(mesh.UVs);
    mix(mesh.Weights);
    if (!mesh.Normals.empty()) mesh.Normals.push_back(Math::Normalize(Math::Lerp(mesh.Normals[a], mesh.Normals[b], t)));
    if (!mesh.Colors.empty()) mesh.Colors.push_back(Engine::Lerp(mesh.Colors[a], mesh.Colors[b], t));
    if (!mesh.Bones.empty()) mesh.Bones.push_back(mesh.Bones[t < 0.5f ? a : b]);
    return it->second;
}

void SliceAt(MeshData& mesh, float height) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> made;
    std::vector<uint32_t> out;
    std::vector<uint32_t> newStart(mesh.Indices.size() + 1); // where each old index slot lands, for sub-meshes
    auto side = [&](uint32_t v) { return mesh.Positions[v].y > height ? 1 : (mesh.Positions[v].y < height ? -1 : 0); };
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        for (size_t k = 0; k < 3; ++k) newStart[t + k] = uint32_t(out.size());
        uint32_t v[3] = {mesh.Indices[t], mesh.Indices[t + 1], mesh.Indices[t + 2]};
        int s[3] = {side(v[0]), side(v[1]), side(v[2])};
        // Rotate so that corner 0 is alone on its side of the plane, keeping the winding.
        int lone = -1;
        for (int k = 0; k < 3; ++k)
            if (s[k] != 0 && s[(k + 1) % 3] == -s[k] && s[(k + 2) % 3] == -s[k]) lone = k;
        if (lone < 0) {
            // One corner on the plane and the others on either side: cut in two through that corner.
            for (int k = 0; k < 3 && lone < 0; ++k)
                if (s[k] == 0 && s[(k + 1) % 3] * s[(k + 2) % 3] < 0) {
                    uint32_t a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3];
                    uint32_t m = Crossing(mesh, made, b, c, height);
                    out.insert(out.end(), {a, b, m, a, m, c});
                    lone = 3;
                }
            if (lone < 0) out.insert(out.end(), {v[0], v[1], v[2]});
            continue;
        }
        uint32_t a = v[lone], b = v[(lone + 1) % 3], c = v[(lone + 2) % 3];
        uint32_t ab = Crossing(mesh, made, a, b, height), ac = Crossing(mesh, made, a, c, height);
        out.insert(out.end(), {a, ab, ac, ab, b, c, ab, c, ac});
    }
    newStart[mesh.Indices.size()] = uint32_t(out.size());
    for (auto& sub : mesh.SubMeshes) {
        uint32_t end = newStart[sub.FirstIndex + sub.IndexCount];
        sub.FirstIndex = newStart[sub.FirstIndex];
        sub.IndexCount = end - sub.FirstIndex;
    }
    mesh.Indices = std::move(out);
}

} // namespace

void SliceAtHeights(MeshData& mesh, std::span<const float> heights) {
    for (float height : heights) SliceAt(mesh, height);
}

} // namespace Art
