// The whole look in one scene: an island town in late sun with a beach, sea, shadows, smoke and a bending
// tube. These pictures are for people to look at; the checks only catch a frame that is plainly broken.

#include "RenderTest.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Cloth.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Water.h"
#include "engine/scene/Time.h"

using namespace Engine;
using namespace Testing;

namespace {

/// Ground that rises out of the sea: a beach ring around a grassy plateau.
MeshData Island(float radius) {
    MeshData ground = MeshShapes::Grid({radius * 3, radius * 3}, 96);
    // The loop writes colours by vertex index, so there must be one for each position.
    ground.Colors.resize(ground.Positions.size());
    for (size_t i = 0; i < ground.Positions.size(); ++i) {
        Vec3& p = ground.Positions[i];
        // Stretching z by 1.2 makes the island an ellipse: the distance that x reaches at 60 m, z
        // reaches at 50 m.
        float d = glm::length(Vec2(p.x, p.z * 1.2f));
        // For a radius of 60 the ground starts to drop at 45 m and reaches -5 at 75 m. With the
        // sea at -0.4 the shoreline falls at about 51 m.
        float t = Math::SmoothStep(0, 1, (d - radius * 0.75f) / (radius * 0.5f));
        p.y = Math::Lerp(0.2f, -5.0f, t);
        Color grass = Color::Hex(0x7FB069), sand = Color::Hex(0xE9D8B4);
        // Grass gives way to sand between about 37 and 44 m, so the ground is all sand before it
        // starts to slope.
        ground.Colors[i] = Lerp(grass, sand, Math::SmoothStep(0, 1, (d - radius * 0.62f) / (radius * 0.12f)));
    }
    // Must follow the height changes, or the normals would still describe the flat grid.
    ground.ComputeNormals();
    return ground;
}

/// Flies in a circle above the road, for the trail.
class Circler : public Component {
    // The angle grows by 2.5 radians a second, so a lap of the 3 m circle takes about 2.5 s. The
    // height swings between 2 and 3 m twice a lap.
    void OnFrame() override {
        float t = float(Time::Now()) * 2.5f;
        GetTransform().SetPosition({-1 + 3 * std::cos(t), 2.5f + 0.5f * std::sin(t * 2), 3 + 3 * std::sin(t)});
    }
};

class PictureTest : public RenderTest {
protected:
    // Fills the world with the whole scene, for each test to add its own camera. It writes the
    // shared Atmosphere, so a test that wants other fog must set it after this call.
    void BuildTown() {
        Atmosphere::Current().FogStart = 40;
        // Half of the 650 m far clip that the wide views use, so distant surfaces have faded
        // completely before they are clipped.
        Atmosphere::Current().FogEnd = 325;
        AddSun({0.8f, -0.45f, 0.3f});
        // Each call makes a new material. White leaves the colours baked into the vertices
        // untinted.
        auto plain = [](uint32_t hex) { return Material::Make(Color::Hex(hex)); };
        AddMesh("Island", Mesh::Make(Island(60)), plain(0xFFFFFF));

        struct Block {
            Vec3 Position, Size;
            uint32_t Color;
        };
        const Block blocks[] = {
            {{-8, 0, 14}, {7, 12, 7}, 0xE8836B}, {{2, 0, 20}, {6, 22, 6}, 0x6FA8C7},
            {{12, 0, 12}, {8, 8, 6}, 0xB5573F},  {{-18, 0, 26}, {6, 16, 8}, 0x9CCFB8},
            {{20, 0, 28}, {7, 30, 7}, 0x46546B}, {{-2, 0, 34}, {9, 10, 9}, 0xE9D8B4},
            {{10, 0, 40}, {6, 40, 6}, 0x6FA8C7}, {{-14, 0, 44}, {8, 26, 8}, 0xE8836B},
        };
        // StandingBox puts the foot at y = 0, so a block's position is the middle of its base.
        // That base lies under the pavement, whose top is at 0.3.
        for (const Block& b : blocks) {
            auto& r =
                AddMesh("Block", Mesh::Make(StandingBox(b.Size, Color::Hex(b.Color))), plain(0xFFFFFF), b.Position);
            r.Static = true;
        }
        // Pavement under the blocks, and a road across the front.
        AddMesh("Plaza", Mesh::Make(MeshShapes::Box({56, 0.2f, 50}, Color::Hex(0xD9C9A6))), plain(0xFFFFFF),
                {0, 0.2f, 29})
            .Static = true;
        // Boxes are centred on their position, so the overlapping slabs top out at 0.275 for the
        // kerb, 0.3 for the plaza and 0.31 for the road. Equal heights would flicker where they
        // overlap.
        AddMesh("Kerb", Mesh::Make(MeshShapes::Box({60, 0.15f, 9}, Color::Hex(0xC9C2B4))), plain(0xFFFFFF),
                {0, 0.2f, 6})
            .Static = true;
        // Identical bollards along the kerb, drawn as instances of one mesh.
        AddMesh("Road", Mesh::Make(MeshShapes::Box({60, 0.1f, 6}, Color::Hex(0x3B4048))), plain(0xFFFFFF),
                {0, 0.26f, 6})
            .Static = true;
        // Made once, outside the loop, so that all twelve renderers hold the same mesh and
        // material. Making them inside would give each bollard its own copy and leave nothing to
        // instance.
        auto bollard = Mesh::Make(StandingBox({0.3f, 1.0f, 0.3f}, Color::Hex(0xFFB238)));
        auto bollardMaterial = plain(0xFFFFFF);
        for (int i = 0; i < 12; ++i)
            AddMesh("Bollard", bollard, bollardMaterial, {-15.0f + 2.6f * float(i), 0.28f, 2.0f});

        SceneObject& sea = SceneObject::Create("Sea");
        sea.GetTransform().SetPosition({0, -0.4f, 0});
        sea.Add<Water>().Size = {900, 900};

        auto& tube = AddTube({-5.5f, 0.2f, 0}, Material::Make(Color::Hex(0x2EC4B6)));
        // AddTube binds the skin to the straight pose before it returns, so turning the upper bone
        // afterwards bends the tube. Turned before binding, the bend would become the rest shape.
        tube.Bones[1]->SetLocalEuler({0, 0, -50});
        // A flag on a pole, streaming in the sea breeze.
        AddMesh("Pole", Mesh::Make(StandingBox({0.12f, 5, 0.12f}, Color::Hex(0xC9C2B4))), plain(0xFFFFFF),
                {-9, 0.2f, 1});
        SceneObject& flag = SceneObject::Create("Flag");
        flag.GetTransform().SetPose({-9, 4.5f, 1}, Math::Euler(0, 0, 90)); // pinned along the pole, under its top
        auto& cloth = flag.Add<Cloth>();
        cloth.Size = {1.4f, 2.4f};
        cloth.Wind = {-11, 0, 7.5f};
        auto flagColour = Material::Make(Color::Hex(0xFFB238));
        flagColour->VertexColors = false;
        cloth.SetMaterial(flagColour);

        SceneObject& hero = SceneObject::Create("HeroBlob");
        // The same spot as the tube's foot, so the blob lies under the tube when there is no
        // shadow map.
        hero.GetTransform().SetPosition({-5.5f, 0.2f, 0});
        hero.Add<BlobShadow>();

        SceneObject& smoke = SceneObject::Create("Smoke");
        smoke.GetTransform().SetPosition({4, 0.3f, 4});
        // Particles leave along the emitter's forward axis, so the smoke has to point up to rise.
        smoke.GetTransform().SetForward(Math::Up);
        auto& particles = smoke.Add<ParticleSystem>();
        auto smokeMaterial = Material::Make({1, 1, 1, 1}, ShaderKind::Unlit);
        smokeMaterial->Blend = BlendMode::Fade;
        smokeMaterial->MainTexture = SoftDot();
        particles.SetMaterial(smokeMaterial);
        // At 40 a second and about two seconds of life, roughly 80 puffs are alive once the
        // emitter has settled.
        particles.Rate = 40;
        particles.StartSpeed = {1.5f, 2.5f};
        particles.StartSize = {0.6f, 1.0f};
        particles.StartLifetime = {1.5f, 2.5f};
        // The alpha ends at 0 so that a puff has faded out by the time it dies, rather than
        // vanishing while visible.
        particles.ColorOverLife = {{0.5f, 0.5f, 0.55f, 0.9f}, {0.75f, 0.75f, 0.78f, 0.5f}, {0.9f, 0.9f, 0.9f, 0}};
        particles.SizeOverLife = Curve::Linear(0, 0.6f, 1, 2.2f);
        particles.Bursts = {{0, 20}};

        SceneObject& sparks = SceneObject::Create("Sparks");
        sparks.GetTransform().SetPosition({1, 1.2f, 3});
        sparks.GetTransform().SetForward({0.2f, 1, -0.3f});
        auto& spray = sparks.Add<ParticleSystem>();
        // One material object serves the sparks, the laser and the trail, so a change to it shows
        // in all three.
        auto glow = Material::Make({1, 0.8f, 0.4f, 1}, ShaderKind::Unlit);
        glow->Blend = BlendMode::Additive;
        glow->MainTexture = SoftDot();
        spray.SetMaterial(glow);
        spray.Rate = 120;
        // Gravity pulls the sparks back down, turning the upward spray into arcs.
        spray.Gravity = 1;
        spray.StartSpeed = {4, 7};
        spray.StartSize = {0.08f, 0.15f};
        spray.StartLifetime = {0.4f, 0.8f};
        spray.ColorOverLife = {{1, 1, 0.8f, 1}, {1, 0.5f, 0.1f, 0}};

        SceneObject& laser = SceneObject::Create("Laser");
        auto& line = laser.Add<LineRenderer>();
        line.SetMaterial(glow);
        line.Positions = {{-12, 1.5f, 1}, {-6, 1.4f, 9}};
        line.StartColor = {1, 0.3f, 0.3f, 1};
        line.EndColor = {1, 0.6f, 0.2f, 0.6f};
        line.StartWidth = line.EndWidth = 0.12f;

        // A trail behind something that circles over the road.
        SceneObject& flyer = SceneObject::Create("Flyer");
        auto& trail = flyer.Add<TrailRenderer>();
        trail.SetMaterial(glow);
        // At the flyer's 2.5 radians a second, 0.8 s of trail covers 2 radians, just under a third
        // of the circle.
        trail.Lifetime = 0.8f;
        trail.StartWidth = 0.3f;
        trail.StartColor = {0.4f, 0.9f, 1, 1};
        trail.EndColor = {0.2f, 0.5f, 1, 0};
        flyer.Add<Circler>();
    }

