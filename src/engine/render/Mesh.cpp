/*
 * Turns CPU geometry into a vertex array with one interleaved vertex buffer and one index buffer,
 * and issues draw calls over them. SetData only stores the geometry and marks it dirty; the next
 * Bind uploads it, as does a Bind under a new GL context generation. Bind must return true before
 * BindInstances or DrawSubMeshes is called, since both work on the vertex array it leaves bound.
 * Bounds, sub-meshes and triangle count are copied out in SetData, so they outlive the CPU arrays
 * that DropGeometry empties.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"

#include <cstddef>
#include <cstring>

namespace Engine {

namespace {

// Upload describes this layout to GL through offsetof and sizeof, so a field added here also needs
// its own attribute call there.
struct Vertex {
    Vec3 Position;
    Vec3 Normal;
    Vec2 UV;
    glm::u8vec4 Color;
    glm::u8vec4 Bones;
    glm::u8vec4 Weights;
};

// Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to
// 255, so the cast cannot overflow.
uint8_t ToByte(float v) { return uint8_t(Math::Clamp01(v) * 255.0f + 0.5f); }

// One counter serves all meshes, so two meshes never share a stamp; the first handed out is 1.
uint64_t geometryStamps = 0;

} // namespace

Mesh::Mesh(MeshData data) { SetData(std::move(data)); }

std::shared_ptr<Mesh> Mesh::Make(MeshData data, std::function<MeshData()> remake) {
    auto mesh = Make(std::move(data));
    // Set after construction, because the constructor runs SetData, which clears the maker.
    mesh->remake_ = std::move(remake);
    return mesh;
}

Mesh::~Mesh() { Free(); }

void Mesh::SetData(MeshData data) {
    if (std::string problem = data.Validate(); !problem.empty())
        Log::Error("Mesh {} cannot be drawn: {}", data.Name, problem);
    data_ = std::move(data);
    remake_ = nullptr;
    stamp_ = ++geometryStamps;
    bounds_ = data_.ComputeBounds();
    triangles_ = data_.TriangleCount();
    subMeshes_ = data_.SubMeshes;
    // Only subMeshes_ gets this stand-for-all entry; data_.SubMeshes stays empty, and that is the
    // list Data() compares with a remade one.
    if (subMeshes_.empty()) subMeshes_.push_back({0, uint32_t(data_.Indices.size()), 0});
    dirty_ = true;
}

// The reference points at the mesh's own storage, so a later SetData or DropGeometry changes what
// the caller sees.
const MeshData& Mesh::Data() const {
    if (remake_ && triangles_ > 0 && data_.Indices.empty()) {
        MeshData made = remake_();
        // Everything kept of the geometry (bounds, sub-meshes, counts) was taken from the first; a maker that
        // gives anything else would draw something the culling and the batches know nothing of.
        // It is asked once: a maker that failed would fail again at every draw.
        if (made.TriangleCount() != triangles_ || made.SubMeshes.size() != data_.SubMeshes.size()) {
            Log::Error("Mesh {} was not made again as it was: {} triangles instead of {}", data_.Name,
                       made.TriangleCount(), triangles_);
            remake_ = nullptr;
        } else {
            data_ = std::move(made);
        }
    }
    return data_;
}

// The name stays for messages and DebugName, the sub-mesh list for the check in Data().
void Mesh::DropGeometry() const {
    std::string name = std::move(data_.Name);
    std::vector<MeshData::SubMesh> subMeshes = std::move(data_.SubMeshes);
    data_ = {};
    data_.Name = std::move(name);
    data_.SubMeshes = std::move(subMeshes);
}

void Mesh::LetGeometryGo() const {
    if (remake_) DropGeometry();
}

void Mesh::Free() const {
    // GL names mean something only in the context that gave them out; after a change of generation
    // the same numbers may belong to other objects.
    if (vao_ && GlContext::Alive() && generation_ == GlContext::Generation()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vertices_);
        glDeleteBuffers(1, &indices_);
    }
    vao_ = vertices_ = indices_ = 0;
}

void Mesh::Upload() const {
    if (generation_ != GlContext::Generation()) vao_ = vertices_ = indices_ = 0; // names of a dead context
    Free();
    generation_ = GlContext::Generation();
    dirty_ = false;
    const MeshData& d = Data();
    std::vector<Vertex> vertices(d.VertexCount());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.Position = d.Positions[i];
        v.Normal = i < d.Normals.size() ? d.Normals[i] : Math::Up;
        v.UV = i < d.UVs.size() ? d.UVs[i] : Vec2(0);
        Color c = i < d.Colors.size() ? d.Colors[i] : Color();
        v.Color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        v.Bones = i < d.Bones.size() ? d.Bones[i] : glm::u8vec4(0);
        // A vertex without weights hangs wholly on its first bone: 1 is stored as 255 and read
        // back as 1.0.
        Vec4 w = i < d.Weights.size() ? d.Weights[i] : Vec4(1, 0, 0, 0);
        v.Weights = {ToByte(w.x), ToByte(w.y), ToByte(w.z), ToByte(w.w)};
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indices_);
    // The vertex array records this binding, so it must be made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.Indices.size() * sizeof(uint32_t)), d.Indices.data(),
                 GL_STATIC_DRAW);
    auto attribute = [](Slot slot, int count, GLenum type, bool normalised, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, count, type, normalised ? GL_TRUE : GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(Position, 3, GL_FLOAT, false, offsetof(Vertex, Position));
    attribute(Normal, 3, GL_FLOAT, false, offsetof(Vertex, Normal));
    attribute(UV, 2, GL_FLOAT, false, offsetof(Vertex, UV));
    attribute(Colour, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, Color));
    // Bone indices go through the integer call so that the shader receives whole numbers, not
    // floats.
    glEnableVertexAttribArray(BoneIndex);
    glVertexAttribIPointer(BoneIndex, 4, GL_UNSIGNED_BYTE, sizeof(Vertex),
                           reinterpret_cast<const void*>(offsetof(Vertex, Bones)));
    attribute(BoneWeight, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, Weights));
    glBindVertexArray(0);
    // Last, because d refers to data_, and glBufferData has copied everything by now.
    if (deviceOnly_ || remake_) DropGeometry();
}

bool Mesh::Bind() const {
    if (triangles_ == 0) return false;
    if (dirty_ || generation_ != GlContext::Generation()) {
        if (Data().Indices.empty()) return false; // kept on a device that is gone, or not made again
        Upload();
    }
    glBindVertexArray(vao_);
    return true;
}

// The pointers are recorded in whichever vertex array is bound; the divisor of 1 advances them
// once per instance instead of once per vertex.
void Mesh::BindInstances(unsigned buffer) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto attribute = [](GLuint slot, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(slot, 1);
    };
    // A matrix takes four slots in a row, 6 to 9: column 2 goes to slot 8, 32 bytes into Model.
    for (int column = 0; column < 4; ++column)
        attribute(InstanceMatrix + column, offsetof(Instance, Model) + sizeof(Vec4) * size_t(column));
    attribute(InstanceTint, offsetof(Instance, Tint));
}

void Mesh::DrawSubMeshes(size_t first, size_t end, int instances) const {
    const MeshData::SubMesh& sub = subMeshes_[first];
    // GL wants a byte offset: FirstIndex 300 becomes 1200. Only the first sub-mesh's start is
    // read, hence the need for the others to follow on.
    const void* offset = reinterpret_cast<const void*>(size_t(sub.FirstIndex) * sizeof(uint32_t));
    GLsizei count = GLsizei(3 * SubMeshTriangles(first, end));
    if (instances == 1)
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
    else
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, instances);
}

size_t Mesh::SubMeshTriangles(size_t first, size_t end) const {
    size_t triangles = 0;
    for (size_t i = first; i < end; ++i) triangles += subMeshes_[i].IndexCount / 3;
    return triangles;
}

} // namespace Engine
