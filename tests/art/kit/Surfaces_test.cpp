// The shape of what the builders make: symmetry, normals that follow the surface, mitred sweeps, outlines.

#include "art/kit/Lathe.h"
#include "art/kit/Loft.h"
#include "art/kit/Normals.h"
#include "art/kit/Primitives.h"
#include "art/kit/Sweep.h"
#include "art/kit/Triangulate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Art;

// The position alone is not enough, because a crease has several vertices at one place with
// different normals. A cosine above 0.9999 allows them to differ by about 0.8 degrees.
bool HasVertex(const MeshData& mesh, Vec3 position, Vec3 normal) {
    for (size_t i = 0; i < mesh.VertexCount(); ++i)
        if (Math::Distance(mesh.Positions[i], position) < 1e-4f && Math::Dot(mesh.Normals[i], normal) > 0.9999f)
            return true;
    return false;
}

// Vertices that have no image under `map` (position and normal).
template <typename Map>
size_t Unmatched(const MeshData& mesh, Map map) {
    size_t missing = 0;
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        // The map returns a pair, the moved position and the turned normal, and both must belong
        // to one and the same vertex.
        auto [p, n] = map(mesh.Positions[i], mesh.Normals[i]);
        // A vertex without a match adds one. The search goes through the whole mesh for each
        // vertex, so the cost grows with the square of the vertex count.
        missing += !HasVertex(mesh, p, n);
    }
    return missing;
}

MeshData CarBody() {
    BodyProfile car;
    car.Top = {{-2, 0.7f}, {-1.6f, 0.9f}, {-0.6f, 1.0f}, {-0.2f, 1.45f}, {1.0f, 1.45f}, {1.5f, 1.0f}, {2, 0.85f}};
    // The sill is at 0.3 and the arches have a radius of 0.35 around z = -1.3 and 1.3, so their
    // tops are at 0.65.
    car.Bottom = UndersideWithArches(-2, 2, 0.3f, {-1.3f, 1.3f}, 0.35f);
    car.HalfWidth = {{-2, 0.8f}, {-1.8f, 0.9f}, {1.8f, 0.9f}, {2, 0.82f}};
    return LoftBody(car);
}

TEST(Symmetry, ALatheLooksTheSameTurnedByOneSegment) {
    const int segments = 9;
    MeshData bottle =
        Lathe({{0, 0}, {0.1f, 0}, {0.1f, 0.2f}, {0.03f, 0.28f}, {0.03f, 0.33f}, {0, 0.33f}}, {.Segments = segments});
    // With 9 segments the turn is 40 degrees, which carries each column of vertices onto the next
    // and the last onto the first, so the seam is tested too.
    Quat turn = Math::AngleAxis(360.0f / segments, Math::Up);
    EXPECT_EQ(Unmatched(bottle, [&](Vec3 p, Vec3 n) { return std::pair(turn * p, turn * n); }), 0u);
}

TEST(Symmetry, ALoftedBodyMatchesItsMirrorImage) {
    MeshData body = CarBody();
    // A mirror in the plane x = 0 negates x in positions and normals alike.
    EXPECT_EQ(Unmatched(body, [](Vec3 p, Vec3 n) { return std::pair(p * Vec3(-1, 1, 1), n * Vec3(-1, 1, 1)); }), 0u);
    // The arches lift the underside to the wheel's radius above the sill.
    Engine::Bounds bounds = body.ComputeBounds();
    EXPECT_NEAR(bounds.Min.y, 0.3f, 1e-5f);
    bool archTop = false;
    // The exact top of the arch, 0.3 + 0.35 = 0.65 at z = 1.3, must be a vertex; otherwise the
    // facets would cut into the room for the wheel.
    for (Vec3 p : body.Positions) archTop |= std::abs(p.z - 1.3f) < 1e-3f && std::abs(p.y - 0.65f) < 1e-3f;
    EXPECT_TRUE(archTop);
}

