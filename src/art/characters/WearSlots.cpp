/*
 * Builds the mesh for one wearable slot by joining whole builder slots, or by keeping one half of
 * an arm or leg slot. A table row per wear slot names its sources. For a limb, the skeleton's
 * parent chain decides which bones count as far, and each triangle then goes by the strongest
 * bones of its corners. The name lookups read the same table, so names and recipes stay together.
 */
#include "art/characters/WearSlots.h"

#include "art/kit/Optimize.h"

#include <array>
#include <map>

namespace Art::Characters {
namespace {

/// Where a wear slot comes from: builder slots taken whole, or one builder slot's triangles that follow the
/// bones near the body (`Upper` true) or those beyond the elbow or knee.
struct WearRow {
    std::string_view Name;
    std::vector<Slot> Whole;
    std::optional<Slot> Cut;
    bool Upper = true;
};

// Indexed by the WearSlot value, so the rows must keep the enum's order. A row with no sources
// gives an empty mesh that still carries its name.
const std::array<WearRow, WearSlotCount> Rows = {{
    {"Head", {Slot::Head, Slot::Hair, Slot::Headwear}, {}, true},
    {"Face", {Slot::Eyewear}, {}, true},
    {"Body", {Slot::Torso}, {}, true},
    {"Arms", {}, Slot::Arms, true},
    {"Forearms", {}, Slot::Arms, false},
    {"Hands", {Slot::Hands}, {}, true},
    {"Thighs", {}, Slot::Legs, true},
    {"Shins", {}, Slot::Legs, false},
    {"Foots", {Slot::Feet}, {}, true},
    {"ExternalBody", {Slot::Neckwear, Slot::Back}, {}, true},
    {"ExternalFoots", {}, {}, true},
    {"ExternalForearms", {}, {}, true},
}};

/// The bone that pulls a vertex most.
int Strongest(const MeshData& mesh, uint32_t vertex) {
    // On equal weights the earlier influence wins, so the answer is the same for both halves of a
    // limb.
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (mesh.Weights[vertex][k] > mesh.Weights[vertex][best]) best = k;
    return mesh.Bones[vertex][best];
}

/// The triangles of `mesh` whose corners follow, on the whole, a bone for which `keep` holds.
MeshData TrianglesFollowing(const MeshData& mesh, const std::vector<bool>& keep) {
    MeshData cut;
    std::map<uint32_t, uint32_t> moved;
    auto take = [&](uint32_t v) {
        // The new index is the count before the push, so a corner shared by several kept triangles
        // is copied once.
        auto [at, added] = moved.emplace(v, uint32_t(cut.Positions.size()));
        if (!added) return at->second;
        cut.Positions.push_back(mesh.Positions[v]);
        if (!mesh.Normals.empty()) cut.Normals.push_back(mesh.Normals[v]);
        if (!mesh.UVs.empty()) cut.UVs.push_back(mesh.UVs[v]);
        if (!mesh.Colors.empty()) cut.Colors.push_back(mesh.Colors[v]);
        cut.Bones.push_back(mesh.Bones[v]);
        cut.Weights.push_back(mesh.Weights[v]);
        return at->second;
    };
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        int votes = 0;
        for (size_t c = 0; c < 3; ++c) votes += keep[size_t(Strongest(mesh, mesh.Indices[t + c]))] ? 1 : 0;
        // Two of three corners decide. With one corner on the upper arm and two on the forearm,
        // Arms counts 1 and drops the triangle, Forearms counts 2 and keeps it. As the two masks
        // are opposites, no triangle is lost or doubled at the joint.
        if (votes < 2) continue;
        for (size_t c = 0; c < 3; ++c) cut.Indices.push_back(take(mesh.Indices[t + c]));
    }
    return cut;
}

/// Bones beyond the elbows and knees.
std::vector<bool> FarBones(const Skeleton& skeleton) {
    std::vector<bool> far(size_t(skeleton.Count()), false);
    for (int b = 0; b < skeleton.Count(); ++b)
        for (int up = b; up >= 0; up = skeleton[up].Parent) {
            std::string_view name = skeleton[up].Name;
            if (name.starts_with("forearm") || name.starts_with("shin")) far[size_t(b)] = true;
        }
    return far;
}

} // namespace

std::string_view WearSlotName(WearSlot slot) { return Rows[size_t(slot)].Name; }

std::optional<WearSlot> WearSlotNamed(std::string_view name) {
    for (int s = 0; s < WearSlotCount; ++s)
        if (Rows[size_t(s)].Name == name) return WearSlot(s);
    return std::nullopt;
}

MeshData BuildWearSlot(WearSlot slot, const Look& look, const Skeleton& skeleton) {
    const WearRow& row = Rows[size_t(slot)];
    MeshData mesh;
    for (Slot whole : row.Whole) mesh.Append(BuildSlot(whole, look, skeleton));
    if (row.Cut) {
        std::vector<bool> keep = FarBones(skeleton);
        // The mask marks far bones, so the upper half needs its complement.
        if (row.Upper) keep.flip();
        mesh.Append(TrianglesFollowing(BuildSlot(*row.Cut, look, skeleton), keep));
    }
    mesh.SubMeshes.clear();
    if (!mesh.Positions.empty()) Optimize(mesh);
    mesh.Name = std::string(row.Name);
    return mesh;
}

} // namespace Art::Characters
