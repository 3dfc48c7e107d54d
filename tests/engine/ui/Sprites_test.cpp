/*
 * Checks sprite sheets from the JSON file to the vertices and glyphs drawn with them, without any
 * image file or GL texture. SetUp writes two sheets into a temporary asset root and installs a
 * texture source that notes each path and answers 42. That number then marks what was drawn from
 * the sheet. TearDown takes the source away before the fixture goes.
 */
#include "UiFixture.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <algorithm>

#include <filesystem>
#include <fstream>

using namespace Engine;
using namespace Engine::Ui;

namespace {

class SpriteTest : public Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        previous = Assets::Root();
        root = std::filesystem::temp_directory_path() / ("meridian-sprites-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Ui");
        // The new root replaces the old one entirely, so the configuration, the theme among it, is
        // brought along.
        std::filesystem::copy(previous / "Config", root / "Config");
        std::ofstream(root / "Ui/Hud.json") << R"({ "type": "SpriteSheet", "Image": "Ui/Hud.png", "Size": [256, 128],
            "Sprites": { "Frame": { "Rect": [0, 0, 100, 100], "Border": [20, 20, 10, 30] },
                         "Star": { "Rect": [128, 0, 64, 64] } } })";
        std::ofstream(root / "Ui/Broken.json") << R"({ "type": "SpriteSheet", "Image": "Ui/Hud.png", "Size": [64, 64],
            "Sprites": { "Huge": { "Rect": [0, 0, 100, 10] } } })";
        Assets::SetRoot(root);
        SpriteSheet::SetTextureSource([this](const std::string& path) {
            asked.push_back(path);
            return 42u;
        });
    }
    void TearDown() override {
        // The source captures this fixture and would otherwise be left with a dangling pointer.
        SpriteSheet::SetTextureSource(nullptr);
        UiTest::TearDown();
        Assets::SetRoot(previous);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root, previous;
    std::vector<std::string> asked;
};

TEST_F(SpriteTest, ASpriteWithBordersIsDrawnInNineSlicesWhoseCornersKeepTheirSize) {
    Ui::Image& panel = Place<Ui::Image>("Panel", {100, 100}, {400, 300});
    panel.Sheet = Assets::Load<SpriteSheet>("Ui/Hud");
    panel.Sprite = "Frame";
    // Doubles the canvas scale, so the panel covers (200, 200) to (1000, 800) in pixels.
    Ui::SetScreenSize({3840, 2160});
    Frames(2);
    const auto& v = canvas->Get<Canvas>()->Drawing().Vertices();
    // Nine quads of four vertices each. Vertices 0 and 2 of a quad are opposite corners, so 34 is
    // the upper right corner of the ninth quad, 32 + 2.
    ASSERT_EQ(v.size(), 36u);
    EXPECT_EQ(asked, std::vector<std::string>{"Ui/Hud.png"}); // once, however many frames
    EXPECT_EQ(canvas->Get<Canvas>()->Drawing().Runs()[0].Texture, 42u);
    // The bottom-left corner: 20 × 30 image pixels, twice that at 4K, from the bottom of the sprite.
    EXPECT_EQ(v[0].Position, Vec2(200, 200));
    EXPECT_EQ(v[2].Position, Vec2(240, 260));
    // Image y runs downwards, so the sprite's lower edge has the larger v, 100 / 128, and 30
    // pixels up from it is 70 / 128.
    EXPECT_EQ(v[0].Uv, Vec2(0, 100.0f / 128));
    EXPECT_EQ(v[2].Uv, Vec2(20.0f / 256, 70.0f / 128));
    // The top-right corner ends at the sprite's top-right.
    EXPECT_EQ(v[34].Position, Vec2(1000, 800));
    EXPECT_EQ(v[34].Uv, Vec2(100.0f / 256, 0));

    panel.Sprite = "Star";
    Frames();
    // Without borders only the middle is left: one quad over the whole rectangle.
    EXPECT_EQ(canvas->Get<Canvas>()->Drawing().Vertices().size(), 4u);
}

TEST_F(SpriteTest, TextShowsTheThemesSpritesInlineAsTallAsItsType) {
    Assets::Load<Theme>(Theme::AssetPath)->InlineSprites = Assets::Load<SpriteSheet>("Ui/Hud");
    Text& price = Place<Text>("Price", {100, 100}, {600, 80});
    price.SetText("5 <sprite=Star> = 500 <sprite=Nothing>");
    Frames();
    const auto& glyphs = price.Layout().Glyphs();
    auto picture = std::find_if(glyphs.begin(), glyphs.end(), [](const PlacedGlyph& g) { return g.Texture == 42; });
    ASSERT_NE(picture, glyphs.end());
    // Ordinary glyphs have texture 0, so a count of 1 also shows that the sprite called Nothing
    // produced no picture.
    EXPECT_EQ(std::count_if(glyphs.begin(), glyphs.end(), [](const PlacedGlyph& g) { return g.Texture != 0; }), 1);
    int pixels = int(std::lround(Theme::Current().Style("Text").FontSize));
    EXPECT_EQ(picture->Rect.Size(), Vec2(float(pixels), float(pixels))); // the star is square
    // Star starts at (128, 0) and is 64 square in a 256 x 128 image: u runs from 128 / 256 to 192
    // / 256. UvMin belongs to the lower edge, so v goes from 64 / 128 to 0.
    EXPECT_EQ(picture->UvMin, Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->UvMax, Vec2(0.75f, 0));
    // An unknown sprite name stays as text.
    EXPECT_GT(glyphs.size(), 20u);
}

TEST_F(SpriteTest, ASpriteOutsideItsImageIsAFaultOfTheSheet) {
    Testing::ExpectErrors(1);
    // Huge is 100 pixels wide in an image of 64. One bad sprite refuses the whole sheet, so the
    // load gives null and reports one error.
    EXPECT_EQ(Assets::Load<SpriteSheet>("Ui/Broken"), nullptr);
}

} // namespace
