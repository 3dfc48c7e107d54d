// What reaches the picture: skinning, blending and overrides, water, filters, captures, render textures,
// aspect ratios, and what a frame costs in draw calls.

#include "RenderTest.h"

#include "engine/render/DynamicGeometry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Water.h"
#include "engine/render/WorldText.h"
#include "engine/render/gl/Gl.h"

using namespace Engine;
using namespace Testing;

namespace {

class DrawingTest : public RenderTest {
protected:
    static std::shared_ptr<Material> Flat(Color color) {
        auto material = Material::Make(color, ShaderKind::Unlit);
        material->VertexColors = false;
        return material;
    }
    /// A camera on a plain background (no sky, no fog), for exact colours.
    Camera& PlainCamera(Vec3 position, Vec3 lookAt, Color background = {0, 0, 1, 1}) {
        Atmosphere::Current().Fog = false;
        Camera& camera = AddCamera(position, lookAt);
        camera.Clear = ClearMode::SolidColor;
        camera.Background = background;
        return camera;
    }
};

TEST_F(DrawingTest, BendingABoneMovesTheSkinnedVerticesOnTheGpu) {
    Camera& camera = PlainCamera({0, 1.5f, -6}, {0, 1.5f, 0});
    camera.Orthographic = true;
    camera.OrthographicSize = 2;
    auto& tube = AddTube({0, 0, 0}, Flat({1, 0, 0, 1}));
    Vec3 tip{0, 1.9f, 0}, bentTip{-0.9f, 1.0f, 0}; // where the tip goes when the upper half turns 90° to -x
    Image straight = Shot();
    EXPECT_TRUE(Near(PixelOf(straight, camera, tip), {1, 0, 0, 1}));
    EXPECT_FALSE(Near(PixelOf(straight, camera, bentTip), {1, 0, 0, 1}));

    tube.Bones[1]->SetLocalEuler({0, 0, 90});
    std::vector<Mat4> skin = tube.SkinMatrices();
    Vec3 cpuTip = Vec3(skin[1] * Vec4(0, 2, 0, 1));
    EXPECT_NEAR(glm::distance(cpuTip, Vec3(-1, 1, 0)), 0, 1e-4f) << "positive roll turns the tube to the left";
    Image bent = Shot();
    Save(bent, "skinned_tube_bent");
    EXPECT_FALSE(Near(PixelOf(bent, camera, tip), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(bent, camera, bentTip), {1, 0, 0, 1}));

    tube.SetMesh(Mesh::Make(BendingTube(1))); // swapped for a shorter body on the same bones
    EXPECT_FALSE(Near(PixelOf(Shot(), camera, bentTip), {1, 0, 0, 1}));
}

TEST_F(DrawingTest, FadingMaterialsBlendAndPerRendererColoursLeaveTheSharedMaterialAlone) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0});
    auto shared = Flat({1, 0, 0, 1});
    auto quad = Mesh::Make(MeshShapes::Quad({1, 1}));
    MeshRenderer& left = AddMesh("Left", quad, shared, {-1, 0, 0});
    MeshRenderer& right = AddMesh("Right", quad, shared, {1, 0, 0});
    right.SetColor({0, 1, 0, 1});
    Image image = Shot();
    EXPECT_TRUE(Near(PixelOf(image, camera, {-1, 0, 0}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(image, camera, {1, 0, 0}), {0, 1, 0, 1}));
    EXPECT_EQ(shared->MainColor, Color(1, 0, 0, 1));

    shared->SetAlpha(0.5f); // how the game fades an occluder: through its shared material
    EXPECT_TRUE(left.Transparent());
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {-1, 0, 0}), {0.5f, 0, 0.5f, 1}, 3.0f / 255));
}

TEST_F(DrawingTest, MaterialPropertiesReachTheShaderAndDoNotLeakIntoOtherMaterials) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0});
    auto quad = Mesh::Make(MeshShapes::Quad({1, 1}));
    auto glowing = Material::Make({0.2f, 0.2f, 0.2f, 1});
    glowing->SetProperty("Emission", Color(0.5f, 0.3f, 0, 1));
    auto plain = Material::Make({0.2f, 0.2f, 0.2f, 1});
    AddMesh("Glowing", quad, glowing, {-1, 0, 0});
    AddMesh("Plain", quad, plain, {1, 0, 1}); // further, so drawn after the glowing one with the same shader
    Image image = Shot();
    Color lit = PixelOf(image, camera, {-1, 0, 0}), unlit = PixelOf(image, camera, {1, 0, 1});
    EXPECT_NEAR(lit.r - unlit.r, 0.5f, 0.02f);
    EXPECT_NEAR(lit.g - unlit.g, 0.3f, 0.02f);
    EXPECT_NEAR(lit.b, unlit.b, 0.01f);
}

TEST_F(DrawingTest, ARenderersOwnPropertyLiesOverItsSharedMaterialForItAlone) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0});
    auto quad = Mesh::Make(MeshShapes::Quad({1, 1}));
    auto shared = Material::Make({0.2f, 0.2f, 0.2f, 1});
    shared->SetProperty("Emission", Color(0, 0, 0.4f, 1));
    MeshRenderer& glowing = AddMesh("Glowing", quad, shared, {-1, 0, 0});
    AddMesh("Plain", quad, shared, {1, 0, 1});
    glowing.SetProperty("Emission", Color(0.5f, 0, 0, 1).ToVec4());
    Image image = Shot();
    Color own = PixelOf(image, camera, {-1, 0, 0}), material = PixelOf(image, camera, {1, 0, 1});
    EXPECT_NEAR(own.r - material.r, 0.5f, 0.02f) << "its own value";
    EXPECT_NEAR(material.b - own.b, 0.4f, 0.02f) << "the other keeps the material's";
    EXPECT_EQ(shared->Property("Emission"), Color(0, 0, 0.4f, 1).ToVec4());
}