// Rings of 6 and 7 points cannot be joined point to point. The builder must log this once and
// return an empty mesh, not stitch a part of it.
TEST(Rings, OfDifferentSizesAreRefusedWithAnError) {
    // Declared outside the lambda because ErrorsLoggedBy returns the number of errors, and the
    // mesh is still needed afterwards.
    MeshData mesh;
    size_t errors = Testing::ErrorsLoggedBy([&] {
        mesh = StitchRings({PlaceOutline(Circle(1, 6), {}), PlaceOutline(Circle(1, 7), {0, 0, 1})});
    });
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(mesh.TriangleCount(), 0u);
}

TEST(Symmetry, RoundedEndsKeepTheBodysLengthAndNarrowTowardsTheTip) {
    BodyProfile van;
    van.Top = {{-2.5f, 2}, {2.5f, 2}};
    van.Bottom = {{-2.5f, 0.4f}, {2.5f, 0.4f}};
    van.HalfWidth = {{-2.5f, 1}, {2.5f, 1}};
    // The ends are rounded within the given length: the tips stay at z = -2.5 and 2.5 while the
    // sides draw in by up to 0.3.
    van.EndRadius = 0.3f;
    van.Tumblehome = 0; // upright sides, so the widest point is the half width
    MeshData body = LoftBody(van);
    Engine::Bounds bounds = body.ComputeBounds();
    EXPECT_NEAR(bounds.Min.z, -2.5f, 1e-5f);
    EXPECT_NEAR(bounds.Max.z, 2.5f, 1e-5f);
    EXPECT_NEAR(bounds.Max.x, 1, 1e-5f);
    for (Vec3 p : body.Positions) {
        // Only vertices at the two tips are held to the limit of 1 - 0.3 = 0.7. The bounds checked
        // above show that there are vertices at the tips to test.
        if (std::abs(std::abs(p.z) - 2.5f) < 1e-5f) {
            EXPECT_LT(std::abs(p.x), 1 - 0.3f + 1e-4f);
        }
    }
}

TEST(Normals, FollowCurvedSurfacesAndSplitAtCreases) {
    MeshData can = Cylinder(0.5f, 1, 12);
    for (size_t i = 0; i < can.VertexCount(); ++i) {
        Vec3 p = can.Positions[i], n = can.Normals[i];
        // A vertex must belong clearly to a cap or to the side. A normal averaged across the rim
        // would slope and fail both tests, which is how a missing split shows.
        bool cap = std::abs(std::abs(n.y) - 1) < 1e-4f;
        // The height is compared first, so the radial direction is not computed at the centre of a
        // cap, where it would normalize a vector of length zero.
        bool side = std::abs(n.y) < 1e-4f && Math::Dot(n, Math::Normalize(Vec3(p.x, 0, p.z))) > 0.9999f;
        EXPECT_TRUE(cap || side) << "vertex " << i;
    }
    MeshData ball = Sphere(1, 16, 10);
    // On a unit sphere about the origin a position is also its outward direction. The limit allows
    // a deviation of about 5.7 degrees.
    for (size_t i = 0; i < ball.VertexCount(); ++i) EXPECT_GT(Math::Dot(ball.Normals[i], ball.Positions[i]), 0.995f);
    // A rounded box's normals point from its inner box, and are the face normals on the flats.
    Vec3 inner = Vec3(1, 0.5f, 1.5f) - 0.2f;
    MeshData box = Box({2, 1, 3}, 0.2f, 3);
    for (size_t i = 0; i < box.VertexCount(); ++i) {
        Vec3 p = box.Positions[i];
        // Clamping finds the nearest point of the inner box, here 0.8 by 0.3 by 1.3 in half sizes.
        // A vertex at (1, 0.3, 1.3) clamps to (0.8, 0.3, 1.3), which leaves +x, the normal of that
        // flat.
        EXPECT_GT(Math::Dot(box.Normals[i], Math::Normalize(p - glm::clamp(p, -inner, inner))), 0.9999f);
    }
}

