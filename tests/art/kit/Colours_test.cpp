// Vertex colours: painting, ground and corner darkening, and the slices that keep darkening near the ground.

#include "art/kit/Assembly.h"
#include "art/kit/Extrude.h"
#include "art/kit/KitChecks.h"
#include "art/kit/Occlusion.h"
#include "art/kit/Paint.h"
#include "art/kit/Palette.h"
#include "art/kit/Primitives.h"
#include "art/kit/Slice.h"
#include "art/kit/Topology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace Art;

// Small meshes are built, coloured by the painting and occlusion calls, then checked vertex by
// vertex. The occlusion tests reduce each colour to the sum of its channels, and three of them
// share one sliced wall. Cuts come before colouring, because colour lives on vertices and detail
// can only appear where there are vertices to hold it. Tests pick vertices by position and normal,
// so they don't rely on the order of vertices in a mesh.
float Brightness(Color c) { return c.r + c.g + c.b; }

// Mean brightness of the vertices whose position `where` picks.
template <typename Where>
float MeanBrightness(const MeshData& mesh, Where where) {
    float sum = 0;
    int count = 0;
    for (size_t i = 0; i < mesh.VertexCount(); ++i)
        if (where(mesh.Positions[i], mesh.Normals[i])) sum += Brightness(mesh.Colors[i]), ++count;
    // An empty pick fails the test but doesn't stop it, so the return still has to guard the
    // division.
    EXPECT_GT(count, 0);
    return count ? sum / float(count) : 0;
}

// The box is raised by half its height, so its foot is at y = 0 and its top at y = 3. The rows at
// 0.3 and 1 put vertices between the two; without them the darkening at the foot would fade over
// the whole height, and a sample at 0.3 would find nothing.
MeshData Wall() {
    MeshData wall = Translated(Box({4, 3, 0.3f}), {0, 1.5f, 0});
    const float rows[] = {0.3f, 1.0f};
    SliceAtHeights(wall, rows);
    Paint(wall, Palette::Sand);
    return wall;
}

TEST(Occlusion, DarkensAWallWhereItMeetsTheGroundAndNotAtItsTop) {
    MeshData wall = Wall();
    BakeOcclusion(wall, {.GroundHeight = 0.0f});
    // Corner positions are shared with the top, bottom and end faces, so the normal is tested too
    // and only the side facing -Z counts.
    auto face = [](float y) { return [y](Vec3 p, Vec3 n) { return n.z < -0.99f && std::abs(p.y - y) < 1e-4f; }; };
    float foot = MeanBrightness(wall, face(0)), knee = MeanBrightness(wall, face(0.3f)),
          top = MeanBrightness(wall, face(3));
    EXPECT_LT(foot, knee);
    EXPECT_LT(knee, top);
    EXPECT_NEAR(top, Brightness(Palette::Sand), 1e-4f); // nothing within reach above the wall's top
    // With no ground given, only the wall itself can shade, and its face sees none of it.
    MeshData floating = Wall();
    BakeOcclusion(floating);
    EXPECT_NEAR(MeanBrightness(floating, face(0)), Brightness(Palette::Sand), 1e-4f);
}

