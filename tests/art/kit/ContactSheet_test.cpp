// Draws the kit's shapes and a few props made from them onto one sheet, to look at, and checks that no face in
// view is turned the wrong way.

#include "art/kit/Assembly.h"
#include "art/kit/Extrude.h"
#include "art/kit/Lathe.h"
#include "art/kit/Loft.h"
#include "art/kit/MeshOps.h"
#include "art/kit/Occlusion.h"
#include "art/kit/Optimize.h"
#include "art/kit/Paint.h"
#include "art/kit/Palette.h"
#include "art/kit/Primitives.h"
#include "art/kit/Skinning.h"
#include "art/kit/Slice.h"
#include "art/kit/SoftRaster.h" // the test helper beside this file
#include "art/kit/Sweep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace Art;

// Each builder returns a finished, coloured mesh, and the test draws them one to a square cell on
// a single sheet, checks each cell and saves the sheet as a picture. Props are put together from
// parts painted beforehand, and many then get ground shading and a patch of grass as their last
// step. Painting takes its mesh by value, so a shape can be made, painted and passed on within one
// expression.
MeshData Painted(MeshData mesh, Color color) {
    Paint(mesh, color);
    return mesh;
}

MeshData Ground(float size) { return Painted(Box({size, 0.02f, size}), Palette::Grass); }

// Expects a painted mesh standing on y = 0. Shading is baked before the grass is added, so the
// grass keeps its plain colour. The slab is 0.02 thick and lowered by 0.01, which brings its top
// level with y = 0.
MeshData WithGround(MeshData mesh, float size) {
    BakeOcclusion(mesh, {.GroundHeight = 0.0f});
    mesh.Append(Translated(Ground(size), {0, -0.01f, 0}));
    return mesh;
}

MeshData Hydrant() {
    // Profile points are radius and height. The first and last have radius 0, so the turned
    // surface closes on the axis at both ends.
    MeshData body = Lathe({{0, 0},
                           {0.17f, 0},
                           {0.17f, 0.06f},
                           {0.12f, 0.08f},
                           {0.12f, 0.55f},
                           {0.15f, 0.57f},
                           {0.15f, 0.62f},
                           {0.11f, 0.66f},
                           {0.08f, 0.74f},
                           {0, 0.76f}},
                          {.Segments = 10});
    Paint(body, Palette::Coral);
    MeshData nozzle =
        Painted(Transformed(Cylinder(0.045f, 0.12f, 8), Math::TRS({0.1f, 0.4f, 0}, Math::Euler(0, 0, -90), Vec3(1))),
                Palette::Slate);
    Assembly hydrant;
    hydrant.Add(body).Add(nozzle).Add(Mirrored(nozzle));
    return WithGround(hydrant.Build("Hydrant"), 0.8f);
}

MeshData LampPost() {
    MeshData pole =
        Lathe({{0, 0}, {0.12f, 0}, {0.12f, 0.3f}, {0.06f, 0.4f}, {0.05f, 3.6f}, {0, 3.6f}}, {.Segments = 8});
    Paint(pole, Palette::Slate);
    MeshData arm = Painted(
        Sweep(Circle(0.035f, 6), SmoothPath({{0, 3.4f, 0}, {0.1f, 3.9f, 0}, {0.5f, 4.0f, 0}, {0.9f, 3.85f, 0}}, 4)),
        Palette::Slate);
    MeshData lamp = Painted(Translated(Cone(0.05f, 0.22f, 0.18f, 10), {0.9f, 3.62f, 0}), Palette::Sand);
    Assembly post;
    post.Add(pole).Add(arm).Add(lamp, 1);
    return WithGround(post.Build("LampPost"), 2);
}

MeshData Wheel() {
    Outline section = Filleted(Rectangle({0.2f, 0.22f}), 0.06f, 2);
    // Moves the section off the axis it is turned around: 0.2 wide and centred on 0.24, it covers
    // radii 0.14 to 0.34. It never touches the axis, so the profile is closed on itself. The hub's
    // radius of 0.16 overlaps the tyre's inner edge.
    for (Vec2& p : section) p += Vec2(0.24f, 0);
    MeshData tyre = Painted(Lathe(section, {.Segments = 16, .ClosedProfile = true}), Palette::Asphalt);
    MeshData hub = Painted(Translated(Cylinder(0.16f, 0.18f, 12), {0, -0.09f, 0}), Palette::Sand);
    Assembly wheel;
    wheel.Add(tyre).Add(hub, 1);
    // The wheel is turned around Y, and this lays its axle along X, as the car needs it.
    return Transformed(wheel.Build("Wheel"), glm::mat4_cast(Math::Euler(0, 0, 90)));
}

