#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/ShaderSource.h"
#include "engine/ui/Image.h"

#include <memory>

using namespace Engine;
using namespace Engine::Ui;

namespace {

class DrawnByGraphicsTest : public Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Testing::SharedGl().Ok()) << Testing::SharedGl().Error();
        SetShaderFolder(Testing::AssetFolder() + "/shaders");
        Screen::SetSize(640, 360);
        graphics = std::make_unique<Graphics>(*world);
    }
    void TearDown() override {
        graphics.reset();
        UiTest::TearDown();
    }
    std::unique_ptr<Graphics> graphics;
};

TEST_F(DrawnByGraphicsTest, TheInterfaceDrawsOverTheWorldsFramesAndIntoLargerCaptures) {
    Ui::Image& badge = Place<Ui::Image>("Badge", {960, 540}, {200, 100});
    badge.Owner().Get<RectTransform>()->Pivot = {0.5f, 0.5f}; // centred on the screen
    badge.Colour = Color::Hex(0xFFB238);
    Frames(2);
    EXPECT_EQ(Ui::ScreenSize(), IVec2(640, 360)); // the frame's picture is the screen
    // A third of the reference size on this small screen: 200 × 100 becomes 66.7 × 33.3 about the middle.
    EXPECT_NEAR(badge.ScreenRect().Size().x, 200.0f / 3, 0.01f);
    EXPECT_NEAR(badge.ScreenRect().Center().x, 320, 0.01f);

    Engine::Image picture = graphics->Capture(3);
    ASSERT_EQ(picture.Width, 1920);
    auto near = [](Color a, Color b) { return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f; };
    EXPECT_TRUE(near(picture.At(960, 540), Color::Hex(0xFFB238)));
    // The capture holds the interface at its own size: the badge spans 200 of its 1920 pixels.
    EXPECT_TRUE(near(picture.At(960 - 90, 540), Color::Hex(0xFFB238)));
    EXPECT_FALSE(near(picture.At(960 - 110, 540), Color::Hex(0xFFB238)));
    EXPECT_EQ(Ui::ScreenSize(), IVec2(640, 360)); // a capture leaves the screen as it was
}

TEST_F(DrawnByGraphicsTest, AnUnfilledImageWithARingWidthIsOnlyItsOutline) {
    // A highlight around a button must leave the button's label to be read.
    Ui::Image& glow = Place<Ui::Image>("Glow", {960, 540}, {400, 200});
    glow.Owner().Get<RectTransform>()->Pivot = {0.5f, 0.5f};
    glow.Colour = Color::Hex(0xFFB238);
    glow.RingWidth = 12;
    Frames(2);
    Engine::Image picture = graphics->Capture(3);
    auto amber = [](Color c) { return std::abs(c.r - 1.0f) < 0.05f && std::abs(c.g - 0.7f) < 0.05f; };
    EXPECT_TRUE(amber(picture.At(960 - 194, 540))) << "the ring";
    EXPECT_FALSE(amber(picture.At(960, 540))) << "and nothing inside it";
}

TEST_F(DrawnByGraphicsTest, TheInterfaceDrawsItsOwnVerticesAfterInstancedProps) {
    SceneObject& eye = SceneObject::Create("Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 1, -8});
    eye.Add<Camera>();
    auto material = Material::Make(Color::Hex(0x9CCFB8));
    for (int i = 0; i < 6; ++i) { // one mesh and one material: drawn as one instanced group
        auto& crate = SceneObject::Create("Crate").Add<MeshRenderer>();
        crate.SharedMesh = MeshLibrary::Get("Box");
        crate.Materials = {material};
        crate.GetTransform().SetPosition({float(i) * 1.5f - 4, 0, 0});
    }
    Place<Ui::Image>("Badge", {960, 900}, {400, 120}).Colour = Color::Hex(0xFFB238);
    Frames(2);
    // More widgets than the interface's buffers hold: they grow while the props' buffer is bound.
    for (int i = 0; i < 12; ++i)
        Place<Ui::Image>("Tile", {200 + 120 * float(i), 200}, {100, 100}).Colour = Color::Hex(0x2EC4B6);
    Frames(2);
    Engine::Image picture = graphics->Capture();
    for (int i = 0; i < 12; i += 11) {
        Color tile = picture.At(int((200 + 120 * i + 50) / 3.0f), 360 - int(250 / 3.0f));
        EXPECT_NEAR(tile.g, 0.77f, 0.03f) << "tile " << i << " is drawn";
        EXPECT_NEAR(tile.b, 0.71f, 0.03f) << "tile " << i << " is drawn";
    }
}

} // namespace
