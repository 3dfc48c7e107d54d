#include "UiFixture.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

class TextTest : public Testing::UiTest {
protected:
    Text& Line(std::string_view content, Vec2 size = {1200, 100}) {
        Text& text = Place<Text>("Line", {100, 100}, size);
        text.SetText(content);
        Frames();
        return text;
    }
    size_t Outlines(const Text&) {
        size_t count = 0;
        for (const CanvasVertex& v : canvas->Get<Canvas>()->Drawing().Vertices())
            count += int(v.Kind.x + 0.5f) == int(QuadShape::Outline) ? 1 : 0;
        return count / 4;
    }
};

TEST_F(TextTest, ACharacterNoFontHasDrawsTheSubstituteBox) {
    Text& text = Line("Harbour 港 Row");
    EXPECT_EQ(text.Layout().MissingCount(), 1);
    EXPECT_EQ(Outlines(text), 1u);
    // Cyrillic comes from the text font (or the fallback behind a title font): nothing is missing.
    text.Style = "Title";
    text.SetText("Гавань Меридиан");
    Frames();
    EXPECT_EQ(text.Layout().MissingCount(), 0);
    EXPECT_EQ(Outlines(text), 0u);
    EXPECT_EQ(text.Layout().Glyphs().size(), 14u);
}

TEST_F(TextTest, ColourTagsAndIconsColourTheirGlyphsAndUnknownTagsStayText) {
    Text& text = Line("a<color=#FFB238>b<icon=F4CE></color>c<b><color=Danger>d</color>");
    const auto& glyphs = text.Layout().Glyphs();
    ASSERT_EQ(glyphs.size(), 8u); // a, b, the star, c, "<b>" written out, d
    const Theme& theme = Theme::Current();
    EXPECT_EQ(glyphs[0].Colour, theme.Style("Text").TextColor);
    EXPECT_EQ(glyphs[1].Colour, Color::Hex(0xFFB238, theme.Style("Text").TextColor.a));
    EXPECT_EQ(glyphs[2].Colour, glyphs[1].Colour);
    EXPECT_EQ(glyphs[3].Colour, glyphs[0].Colour);
    EXPECT_EQ(glyphs[7].Colour, Color::Hex(0xE5484D));
    EXPECT_EQ(text.Layout().MissingCount(), 0);
}

TEST_F(TextTest, LongTextWrapsAtSpacesAndAutoSizeShrinksItToFit) {
    Text& text = Line("Deliver the van to Harbour Row before the tide turns", {400, 200});
    EXPECT_GT(text.Layout().LineCount(), 1);
    for (const PlacedGlyph& glyph : text.Layout().Glyphs()) EXPECT_LE(glyph.Rect.Max.x, 400.5f);

    text.Wrap = false;
    Frames();
    EXPECT_EQ(text.Layout().LineCount(), 1);
    EXPECT_TRUE(text.Overflows());
    text.AutoSize = true;
    Frames();
    EXPECT_TRUE(text.Overflows()); // not at 18 pixels, the smallest allowed
    text.MinFontSize = 10;
    Frames();
    EXPECT_FALSE(text.Overflows());
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheDrawnSizeSoA4kScreenGetsSharperGlyphs) {
    Text& text = Line("Meridian");
    float small = text.Layout().Glyphs()[0].Rect.Size().y;
    Ui::SetScreenSize({3840, 2160});
    Frames();
    float large = text.Layout().Glyphs()[0].Rect.Size().y;
    EXPECT_NEAR(large / small, 2.0f, 0.15f);
    // Not a stretched bitmap: the atlas holds a glyph twice as tall.
    const auto& glyph = text.Layout().Glyphs()[0];
    float atlasRows = (glyph.UvMax.y - glyph.UvMin.y) * float(FontLibrary::Shared().Atlas().Size());
    EXPECT_NEAR(atlasRows, large, 1.0f);
}

// Laid over the world, a line keeps a dark rim on every side of each glyph, drawn under it.
TEST_F(TextTest, AHaloRimsEveryGlyphOnEverySideUnderTheGlyphItself) {
    Text& text = Line("Taxi");
    text.Halo = Color(0, 0, 0, 0.7f);
    Frames();
    const size_t letters = 4;
    std::vector<const CanvasVertex*> glyphs; // each quad's first corner, in drawing order
    const auto& vertices = canvas->Get<Canvas>()->Drawing().Vertices();
    for (size_t at = 0; at + 3 < vertices.size(); at += 4)
        if (int(vertices[at].Kind.x + 0.5f) == int(QuadShape::Glyph)) glyphs.push_back(&vertices[at]);
    ASSERT_EQ(glyphs.size(), letters * 9);
    Vec2 low(1e9f), high(-1e9f);
    for (size_t i = 0; i < letters * 8; ++i) {
        EXPECT_EQ(Vec3(glyphs[i]->Tint), Vec3(0)) << "the rim is drawn first, in the halo's colour";
        EXPECT_NEAR(glyphs[i]->Tint.a, 0.7f * text.Layout().Glyphs()[0].Colour.a, 1e-3f);
    }
    // The first letter's eight copies stand round the letter itself, drawn after them.
    const Vec2 letter = glyphs[letters * 8]->Position;
    for (size_t i = 0; i < 8; ++i) {
        low = glm::min(low, glyphs[i * letters]->Position - letter);
        high = glm::max(high, glyphs[i * letters]->Position - letter);
    }
    EXPECT_LT(low.x, 0.0f);
    EXPECT_LT(low.y, 0.0f);
    EXPECT_GT(high.x, 0.0f);
    EXPECT_GT(high.y, 0.0f);
    EXPECT_EQ(Vec3(glyphs[letters * 8]->Tint), Vec3(text.Layout().Glyphs()[0].Colour.ToVec4()));
}

} // namespace