TEST_F(DrawingTest, AStaticMeshMovedAfterItWasBatchedIsDrawnWhereItNowStands) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer& sign = AddMesh("Sign", Mesh::Make(MeshShapes::Quad({1, 1})), Flat({1, 1, 0, 1}), {-1, 0, 0});
    sign.Static = true;
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {-1, 0, 0}), {1, 1, 0, 1}));
    EXPECT_EQ(graphics->Stats().StaticBatches, 1u);
    sign.GetTransform().SetPosition({1, 0, 0});
    Image image = Shot();
    EXPECT_TRUE(Near(PixelOf(image, camera, {1, 0, 0}), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(image, camera, {-1, 0, 0}), camera.Background));
}

// A sector's batches are all held until they first draw, so each takes only the vertices of its own triangles.
TEST_F(DrawingTest, ABatchHoldsOnlyTheVerticesOfItsOwnMaterial) {
    MeshData sign = MeshShapes::Quad({1, 1});
    sign.Append(MeshShapes::Quad({1, 1}), glm::translate(Mat4(1), Vec3(2, 0, 0)));
    sign.SubMeshes = {{0, 6, 0}, {6, 6, 1}};
    MeshRenderer& renderer = AddMesh("Sign", Mesh::Make(sign), Flat({1, 0, 0, 1}), {10, 0, 0});
    renderer.Materials = {Flat({1, 0, 0, 1}), Flat({0, 1, 0, 1})};
    renderer.Static = true;
    StaticBatches batches;
    batches.Update();
    ASSERT_EQ(batches.Batches().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const StaticBatches::Batch& batch = batches.Batches()[i];
        EXPECT_EQ(batch.Merged->Data().VertexCount(), 4u) << i;
        EXPECT_EQ(batch.Merged->Data().TriangleCount(), 2u) << i;
        EXPECT_NEAR(batch.WorldBounds.Center().x, 10 + 2 * float(i), 1e-4f) << "its own quad, in the world";
    }
}

TEST_F(DrawingTest, AMeshKeptOnTheDeviceOnlyLetsItsGeometryGoOnceDrawnAndStillDraws) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0});
    auto quad = Mesh::Make(MeshShapes::Quad({1, 1}));
    quad->KeepOnDeviceOnly();
    AddMesh("Sign", quad, Flat({1, 1, 0, 1}), {-1, 0, 0});
    for (int shot = 0; shot < 2; ++shot)
        EXPECT_TRUE(Near(PixelOf(Shot(), camera, {-1, 0, 0}), {1, 1, 0, 1})) << "shot " << shot;
    EXPECT_TRUE(quad->Data().Positions.empty() && quad->Data().Indices.empty());
    EXPECT_EQ(quad->TriangleCount(), 2u);
    EXPECT_GT(quad->LocalBounds().Size().x, 0.9f) << "culling still knows where it is";

    graphics.reset();
    graphics = std::make_unique<Graphics>(*world); // a new device, which the mesh never reached
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {-1, 0, 0}), camera.Background));
}

// The city's sectors are read back from its bake rather than held: a member is asked for its geometry again
// only when its own batch must be merged again, or for a new device.
TEST_F(DrawingTest, AStaticMeshItsMakerCanMakeAgainIsHeldOnlyTillMergedAndMadeAgainOnlyWhenItsBatchIs) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0});
    int made[2] = {0, 0};
    MeshRenderer* signs[2];
    const Vec3 at[2] = {{-1, 0, 0}, {1, 0, 0}}; // either side of a sector's edge: a batch each
    for (int i = 0; i < 2; ++i) {
        auto mesh = Mesh::Make(MeshShapes::Quad({1, 1}), [&made, i] {
            ++made[i];
            return MeshShapes::Quad({1, 1});
        });
        signs[i] = &AddMesh("Sign", mesh, Flat({1, 1, 0, 1}), at[i]);
        signs[i]->Static = true;
    }
    auto drawn = [&](const char* when) {
        Image image = Shot();
        EXPECT_EQ(graphics->Stats().StaticBatches, 2u) << when;
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(Near(PixelOf(image, camera, signs[i]->GetTransform().Position()), {1, 1, 0, 1}))
                << when << ", sign " << i;
            EXPECT_FALSE(signs[i]->SharedMesh->HoldsGeometry()) << when << ", sign " << i;
        }
    };
    drawn("merged");
    EXPECT_EQ(made[0] + made[1], 0) << "the geometry it was made with was merged";

    for (MeshRenderer* sign : signs) sign->DrawDistance = {0, 60}; // a new quality level
    drawn("with new draw distances");
    EXPECT_EQ(made[0] + made[1], 0) << "the same members make the same batches: nothing is merged again";

    signs[1]->GetTransform().SetPosition({1.5f, 0, 0});
    drawn("one moved");
    EXPECT_EQ(made[0], 0) << "the batch the other is in is kept";
    EXPECT_EQ(made[1], 1);

    graphics.reset();
    graphics = std::make_unique<Graphics>(*world); // a new device: the batches are merged again
    drawn("on a new device");
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 2);
}

