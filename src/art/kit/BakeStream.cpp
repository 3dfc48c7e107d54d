/*
 * Packs values into a byte string that Save writes out in one go, and reads them back from a file
 * loaded whole, with at_ marking the next unread byte. The bytes carry no tags or field names, so
 * a reader must make its calls in the order the writer made them. Reader calls do not throw on
 * short data: failure stays in good_, which a caller can check once after a run of reads.
 */
#include "art/kit/BakeStream.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>

#include <cstring>
#include <fstream>
#include <sstream>

namespace Art {

// Whole arrays of these are copied as raw memory, so padding or a changed element size would alter
// the file's layout.
static_assert(sizeof(Vec3) == 12 && sizeof(Vec2) == 8 && sizeof(Vec4) == 16 && sizeof(Engine::Color) == 16 &&
                  sizeof(glm::u8vec4) == 4,
              "packed vector types");

void BakeWriter::Raw(const void* data, size_t size) {
    if (size) bytes_.append(static_cast<const char*>(data), size);
}

void BakeWriter::Text(const std::string& text) {
    Count(text.size());
    Raw(text.data(), text.size());
}

// BakeReader::Mesh reads these fields in the same order; a change to one needs the same change in
// the other.
void BakeWriter::Mesh(const MeshData& mesh) {
    Text(mesh.Name);
    Count(mesh.Positions.size());
    Raw(mesh.Positions.data(), mesh.Positions.size() * sizeof(Vec3));
    Count(mesh.Normals.size());
    Raw(mesh.Normals.data(), mesh.Normals.size() * sizeof(Vec3));
    Count(mesh.UVs.size());
    Raw(mesh.UVs.data(), mesh.UVs.size() * sizeof(Vec2));
    Count(mesh.Colors.size());
    Raw(mesh.Colors.data(), mesh.Colors.size() * sizeof(Engine::Color));
    Count(mesh.Bones.size());
    Raw(mesh.Bones.data(), mesh.Bones.size() * sizeof(glm::u8vec4));
    Count(mesh.Weights.size());
    Raw(mesh.Weights.data(), mesh.Weights.size() * sizeof(Vec4));
    Count(mesh.Indices.size());
    Raw(mesh.Indices.data(), mesh.Indices.size() * sizeof(uint32_t));
    Count(mesh.SubMeshes.size());
    for (const MeshData::SubMesh& s : mesh.SubMeshes) {
        U32(s.FirstIndex);
        U32(s.IndexCount);
        Int(s.Material);
    }
}

bool BakeWriter::Save(const std::filesystem::path& file) const {
    // The process id separates processes and the counter separates saves within one; it is atomic
    // so that threads saving together still get different names.
    static std::atomic<unsigned> saved = 0;
    std::filesystem::path temporary = file;
    temporary += fmt::format(".{}-{}.part", ::getpid(), saved++);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes_.data(), std::streamsize(bytes_.size()))) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

BakeReader::BakeReader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        good_ = false;
        return;
    }
    std::ostringstream all;
    all << in.rdbuf();
    bytes_ = all.str();
}

bool BakeReader::Raw(void* data, size_t size) {
    // An empty vector's data() may be null, so this returns before any memory call.
    if (size == 0) return good_;
    // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + size could with a
    // huge size.
    if (!good_ || bytes_.size() - at_ < size) {
        good_ = false;
        std::memset(data, 0, size);
        return false;
    }
    std::memcpy(data, bytes_.data() + at_, size);
    at_ += size;
    return true;
}

uint32_t BakeReader::U32() {
    uint32_t v = 0;
    Raw(&v, 4);
    return v;
}

uint64_t BakeReader::U64() {
    uint64_t v = 0;
    Raw(&v, 8);
    return v;
}

float BakeReader::Float() {
    float v = 0;
    Raw(&v, 4);
    return v;
}

size_t BakeReader::Count() {
    size_t n = U32();
    // Every counted element takes at least one byte, so a count of 500 with 100 bytes left must be
    // damage. Refusing it here keeps callers from allocating for it. Once the reader is bad, U32
    // gives 0, and strings and arrays come back empty.
    if (n > bytes_.size() - at_) {
        good_ = false;
        return 0;
    }
    return n;
}

Vec3 BakeReader::Vector() {
    Vec3 v(0);
    Raw(&v, 12);
    return v;
}

std::string BakeReader::Text() {
    std::string text(Count(), '\0');
    Raw(text.data(), text.size());
    return text;
}

MeshData BakeReader::Mesh() {
    MeshData mesh;
    mesh.Name = Text();
    auto array = [&](auto& values) {
        values.resize(Count());
        Raw(values.data(), values.size() * sizeof(values[0]));
    };
    array(mesh.Positions);
    array(mesh.Normals);
    array(mesh.UVs);
    array(mesh.Colors);
    array(mesh.Bones);
    array(mesh.Weights);
    array(mesh.Indices);
    mesh.SubMeshes.resize(Count());
    for (MeshData::SubMesh& s : mesh.SubMeshes) {
        s.FirstIndex = U32();
        s.IndexCount = U32();
        s.Material = Int();
    }
    return mesh;
}

} // namespace Art
