/*
 * Measures how much nearby geometry hides each vertex and darkens the vertex colours by it.
 * MeasureOcclusion builds one TriangleTree from the mesh and its surroundings, then casts the same
 * fan of rays from each vertex, turned to its normal. BakeOcclusion multiplies the result into the
 * colours, so baking twice darkens twice.
 */
#include "art/kit/Occlusion.h"

#include "art/kit/TriangleTree.h"

#include <cmath>

namespace Art {
namespace {

// Cosine-weighted directions about +y on a golden-angle spiral: even cover with no randomness.
std::vector<Vec3> HemisphereRays(int count) {
    std::vector<Vec3> rays;
    const float golden = Math::Pi * (3 - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        float u = (float(i) + 0.5f) / float(count);
        // Taking the radius as the square root of u crowds rays towards the normal in proportion
        // to the cosine, so a plain average of them is already weighted. With two rays, u is 0.25
        // and 0.75, giving heights of 0.87 and 0.5.
        float r = std::sqrt(u), a = golden * float(i);
        rays.push_back({r * std::cos(a), std::sqrt(1 - u), r * std::sin(a)});
    }
    return rays;
}

} // namespace

std::vector<float> MeasureOcclusion(const MeshData& mesh, const OcclusionOptions& options) {
    MeshData blockers = mesh;
    if (options.Surroundings) blockers.Append(*options.Surroundings);
    TriangleTree tree(blockers);
    MeshData withNormals;
    const MeshData* source = &mesh;
    // The mesh is const, so missing normals are computed on a copy.
    if (mesh.Normals.size() != mesh.Positions.size()) {
        withNormals = mesh;
        withNormals.ComputeNormals();
        source = &withNormals;
    }
    std::vector<Vec3> rays = HemisphereRays(std::max(options.Rays, 1));
    // Lifts a ray's start off its own surface, in metres.
    const float lift = 1e-3f;
    std::vector<float> occlusion(mesh.Positions.size(), 0);
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
        Vec3 n = source->Normals[i];
        // Crossing with Up fails for a normal that is nearly vertical, so those use Right.
        Vec3 t = Math::Normalize(Math::Cross(n, std::abs(n.y) < 0.9f ? Math::Up : Math::Right));
        Vec3 b = Math::Cross(n, t);
        Vec3 origin = mesh.Positions[i] + n * lift;
        float blocked = 0;
        for (Vec3 r : rays) {
            Vec3 d = Math::Normalize(t * r.x + n * r.y + b * r.z);
            float hit = tree.Cast(origin, d, options.Distance);
            if (options.GroundHeight && d.y < 0) {
                // From 1 m above the ground, a ray with d.y = -0.8 meets it after 1.25 m. A start
                // below the ground gives a negative distance, clamped to 0, which counts as fully
                // blocked.
                float toGround = (*options.GroundHeight - origin.y) / d.y;
                hit = std::min(hit, std::max(toGround, 0.0f));
            }
            // Blocking fades linearly with distance: at a Distance of 1.5, a hit at 0.75 m adds
            // 0.5.
            if (hit < options.Distance) blocked += 1 - hit / options.Distance;
        }
        occlusion[i] = blocked / float(rays.size());
    }
    return occlusion;
}

void BakeOcclusion(MeshData& mesh, const OcclusionOptions& options) {
    std::vector<float> occlusion = MeasureOcclusion(mesh, options);
    if (mesh.Colors.size() != mesh.Positions.size()) mesh.Colors.assign(mesh.Positions.size(), Color());
    for (size_t i = 0; i < mesh.Colors.size(); ++i) {
        // A Strength of 0.6 and an occlusion of 0.5 leave 0.7 of the colour.
        float light = 1 - options.Strength * occlusion[i];
        Color& c = mesh.Colors[i];
        c = {c.r * light, c.g * light, c.b * light, c.a};
    }
}

} // namespace Art