TEST_F(DrawingTest, ATextureItsMakerCanMakeAgainIsMadeOnceForEachDevice) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    int made = 0;
    auto texture = std::make_shared<Texture>(
        1, 1,
        [&made] {
            ++made;
            return std::vector<uint8_t>{255, 128, 0, 255};
        },
        Texture::Filter::Nearest, Texture::Wrap::Clamp);
    auto material = Flat({1, 1, 1, 1});
    material->MainTexture = texture;
    AddMesh("Sign", Mesh::Make(MeshShapes::Quad({1, 1})), material, {0, 0, 0});
    const Color orange{1, 128.0f / 255, 0, 1};
    for (int shot = 0; shot < 2; ++shot)
        EXPECT_TRUE(Near(PixelOf(Shot(), camera, {0, 0, 0}), orange)) << "shot " << shot;
    EXPECT_EQ(made, 1) << "the pixels made at the start went to the device";

    graphics.reset();
    graphics = std::make_unique<Graphics>(*world); // the device was lost, and the pixels with it
    for (int shot = 0; shot < 2; ++shot)
        EXPECT_TRUE(Near(PixelOf(Shot(), camera, {0, 0, 0}), orange)) << "on the new device, shot " << shot;
    EXPECT_EQ(made, 2) << "made again for the new device alone: none were kept between";
}

/// Four cells, left to right and top to bottom: red, green, blue, white.
std::shared_ptr<Texture> Sheet() {
    // Rows bottom first: blue, white, then red, green.
    std::vector<uint8_t> pixels = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    return std::make_shared<Texture>(2, 2, std::move(pixels), Texture::Filter::Nearest, Texture::Wrap::Clamp);
}

TEST_F(DrawingTest, SpritesPickSheetCellsAndRenderersShowTheirOwnPartOfTheTexture) {
    Camera& camera = PlainCamera({-4, 0, -4}, {0, 0, 0}, {0, 0, 0, 1});
    auto sheet = Flat({1, 1, 1, 1});
    sheet->MainTexture = Sheet();
    auto& sprite = SceneObject::Create("Icon").Add<SpriteRenderer>();
    sprite.SetMaterial(sheet);
    sprite.SetSheetCell(2, 2, 1);
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {0, 0, 0}), {0, 1, 0, 1})) << "a billboard seen from the side";
    sprite.SetSheetCell(2, 2, 2);
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {0, 0, 0}), {0, 0, 1, 1}));
    sprite.Owner().SetActive(false);

    auto half = Flat({1, 1, 1, 1});
    half->MainTexture = Sheet();
    half->TextureScale = {0.5f, 0.5f};
    half->TextureOffset = {0, 0.5f}; // the top-left cell
    auto quad = Mesh::Make(MeshShapes::Quad({1, 1}));
    MeshRenderer& plain = AddMesh("Plain", quad, half, {-1, 0, 1});
    MeshRenderer& shifted = AddMesh("Shifted", quad, half, {1, 0, -1});
    // A quad's front faces -z: point +z away from the camera.
    plain.GetTransform().SetForward(Vec3(-1, 0, 1) - camera.GetTransform().Position());
    shifted.GetTransform().SetForward(Vec3(1, 0, -1) - camera.GetTransform().Position());
    shifted.SetTextureOffset({0.5f, 0.5f});
    // The whole sheet on the material; the renderer itself narrows it to the bottom-right cell.
    auto whole = Flat({1, 1, 1, 1});
    whole->MainTexture = Sheet();
    MeshRenderer& narrowed = AddMesh("Narrowed", quad, whole, {0, 0, 0});
    narrowed.GetTransform().SetForward(Vec3(0) - camera.GetTransform().Position());
    narrowed.SetTextureScale({0.5f, 0.5f});
    narrowed.SetTextureOffset({0.5f, 0});
    Image image = Shot();
    EXPECT_TRUE(Near(PixelOf(image, camera, {-1, 0, 1}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(image, camera, {1, 0, -1}), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(image, camera, {0, 0, 0}), {1, 1, 1, 1}));
}

TEST_F(DrawingTest, SpritesOfOneMaterialGoInOneCallUnlessAnotherBetweenThemOverlapsThem) {
    Quality::SetLevel(6); // no shadow pass: every call counted draws colour
    Camera& camera = PlainCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    auto redSprite = Flat(red), greenSprite = Flat(green);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 6; ++i) {
        auto& sprite = SceneObject::Create("Icon").Add<SpriteRenderer>();
        sprite.GetTransform().SetPosition({float(i) * 2.5f - 6.25f, 0, float(i)}); // each further than the last
        sprite.SetMaterial(i % 2 ? greenSprite : redSprite);
        sprites.push_back(&sprite);
    }
    auto colourAt = [&](const Image& image, size_t i) {
        return PixelOf(image, camera, sprites[i]->GetTransform().Position());
    };
    // Far to near they alternate, side by side: each material in one call.
    Image image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 2u);
    for (size_t i = 0; i < sprites.size(); ++i) EXPECT_TRUE(Near(colourAt(image, i), i % 2 ? green : red)) << i;

    // Flat icons seen from above by a map's orthographic view.
    camera.Orthographic = true;
    camera.OrthographicSize = 8;
    camera.GetTransform().SetPosition({0, 20, 2.5f});
    camera.GetTransform().SetEuler({90, 0, 0});
    for (SpriteRenderer* sprite : sprites) {
        sprite->Billboard = false;
        sprite->GetTransform().SetEuler({90, 0, 0});
    }
    image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 2u);
    for (size_t i = 0; i < sprites.size(); ++i) EXPECT_TRUE(Near(colourAt(image, i), i % 2 ? green : red)) << i;

    // Stacked on one spot, each a little above the last: every neighbour overlaps, so none are joined and the
    // top one shows.
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->GetTransform().SetPosition({0, float(i) * 0.1f, 2.5f});
    image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 6u);
    EXPECT_TRUE(Near(colourAt(image, 5), green));
    sprites[5]->SetMaterial(redSprite);
    sprites[4]->SetMaterial(greenSprite);
    image = Shot();
    EXPECT_TRUE(Near(colourAt(image, 5), red)) << "the top one, not the last of its material";
}