    // Builds a white dot whose alpha fades smoothly from the middle to nothing at the rim. Each
    // call returns a new texture.
    static std::shared_ptr<Texture> SoftDot() {
        constexpr int size = 32;
        // Every byte starts at 255, so the colour channels stay white and the loop has to write
        // just the alpha.
        std::vector<uint8_t> pixels(size * size * 4, 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Maps pixel centres to -1..1 on both axes; the half pixel keeps the dot
                // symmetric. Pixel 16 gives 0.03 and an alpha near 255, while a corner lies at
                // about 1.37, beyond the rim, and gets 0.
                float r = glm::length((Vec2(float(x), float(y)) + 0.5f) / float(size) * 2.0f - 1.0f);
                pixels[size_t(y * size + x) * 4 + 3] = uint8_t(255 * Math::SmoothStep(1, 0, r));
            }
        return std::make_shared<Texture>(size, size, std::move(pixels), Texture::Filter::Linear, Texture::Wrap::Clamp);
    }
};

TEST_F(PictureTest, TheTownRendersAtSixteenByNineAndFourByThree) {
    BuildTown();
    Camera& camera = AddCamera({-16, 5, -14}, {2, 5, 16});
    camera.FarClip = 650;
    struct Frame {
        IVec2 Size;
        const char* Name;
    };
    for (const Frame& frame : {Frame{{640, 360}, "town_16x9"}, Frame{{480, 360}, "town_4x3"}}) {
        // The size is set before the frames run, so the camera and the capture both use the new
        // shape. The second pass continues in the same world, with the smoke already risen.
        Screen::SetSize(frame.Size.x, frame.Size.y);
        Frames(120); // let the smoke rise
        Image image = graphics->Capture();
        // The sizes are asserted first because the checks below pick pixels by position.
        ASSERT_EQ(image.Width, frame.Size.x);
        ASSERT_EQ(image.Height, frame.Size.y);
        Save(image, frame.Name);
        Color top = image.At(image.Width / 2, 2);
        EXPECT_GT(top.b, top.r) << "blue sky at the top of " << frame.Name;
        EXPECT_GT(graphics->Stats().DrawCalls, 5u);
    }
}

TEST_F(PictureTest, TheBeachFromTheAirShowsShallowWaterAndTheSkyline) {
    BuildTown();
    Camera& camera = AddCamera({-62, 22, -58}, {-10, 0, 0});
    camera.FarClip = 650;
    Screen::SetSize(640, 360);
    Frames(60);
    // The tile is smaller than the picture, so it takes several to cover it. The setting ends with
    // this test, as SetUp makes a new Graphics.
    graphics->CaptureTileSize = 400;    // drawn in tiles: seams would show in the sky and the sea
    Image image = graphics->Capture(2); // at twice the screen, as for store pictures
    ASSERT_EQ(image.Width, 1280);
    Save(image, "beach_from_the_air_2x");
}

TEST_F(PictureTest, AFlagStreamsInTheBreezeBesideTheBentTube) {
    BuildTown();
    AddCamera({-13, 3.5f, -5}, {-8, 3.2f, 1.5f});
    Screen::SetSize(640, 360);
    // Gives the cloth time to swing out from its starting pose into the wind.
    Frames(90);
    Save(graphics->Capture(), "flag_closeup");
}

TEST_F(PictureTest, TheTownAtLowQualityHasBlobsInsteadOfShadowMaps) {
    BuildTown();
    Quality::SetLevel(6);
    Camera& camera = AddCamera({-10, 6, -6}, {-2, 1, 6});
    camera.FarClip = 180;
    // Half of this camera's shorter far clip, replacing the 325 that BuildTown set.
    Atmosphere::Current().FogEnd = 90;
    Screen::SetSize(640, 360);
    Frames(120);
    Save(graphics->Capture(), "town_low_quality");
}

} // namespace
