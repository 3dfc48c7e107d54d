/*
 * Sets and scales vertex colours by material, face, height or direction. Functions that leave some
 * colours alone or multiply them call EnsureColors first, so that there is one colour per vertex
 * to work on. PaintFacesWhere is the one that changes the vertices themselves, because a hard
 * colour edge needs separate vertices on its two sides.
 */
#include "art/kit/Paint.h"

#include "art/kit/MeshOps.h"

namespace Art {
namespace {

void EnsureColors(MeshData& mesh) {
    // A colour array of the wrong length is replaced as a whole, not extended.
    if (mesh.Colors.size() != mesh.Positions.size()) mesh.Colors.assign(mesh.Positions.size(), Color());
}

Color Scaled(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

} // namespace

void Paint(MeshData& mesh, Color color) { mesh.Colors.assign(mesh.Positions.size(), color); }

void PaintMaterial(MeshData& mesh, int material, Color color) {
    EnsureColors(mesh);
    for (auto& sub : mesh.SubMeshes)
        if (sub.Material == material)
            for (uint32_t i = sub.FirstIndex; i < sub.FirstIndex + sub.IndexCount; ++i)
                mesh.Colors[mesh.Indices[i]] = color;
    // A mesh without sub-meshes counts as being all material 0; for other materials it keeps its
    // colours.
    if (mesh.SubMeshes.empty() && material == 0) Paint(mesh, color);
}

// Gives each picked triangle three new vertices in the new colour and points its index slots at
// them, so neighbours keep the old vertices and colours. Index count and order stay the same,
// which keeps sub-mesh ranges valid.
void PaintFacesWhere(MeshData& mesh, Color color, const std::function<bool(Vec3, Vec3)>& where) {
    EnsureColors(mesh);
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        Vec3 a = mesh.Positions[mesh.Indices[t]], b = mesh.Positions[mesh.Indices[t + 1]],
             c = mesh.Positions[mesh.Indices[t + 2]];
        // The normal comes from the winding, not from the stored normals, so smooth shading does
        // not affect the choice.
        if (!where((a + b + c) / 3.0f, Math::Normalize(Math::Cross(b - a, c - a)))) continue;
        for (size_t k = 0; k < 3; ++k) {
            uint32_t from = mesh.Indices[t + k];
            mesh.Positions.push_back(mesh.Positions[from]);
            if (!mesh.Normals.empty()) mesh.Normals.push_back(mesh.Normals[from]);
            if (!mesh.UVs.empty()) mesh.UVs.push_back(mesh.UVs[from]);
            if (!mesh.Bones.empty()) mesh.Bones.push_back(mesh.Bones[from]);
            if (!mesh.Weights.empty()) mesh.Weights.push_back(mesh.Weights[from]);
            mesh.Colors.push_back(color);
            mesh.Indices[t + k] = uint32_t(mesh.Positions.size() - 1);
        }
    }
    // Drops the old corners that no neighbour uses, then joins the new ones again where picked
    // triangles touch and agree in all attributes.
    RemoveUnusedVertices(mesh);
    WeldIdentical(mesh);
}

void PaintHeightGradient(MeshData& mesh, Color bottom, Color top, float fromHeight, float toHeight) {
    // Any two equal heights select the mesh's own bounds, not just two zeros.
    if (fromHeight == toHeight) {
        Engine::Bounds bounds = mesh.ComputeBounds();
        fromHeight = bounds.Min.y, toHeight = bounds.Max.y;
    }
    EnsureColors(mesh);
    for (size_t i = 0; i < mesh.Positions.size(); ++i)
        mesh.Colors[i] = Engine::Lerp(bottom, top, Math::InverseLerp(fromHeight, toHeight, mesh.Positions[i].y));
}

void PaintByFacing(MeshData& mesh, const FacingColors& colors) {
    // Computed normals stay in the mesh afterwards.
    if (mesh.Normals.size() != mesh.Positions.size()) mesh.ComputeNormals();
    EnsureColors(mesh);
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
        float y = mesh.Normals[i].y;
        // The normal's height is the blend itself: a wall at 0 is pure Side, a 45 degree roof at
        // 0.71 is mostly Up, and -0.5 lies halfway between Side and Down.
        mesh.Colors[i] = y >= 0 ? Engine::Lerp(colors.Side, colors.Up, y) : Engine::Lerp(colors.Side, colors.Down, -y);
    }
}

void Shade(MeshData& mesh, float factor) {
    EnsureColors(mesh);
    // Factors accumulate over calls: 0.5 twice leaves a quarter.
    for (Color& c : mesh.Colors) c = Scaled(c, factor);
}

void ShadeTowardsGround(MeshData& mesh, float amount, float fromHeight, float toHeight) {
    EnsureColors(mesh);
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
        float t = Math::InverseLerp(fromHeight, toHeight, mesh.Positions[i].y);
        // With an amount of 0.4 the factor is 0.6 at fromHeight and 0.8 halfway up. Equal heights
        // have no fallback to the bounds here, unlike in PaintHeightGradient.
        mesh.Colors[i] = Scaled(mesh.Colors[i], 1 - amount * (1 - t));
    }
}

} // namespace Art
