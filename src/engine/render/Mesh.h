#pragma once
// A mesh ready to draw: the CPU data it was made from and its GPU buffers, shared by every renderer
// that shows it. The upload happens on first draw (and again after SetData), on the main thread.

#include "engine/core/MeshData.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>

namespace Engine {

/// Shared through shared_ptr; assets name one as {"asset": "meshes/Box"} (see MeshLibrary.h).
class Mesh : public Object, public std::enable_shared_from_this<Mesh> {
public:
    explicit Mesh(MeshData data);
    static std::shared_ptr<Mesh> Make(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }
    /// A mesh whose maker can make the same geometry again (read back from a file, say): its copy on the CPU
    /// goes once it has been used, on the device after an upload or merged into the static batches (see
    /// LetGeometryGo), and Data() asks the maker for it again when it is next needed (a new device, a batch
    /// merged again).
    static std::shared_ptr<Mesh> Make(MeshData data, std::function<MeshData()> remake);
    ~Mesh();
    std::string DebugName() const override { return "mesh " + data_.Name; }

    /// The geometry; made again first for a mesh that let it go.
    const MeshData& Data() const;
    /// Replaces the geometry; renderers that share the mesh see the change. A maker given before no longer
    /// makes this geometry, so it is forgotten.
    void SetData(MeshData data);
    /// Whether the geometry is in memory on the CPU now.
    bool HoldsGeometry() const { return !data_.Indices.empty(); }
    /// For a mesh that can make its geometry again: lets the copy on the CPU go. Nothing for any other.
    void LetGeometryGo() const;
    /// Changes with every SetData and never repeats, for whoever keeps something made from the geometry.
    uint64_t GeometryStamp() const { return stamp_; }
    const Bounds& LocalBounds() const { return bounds_; }
    size_t SubMeshCount() const { return subMeshes_.size(); }
    const MeshData::SubMesh& SubMesh(size_t index) const { return subMeshes_[index]; }
    size_t TriangleCount() const { return triangles_; }
    /// Lets the geometry go from memory once it is on the device, for a mesh that is only drawn and that its
    /// maker builds again for a new device (the static batches): Data() is empty after the first draw, and
    /// a device it never reached draws nothing of it.
    void KeepOnDeviceOnly() { deviceOnly_ = true; }

    /// Binds the vertex array (uploading when needed); false for an empty mesh.
    bool Bind() const;
    /// What each instance of an instanced draw carries: where it stands and the colour laid over its materials'.
    struct Instance {
        Mat4 Model;
        Vec4 Tint; ///< multiplies the material's colour
    };
    /// Points the per-instance attributes at a buffer of Instance.
    void BindInstances(unsigned buffer) const;
    void DrawSubMesh(size_t index, int instances = 1) const { DrawSubMeshes(index, index + 1, instances); }
    /// Draws the sub-meshes from `first` up to `end` in one call; each must follow the one before it in the
    /// indices (see Follows).
    void DrawSubMeshes(size_t first, size_t end, int instances = 1) const;
    /// The sub-mesh's indices start where the one before it ends.
    bool Follows(size_t index) const {
        return index > 0 &&
               subMeshes_[index].FirstIndex == subMeshes_[index - 1].FirstIndex + subMeshes_[index - 1].IndexCount;
    }
    /// Triangles of the sub-meshes from `first` up to `end`.
    size_t SubMeshTriangles(size_t first, size_t end) const;

    /// Attribute slots shared with the shaders.
    enum Slot {
        Position = 0,
        Normal = 1,
        UV = 2,
        Colour = 3,
        BoneIndex = 4,
        BoneWeight = 5,
        InstanceMatrix = 6,
        InstanceTint = 10
    };

private:
    void Upload() const;
    void Free() const;

    void DropGeometry() const;

    mutable MeshData data_;                    ///< emptied by the upload of a mesh kept on the device only, or let go
    mutable std::function<MeshData()> remake_; ///< forgotten when it fails
    uint64_t stamp_ = 0;
    Bounds bounds_;
    size_t triangles_ = 0;
    bool deviceOnly_ = false;
    std::vector<MeshData::SubMesh> subMeshes_;
    mutable unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
    mutable unsigned generation_ = 0;
    mutable bool dirty_ = true;
};

} // namespace Engine
