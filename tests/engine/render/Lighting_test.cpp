// Light, shadow, fog and sky, judged from pixels of small scenes.

#include "RenderTest.h"

#include "engine/render/BlobShadow.h"

using namespace Engine;
using namespace Testing;

namespace {

// The tests share one pattern: build a scene, take a Shot(), which runs a frame before reading it
// back, then compare the pixels that PixelOf finds for chosen world points. PixelOf projects the
// point without testing depth, so a sample point must be in plain view of the camera.
class LightingTest : public RenderTest {
protected:
    MeshRenderer& Ground(float size = 200) {
        return AddMesh("Ground", Mesh::Make(MeshShapes::Grid({size, size}, 8)), Material::Make(Color::Hex(0xE9D8B4)));
    }
};

TEST_F(LightingTest, TheSkyFillsTheTopAndTheSunlitSideIsBrighterThanTheShadedSide) {
    // The vector is about one unit long, so the cosine between a face's normal and the sun is
    // about 0.8 on the -x side and 0.33 on the -z side. The camera sees both.
    Vec3 sunTravel = Math::Normalize(Vec3(0.8f, -0.5f, 0.33f));
    AddSun(sunTravel);
    Ground();
    // Mid grey, so that neither side is bright enough to be rolled off.
    AddMesh("Box", Mesh::Make(MeshShapes::Box({4, 4, 4})), Material::Make({0.5f, 0.5f, 0.5f}), {0, 2, 10});
    Camera& camera = AddCamera({-7, 3, 3}, {0, 2, 10});
    Image image = Shot();
    Save(image, "lit_and_shaded_sides");

    // Row 0 is the top of the image, which is why PixelOf flips the upward screen y before it
    // reads a pixel.
    Color top = image.At(image.Width / 2, 0);
    EXPECT_GT(top.b, top.r + 0.1f) << "the zenith is blue";
    EXPECT_FALSE(Near(top, camera.Background, 0.02f)) << "the sky is drawn, not the clear colour";
    // The box spans x from -2 to 2 and z from 8 to 12, so both sample points sit a centimetre
    // outside the face they stand for.
    Color lit = PixelOf(image, camera, {-2.01f, 2, 10});  // faces -x, towards the sun
    Color shaded = PixelOf(image, camera, {0, 2, 7.99f}); // faces -z, away from it
    EXPECT_GT(Luma(lit), Luma(shaded) + 0.15f);
    EXPECT_GT(shaded.b / shaded.r, lit.b / lit.r) << "shade is cooler than sunlight";
}

TEST_F(LightingTest, ShadowMapsDarkenTheGroundBehindACasterOnlyAtTheUpperQualityLevels) {
    Vec3 sunTravel = Math::Normalize(Vec3(0.5f, -0.6f, 0.62f));
    AddSun(sunTravel);
    Ground();
    AddMesh("Tower", Mesh::Make(MeshShapes::Box({2, 10, 2})), Material::Make(Color::Hex(0x46546B)), {0, 5, 10});
    // Where the sun's ray past the tower's middle meets the ground, and the same distance on the sunny side.
    Vec3 shadowed = Vec3(0, 5, 10) + sunTravel * (5 / -sunTravel.y);
    // Going down 5 m along the ray gives a ground point near (4.2, 0, 15.2). Going the same way
    // backwards climbs to y = 10 near (-4.2, 10, 4.8), so the height has to be put back to 0.
    Vec3 sunny = Vec3(0, 5, 10) - sunTravel * (5 / -sunTravel.y);
    sunny.y = 0;
    Camera& camera = AddCamera({-14, 16, 2}, {0, 0, 10});

    struct Case {
        int Level;
        bool Shadow;
    };
    for (Case c : {Case{9, true}, Case{8, true}, Case{7, false}, Case{6, false}}) {
        // The level must be set before Shot(), whose frame then runs with it. SetUp returns to
        // level 9 for the next test.
        Quality::SetLevel(c.Level);
        Image image = Shot();
        Save(image, "shadow_level_" + std::to_string(c.Level));
        float dark = Luma(PixelOf(image, camera, shadowed)), light = Luma(PixelOf(image, camera, sunny));
        if (c.Shadow)
            EXPECT_LT(dark, light - 0.12f) << "level " << c.Level;
        else
            EXPECT_NEAR(dark, light, 0.02f) << "level " << c.Level << " has no shadow map";
    }
}

TEST_F(LightingTest, ATowerBehindTheCameraStillShadowsTheGroundAhead) {
    // The sun low behind the eye: the tower is out of view, its shadow runs forward along the street.
    Vec3 sunTravel = Math::Normalize(Vec3(0, -0.5f, 1));
    AddSun(sunTravel);
    Ground();
    AddMesh("Tower", Mesh::Make(MeshShapes::Box({2, 20, 2})), Material::Make(Color::Hex(0x46546B)), {0, 10, -6});
    Camera& camera = AddCamera({0, 3, 0}, {0, 0, 20});
    Image image = Shot();
    Save(image, "shadow_from_behind");
    // This guards the premise. With the tower in view, the test would also pass for a renderer
    // that drops casters outside the camera's frustum.
    ASSERT_FALSE(camera.GetFrustum().Intersects(Bounds::FromCenter({0, 10, -6}, {2, 20, 2})));
    // The ray falls 10 m while it travels 20 m forward, so the shadowed point is (0, 0, 14). The
    // sunny point lies 6 m to the side, well clear of a tower 2 m wide.
    Vec3 shadowed = Vec3(0, 10, -6) + sunTravel * (10 / -sunTravel.y), sunny = shadowed + Vec3(6, 0, 0);
    EXPECT_LT(Luma(PixelOf(image, camera, shadowed)), Luma(PixelOf(image, camera, sunny)) - 0.12f);
}

TEST_F(LightingTest, BlobShadowsShowOnlyWithoutShadowMaps) {
    AddSun();
    Ground();
    // The object has no mesh, so at level 9 it has nothing to cast into the shadow map and the
    // same point serves as the unshadowed reference.
    SceneObject& person = SceneObject::Create("Person");
    person.GetTransform().SetPosition({0, 0, 8});
    person.Add<BlobShadow>().Radius = 1.5f;
    Camera& camera = AddCamera({0, 6, 2}, {0, 0, 8});
    Quality::SetLevel(6);
    Color blob = PixelOf(Shot(), camera, {0, 0, 8});
    Quality::SetLevel(9);
    Color none = PixelOf(Shot(), camera, {0, 0, 8});
    EXPECT_LT(Luma(blob), Luma(none) - 0.15f);
}

TEST_F(LightingTest, FogTurnsFarSurfacesIntoTheHorizonColourByTheFarClip) {
    AddSun();
    Camera& camera = AddCamera({0, 2, 0}, {0, 2, 10});
    camera.FarClip = 250;
    Atmosphere& air = Atmosphere::Current();
    air.FogStart = 20;
    // Fog is complete at 125 m. Atmosphere is shared state, but SetUp resets it before each test.
    air.FogEnd = camera.FarClip / 2; // how the game's quality levels set it
    auto wall = [&](float x, float distance, float width, uint32_t colour) {
        AddMesh("Wall", Mesh::Make(MeshShapes::Box({width, 4, 1})), Material::Make(Color::Hex(colour)),
                {x, 2, distance});
    };
    // 237.5 m is past the end of the fog yet inside the far clip, so the wall is still drawn. The
    // near wall's face at 9.5 m is before FogStart.
    float far = camera.FarClip * 0.95f;
    wall(-3, 10, 2, 0xB5573F);
    wall(0, far, far, 0x46546B);
    Image image = Shot();
    Save(image, "fog");
    Color nearWall = PixelOf(image, camera, {-3, 2, 9.49f});
    // The line of sight to x = 20 passes the near wall's depth at about x = 0.8, clear of that
    // wall, which spans -4 to -2.
    Color farWall = PixelOf(image, camera, {20, 2, far - 0.51f});
    EXPECT_TRUE(Near(farWall, air.FogColor)) << farWall.r << " " << farWall.g << " " << farWall.b;
    EXPECT_FALSE(Near(nearWall, air.FogColor, 0.1f)) << "fog starts further out";
    EXPECT_TRUE(Near(air.FogColor, air.Horizon, 0.01f)) << "fog and horizon share a colour";
}

} // namespace