// The glows over pick-ups are particle systems of one material: apart on the screen they go in one call with
// sprites of it, and where one covers another they keep their order.
TEST_F(DrawingTest, ParticlesOfOneMaterialJoinLikeSprites) {
    Quality::SetLevel(6);
    Camera& camera = PlainCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    auto redGlow = Flat(red), greenGlow = Flat(green);
    auto glow = [&](Vec3 at, std::shared_ptr<Material> material) -> ParticleSystem& {
        SceneObject& object = SceneObject::Create("Glow");
        object.GetTransform().SetPosition(at);
        auto& system = object.Add<ParticleSystem>();
        system.Rate = 0;
        system.StartSpeed = {0, 0};
        system.StartSize = {1, 1};
        system.StartLifetime = {100, 100};
        system.SetMaterial(std::move(material));
        system.Emit(1);
        return system;
    };
    // Far to near, red and green by turns, and a red sprite last.
    const Vec3 spots[] = {{-6, 0, 3}, {-3, 0, 2}, {0, 0, 1}, {3, 0, 0}};
    for (int i = 0; i < 4; ++i) glow(spots[i], i % 2 ? greenGlow : redGlow);
    auto& sprite = SceneObject::Create("Icon").Add<SpriteRenderer>();
    sprite.GetTransform().SetPosition({5.5f, 0, -1});
    sprite.SetMaterial(redGlow);
    Image image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 2u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(PixelOf(image, camera, spots[i]), i % 2 ? green : red)) << i;
    EXPECT_TRUE(Near(PixelOf(image, camera, {5.5f, 0, -1}), red));

    // A green glow over the first red one and a red one over that, each nearer the eye: the top red one cannot
    // be drawn with the red ones before the green.
    glow({-6, 0, 2.5f}, greenGlow);
    glow({-6, 0, 2}, redGlow);
    image = Shot();
    EXPECT_TRUE(Near(PixelOf(image, camera, {-6, 0, 2}), red));
    EXPECT_GT(graphics->Stats().DrawCalls, 2u);
}

TEST_F(DrawingTest, UnderAnOrthographicViewTheHigherOfTwoOverlappingIconsCoversTheLowerWhereverTheyLie) {
    // A map's view from above: the low icon lies under the middle of the view, the high one off to the side and so
    // farther from the eye point, though nearer along the view.
    Camera& camera = PlainCamera({0, 10, 0}, {0, 0, 0}, {0, 0, 0, 1});
    camera.GetTransform().SetEuler({90, 0, 0});
    camera.Orthographic = true;
    camera.OrthographicSize = 8;
    const Color low{1, 0, 0, 1}, high{0, 1, 0, 1};
    auto icon = [&](Color colour, Vec3 at) -> SpriteRenderer& {
        auto& sprite = SceneObject::Create("Icon").Add<SpriteRenderer>();
        auto material = Flat(colour);
        material->Blend = BlendMode::Fade; // as a map's icons, with their soft edges: no depth is written
        sprite.SetMaterial(material);
        sprite.Billboard = false;
        sprite.Size = {4, 4};
        sprite.GetTransform().SetPosition(at);
        sprite.GetTransform().SetEuler({90, 0, 0});
        return sprite;
    };
    icon(low, {0, 1, 0});
    icon(high, {3, 1.2f, 0});
    Image image = Shot();
    EXPECT_TRUE(Near(PixelOf(image, camera, {1.5f, 0, 0}), high)) << "where both lie, the higher shows";
    EXPECT_TRUE(Near(PixelOf(image, camera, {-1.5f, 0, 0}), low));
}

TEST_F(DrawingTest, WorldTextWaitsForAFontThenDrawsItsGlyphs) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    auto& label = SceneObject::Create("Label").Add<WorldText>();
    label.Text = "42";
    label.LineHeight = 1;
    label.TextColor = {1, 1, 0, 1};
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {0, 0, 0}), {0, 0, 0, 1}));
    // A font whose glyphs are solid boxes half a line wide.
    WorldText::SetFont(Texture::Solid({1, 1, 1, 1}), [](std::string_view text) {
        std::vector<GlyphQuad> quads;
        for (size_t i = 0; i < text.size(); ++i)
            quads.push_back({{0.5f * float(i), 0}, {0.5f * float(i) + 0.45f, 0.8f}, {0, 0, 1, 1}});
        return quads;
    });
    Image image = Shot();
    WorldText::SetFont(nullptr, {});
    EXPECT_TRUE(Near(PixelOf(image, camera, {-0.25f, 0, 0}), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(image, camera, {0.25f, 0, 0}), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(image, camera, {0, 0.6f, 0}), {0, 0, 0, 1})) << "text is centred on its object";
}

TEST_F(DrawingTest, WaterIsLighterOverTheShoreAndMoves) {
    AddSun();
    // A beach on the -x side that slopes from 1 m above the surface to 3 m below it; deep sea beyond.
    MeshRenderer& beach = AddMesh("Beach", Mesh::Make(MeshShapes::Box({22, 1, 40})),
                                  Material::Make(Color::Hex(0xE9D8B4)), {-10, -1.5f, 0});
    beach.GetTransform().SetEuler({0, 0, 10.3f});
    SceneObject& sea = SceneObject::Create("Sea");
    auto& water = sea.Add<Water>();
    water.Size = {80, 80};
    Camera& camera = AddCamera({0, 25, -0.01f}, {0, 0, 0});
    Image first = Shot();
    Save(first, "water_shore");
    float shore = Luma(PixelOf(first, camera, {-8, 0, 2})), deep = Luma(PixelOf(first, camera, {5, 0, 2}));
    EXPECT_GT(shore, deep + 0.1f);
    Frames(20);
    Image later = graphics->Capture();
    double change = 0;
    for (size_t i = 0; i < later.Pixels.size(); ++i) change += std::abs(int(later.Pixels[i]) - int(first.Pixels[i]));
    EXPECT_GT(change / double(later.Pixels.size()), 0.2) << "the waves move";
}