MeshData Lighthouse() {
    // Points at every band's edge, so that the bands can be painted face by face.
    MeshData tower = Lathe({{0, 0},
                            {1.4f, 0},
                            {1.3f, 2.5f},
                            {1.2f, 5},
                            {1.1f, 7.5f},
                            {0.95f, 9.8f},
                            {1.3f, 10.0f},
                            {1.3f, 10.3f},
                            {0.7f, 10.3f},
                            {0.7f, 11.4f},
                            {0.9f, 11.5f},
                            {0, 12.3f}},
                           {.Segments = 14});
    Paint(tower, Palette::White);
    // Between the rings at 2.5 and 5 a triangle's centre is at about 3.33 or 4.17, so testing the
    // centre's height takes whole bands and leaves the ones beside them alone.
    PaintFacesWhere(tower, Palette::Brick,
                    [](Vec3 c, Vec3) { return (c.y > 2.5f && c.y < 5) || (c.y > 7.5f && c.y < 9.8f) || c.y > 11.45f; });
    PaintFacesWhere(tower, Palette::Glass, [](Vec3 c, Vec3) { return c.y > 10.3f && c.y < 11.4f; });
    return WithGround(tower, 5);
}

MeshData Building() {
    Shape footprint{{{-3, -2}, {3, -2}, {3, 2}, {0, 2}, {0, 4}, {-3, 4}}, {}};
    MeshData block = Extrude(footprint, 9.6f, {.Axis = Axis::Y, .Bevel = 0.1f, .BevelSegments = 1});
    // Extra vertices low on the walls keep the ground shading near the foot instead of spreading
    // it up all 9.6 of the height.
    const float rows[] = {0.4f, 1.2f};
    SliceAtHeights(block, rows);
    PaintByFacing(block, {Palette::Slate, Palette::Brick, Palette::Brick});
    return WithGround(block, 10);
}

MeshData Car() {
    BodyProfile profile;
    profile.Top = {{-2.1f, 0.75f}, {-1.7f, 0.95f}, {-0.7f, 1.02f}, {-0.25f, 1.45f},
                   {1.0f, 1.48f},  {1.5f, 1.02f},  {2.1f, 0.9f}};
    // The arches are centred where the wheels go, at z = -1.35 and 1.35. Their size of 0.38 leaves
    // 0.04 around a wheel of radius 0.34, so these numbers must change together.
    profile.Bottom = UndersideWithArches(-2.1f, 2.1f, 0.3f, {-1.35f, 1.35f}, 0.38f);
    profile.HalfWidth = {{-2.1f, 0.78f}, {-1.85f, 0.88f}, {1.85f, 0.88f}, {2.1f, 0.8f}};
    profile.CornerRadius = 0.22f;
    profile.EndRadius = 0.25f;
    Assembly car;
    MeshData body = Painted(LoftBody(profile), Palette::Coral);
    // Glass above the waist, on the faces that look sideways, forwards or back rather than up.
    const float waist[] = {1.06f};
    SliceAtHeights(body, waist);
    // The limit of 0.75 sits just above the sloping screens. The one rising from (-0.7, 1.02) to
    // (-0.25, 1.45) has a normal with y about 0.72 and becomes glass, while the nearly flat roof,
    // close to 1, keeps the body colour.
    PaintFacesWhere(body, Palette::Glass, [](Vec3 c, Vec3 n) { return c.y > 1.06f && n.y < 0.75f; });
    car.Add(body);
    for (float z : {-1.35f, 1.35f})
        for (float x : {-0.72f, 0.72f}) car.Add(Wheel(), 0, Math::TRS({x, 0.34f, z}, Math::Identity, Vec3(1)));
    return WithGround(car.Build("Car"), 5);
}

