/*
 * Shared helpers that shape, colour, split and join the meshes of vehicle parts. A part usually
 * starts as a plain shape, may give up some faces to become a second piece such as a canopy, gets
 * its colour and material, and is then joined with its fellows into one mesh. Splitting discards
 * the material ranges, so colouring or joining has to follow it.
 */
#include "art/vehicles/PartMeshes.h"

#include "art/vehicles/VehicleModel.h"

#include "art/kit/Assembly.h"
#include "art/kit/Lathe.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Outline.h"
#include "art/kit/Paint.h"
#include "art/kit/Primitives.h"
#include "art/kit/Sweep.h"

#include <unordered_map>

namespace Art::Vehicles {

MeshData Coloured(MeshData mesh, int material, Color color) {
    Paint(mesh, color);
    // One range over all the indices replaces whatever ranges the mesh had.
    mesh.SubMeshes = {{0, uint32_t(mesh.Indices.size()), material}};
    return mesh;
}

// Moves the triangles that `where` accepts out of `mesh` and returns them, so the two never
// overlap. Vertices on the border between them end up in both meshes.
MeshData TakeFaces(MeshData& mesh, const std::function<bool(Vec3 centre, Vec3 normal)>& where) {
    MeshData taken;
    std::vector<uint32_t> kept;
    std::unordered_map<uint32_t, uint32_t> remap;
    auto copy = [&](uint32_t i) {
        // The first use of a vertex copies it and records its new index; later triangles reuse
        // that, so shared vertices stay shared.
        auto [it, added] = remap.try_emplace(i, uint32_t(taken.Positions.size()));
        if (added) {
            taken.Positions.push_back(mesh.Positions[i]);
            if (!mesh.Normals.empty()) taken.Normals.push_back(mesh.Normals[i]);
            if (!mesh.UVs.empty()) taken.UVs.push_back(mesh.UVs[i]);
            if (!mesh.Colors.empty()) taken.Colors.push_back(mesh.Colors[i]);
        }
        return it->second;
    };
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        Vec3 a = mesh.Positions[mesh.Indices[t]], b = mesh.Positions[mesh.Indices[t + 1]],
             c = mesh.Positions[mesh.Indices[t + 2]];
        // The test sees the average of the corner normals, not the winding's normal; a mesh
        // without normals reports straight up for every face.
        Vec3 n = mesh.Normals.empty()
                     ? Vec3(0, 1, 0)
                     : Math::Normalize(mesh.Normals[mesh.Indices[t]] + mesh.Normals[mesh.Indices[t + 1]] +
                                       mesh.Normals[mesh.Indices[t + 2]]);
        if (where((a + b + c) / 3.0f, n)) {
            for (int k = 0; k < 3; ++k) taken.Indices.push_back(copy(mesh.Indices[t + size_t(k)]));
            continue;
        }
        kept.insert(kept.end(), mesh.Indices.begin() + long(t), mesh.Indices.begin() + long(t) + 3);
    }
    mesh.Indices = std::move(kept);
    // The old ranges count into the index list as it was before the faces left.
    mesh.SubMeshes.clear();
    RemoveUnusedVertices(mesh);
    return taken;
}

MeshData Combine(const std::vector<Piece>& pieces, std::string name) {
    Assembly assembly;
    for (const Piece& piece : pieces)
        if (piece.Mesh.TriangleCount() > 0) {
            // Works on a copy stripped of its ranges, so that the piece's own material speaks for
            // the whole of it. Empty pieces, such as a split that matched nothing, are skipped.
            MeshData plain = piece.Mesh;
            plain.SubMeshes.clear();
            assembly.Add(plain, piece.Material);
        }
    return assembly.Build(std::move(name));
}

MeshData WheelMesh(float radius, float width, int segments, float rimShare) {
    // The tyre's section: tread, rounded shoulders and sidewalls down to the rim.
    float rim = radius * rimShare, half = width * 0.5f, shoulder = std::min(0.3f * half, 0.04f);
    // Pairs are distance from the axle, then position across the width. With radius 0.3 and width
    // 0.2 the shoulder is 0.03, so the tread runs from -0.07 to 0.07.
    Outline section{{rim, -half},
                    {radius - shoulder, -half},
                    {radius, -half + shoulder},
                    {radius, half - shoulder},
                    {radius - shoulder, half},
                    {rim, half}};
    MeshData tyre = Lathe(section, {.Segments = segments, .CreaseDegrees = 50, .ClosedProfile = true});
    std::vector<Piece> pieces{{Coloured(tyre, Materials::Rubber, Color::Hex(0x2B2E33)), Materials::Rubber}};
    if (rimShare < SpokedRim) {
        // A dished wheel, set in from the sidewalls, with a darker cap.
        MeshData hub =
            Translated(Cylinder(rim * 1.02f, width * 0.6f, std::max(segments - 2, 6)), {0, -width * 0.3f, 0});
        // At 0.7 of the width against the hub's 0.6, the cap stands out by 0.05 of the width on
        // each side.
        MeshData cap = Translated(Cylinder(rim * 0.3f, width * 0.7f, 4), {0, -width * 0.35f, 0});
        pieces.push_back({Coloured(hub, Materials::Trim, Color::Hex(0x9AA1AB)), Materials::Trim});
        pieces.push_back({Coloured(cap, Materials::Trim, Color::Hex(0x4A4F57)), Materials::Trim});
    } else {
        // A thin rim on spokes round a small hub.
        MeshData hub = Translated(Cylinder(0.03f, width * 1.6f, 6), {0, -width * 0.8f, 0});
        for (int i = 0; i < 6; ++i) {
            // Reaching 2% past the rim sinks the spoke's end into the tyre and leaves no gap.
            MeshData spoke = BoxBetween({-0.004f, -0.004f, 0.02f}, {0.004f, 0.004f, rim * 1.02f});
            hub.Append(Transformed(spoke, glm::mat4_cast(Math::AngleAxis(60.0f * float(i), Math::Up))));
        }
        pieces.push_back({Coloured(hub, Materials::Trim, Color::Hex(0xB9C0C9)), Materials::Trim});
    }
    // Lathed about y; the axle runs along x.
    return Transformed(Combine(pieces, "Wheel"), glm::mat4_cast(Math::Euler(0, 0, 90)));
}

MeshData Tube(const std::vector<Vec3>& points, float radius, int sides) {
    return Sweep(Circle(radius, sides), points, {.CreaseDegrees = 80});
}

// `min` must not exceed `max` on any axis, as their difference is the box's size. Heights 1.8 and
// 1.85 give a box 0.05 high centred at 1.825.
MeshData BoxBetween(Vec3 min, Vec3 max, float bevel) {
    return Translated(Box(max - min, bevel, bevel > 0 ? 1 : 0), (min + max) * 0.5f);
}

} // namespace Art::Vehicles