TEST_F(DrawingTest, ScreenFiltersGradeAndFadeThePicture) {
    AddSun();
    AddMesh("Box", Mesh::Make(MeshShapes::Box({2, 2, 2})), Material::Make(Color::Hex(0xE8836B)), {0, 0, 5});
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 5});
    auto& filter = camera.Owner().Add<ScreenFilter>();
    filter.Saturation = 0;
    Image grey = Shot();
    for (int x = 0; x < grey.Width; x += 17) {
        Color c = grey.At(x, grey.Height / 2);
        EXPECT_NEAR(c.r, c.g, 2.0f / 255);
        EXPECT_NEAR(c.g, c.b, 2.0f / 255);
    }
    filter.Saturation = 1;
    filter.Fade = {0, 0, 0, 1};
    Image black = Shot();
    EXPECT_TRUE(Near(black.At(black.Width / 2, 0), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(black.At(black.Width / 2, black.Height / 2), {0, 0, 0, 1}));
    filter.SetEnabled(false);
    EXPECT_FALSE(Near(Shot().At(grey.Width / 2, grey.Height / 2), {0, 0, 0, 1}));
}

TEST_F(DrawingTest, AFrameIsDrawnStraightIntoTheWindowUnlessAFilterGradesIt) {
    AddSun();
    // The water reads a copy of the scene's depth, taken from the window itself when drawn straight into it.
    MeshRenderer& beach = AddMesh("Beach", Mesh::Make(MeshShapes::Box({22, 1, 40})),
                                  Material::Make(Color::Hex(0xE9D8B4)), {-10, -1.5f, 0});
    beach.GetTransform().SetEuler({0, 0, 10.3f});
    SceneObject::Create("Sea").Add<Water>().Size = {80, 80};
    Camera& camera = AddCamera({0, 25, -0.01f}, {0, 0, 0});
    auto windowPicture = [] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return Image::ReadBound(Screen::Width(), Screen::Height());
    };
    Frames(1);
    Image window = windowPicture(), captured = graphics->Capture();
    ASSERT_EQ(window.Pixels.size(), captured.Pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < window.Pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            differing += std::abs(int(window.Pixels[i + c]) - int(captured.Pixels[i + c])) > 8;
    EXPECT_LT(differing, window.Pixels.size() / 500) << "the window shows the picture a capture takes";
    EXPECT_GT(Luma(PixelOf(window, camera, {-8, 0, 2})), Luma(PixelOf(window, camera, {5, 0, 2})) + 0.1f)
        << "the water is lighter over the shore";

    camera.Owner().Add<ScreenFilter>().Saturation = 0;
    Frames(1);
    window = windowPicture();
    for (int x = 0; x < window.Width; x += 17) {
        Color c = window.At(x, window.Height / 2);
        EXPECT_NEAR(c.r, c.g, 2.0f / 255) << x;
        EXPECT_NEAR(c.g, c.b, 2.0f / 255) << x;
    }
}

TEST_F(DrawingTest, CapturesComeAtWholeMultiplesOfTheScreenWithTheSamePicture) {
    AddSun();
    AddMesh("Box", Mesh::Make(MeshShapes::Box({2, 2, 2})), Material::Make(Color::Hex(0x9CCFB8)), {0, 0, 5});
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 5});
    camera.Viewport = {0.1f, 0, 0.8f, 1}; // a rectangle that tiles cut through
    Image one = Shot(1), three = graphics->Capture(3);
    graphics->CaptureTileSize = 200; // 960 x 540 in 5 x 3 tiles
    Image tiled = graphics->Capture(3);
    ASSERT_EQ(tiled.Width, three.Width);
    size_t differing = 0;
    for (size_t i = 0; i < tiled.Pixels.size(); ++i)
        differing += std::abs(int(tiled.Pixels[i]) - int(three.Pixels[i])) > 8;
    EXPECT_LT(differing, tiled.Pixels.size() / 500) << "tiles put together give the same picture";
    ASSERT_EQ(three.Width, Screen::Width() * 3);
    ASSERT_EQ(three.Height, Screen::Height() * 3);
    for (Vec2 at : {Vec2(0.5f, 0.5f), Vec2(0.5f, 0.05f), Vec2(0.1f, 0.9f)}) {
        Color a = one.At(int(at.x * float(one.Width)), int(at.y * float(one.Height)));
        Color b = three.At(int(at.x * float(three.Width)), int(at.y * float(three.Height)));
        EXPECT_TRUE(Near(a, b, 0.05f)) << at.x << "," << at.y;
    }
}

