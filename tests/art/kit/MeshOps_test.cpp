// Placing, mirroring, welding, merging by material, optimising and counting: what generators do to finished parts.

#include "art/kit/Assembly.h"
#include "art/kit/Budget.h"
#include "art/kit/KitChecks.h"
#include "art/kit/Lathe.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Optimize.h"
#include "art/kit/Primitives.h"
#include "art/kit/Rings.h"
#include "art/kit/UVProjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

using namespace Art;

// A reflection reverses the winding of every triangle, so the corner order has to be turned back
// as well. Without that the signed volume comes out negative and IsClosedOutwardSolid fails.
TEST(Mirroring, KeepsSolidsFacingOutwards) {
    // The box sits off the mirror plane so that its centre has to move from x = 2 to x = -2; a
    // centred box would look the same either way.
    MeshData box = Translated(Box({1, 2, 3}, 0.1f, 2), {2, 0, 0});
    MeshData image = Mirrored(box);
    EXPECT_TRUE(Testing::IsClosedOutwardSolid(image));
    EXPECT_NEAR(image.ComputeBounds().Center().x, -2, 1e-5f);
    // This scale has determinant 1 * -0.5 * 1 = -0.5, so it mirrors too, and it is uneven, so
    // normals must be adjusted differently from positions to stay in line with the faces.
    MeshData squashed = Transformed(box, glm::scale(Mat4(1), Vec3(1, -0.5f, 1)));
    EXPECT_TRUE(Testing::IsClosedOutwardSolid(squashed));
}

TEST(Mirroring, AHalfAndItsImageJoinWithoutASeam) {
    // Half a tube (x >= 0), open at both ends; the whole has openings only at its two ends.
    const int halfSegments = 4, rings = 5;
    std::vector<Ring> half;
    for (int r = 0; r < rings; ++r) {
        Ring ring;
        for (int k = 0; k <= halfSegments; ++k) {
            // The angle runs from -90 to 90 degrees in steps of 45, so k = 0 and k = 4 land on x =
            // 0, apart from rounding in the cosine, and the other points have x > 0.
            float a = Math::Pi * (float(k) / halfSegments - 0.5f);
            ring.push_back({std::cos(a), std::sin(a), float(r)});
        }
        half.push_back(ring);
    }
    // Open rings leave the flat side at x = 0 without faces, where the image will attach.
    // Neighbouring facets turn by 45 degrees, under the crease limit of 50, so the tube is shaded
    // smooth.
    MeshData halfTube = StitchRings(half, {.ClosedRings = false, .CreaseDegrees = 50});
    MeshData whole = WithMirror(halfTube, Axis::X, 50);
    EdgeReport edges = CheckEdges(whole);
    // Two ends, two halves and four segments make 16 open edges. Halves that failed to join would
    // add open edges along the seam.
    EXPECT_EQ(edges.Open, size_t(2 * 2 * halfSegments));
    EXPECT_EQ(edges.Misoriented, 0u);
    EXPECT_EQ(edges.Overshared, 0u);
    EXPECT_EQ(NormalsAgainstWinding(whole), 0u);
    // Top and bottom of the seam lie on the mirror plane with normals in it, so the two halves share them.
    size_t onSeam = 0;
    for (Vec3 p : whole.Positions) onSeam += std::abs(p.x) < 1e-5f;
    // The seam has two lines, top and bottom, each crossing 5 rings: 10 vertices if shared, 20 if
    // each half keeps its own.
    EXPECT_EQ(onSeam, size_t(2 * rings));
    EXPECT_TRUE(whole.SubMeshes.empty());
    // The halves meet at 45 degrees there: a smaller crease angle keeps that edge hard, one vertex per side.
    MeshData ridged = WithMirror(halfTube, Axis::X, 30);
    onSeam = 0;
    for (Vec3 p : ridged.Positions) onSeam += std::abs(p.x) < 1e-5f;
    EXPECT_EQ(onSeam, size_t(2 * 2 * rings));
}

