#pragma once
// A bounding-volume tree over a mesh's triangles for the ray casts of the occlusion bake.

#include "art/kit/Types.h"

#include <cstdint>

namespace Art {

class TriangleTree {
public:
    explicit TriangleTree(const MeshData& mesh);
    /// Distance to the nearest triangle along a unit `direction`, within `maxDistance`; infinity when clear.
    float Cast(Vec3 origin, Vec3 direction, float maxDistance) const;

private:
    struct Node {
        Vec3 Min, Max;
        uint32_t First, Count; ///< a leaf's triangles; an inner node's children are First and First + 1
    };
    void Build(uint32_t node, uint32_t first, uint32_t count, int depth);

    std::vector<Vec3> corners_; // three per triangle
    std::vector<uint32_t> order_;
    std::vector<Node> nodes_;
};

} // namespace Art
