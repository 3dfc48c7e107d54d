#pragma once
// A mesh ready to draw: the CPU data it was made from and its GPU buffers, shared by every renderer
// that shows it. The upload happens on first draw (and again after SetData), on the main thread.

#include "engine/core/MeshData.h"

#include <memory>

namespace Engine {

class Mesh {
public:
    explicit Mesh(MeshData data);
    static std::shared_ptr<Mesh> Make(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const MeshData& Data() const { return data_; }
    /// Replaces the geometry; renderers that share the mesh see the change.
    void SetData(MeshData data);
    const Bounds& LocalBounds() const { return bounds_; }
    size_t SubMeshCount() const { return subMeshes_.size(); }
    const MeshData::SubMesh& SubMesh(size_t index) const { return subMeshes_[index]; }
    size_t TriangleCount() const { return data_.TriangleCount(); }

    /// Binds the vertex array (uploading when needed); false for an empty mesh.
    bool Bind() const;
    /// Points the per-instance matrix attributes at a buffer of Mat4 bound to GL_ARRAY_BUFFER.
    void BindInstanceMatrices(unsigned buffer) const;
    void DrawSubMesh(size_t index, int instances = 1) const;

    /// Attribute slots shared with the shaders.
    enum Slot { Position = 0, Normal = 1, UV = 2, Colour = 3, BoneIndex = 4, BoneWeight = 5, InstanceMatrix = 6 };

private:
    void Upload() const;
    void Free() const;

    MeshData data_;
    Bounds bounds_;
    std::vector<MeshData::SubMesh> subMeshes_;
    mutable unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
    mutable unsigned generation_ = 0;
    mutable bool dirty_ = true;
};

} // namespace Engine