TEST_F(DrawingTest, OverlaysDrawOverTheWorldWithTheSharedHelpersAndReachCaptures) {
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1});
    // The way interface drawing uses the helpers: a shader from the library, a state, a streamed quad.
    DynamicGeometry quad;
    const Vec3 rightHalf[4] = {{0, -1, 0}, {0, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    quad.AddQuad(rightHalf, {0, 0, 1, 1}, {1, 1, 1, 1});
    auto white = Texture::Solid({1, 1, 1, 1});
    IVec2 drawnSize{0};
    int id = graphics->AddOverlay(0, [&](const Graphics::OverlayTarget& target) {
        drawnSize = target.Size;
        Shader& shader = graphics->Shaders().Get("lit.vert", "unlit.frag");
        RenderState{.DepthTest = false, .DepthWrite = false, .CullBack = false}.Apply();
        shader.Use();
        shader.Set("uViewProj", Mat4(1));
        shader.Set("uModel", Mat4(1));
        shader.Set("uColor", Color(1, 0, 1, 1));
        shader.Set("uTexST", Vec4(1, 1, 0, 0));
        shader.Set("uVertexColors", 0.0f);
        white->Bind(0);
        quad.Draw();
    });
    Image image = graphics->Capture(2);
    EXPECT_EQ(drawnSize, Screen::Size() * 2);
    EXPECT_TRUE(Near(image.At(image.Width * 3 / 4, image.Height / 2), {1, 0, 1, 1}));
    EXPECT_TRUE(Near(image.At(image.Width / 4, image.Height / 2), camera.Background));
    graphics->RemoveOverlay(id);
    Image after = Shot();
    EXPECT_TRUE(Near(after.At(after.Width * 3 / 4, after.Height / 2), camera.Background));
}

TEST_F(DrawingTest, AnOrthographicMapCameraDrawsOnlyItsLayerIntoAnImage) {
    constexpr int MapLayer = 21;
    Camera& main = PlainCamera({0, 0, -5}, {0, 0, 0});
    auto quad = Mesh::Make(MeshShapes::Quad({4, 4}));
    MeshRenderer& icon = AddMesh("Icon", quad, Flat({1, 0, 0, 1}), {0, -20, 0});
    icon.Owner().SetLayer(MapLayer);
    icon.GetTransform().SetEuler({90, 0, 0}); // flat, facing up
    MeshRenderer& city = AddMesh("City", quad, Flat({0, 1, 0, 1}), {0, -21, 0});
    city.GetTransform().SetEuler({90, 0, 0});

    Camera& map = AddCamera({0, 0, 0}, {0, -20, 0}, "Untagged");
    map.GetTransform().SetEuler({90, 0, 0});
    map.Orthographic = true;
    map.OrthographicSize = 4;
    map.CullingMask = LayerMask{}.With(MapLayer);
    map.Clear = ClearMode::SolidColor;
    map.Background = {0, 0, 0, 1};
    map.TargetTexture = RenderTexture::Make(64, 64);
    main.CullingMask = LayerMask::All().Without(MapLayer);

    Image screen = Shot();
    Image picture = map.TargetTexture->Read();
    ASSERT_EQ(picture.Width, 64);
    EXPECT_TRUE(Near(picture.At(32, 32), {1, 0, 0, 1})) << "the icon, not the city under it";
    EXPECT_TRUE(Near(picture.At(2, 2), {0, 0, 0, 1})) << "a quad 4 wide covers half of an 8 wide view";
    EXPECT_TRUE(Near(screen.At(screen.Width / 2, screen.Height / 2), main.Background)) << "the map is not on screen";
}

TEST_F(DrawingTest, ACameraWithoutFogSeesAFarSurfaceInItsOwnColour) {
    Camera& camera = PlainCamera({0, 0, -200}, {0, 0, 0});
    Atmosphere& air = Atmosphere::Current();
    air.Fog = true;
    air.FogStart = 10;
    air.FogEnd = 50;
    air.FogColor = {1, 1, 1, 1};
    AddMesh("Far", Mesh::Make(MeshShapes::Quad({400, 400})), Flat({1, 0, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {0, 0, 0}), air.FogColor)) << "200 m out the fog hides it";
    camera.Fog = false;
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {0, 0, 0}), {1, 0, 0, 1}));
}

// A camera that clears to the sky leaves its colour uncleared: the sky must reach every pixel the opaque pass
// leaves, or what the last frame drew there stays in the picture. A picture of its own keeps its pixels from
// frame to frame.
TEST_F(DrawingTest, WhatASkyCameraDrewLastFrameIsGoneWhereNothingStandsNow) {
    Atmosphere::Current().Fog = false;
    Camera& camera = AddCamera({0, 1, -10}, {0, 1, 0});
    camera.TargetTexture = RenderTexture::Make(64, 64);
    MeshRenderer& wall = AddMesh("Wall", Mesh::Make(MeshShapes::Quad({400, 400})), Flat({1, 0, 0, 1}), {0, 1, 0});
    auto redPixels = [&] {
        Shot();
        Image picture = camera.TargetTexture->Read();
        int red = 0;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x) red += Near(picture.At(x, y), {1, 0, 0, 1}, 0.02f);
        return red;
    };
    ASSERT_EQ(redPixels(), 64 * 64) << "the wall fills the picture";
    wall.SetEnabled(false);
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(DrawingTest, SquaresStaySquareAtSixteenByNineAndFourByThree) {
    Camera& camera = PlainCamera({0, 0, -6}, {0, 0, 0});
    AddMesh("Square", Mesh::Make(MeshShapes::Quad({2, 2})), Flat({1, 1, 1, 1}));
    for (bool orthographic : {false, true})
        for (IVec2 size : {IVec2(640, 360), IVec2(480, 360)}) {
            Screen::SetSize(size.x, size.y);
            camera.Orthographic = orthographic;
            Image image = Shot();
            int wide = 0, tall = 0;
            for (int x = 0; x < image.Width; ++x) wide += image.At(x, image.Height / 2).r > 0.5f;
            for (int y = 0; y < image.Height; ++y) tall += image.At(image.Width / 2, y).r > 0.5f;
            EXPECT_GT(wide, 20);
            EXPECT_NEAR(wide, tall, 2) << size.x << "x" << size.y << (orthographic ? " orthographic" : "");
        }
}