TEST(Normals, FlatShadingGivesEveryCornerItsFaceNormal) {
    MeshData ball = Sphere(1, 8, 6);
    // Triangles at an angle to each other cannot share a vertex and both have their own normal
    // there, so indices and positions are read only after this call.
    SetFlatNormals(ball);
    for (size_t t = 0; t < ball.TriangleCount(); ++t) {
        uint32_t a = ball.Indices[t * 3], b = ball.Indices[t * 3 + 1], c = ball.Indices[t * 3 + 2];
        // The order a, b, c gives the direction, so this also fails if the normals point against
        // the winding.
        Vec3 face =
            Math::Normalize(Math::Cross(ball.Positions[b] - ball.Positions[a], ball.Positions[c] - ball.Positions[a]));
        for (uint32_t v : {a, b, c}) EXPECT_GT(Math::Dot(ball.Normals[v], face), 0.9999f);
    }
}

TEST(Sweeps, KeepTheirThicknessThroughABendAndTheirProfileUpright) {
    Outline square = Rectangle({0.2f, 0.2f});
    // The path turns from +z to +x at (0, 0, 2). Caps are left off so that only the swept sides
    // are measured.
    MeshData pipe = Sweep(square, {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}}, {.Caps = false});
    // At the corner the section lies on the bisecting plane, stretched by 1 / cos 45 across the bend.
    float expected = 0.1f / std::cos(45 * Math::Deg2Rad);
    int atCorner = 0;
    for (Vec3 p : pipe.Positions)
        if (std::abs(p.x + p.z - 2) < 1e-4f) {
            // Points on the bisecting plane satisfy x + z = 2, which neither end of the pipe comes
            // near. Height is set to 0 because only the distance across the bend is stretched.
            EXPECT_NEAR(Math::Distance(Vec3(p.x, 0, p.z), Vec3(0, 0, 2)), expected, 1e-4f);
            ++atCorner;
        }
    // Without this the loop would pass when no vertex lies on the plane. The square section has
    // four corners there.
    EXPECT_GE(atCorner, 4);
    Outline kerb{{0, 0}, {0.3f, 0}, {0.3f, 0.15f}, {0, 0.15f}};
    // The controls all lie at height 0, so a profile that stays upright has vertices at 0 and 0.15
    // only; any roll in the curves would show as a height in between.
    MeshData curved = Sweep(kerb, SmoothPath({{0, 0, 0}, {3, 0, 2}, {6, 0, 0}, {9, 0, 3}}, 5));
    for (Vec3 p : curved.Positions) EXPECT_TRUE(std::abs(p.y) < 1e-4f || std::abs(p.y - 0.15f) < 1e-4f) << p.y;
}

TEST(Paths, PassThroughTheirControlPointsAndArcsKeepTheirRadius) {
    std::vector<Vec3> controls{{0, 0, 0}, {4, 0, 1}, {6, 1, 5}, {2, 0, 8}};
    Path open = SmoothPath(controls, 5);
    // Four controls make three spans of 5 steps, plus the final point. The size must be right
    // before the loop reads as far as index 15.
    ASSERT_EQ(open.size(), 3u * 5u + 1u);
    for (size_t i = 0; i < controls.size(); ++i) EXPECT_TRUE(Math::Approximately(open[i * 5], controls[i])) << i;
    Path closed = SmoothPath(controls, 4, true);
    // A closed path has a fourth span back to the start and does not repeat the first point, hence
    // 16 and not 17.
    EXPECT_EQ(closed.size(), 4u * 4u);
    // The arc starts at 90 degrees and sweeps by -180, so the second angle is an amount and not an
    // end.
    Path arc = ArcPath({1, 0, 1}, 2, 90, -180, 8);
    ASSERT_EQ(arc.size(), 9u);
    for (Vec3 p : arc) EXPECT_NEAR(Math::Distance(p, {1, 0, 1}), 2, 1e-5f);
    EXPECT_TRUE(Math::Approximately(arc.front(), {3, 0, 1})); // 90 degrees points along +x
    // Eight chords add up to about 6.243 against the true 6.283, which the tolerance allows for.
    EXPECT_NEAR(PathLength(arc), 2 * Math::Pi, 0.05f);
}