MeshData Arm() {
    Path bones{{0, 0, 0}, {0.28f, -0.05f, 0}, {0.52f, 0.05f, 0}};
    Path path = SmoothPath(bones, 4);
    std::vector<float> scales;
    for (size_t i = 0; i < path.size(); ++i) {
        float t = float(i) / float(path.size() - 1);
        // There is one scale for each point of the smoothed path. The swept circle has radius 1,
        // so a scale is the radius itself: 0.065 at the start, about 0.037 at the end.
        scales.push_back(0.065f - 0.025f * t + 0.012f * std::sin(t * 6.0f));
    }
    MeshData arm = Sweep(Circle(1, 8), path, {.Scales = scales});
    BoneSegment segments[] = {{0, bones[0], bones[1]}, {1, bones[1], bones[2]}};
    SkinToBones(arm, segments);
    // Shows the weights: the upper arm teal, the forearm amber, blends between.
    for (size_t i = 0; i < arm.VertexCount(); ++i) {
        // With two bones the weights are taken to add up to 1, so when the first slot holds bone 1
        // with weight 0.7, the upper arm's share is 0.3. Colours are appended one per vertex, so
        // the arm must not be painted earlier.
        float upper = arm.Bones[i][0] == 0 ? arm.Weights[i][0] : 1 - arm.Weights[i][0];
        arm.Colors.push_back(Engine::Lerp(Color::Hex(0xFFB238), Color::Hex(0x2EC4B6), upper));
    }
    return arm;
}

MeshData Torso() {
    std::vector<Ring> sections;
    const float heights[] = {0.9f, 1.0f, 1.15f, 1.3f, 1.42f, 1.5f};
    const float widths[] = {0.17f, 0.16f, 0.15f, 0.18f, 0.2f, 0.08f};
    const float depths[] = {0.11f, 0.1f, 0.1f, 0.11f, 0.1f, 0.06f};
    // The three tables are read by the same index, so a new section needs an entry in each and a
    // higher count here. All rings have 10 points, which lets the loft join them point to point.
    for (int i = 0; i < 6; ++i) {
        Outline ring = Circle(1, 10);
        for (Vec2& p : ring) p *= Vec2(widths[i], depths[i]);
        sections.push_back(PlaceOutline(ring, {0, heights[i], 0}, Math::Right, Math::Forward));
    }
    return Painted(Loft(sections, {.CreaseDegrees = 70}), Color::Hex(0x2EC4B6));
}

MeshData KerbCorner() {
    Outline kerb{{0, 0}, {0.3f, 0}, {0.3f, 0.12f}, {0.27f, 0.15f}, {0, 0.15f}};
    Path path{{-2, 0, 0}, {0, 0, 0}};
    Path bend = ArcPath({0, 0, 1.5f}, 1.5f, 180, -90, 6);
    // The arc's first point is left out because the path already ends there, and a step of no
    // length has no direction to sweep along.
    path.insert(path.end(), bend.begin() + 1, bend.end());
    path.push_back({1.5f + 1.5f, 0, 1.5f});
    MeshData mesh = Painted(Sweep(kerb, path), Palette::Sand);
    return WithGround(mesh, 5);
}

MeshData Railing() {
    Path rail = SmoothPath({{-2, 1, 0}, {-0.7f, 1, 0.5f}, {0.7f, 1, -0.3f}, {2, 1, 0}}, 6);
    Assembly railing;
    railing.Add(Painted(Sweep(Circle(0.04f, 8), rail), Palette::Mint));
    // Posts stand at points of the smoothed rail, so they follow its curve. They are 1 high, which
    // ends them on the rail's centre line, hidden inside it.
    for (size_t i = 0; i < rail.size(); i += 3)
        railing.Add(Painted(Translated(Cylinder(0.025f, 1, 6), {rail[i].x, 0, rail[i].z}), Palette::Slate));
    return WithGround(railing.Build(), 4.5f);
}

MeshData Frame() {
    // The second outline is a hole, leaving a border of 0.15 on every side.
    Shape window{RoundedRectangle({1.2f, 1.6f}, 0.2f, 3), {RoundedRectangle({0.9f, 1.3f}, 0.1f, 3)}};
    return Painted(Extrude(window, 0.12f, {.Bevel = 0.03f, .BevelSegments = 2}), Palette::Sand);
}

