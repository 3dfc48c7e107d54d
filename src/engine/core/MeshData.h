#pragma once
// A mesh on the CPU: what generators build, physics collides with, navigation bakes and drawing uploads.
// Units are metres; winding is clockwise seen from the front (left-handed, y up).

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct MeshData {
    struct SubMesh {
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
        int Material = 0; ///< index into the renderer's materials
    };

    std::string Name;
    std::vector<Vec3> Positions;
    std::vector<Vec3> Normals;      ///< empty or one per position
    std::vector<Vec2> UVs;          ///< empty or one per position
    std::vector<Color> Colors;      ///< empty or one per position; baked light and tint
    std::vector<glm::u8vec4> Bones; ///< skinned meshes: up to four bone indices per position
    std::vector<Vec4> Weights;      ///< matching weights, summing to 1
    std::vector<uint32_t> Indices;  ///< triangles
    std::vector<SubMesh> SubMeshes; ///< empty means one sub-mesh over all indices

    size_t VertexCount() const { return Positions.size(); }
    size_t TriangleCount() const { return Indices.size() / 3; }
    bool Skinned() const { return !Bones.empty(); }
    Bounds ComputeBounds() const;
    /// Smooth normals from the triangles (area-weighted).
    void ComputeNormals();
    /// Appends another mesh, offset by a transform; sub-meshes keep their materials.
    void Append(const MeshData& other, const Mat4& transform = Mat4(1.0f));
    /// Empty when consistent; otherwise what is wrong (index out of range, attribute counts, non-finite values).
    std::string Validate() const;
};

} // namespace Engine