// Sums signed areas, so a reversed triangle takes away from the total. The flag also drops on a
// triangle of no area. An empty list leaves it true, and then only the area gives the failure
// away.
float TriangleArea(const std::vector<Vec2>& points, const std::vector<uint32_t>& tris, bool& allCounterClockwise) {
    float area = 0;
    allCounterClockwise = true;
    for (size_t t = 0; t < tris.size(); t += 3) {
        Vec2 a = points[tris[t]], b = points[tris[t + 1]], c = points[tris[t + 2]];
        // The cross product of two sides is twice the area: (0, 0), (1, 0), (0, 1) gives 1, so 0.5
        // is added.
        float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        allCounterClockwise &= twice > 0;
        area += twice * 0.5f;
    }
    return area;
}

// A right total with no reversed triangle rules out uncovered corners and filled holes. The comb,
// for example, is a 5 by 1 bar with three unit teeth, 8 in all, and the clockwise L must still
// come out counter-clockwise.
TEST(Triangulation, CoversConcaveShapesAndLeavesHolesOpen) {
    struct Case {
        const char* Name;
        // The type is qualified because the member has the same name.
        Art::Shape Shape;
        float Area;
    } cases[] = {
        {"L", {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, {}}, 5},
        {"clockwise L", {{{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}}, {}}, 5},
        {"comb",
         {{{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {}},
         8},
        {"frame", {Rectangle({4, 4}), {Rectangle({2, 2})}}, 12},
        {"points along the edges",
         {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5f, 2}, {0, 2}, {0, 1}}, {}},
         6},
        {"two holes",
         {Rectangle({6, 2}),
          {Circle(0.5f, 8),
           [] {
               // Moved to span x from 1.5 to 2.5, clear of the octagon around the origin and
               // inside the outline's edge at 3.
               Outline o = Rectangle({1, 1});
               for (Vec2& p : o) p.x += 2;
               return o;
           }()}},
         12 - 1 - 0.5f * 8 * 0.25f * std::sin(2 * Math::Pi / 8)},
    };
    for (auto& c : cases) {
        // The triangulation's indices count through the outer outline first and then the holes in
        // their order, so the points must be joined in just that order.
        std::vector<Vec2> points(c.Shape.Outer.begin(), c.Shape.Outer.end());
        for (auto& hole : c.Shape.Holes) points.insert(points.end(), hole.begin(), hole.end());
        std::vector<uint32_t> tris = Triangulate(c.Shape);
        bool counterClockwise = false;
        EXPECT_NEAR(TriangleArea(points, tris, counterClockwise), c.Area, 1e-4f) << c.Name;
        EXPECT_TRUE(counterClockwise) << c.Name;
    }
}

TEST(Outlines, RoundCornersWithTheSegmentsAsked) {
    Outline rounded = RoundedRectangle({2, 1}, 0.25f, 4);
    // A corner of 4 segments has 5 points, and there are four corners.
    EXPECT_EQ(rounded.size(), 4u * 5u);
    // Four triangles of 22.5 degrees cover about 0.0478 of the 0.0625 corner square, so the whole
    // outline comes to about 1.941.
    float quarterCircle = 0.5f * 4 * 0.25f * 0.25f * std::sin(Math::Pi / 8); // a polygon's quarter circle
    EXPECT_NEAR(SignedArea(rounded), 2 - 4 * (0.25f * 0.25f - quarterCircle), 1e-4f);
    // A radius too large for the edges is cut down to fit, never overlapping itself.
    Outline tight = RoundedRectangle({1, 0.4f}, 5, 3);
    // With the radius cut to 0.2, half the short side, three segments leave 0.4 - 4 * (0.04 -
    // 0.03) = 0.36. An outline that crossed itself would enclose less.
    EXPECT_GT(SignedArea(tight), 0.3f);
    // Half a unit is added on each side: 3 * 3 = 9. The next line shrinks a clockwise square to 1
    // by 1 and must keep its winding, hence the negative area.
    EXPECT_NEAR(SignedArea(Offset(Rectangle({2, 2}), 0.5f)), 9, 1e-4f);
    EXPECT_NEAR(SignedArea(Offset(Wound(Rectangle({2, 2}), true), -0.5f)), -1, 1e-4f);
}

} // namespace