TEST(Occlusion, DarkensTheInsideOfACornerMoreThanTheOutside) {
    // An L-shaped block: the inner corner at (1, 1) looks at two walls; the outer corner at (0, 0) at none.
    MeshData block = Extrude({{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, {}}, 2, {.Axis = Axis::Y});
    const float rows[] = {1.0f};
    SliceAtHeights(block, rows);
    BakeOcclusion(block);
    auto at = [](float x, float z) {
        return [x, z](Vec3 p, Vec3) {
            return std::abs(p.x - x) < 1e-4f && std::abs(p.z - z) < 1e-4f && std::abs(p.y - 1) < 1e-4f;
        };
    };
    // The margin is on the sum of three channels, so 0.2 is about 0.07 for each.
    EXPECT_LT(MeanBrightness(block, at(1, 1)), MeanBrightness(block, at(0, 0)) - 0.2f);
}

TEST(Occlusion, GivesTheSameColoursEveryTime) {
    MeshData a = Wall(), b = Wall();
    BakeOcclusion(a, {.GroundHeight = 0.0f, .Surroundings = nullptr});
    BakeOcclusion(b, {.GroundHeight = 0.0f, .Surroundings = nullptr});
    ASSERT_EQ(a.Colors.size(), b.Colors.size());
    // Comparing bytes catches even a difference in rounding. The sizes are asserted first because
    // the same length is read from both arrays.
    EXPECT_EQ(0, std::memcmp(a.Colors.data(), b.Colors.data(), a.Colors.size() * sizeof(Color)));
}

TEST(Occlusion, CountsSurroundingGeometryWithoutChangingIt) {
    // The neighbour spans z from -0.95 to -0.65 and the wall starts at -0.15, which leaves a gap
    // of 0.5 between them.
    MeshData wall = Wall(), neighbour = Translated(Box({4, 3, 0.3f}), {0, 1.5f, -0.8f});
    MeshData before = neighbour;
    std::vector<float> alone = MeasureOcclusion(wall), beside = MeasureOcclusion(wall, {.Surroundings = &neighbour});
    float sumAlone = 0, sumBeside = 0;
    for (size_t i = 0; i < alone.size(); ++i) sumAlone += alone[i], sumBeside += beside[i];
    EXPECT_GT(sumBeside, sumAlone + 1);
    EXPECT_EQ(neighbour.Positions, before.Positions);
}

TEST(Paint, GradientsAndFacingFollowHeightAndNormals) {
    MeshData box = Translated(Box({1, 2, 1}), {0, 1, 0});
    PaintHeightGradient(box, Color(0, 0, 0), Color(1, 1, 1));
    for (size_t i = 0; i < box.VertexCount(); ++i) EXPECT_NEAR(box.Colors[i].r, box.Positions[i].y / 2, 1e-5f);
    PaintByFacing(box, {Palette::Slate, Palette::Brick, Palette::Asphalt});
    for (size_t i = 0; i < box.VertexCount(); ++i) {
        float y = box.Normals[i].y;
        Color expected = y > 0.5f ? Palette::Slate : y < -0.5f ? Palette::Asphalt : Palette::Brick;
        EXPECT_NEAR(box.Colors[i].g, expected.g, 1e-5f) << "normal y " << y;
    }
    // Shading scales the colour already there, so the expected values need a copy from before it.
    // With strength 0.5 over heights 0 to 2, a vertex at y = 0 keeps half its colour and one at y
    // = 2 keeps it all.
    std::vector<Color> before = box.Colors;
    ShadeTowardsGround(box, 0.5f, 0, 2);
    for (size_t i = 0; i < box.VertexCount(); ++i) {
        float expected = before[i].r * (1 - 0.5f * (1 - box.Positions[i].y / 2));
        EXPECT_NEAR(box.Colors[i].r, expected, 1e-5f);
    }
}

TEST(Paint, AMaterialsColourStaysOnItsOwnTriangles) {
    Assembly lamp;
    lamp.Add(Cylinder(0.05f, 3, 6), 0).Add(Translated(Sphere(0.2f, 8, 6), {0, 3.5f, 0}), 1);
    MeshData mesh = lamp.Build();
    Paint(mesh, Palette::Slate);
    PaintMaterial(mesh, 1, Palette::Sand);
    // The sphere's lowest point is 3.5 - 0.2 = 3.3 and the pole is 3 long, so height alone tells
    // the two materials apart.
    for (size_t i = 0; i < mesh.VertexCount(); ++i)
        EXPECT_EQ(mesh.Colors[i], mesh.Positions[i].y > 3.1f ? Palette::Sand : Palette::Slate);
}

TEST(Paint, FacePaintingGivesCrispBandsAndKeepsTheMeshClosed) {
    MeshData tower = Translated(Box({1, 3, 1}), {0, 1.5f, 0});
    const float bands[] = {1.0f, 2.0f};
    // Faces are chosen by their centre, so the cuts must come first. A side triangle between the
    // rows at 1 and 2 has its centre at about 1.33 or 1.67, well inside the band.
    SliceAtHeights(tower, bands);
    Paint(tower, Palette::White);
    PaintFacesWhere(tower, Palette::Brick, [](Vec3 centre, Vec3) { return centre.y > 1 && centre.y < 2; });
    EXPECT_TRUE(Testing::IsClosedOutwardSolid(tower));
    // The band's edges carry both colours, on separate vertices, so nothing blends across them.
    int white = 0, brick = 0;
    for (size_t i = 0; i < tower.VertexCount(); ++i)
        if (std::abs(tower.Positions[i].y - 1) < 1e-4f) (tower.Colors[i] == Palette::Brick ? brick : white)++;
    EXPECT_GT(white, 0);
    EXPECT_GT(brick, 0);
}

TEST(Slicing, AddsRowsOfVerticesAndLeavesTheSolidAsItWas) {
    MeshData box = Translated(Box({2, 3, 1}, 0.1f, 2), {0, 1.5f, 0});
    float volume = SignedVolume(box);
    // The repeated 1.0 checks that cutting where a row of vertices already lies doesn't open the
    // solid or change its volume.
    const float rows[] = {0.25f, 1.0f, 1.0f, 2.5f};
    SliceAtHeights(box, rows);
    EXPECT_TRUE(Testing::IsClosedOutwardSolid(box));
    EXPECT_NEAR(SignedVolume(box), volume, 1e-4f);
    for (float y : rows) {
        bool found = false;
        for (Vec3 p : box.Positions) found |= std::abs(p.y - y) < 1e-6f;
        EXPECT_TRUE(found) << y;
    }
}

} // namespace