TEST_F(DrawingTest, RepeatedPropsAreInstancedStaticMeshesBatchedBySectorAndAllCounted) {
    Quality::SetLevel(6); // no shadow pass, so every call counted is a colour draw
    PlainCamera({0, 30, -60}, {0, 0, 40});
    auto prop = Mesh::Make(MeshShapes::Box({1, 1, 1}));
    auto material = Material::Make(Color::Hex(0xE8836B));
    for (int i = 0; i < 20; ++i) AddMesh("Bollard", prop, material, {float(i) * 2 - 20, 0.5f, 0});
    Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 1u) << "twenty bollards in one call";
    EXPECT_EQ(graphics->Stats().Triangles, 20 * prop->TriangleCount());
    EXPECT_EQ(graphics->Stats().InstancedDraws, 1u);

    // Ten static buildings, in two sectors: two calls however many buildings.
    auto building = Mesh::Make(MeshShapes::Box({4, 8, 4}));
    auto brick = Material::Make(Color::Hex(0xB5573F));
    for (int i = 0; i < 10; ++i)
        AddMesh("Building", building, brick, {i < 6 ? 10.0f + float(i) * 6 : -30.0f - float(i), 4, 40}).Static = true;
    Shot();
    EXPECT_EQ(graphics->Stats().StaticBatches, 2u);
    EXPECT_EQ(graphics->Stats().DrawCalls, 3u);
    EXPECT_EQ(graphics->Stats().Triangles, 20 * prop->TriangleCount() + 10 * building->TriangleCount());

    // A prop behind the camera is culled, not drawn.
    AddMesh("Behind", prop, Material::Make(Color::Hex(0x46546B)), {0, 30, -80});
    Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 3u);
    EXPECT_EQ(graphics->Stats().Culled, 1u);
}

TEST_F(DrawingTest, MeshesOfSeveralMaterialsAreInstancedWhenAllTheirMaterialsMatch) {
    Quality::SetLevel(6);
    Camera& camera = PlainCamera({0, 0, -12}, {0, 0, 0});
    // A wheel of two materials: a red tyre on the left half and a green hub on the right.
    MeshData wheel = MeshShapes::Quad({1, 1});
    wheel.Append(MeshShapes::Quad({1, 1}), glm::translate(Mat4(1), Vec3(1, 0, 0)));
    wheel.SubMeshes = {{0, 6, 0}, {6, 6, 1}};
    auto mesh = Mesh::Make(wheel);
    auto tyre = Flat({1, 0, 0, 1}), hub = Flat({0, 1, 0, 1}), otherHub = Flat({1, 1, 0, 1});
    std::vector<MeshRenderer*> wheels;
    for (int i = 0; i < 4; ++i) {
        MeshRenderer& renderer = AddMesh("Wheel", mesh, tyre, {float(i) * 3 - 5, 0, 0});
        renderer.Materials = {tyre, hub};
        wheels.push_back(&renderer);
    }
    Image image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 2u) << "four wheels, one call for each material";
    EXPECT_EQ(graphics->Stats().InstancedDraws, 2u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(PixelOf(image, camera, {float(i) * 3 - 5, 0, 0}), {1, 0, 0, 1})) << i;
        EXPECT_TRUE(Near(PixelOf(image, camera, {float(i) * 3 - 4, 0, 0}), {0, 1, 0, 1})) << i;
    }

    // One wheel's hub painted otherwise shares the first material only: it is drawn apart, in its own colour.
    wheels[3]->Materials = {tyre, otherHub};
    image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 4u);
    EXPECT_TRUE(Near(PixelOf(image, camera, {5, 0, 0}), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelOf(image, camera, {2, 0, 0}), {0, 1, 0, 1}));
}

// A car's lights, rubber and trim are separate materials that draw alike: parts of a mesh whose materials bind
// the same shader and values, and whose ranges follow each other in its indices, go in one call. In the sun's
// pass, which writes only depth, every part that casts joins.
TEST_F(DrawingTest, PartsOfAMeshWhoseMaterialsDrawAlikeGoInOneCall) {
    Quality::SetLevel(6);
    Camera& camera = PlainCamera({0, 0, -12}, {0, 0, 0});
    MeshData strip = MeshShapes::Quad({1, 1}); // three quads along x: indices 0-5, 6-11, 12-17
    strip.Append(MeshShapes::Quad({1, 1}), glm::translate(Mat4(1), Vec3(1, 0, 0)));
    strip.Append(MeshShapes::Quad({1, 1}), glm::translate(Mat4(1), Vec3(2, 0, 0)));
    const Color grey{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
    auto lights = Flat(grey), trim = Flat(grey), paint = Flat(red);
    struct Case {
        const char* What;
        std::vector<MeshData::SubMesh> Parts;
        size_t Calls;
        Color Colours[3]; // of the quads, left to right
    };
    const Case cases[] = {
        {"alike parts in order", {{0, 6, 0}, {6, 6, 1}, {12, 6, 2}}, 2, {grey, grey, red}},
        {"alike parts apart in the indices", {{0, 6, 0}, {12, 6, 1}, {6, 6, 2}}, 3, {grey, red, grey}},
        {"one material twice", {{0, 6, 0}, {6, 6, 0}, {12, 6, 2}}, 2, {grey, grey, red}},
    };
    for (const Case& c : cases) {
        MeshData data = strip;
        data.SubMeshes = c.Parts;
        auto mesh = Mesh::Make(data);
        std::vector<SceneObject*> made;
        for (float x : {-5.0f, 1.0f}) { // alone, then instanced with a second
            MeshRenderer& renderer = AddMesh("Part", mesh, lights, {x, 0, 0});
            renderer.Materials = {lights, trim, paint};
            made.push_back(&renderer.Owner());
            Image image = Shot();
            EXPECT_EQ(graphics->Stats().DrawCalls, c.Calls) << c.What << ", " << made.size();
            for (int q = 0; q < 3; ++q)
                EXPECT_TRUE(Near(PixelOf(image, camera, {x + float(q), 0, 0}), c.Colours[q])) << c.What << " " << q;
        }
        for (SceneObject* object : made) object->SetActive(false);
    }

    // A material recoloured in play draws apart from then on.
    MeshData data = strip;
    data.SubMeshes = cases[0].Parts;
    MeshRenderer& renderer = AddMesh("Part", Mesh::Make(data), lights);
    renderer.Materials = {lights, trim, paint};
    trim->MainColor = green;
    Image image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 3u);
    EXPECT_TRUE(Near(PixelOf(image, camera, {1, 0, 0}), green));

    // With the sun's map, the three parts cast in one call.
    Quality::SetLevel(9);
    AddSun();
    Shot();
    EXPECT_GT(graphics->Stats().ShadowCasters, 0u);
    EXPECT_EQ(graphics->Stats().DrawCalls, 3u + 1u);
}

