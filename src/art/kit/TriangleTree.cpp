/*
 * Builds a binary tree of boxes over a mesh's triangles and casts rays against it. The constructor
 * copies out three corners per triangle and numbers the triangles in order_; Build then rearranges
 * order_ so that each leaf owns one consecutive run of it, while corners_ stays as it was. Cast
 * walks the nodes from number 0, skips boxes the ray misses and tests the triangles of the leaves
 * it reaches.
 */
#include "art/kit/TriangleTree.h"

#include <algorithm>

namespace Art {
namespace {

constexpr uint32_t LeafSize = 4;

// Clips the ray to the three pairs of box planes and hits if a stretch remains. The 0 in `enter`
// drops boxes behind the origin. A box from 2 to 5 ahead gives 2 <= 5, but with a maxDistance of 1
// `leave` becomes 1 and it misses.
bool HitsBox(Vec3 origin, Vec3 inverse, Vec3 lo, Vec3 hi, float maxDistance) {
    Vec3 t0 = (lo - origin) * inverse, t1 = (hi - origin) * inverse;
    Vec3 near = glm::min(t0, t1), far = glm::max(t0, t1);
    float enter = std::max({near.x, near.y, near.z, 0.0f}), leave = std::min({far.x, far.y, far.z, maxDistance});
    return enter <= leave;
}

// Möller and Trumbore; both faces count, since a back face blocks light as well as a front one.
float HitTriangle(Vec3 origin, Vec3 direction, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = Math::Cross(direction, e2);
    float det = Math::Dot(e1, p);
    if (std::abs(det) < 1e-12f) return Math::Infinity;
    float inv = 1.0f / det;
    Vec3 s = origin - a;
    float u = Math::Dot(s, p) * inv;
    if (u < 0 || u > 1) return Math::Infinity;
    Vec3 q = Math::Cross(s, e1);
    float v = Math::Dot(direction, q) * inv;
    if (v < 0 || u + v > 1) return Math::Infinity;
    // A ray that starts on a surface counts it: a vertex at the foot of a wall is as hidden as one just beside it.
    const float onSurface = 1e-4f;
    float t = Math::Dot(e2, q) * inv;
    return t > -onSurface ? std::max(t, 0.0f) : Math::Infinity;
}

} // namespace

TriangleTree::TriangleTree(const MeshData& mesh) {
    for (uint32_t index : mesh.Indices) corners_.push_back(mesh.Positions[index]);
    uint32_t triangles = uint32_t(corners_.size() / 3);
    order_.resize(triangles);
    for (uint32_t i = 0; i < triangles; ++i) order_[i] = i;
    if (triangles == 0) return;
    nodes_.resize(1);
    Build(0, 0, triangles, 0);
}

void TriangleTree::Build(uint32_t node, uint32_t first, uint32_t count, int depth) {
    Vec3 lo(Math::Infinity), hi(-Math::Infinity), centreLo(Math::Infinity), centreHi(-Math::Infinity);
    auto centre = [&](uint32_t t) { return (corners_[t * 3] + corners_[t * 3 + 1] + corners_[t * 3 + 2]) / 3.0f; };
    for (uint32_t i = first; i < first + count; ++i) {
        for (int k = 0; k < 3; ++k) {
            lo = glm::min(lo, corners_[order_[i] * 3 + k]);
            hi = glm::max(hi, corners_[order_[i] * 3 + k]);
        }
        centreLo = glm::min(centreLo, centre(order_[i]));
        centreHi = glm::max(centreHi, centre(order_[i]));
    }
    // Stored as a leaf first; a split below turns it into an inner node.
    nodes_[node] = {lo, hi, first, count};
    if (count <= LeafSize || depth > 40) return;
    Vec3 extent = centreHi - centreLo;
    int axis = extent.x > extent.y ? (extent.x > extent.z ? 0 : 2) : (extent.y > extent.z ? 1 : 2);
    uint32_t half = count / 2;
    // Halving by count shrinks both sides even when all centres coincide: 10 triangles become 5
    // and 5, then 2 and 3.
    std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                     [&](uint32_t a, uint32_t b) { return centre(a)[axis] < centre(b)[axis]; });
    // Children sit side by side, so an inner node keeps only the first one's number.
    uint32_t children = uint32_t(nodes_.size());
    // Growing may move the nodes, so they are reached by number and no reference is held across
    // this.
    nodes_.resize(nodes_.size() + 2);
    nodes_[node].First = children;
    nodes_[node].Count = 0;
    Build(children, first, half, depth + 1);
    Build(children + 1, first + half, count - half, depth + 1);
}

float TriangleTree::Cast(Vec3 origin, Vec3 direction, float maxDistance) const {
    float nearest = Math::Infinity;
    if (nodes_.empty()) return nearest;
    Vec3 inverse = 1.0f / direction;
    // An inner node pops one entry and pushes two, so the stack gains at most one per level, and
    // Build's depth limit keeps it far below 96.
    uint32_t stack[96];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        // The nearest hit so far shortens the ray, which prunes boxes that start beyond it.
        if (!HitsBox(origin, inverse, node.Min, node.Max, std::min(maxDistance, nearest))) continue;
        if (node.Count > 0) {
            for (uint32_t i = node.First; i < node.First + node.Count; ++i) {
                uint32_t t = order_[i];
                float hit = HitTriangle(origin, direction, corners_[t * 3], corners_[t * 3 + 1], corners_[t * 3 + 2]);
                if (hit <= maxDistance) nearest = std::min(nearest, hit);
            }
        } else if (top + 2 <= 96) {
            stack[top++] = node.First;
            stack[top++] = node.First + 1;
        }
    }
    return nearest;
}

} // namespace Art