MeshData HalfAndMirror() {
    // The right half of a rounded pod (x >= 0), pole to pole; the mirror supplies the left.
    std::vector<Ring> rings;
    const int lengthSteps = 10, halfSegments = 6;
    for (int i = 0; i <= lengthSteps; ++i) {
        float t = float(i) / lengthSteps, z = 2.4f * t - 1.2f;
        // The first sine brings the radius to nothing at both ends, and the second makes the pod
        // fuller towards +z: about 0.26 at t = 0.25 but 0.51 at t = 0.75.
        float r = std::sin(Math::Pi * t) * (0.55f - 0.2f * std::sin(2 * Math::Pi * t + 0.5f));
        // Each end is a single point. The index is tested rather than the radius, as the sine of
        // pi in floats is not exactly zero.
        if (i == 0 || i == lengthSteps) {
            rings.push_back({{0, 0, z}});
            continue;
        }
        Ring half;
        for (int k = 0; k <= halfSegments; ++k) {
            // Angles run from -90 to 90 degrees, so x is never meaningfully negative and both ends
            // of the half ring lie on the mirror plane. The rings stay open there, since closing
            // them would leave a wall inside the finished pod.
            float a = Math::Pi * (float(k) / halfSegments - 0.5f);
            half.push_back({r * std::cos(a), r * std::sin(a), z});
        }
        rings.push_back(half);
    }
    MeshData mesh = WithMirror(StitchRings(rings, {.ClosedRings = false, .CreaseDegrees = 60}), Axis::X, 60);
    return Painted(mesh, Palette::Glass);
}

struct Cell {
    const char* Name;
    std::function<MeshData()> Build;
};

TEST(ContactSheet, ShowsEveryShapeWithNoFaceTurnedInside) {
    const Cell cells[] = {
        {"rounded box",
         [] {
             return WithGround(Painted(Translated(Box({1, 1, 1}, 0.2f, 3), {0, 0.5f, 0}), Palette::Sand), 2);
         }},
        {"chamfered box",
         [] {
             return Painted(Box({1.4f, 0.8f, 1}, 0.12f, 1), Palette::Mint);
         }},
        {"cylinder", [] { return Painted(Cylinder(0.5f, 1.2f, 12), Palette::Glass); }},
        {"sphere", [] { return Painted(Sphere(0.6f, 12, 8), Palette::Coral); }},
        {"capsule", [] { return Painted(Capsule(0.3f, 1.6f, 10, 3), Palette::Sand); }},
        {"ramp",
         [] {
             return WithGround(Painted(Wedge({2, 0.8f, 3}), Palette::Asphalt), 4);
         }},
        {"slab",
         [] {
             return Painted(RoundedSlab({2, 1.2f}, 0.15f, 0.35f, 4), Palette::Slate);
         }},
        {"hydrant", Hydrant},
        {"lamp post", LampPost},
        {"wheel", Wheel},
        {"lighthouse", Lighthouse},
        {"building", Building},
        {"car", Car},
        {"arm weights", Arm},
        {"torso", Torso},
        {"kerb", KerbCorner},
        {"railing", Railing},
        {"window frame", Frame},
        {"mirrored half", HalfAndMirror},
        {"simplified sphere", [] { return Painted(Simplified(Sphere(0.6f, 24, 16), 0.3f, 0.05f), Palette::Coral); }},
    };
    const int cell = 256, columns = 5;
    // Rounds up, so a last row that is only partly filled still gets its space.
    const int rows = (int(std::size(cells)) + columns - 1) / columns;
    Testing::SoftRaster sheet(cell * columns, cell * rows);
    sheet.Clear();
    for (int i = 0; i < int(std::size(cells)); ++i) {
        MeshData mesh = cells[i].Build();
        // A broken mesh ends the test before it is drawn, and then no sheet is written. The two
        // checks after drawing let the test go on, so the picture is still there to look at when
        // they fail.
        ASSERT_EQ(mesh.Validate(), "") << cells[i].Name;
        int left = (i % columns) * cell, top = (i / columns) * cell;
        sheet.Draw(mesh, left, top, cell);
        EXPECT_LT(sheet.BackFaceShare(left, top, cell), 0.001f) << cells[i].Name;
        // An empty cell has no faces turned the wrong way, so this check keeps a shape that drew
        // nothing from passing.
        EXPECT_GT(sheet.CoveredShare(left, top, cell), 0.05f) << cells[i].Name;
    }
    // The folder is found from the running program, not the working directory: a program at
    // /build/bin/x writes to /build/screenshots. Reading /proc ties this to Linux.
    auto folder = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    auto file = (folder / "art-kit.png").string();
    ASSERT_TRUE(sheet.WritePng(file));
}

} // namespace