TEST(Welding, MergesCoincidentVerticesAndDropsCollapsedTriangles) {
    MeshData mesh;
    // Vertices 1 and 3 lie 0.00001 apart, within the weld distance of 0.0001, and 2 and 5
    // coincide, so six vertices become four.
    mesh.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0.00001f}, {1, 1, 0}, {0, 1, 0}};
    mesh.Indices = {0, 2, 1, 3, 5, 4, 0, 3, 1}; // the last collapses once 1 and 3 are one
    Weld(mesh, 1e-4f);
    EXPECT_EQ(mesh.VertexCount(), 4u);
    EXPECT_EQ(mesh.TriangleCount(), 2u);
    EXPECT_EQ(mesh.Validate(), "");
}

TEST(Assemblies, KeepOneRangePerMaterialInFirstUseOrder) {
    MeshData post = Cylinder(0.05f, 3, 8), lamp = Sphere(0.2f, 8, 6), base = Box({0.3f, 0.2f, 0.3f});
    Assembly assembly;
    // The materials alternate 2, 5, 2, 5, so two ranges can only come out if Build gathers parts
    // that were not added next to each other.
    assembly.Add(post, 2).Add(lamp, 5, {0, 3, 0}).Add(base, 2, {0, 0.1f, 0}).Add(lamp, 5, {0.5f, 3, 0});
    MeshData built = assembly.Build("Lamp");
    ASSERT_EQ(built.Validate(), "");
    ASSERT_EQ(built.SubMeshes.size(), 2u);
    EXPECT_EQ(built.SubMeshes[0].Material, 2);
    EXPECT_EQ(built.SubMeshes[1].Material, 5);
    EXPECT_EQ(built.SubMeshes[0].IndexCount, post.Indices.size() + base.Indices.size());
    EXPECT_EQ(built.SubMeshes[1].FirstIndex, built.SubMeshes[0].IndexCount);
    EXPECT_EQ(built.SubMeshes[1].IndexCount, 2 * lamp.Indices.size());
    EXPECT_EQ(built.Name, "Lamp");
}

// Each triangle as its three corner positions, rotated to start at the smallest, then all sorted.
std::vector<std::array<float, 9>> TriangleSet(const MeshData& mesh) {
    std::vector<std::array<float, 9>> set;
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        std::array<Vec3, 3> c{mesh.Positions[mesh.Indices[t * 3]], mesh.Positions[mesh.Indices[t * 3 + 1]],
                              mesh.Positions[mesh.Indices[t * 3 + 2]]};
        auto less = [](Vec3 a, Vec3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
        // Rotating, unlike sorting, keeps the cyclic order: corners C, A, B become A, B, C, while
        // a flipped A, C, B stays different. A reversed triangle therefore still shows up in the
        // comparison.
        std::rotate(c.begin(), std::min_element(c.begin(), c.end(), less), c.end());
        set.push_back({c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z, c[2].x, c[2].y, c[2].z});
    }
    // Sorting removes the influence of triangle order but keeps duplicates, so a lost or repeated
    // triangle makes the sets differ.
    std::sort(set.begin(), set.end());
    return set;
}

TEST(Optimising, ReordersWithoutChangingWhatIsDrawn) {
    Assembly assembly;
    assembly.Add(Sphere(1, 16, 10), 0).Add(Box({1, 1, 1}, 0.1f, 2), 1, {3, 0, 0});
    MeshData mesh = assembly.Build();
    MeshData optimised = mesh;
    Optimize(optimised);
    // This has to stop the test on failure, because TriangleSet looks up positions by index
    // without a range check.
    ASSERT_EQ(optimised.Validate(), "");
    EXPECT_EQ(TriangleSet(optimised), TriangleSet(mesh));
    EXPECT_EQ(optimised.SubMeshes.size(), 2u);
    EXPECT_LE(optimised.VertexCount(), mesh.VertexCount());
}

