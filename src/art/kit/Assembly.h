#pragma once
// A model put together from parts: each part placed by a transform and drawn with a material. The result keeps
// one sub-mesh per material, so that a lamp post of twelve parts is still two draws.

#include "art/kit/Types.h"

namespace Art {

class Assembly {
public:
    /// The part is copied; `material` indexes the renderer's materials.
    Assembly& Add(const MeshData& part, int material = 0, const Mat4& transform = Mat4(1));
    Assembly& Add(const MeshData& part, int material, Vec3 position, Quat rotation = Math::Identity,
                  Vec3 scale = Vec3(1));
    /// Parts grouped by material, in order of each material's first use, and within it in the order added.
    MeshData Build(std::string name = {}) const;

private:
    struct Part {
        MeshData Mesh;
        int Material;
    };
    std::vector<Part> parts_;
};

} // namespace Art
