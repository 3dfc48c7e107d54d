/*
 * Gives each vertex a texture coordinate by flattening its position along the main axis nearest
 * its normal.
 */
#include "art/kit/UVProjection.h"

#include <cmath>

namespace Art {
namespace {

Vec2 Planar(Vec3 p, Vec3 direction) {
    Vec3 d = Math::Normalize(direction);
    // Up is no use as a reference when the view is nearly vertical, as the cross product would
    // shrink towards zero.
    Vec3 u = Math::Normalize(Math::Cross(std::abs(d.y) < 0.9f ? Math::Up : Math::Forward, d));
    Vec3 v = Math::Cross(d, u);
    return {Math::Dot(p, u), Math::Dot(p, v)};
}

} // namespace

void ProjectBoxUVs(MeshData& mesh, float metresPerUnit) {
    if (mesh.Normals.size() != mesh.Positions.size()) mesh.ComputeNormals();
    mesh.UVs.resize(mesh.Positions.size());
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
        Vec3 n = mesh.Normals[i], a = glm::abs(n);
        // Ties go to x, then y.
        Vec3 axis = a.x >= a.y && a.x >= a.z ? Vec3(Math::Sign(n.x), 0, 0)
                    : a.y >= a.z             ? Vec3(0, Math::Sign(n.y), 0)
                                             : Vec3(0, 0, Math::Sign(n.z));
        mesh.UVs[i] = Planar(mesh.Positions[i], -axis) / metresPerUnit; // looked at from outside, so text reads
    }
}

} // namespace Art