TEST(Optimising, SimplifyingCutsTrianglesAndKeepsTheShape) {
    MeshData ball = Sphere(1, 32, 16);
    MeshData light = Simplified(ball, 0.25f, 0.05f);
    ASSERT_EQ(light.Validate(), "");
    // The limits are deliberately wide: fewer than half the triangles, yet more than 20, so a ball
    // that collapses almost entirely fails too.
    EXPECT_LT(light.TriangleCount(), ball.TriangleCount() / 2);
    EXPECT_GT(light.TriangleCount(), 20u);
    for (Vec3 p : light.Positions) EXPECT_NEAR(Math::Length(p), 1, 1e-4f); // vertices are kept, only fewer
}

TEST(Budgets, ReportPartsLargestFirstAndFlagOverruns) {
    TriangleBudget budget(100);
    budget.Add("hub", Cylinder(0.1f, 0.1f, 8)); // 32
    budget.Add("tyre", Sphere(1, 10, 4));       // 60
    budget.Add("hub", Cylinder(0.1f, 0.1f, 3)); // 12 more
    EXPECT_EQ(budget.Total(), 104u);
    EXPECT_FALSE(budget.Within());
    std::string report = budget.Report();
    // The hub was added first, but its two entries sum to 32 + 12 = 44, less than the tyre's 60,
    // so the order must come from the totals and not from insertion.
    EXPECT_LT(report.find("tyre"), report.find("hub"));
    EXPECT_NE(report.find("44"), std::string::npos);
    EXPECT_NE(report.find("104 of 100 (over)"), std::string::npos);
}

TEST(BoxUVs, ReadLeftToRightOnEveryWallSeenFromOutside) {
    MeshData box = Box({2, 2, 2});
    ProjectBoxUVs(box, 0.5f);
    for (size_t i = 0; i < box.VertexCount(); ++i) {
        Vec3 p = box.Positions[i], n = box.Normals[i];
        // Floors and ceilings are skipped: their normal is parallel to Up, so the cross product
        // below would be zero.
        if (n.y != 0) continue;
        // The viewer's right on a wall with outward normal n is Up x (-n).
        Vec3 right = Math::Cross(Math::Up, -n);
        // One texture repeat spans 0.5 units, hence the factor 2. On the wall facing +z, right is
        // -x, so a corner at x = 1 gets u = -2.
        EXPECT_NEAR(box.UVs[i].x, Math::Dot(p, right) * 2, 1e-5f);
        EXPECT_NEAR(box.UVs[i].y, p.y * 2, 1e-5f);
    }
}

TEST(Determinism, TheSameDescriptionBuildsTheSameBytes) {
    auto build = [] {
        Assembly hydrant;
        hydrant.Add(
            Lathe({{0, 0}, {0.17f, 0}, {0.12f, 0.08f}, {0.12f, 0.55f}, {0.1f, 0.7f}, {0, 0.76f}}, {.Segments = 10}));
        hydrant.Add(Box({0.1f, 0.1f, 0.3f}, 0.02f, 2), 1, {0, 0.4f, 0});
        MeshData mesh = hydrant.Build();
        // Optimising inside the lambda puts its reordering under the same repeatability check as
        // the building.
        Optimize(mesh);
        return mesh;
    };
    MeshData a = build(), b = build();
    auto same = [](const auto& x, const auto& y) {
        // The sizes are compared first so that memcmp never reads past the shorter array.
        // Comparing bytes is stricter than ==, since 0 and -0 count as different.
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
    };
    EXPECT_TRUE(same(a.Positions, b.Positions));
    EXPECT_TRUE(same(a.Normals, b.Normals));
    EXPECT_TRUE(same(a.UVs, b.UVs));
    EXPECT_TRUE(same(a.Indices, b.Indices));
}

} // namespace
