// Every solid the kit builds is closed, faces outwards and has the triangle count its segments promise.

#include "art/kit/Extrude.h"
#include "art/kit/KitChecks.h"
#include "art/kit/Lathe.h"
#include "art/kit/Loft.h"
#include "art/kit/Normals.h"
#include "art/kit/Primitives.h"
#include "art/kit/Sweep.h"
#include "art/kit/Topology.h"

#include <functional>

namespace {

using namespace Art;

// Holds a way to build the mesh, not the mesh itself, so a solid is made inside the test that
// checks it.
struct NamedSolid {
    const char* Name;
    std::function<MeshData()> Build;
    // GoogleTest finds this by argument lookup and prints the name when a case fails, instead of
    // the bytes of the struct.
    friend void PrintTo(const NamedSolid& solid, std::ostream* out) { *out << solid.Name; }
};

Outline Moved(Outline outline, Vec2 by) {
    for (Vec2& p : outline) p += by;
    return outline;
}

// The path must not be empty. A full arc of 24 segments comes in with 25 points and leaves with
// 24; the closed sweep then joins the last to the first, where a repeated point would give a
// segment of no length.
Path Loop(Path closed) {
    closed.pop_back(); // an arc of a full turn ends where it starts
    return closed;
}

// The hole is wound against the outer outline, and the area left is 2 * 3 - 1 * 1.5 = 4.5, the
// figure the volume test relies on.
Shape Frame() { return {Rectangle({2, 3}), {Wound(Rectangle({1, 1.5f}), true)}}; }

// The holes keep the winding that Rectangle gives them, the same as the outer outline's, so
// together with Frame both windings of a hole reach Extrude. They span x from -0.9 to -0.3 and
// from 0.3 to 0.9, clear of each other and of the edge at 1.2.
Shape TwoWindows() {
    Outline left = Rectangle({0.6f, 0.8f}), right = Rectangle({0.6f, 0.8f});
    for (Vec2& p : left) p.x -= 0.6f;
    for (Vec2& p : right) p.x += 0.6f;
    return {Rectangle({2.4f, 1.4f}), {left, right}};
}

// A row here becomes a test case of its own. Its name ends up in the test's name, so it must be
// unique and made of letters, digits and underscores.
const NamedSolid Solids[] = {
    {"SharpBox",
     [] {
         return Box({2, 1, 3});
     }},
    {"ChamferedBox",
     [] {
         return Box({2, 1, 3}, 0.2f, 1);
     }},
    {"RoundedBox",
     [] {
         return Box({2, 1, 3}, 0.3f, 3);
     }},
    {"Cylinder", [] { return Cylinder(0.5f, 2, 7); }},
    {"Cone", [] { return Cone(0.5f, 0, 1, 9); }},
    {"Sphere", [] { return Sphere(1, 10, 6); }},
    {"Capsule", [] { return Capsule(0.3f, 1.8f, 8, 3); }},
    {"Wedge",
     [] {
         return Wedge({2, 1, 4});
     }},
    {"RoundedSlab",
     [] {
         return RoundedSlab({2, 1}, 0.1f, 0.3f, 3);
     }},
    {"Tyre",
     [] {
         // The circle lies between 0.18 and 0.42 from the axis and never touches it, so the
         // surface closes only by joining the last profile point to the first.
         return Lathe(Moved(Circle(0.12f, 8), {0.3f, 0.2f}), {.Segments = 14, .ClosedProfile = true});
     }},
    {"Hydrant",
     [] {
         // The profile starts and ends on the axis, at radius 0, so the turned surface needs no
         // separate lids.
         return Lathe({{0, 0},
                       {0.18f, 0},
                       {0.18f, 0.08f},
                       {0.13f, 0.1f},
                       {0.13f, 0.6f},
                       {0.16f, 0.62f},
                       {0.1f, 0.75f},
                       {0, 0.78f}},
                      {.Segments = 10});
     }},
    {"OpenEndedLathe",
     [] {
         // Both ends stop short of the axis, at radii 0.2 and 0.1, so this row passes only if
         // Lathe closes the two openings itself.
         return Lathe({{0.2f, 0}, {0.3f, 1}, {0.1f, 1.5f}}, {.Segments = 6});
     }},
    {"ExtrudedFrame", [] { return Extrude(Frame(), 0.2f); }},
    {"BevelledFrame", [] { return Extrude(Frame(), 0.3f, {.Bevel = 0.05f, .BevelSegments = 2}); }},
    {"TwoWindowsUpright", [] { return Extrude(TwoWindows(), 0.25f, {.Axis = Axis::Y}); }},
    {"LShapeAlongX",
     [] {
         return Extrude({{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, {}}, 1, {.Axis = Axis::X});
     }},
    {"BentPipe",
     [] {
         // The two right-angled bends lie in different planes, first from y to x, then from x to
         // z.
         return Sweep(Circle(0.1f, 8), {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}});
     }},
    {"KerbLoop",
     [] {
         return Sweep({{0, 0}, {0.3f, 0}, {0.3f, 0.15f}, {0, 0.15f}}, Loop(ArcPath({}, 5, 0, 360, 24)),
                      {.ClosedPath = true});
     }},
    {"CarBody",
     [] {
         // The first number of each point runs along the body's length, and the second is a height
         // or a half width at that place.
         BodyProfile car;
         car.Top = {{-2, 0.7f}, {-1.6f, 0.9f}, {-0.6f, 1.0f}, {-0.2f, 1.45f}, {1.0f, 1.45f}, {1.5f, 1.0f}, {2, 0.85f}};
         car.Bottom = UndersideWithArches(-2, 2, 0.3f, {-1.3f, 1.3f}, 0.35f);
         car.HalfWidth = {{-2, 0.8f}, {-1.8f, 0.9f}, {1.8f, 0.9f}, {2, 0.82f}};
         return LoftBody(car);
     }},
    {"RoundNosedBody",
     [] {
         BodyProfile van;
         van.Top = {{-2.5f, 1.2f}, {-2.2f, 2.1f}, {2.5f, 2.2f}};
         van.Bottom = UndersideWithArches(-2.5f, 2.5f, 0.35f, {-1.6f, 1.7f}, 0.4f, 4);
         van.HalfWidth = {{-2.5f, 0.95f}, {2.5f, 0.95f}};
         van.EndRadius = 0.3f;
         van.EndSegments = 3;
         return LoftBody(van);
     }},
};

class EverySolid : public testing::TestWithParam<NamedSolid> {};

// The mesh is built anew from the row's function, and the one check covers edges, facing and
// normals together.
TEST_P(EverySolid, IsClosedFacesOutwardsAndIsValid) {
    MeshData mesh = GetParam().Build();
    EXPECT_TRUE(Testing::IsClosedOutwardSolid(mesh)) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Kit, EverySolid, testing::ValuesIn(Solids),
                         [](const auto& solid) { return std::string(solid.param.Name); });

// Tests the checker itself: a good box is spoilt in four ways, and each must be noticed, or the
// passes above would mean nothing.
TEST(SolidCheck, CatchesLeaksInsideOutFacesAndFlippedTriangles) {
    MeshData inside = Box({1, 1, 1});
    // With the whole box turned inside out, neighbouring triangles still agree with each other, so
    // only the test for facing outwards can object.
    FlipFaces(inside);
    EXPECT_FALSE(Testing::IsClosedOutwardSolid(inside));
    MeshData leaking = Box({1, 1, 1});
    // Dropping the last three indices removes one triangle, which leaves its three edges with a
    // triangle on one side only.
    leaking.Indices.resize(leaking.Indices.size() - 3);
    EXPECT_EQ(CheckEdges(leaking).Open, 3u);
    MeshData oneFlipped = Box({1, 1, 1});
    // Swapping two corners reverses one triangle's winding, so it runs along its shared edges in
    // the same direction as its neighbours do.
    std::swap(oneFlipped.Indices[1], oneFlipped.Indices[2]);
    EXPECT_GT(CheckEdges(oneFlipped).Misoriented, 0u);
    MeshData badNormals = Box({1, 1, 1});
    // The triangles stay as they were; just one stored normal now points inwards.
    badNormals.Normals[0] = -badNormals.Normals[0];
    EXPECT_FALSE(Testing::IsClosedOutwardSolid(badNormals));
}

struct Count {
    const char* Name;
    std::function<MeshData()> Build;
    size_t Triangles;
};

TEST(SolidTriangles, FollowTheirSegmentCounts) {
    // The sums follow the construction. The cylinder has 14 side triangles and 7 in each cap. The
    // sphere has 10 at each pole and 4 bands of 20, which makes 100. The capsule has 8 at each
    // pole and 5 bands of 16, which makes 96. The frame has 8 for the outer walls, 8 for the inner
    // ones and 8 in each cap.
    const Count counts[] = {
        {"box",
         [] {
             return Box({1, 1, 1});
         },
         12},
        {"box, bevel 1",
         [] {
             // Six faces of 2 triangles, twelve edge strips of 2 and eight corners of 1 make 44.
             return Box({1, 1, 1}, 0.1f, 1);
         },
         12 + 24 + 8},
        {"box, bevel 3",
         [] {
             // Each edge strip now has 3 quads and each corner 3 * 3 triangles: 12 + 72 + 72 =
             // 156.
             return Box({1, 1, 1}, 0.1f, 3);
         },
         12 + 24 * 3 + 8 * 9},
        {"box, bevel radius 0",
         [] {
             // With no radius there is nothing to round, so the three segments asked for must add
             // no triangles.
             return Box({1, 1, 1}, 0, 3);
         },
         12},
        {"cylinder of 7", [] { return Cylinder(1, 1, 7); }, 4 * 7},
        {"sphere 10 x 6", [] { return Sphere(1, 10, 6); }, 2 * 10 * 5},
        {"capsule 8, 3 per end", [] { return Capsule(0.3f, 2, 8, 3); }, 2 * 8 * 6},
        {"wedge",
         [] {
             // Three rectangular sides of 2 triangles and two triangular ends make 8.
             return Wedge({1, 1, 1});
         },
         8},
        {"extruded square",
         [] {
             return Extrude({Rectangle({1, 1}), {}}, 1);
         },
         12},
        {"square frame", [] { return Extrude(Frame(), 1); }, 8 + 8 + 2 * 8},
        {"bevelled square, 2 steps",
         [] {
             // Two bevel steps at each end and the wall between them are 5 bands of 4 quads, 40
             // triangles, and the caps add 2 each.
             return Extrude({Rectangle({1, 1}), {}}, 1, {.Bevel = 0.1f, .BevelSegments = 2});
         },
         4 * 2 * 5 + 4},
    };
    for (auto& c : counts) EXPECT_EQ(c.Build().TriangleCount(), c.Triangles) << c.Name;
}

TEST(SolidVolumes, MatchTheirShapes) {
    EXPECT_NEAR(SignedVolume(Box({2, 1, 3})), 6, 1e-4f);
    // A rounded box is its inner box grown by a ball: slabs on the faces, quarter cylinders, eighths of a sphere.
    float r = 0.25f;
    // The inner box is 1.5 by 0.5 by 2.5. The terms are 1.875 for it, 2.875 for the slabs, about
    // 0.884 for the edges, where four quarters make a full cylinder along each axis, and 0.065 for
    // the corners, about 5.70 in all.
    Vec3 in = Vec3(2, 1, 3) - 2 * r;
    float rounded = in.x * in.y * in.z + 2 * r * (in.x * in.y + in.y * in.z + in.x * in.z) +
                    Math::Pi * r * r * (in.x + in.y + in.z) + 4.0f / 3 * Math::Pi * r * r * r;
    EXPECT_NEAR(SignedVolume(Box({2, 1, 3}, r, 8)), rounded, 0.02f);
    // Curved solids are built from flat facets and hold slightly less than the true shape, so they
    // get wider tolerances than the flat-sided ones. With 64 sides the loss here is about 0.0025.
    EXPECT_NEAR(SignedVolume(Cylinder(0.5f, 2, 64)), Math::Pi * 0.25f * 2, 0.01f);
    EXPECT_NEAR(SignedVolume(Sphere(1, 48, 24)), 4.0f / 3 * Math::Pi, 0.05f);
    EXPECT_NEAR(SignedVolume(Extrude(Frame(), 0.5f)), (6 - 1.5f) * 0.5f, 1e-4f);
    EXPECT_NEAR(SignedVolume(Extrude(TwoWindows(), 0.5f, {.Axis = Axis::Y})), (2.4f * 1.4f - 2 * 0.48f) * 0.5f, 1e-4f);
}

TEST(UprightExtrusions, GrowFromTheGroundUp) {
    // Along Y the outline's second coordinate becomes z, and the solid starts at 0 instead of
    // being centred on its height.
    Engine::Bounds bounds = Extrude({Rectangle({4, 6}), {}}, 9.6f, {.Axis = Axis::Y}).ComputeBounds();
    EXPECT_NEAR(bounds.Min.y, 0, 1e-5f);
    EXPECT_NEAR(bounds.Max.y, 9.6f, 1e-5f);
    EXPECT_NEAR(bounds.Size().x, 4, 1e-5f);
    EXPECT_NEAR(bounds.Size().z, 6, 1e-5f);
    Engine::Bounds sideways = Extrude({Rectangle({1, 1}), {}}, 2, {.Axis = Axis::X}).ComputeBounds();
    EXPECT_NEAR(sideways.Min.x, 0, 1e-5f);
    EXPECT_NEAR(sideways.Max.x, 2, 1e-5f);
}

} // namespace
