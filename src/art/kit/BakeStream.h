#pragma once
// Little-endian binary files for baked art (the city, the vehicles, the people): numbers, vectors, names and whole
// meshes, skinned ones included. A reader that runs past its end or meets an impossible count turns bad and
// reads zeros from then on, so damage is caught once.

#include "art/kit/Types.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Art {

class BakeWriter {
public:
    void U32(uint32_t v) { Raw(&v, 4); }
    void U64(uint64_t v) { Raw(&v, 8); }
    void Int(int32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Count(size_t n) { U32(uint32_t(n)); }
    void Vector(Vec3 v) { Raw(&v, 12); }
    void Text(const std::string& text);
    void Mesh(const MeshData& mesh);
    /// Written to a neighbouring file of this writer's own first and renamed, so that a reader never sees half a
    /// file, and two processes saving the same file at once do not write into each other's.
    bool Save(const std::filesystem::path& file) const;

private:
    void Raw(const void* data, size_t size);
    std::string bytes_;
};

class BakeReader {
public:
    explicit BakeReader(const std::filesystem::path& file);
    uint32_t U32();
    uint64_t U64();
    int32_t Int() { return int32_t(U32()); }
    float Float();
    size_t Count(); ///< bad when larger than the bytes left could hold
    Vec3 Vector();
    std::string Text();
    MeshData Mesh();
    bool Good() const { return good_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    bool Raw(void* data, size_t size);
    std::string bytes_;
    size_t at_ = 0;
    bool good_ = true;
};

} // namespace Art