// Parked cars of one model: a body whose list names the glass it leaves to a renderer of its own, paint tinted
// per car and glass. Each part of all four goes in one call, and every car still shows its own paint; glass is
// held apart only where something see-through between it and the others covers it.
TEST_F(DrawingTest, CarsOfOneModelShareTheirCallsInTheirOwnPaintsAndGlassKeepsItsOrder) {
    Quality::SetLevel(6);
    Camera& camera = PlainCamera({0, 0, -12}, {0, 0, 0}, {0, 0, 0, 1});
    const Color grey{0.2f, 0.2f, 0.2f, 1};
    auto paint = Flat({1, 1, 1, 1}), trim = Flat(grey), glass = Flat({1, 1, 1, 0.5f});
    MeshData trimOnly = MeshShapes::Quad({1, 1});
    trimOnly.SubMeshes = {{0, 6, 2}};
    auto body = Mesh::Make(trimOnly), panel = Mesh::Make(MeshShapes::Quad({1, 1}));
    auto window = Mesh::Make(MeshShapes::Quad({0.6f, 0.6f}));
    const Color paints[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        float x = float(i) * 3;
        AddMesh("Body", body, paint, {x, 0, 0}).Materials = {paint, glass, trim};
        AddMesh("Paint", panel, paint, {x + 1, 0, 0}).SetColor(paints[i]);
        AddMesh("Glass", window, glass, {x, 0, -0.5f});
    }
    const Color throughGlass{0.6f, 0.6f, 0.6f, 1};
    Image image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 3u) << "bodies, paints and glass: one call each";
    EXPECT_EQ(graphics->Stats().InstancedDraws, 3u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(PixelOf(image, camera, {float(i) * 3 + 1, 0, 0}), paints[i])) << i;
        EXPECT_TRUE(Near(PixelOf(image, camera, {float(i) * 3, 0, -0.5f}), throughGlass)) << i;
    }

    // A red veil over the two nearest cars, drawn between their windows in the order far to near: the nearest
    // window must still go over it, and the one behind it under it.
    AddMesh("Veil", Mesh::Make(MeshShapes::Quad({5, 1})), Flat({1, 0, 0, 0.5f}), {1.5f, 0, -0.35f});
    image = Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 5u);
    EXPECT_TRUE(Near(PixelOf(image, camera, {0, 0, -0.5f}), {0.8f, 0.55f, 0.55f, 1})) << "the window over the veil";
    EXPECT_TRUE(Near(PixelOf(image, camera, {3, 0, -0.5f}), {0.8f, 0.3f, 0.3f, 1})) << "the veil over the window";
}

TEST_F(DrawingTest, ANearAndAFarVersionSwapAtTheirDrawDistanceAlsoWhenBatched) {
    Quality::SetLevel(6);
    Camera& camera = PlainCamera({0, 0, -5}, {0, 0, 0});
    auto quad = Mesh::Make(MeshShapes::Quad({1, 1}));
    for (bool batched : {false, true}) {
        MeshRenderer& detailed = AddMesh("Detailed", quad, Flat({1, 0, 0, 1}));
        MeshRenderer& skyline = AddMesh("Skyline", quad, Flat({0, 0, 1, 1}));
        detailed.DrawDistance = {0, 20};
        skyline.DrawDistance = {20, Math::Infinity};
        detailed.Static = skyline.Static = batched;
        for (float distance : {5.0f, 40.0f}) {
            camera.GetTransform().SetPosition({0, 0, -distance});
            Color seen = PixelOf(Shot(), camera, {0, 0, 0});
            Color expected = distance < 20 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1);
            EXPECT_TRUE(Near(seen, expected)) << distance << " m" << (batched ? ", batched" : "");
            EXPECT_EQ(graphics->Stats().DrawCalls, 1u) << "only one of the two is drawn";
        }
        Engine::Destroy(detailed.Owner());
        Engine::Destroy(skyline.Owner());
        world->Frame(1.0f / 60);
    }
}

TEST_F(DrawingTest, ABatchedMeshFollowsADrawDistanceChangedAfterItWasBatched) {
    Camera& camera = PlainCamera({0, 0, -40}, {0, 0, 0});
    MeshRenderer& detailed = AddMesh("Detailed", Mesh::Make(MeshShapes::Quad({1, 1})), Flat({1, 0, 0, 1}));
    detailed.Static = true;
    detailed.DrawDistance = {0, 20};
    Shot();
    EXPECT_EQ(graphics->Stats().DrawCalls, 0u) << "40 m is beyond its reach";
    detailed.DrawDistance = {0, 60}; // a level that sees further
    EXPECT_TRUE(Near(PixelOf(Shot(), camera, {0, 0, 0}), Color(1, 0, 0, 1)));
    EXPECT_EQ(graphics->Stats().StaticBatches, 1u);
}

} // namespace
