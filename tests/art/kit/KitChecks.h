#pragma once
// Checks that the mesh kit's tests share: a closed solid is valid, watertight, faces outwards and has
// normals that agree with its winding.

#include "art/kit/Topology.h"

#include <gtest/gtest.h>

#include <string>

namespace Testing {

inline testing::AssertionResult IsClosedOutwardSolid(const Engine::MeshData& mesh) {
    if (std::string problem = mesh.Validate(); !problem.empty()) return testing::AssertionFailure() << problem;
    if (mesh.TriangleCount() == 0) return testing::AssertionFailure() << "no triangles";
    Art::EdgeReport edges = Art::CheckEdges(mesh);
    if (!edges.Watertight())
        return testing::AssertionFailure() << edges.Open << " open, " << edges.Overshared << " overshared and "
                                           << edges.Misoriented << " misoriented edges";
    if (float volume = Art::SignedVolume(mesh); volume <= 0)
        return testing::AssertionFailure() << "signed volume " << volume << " (faces inwards)";
    if (size_t bad = Art::NormalsAgainstWinding(mesh))
        return testing::AssertionFailure() << bad << " triangles whose normals disagree with their winding";
    return testing::AssertionSuccess();
}

} // namespace Testing
