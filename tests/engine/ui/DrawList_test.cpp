/*
 * Checks what a DrawList records for boxes, glyphs, clips and rotations, and how a GlyphAtlas
 * packs glyph bitmaps into shelves. Neither test fixture nor graphics context is needed, as both
 * keep their results in memory. Consecutive shapes share a run until the texture or clip changes,
 * and the atlas reports its used and changed rows.
 */
#include "engine/render/canvas/DrawList.h"
#include "engine/render/canvas/GlyphAtlas.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(DrawListTest, RunsSplitWhereTheTextureOrTheClipChangesAndClipsNest) {
    DrawList list;
    list.Box({{0, 0}, {10, 10}}, {1, 1, 1, 1});
    list.Box({{20, 0}, {30, 10}}, {1, 1, 1, 1});
    list.Glyph({{0, 0}, {5, 5}}, {0, 0}, {1, 1}, {1, 1, 1, 1});
    list.PushClip({{0, 0}, {100, 100}});
    list.PushClip({{50, 50}, {200, 200}});
    list.Box({{60, 60}, {70, 70}}, {1, 1, 1, 1});
    list.Box({{0, 0}, {10, 10}}, {1, 1, 1, 1}); // wholly clipped away: not drawn at all
    list.PopClip();
    list.Box({{0, 0}, {10, 10}}, {1, 1, 1, 1}, 4);
    list.PopClip();
    list.Box({{0, 0}, {0, 10}}, {1, 1, 1, 1});  // empty
    list.Box({{0, 0}, {10, 10}}, {1, 1, 1, 0}); // invisible

    // The two plain boxes share a run of 12 indices, and the glyph and the two clipped boxes take
    // one each. Five shapes of four vertices make 20.
    ASSERT_EQ(list.Runs().size(), 4u);
    EXPECT_EQ(list.Runs()[0].IndexCount, 12u);
    EXPECT_EQ(list.Runs()[1].Texture, GlyphAtlasTexture);
    EXPECT_TRUE(list.Runs()[2].Clipped);
    // The inner clip is cut down to its overlap with the outer one, and popping it brings the
    // outer clip back.
    EXPECT_EQ(list.Runs()[2].Clip, (PixelRect{{50, 50}, {100, 100}}));
    EXPECT_EQ(list.Runs()[2].IndexCount, 6u);
    EXPECT_EQ(list.Runs()[3].Clip, (PixelRect{{0, 0}, {100, 100}}));
    EXPECT_EQ(list.Vertices().size(), 20u);
}

TEST(DrawListTest, ATurnMovesCornersAboutItsCentreButKeepsTheShapeUpright) {
    DrawList list;
    list.PushRotation({0, 0}, 90);
    list.Glyph({{10, 0}, {20, 4}}, {0, 0}, {1, 1}, {1, 1, 1, 1});
    list.PopRotation();
    const auto& v = list.Vertices();
    ASSERT_EQ(v.size(), 4u);
    // The bottom-left corner (10, 0) turns a quarter counter-clockwise to (0, 10).
    EXPECT_NEAR(v[0].Position.x, 0, 1e-4f);
    EXPECT_NEAR(v[0].Position.y, 10, 1e-4f);
    // Vertex 2 is the opposite corner: (20, 4) turns to (-4, 20).
    EXPECT_NEAR(v[2].Position.x, -4, 1e-4f);
    EXPECT_NEAR(v[2].Position.y, 20, 1e-4f);
    // Local is measured from the centre (15, 2) before the turn: (10, 0) less (15, 2).
    EXPECT_EQ(v[0].Local, Vec2(-5, -2));
}

TEST(GlyphAtlasTest, OnlyTheShelvesRowsAreHeldAndAGlyphLandsInThemTopRowHighest) {
    GlyphAtlas atlas(256);
    EXPECT_EQ(atlas.Rows(), 0) << "an empty page holds nothing";
    const uint8_t rows[] = {1, 2, 3, 4, 5, 6}; // three wide, two high, top row first
    auto place = atlas.Reserve(3, 2);
    ASSERT_TRUE(place);
    atlas.Write(*place, 3, 2, rows, 3);
    EXPECT_EQ(atlas.Rows(), 4) << "the glyph and its padding";
    EXPECT_EQ(atlas.DirtyMin(), 0);
    EXPECT_EQ(atlas.DirtyMax(), 4);
    // The atlas stores its lowest row first, so the first row given ends up one above the
    // placement's own.
    const uint8_t* top = atlas.Pixels() + size_t(place->Y + 1) * 256 + size_t(place->X);
    const uint8_t* bottom = atlas.Pixels() + size_t(place->Y) * 256 + size_t(place->X);
    EXPECT_EQ(std::vector<uint8_t>(top, top + 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<uint8_t>(bottom, bottom + 3), (std::vector<uint8_t>{4, 5, 6}));

    ASSERT_TRUE(atlas.Reserve(3, 2)) << "beside it, on the same shelf";
    EXPECT_EQ(atlas.Rows(), 4);
    ASSERT_TRUE(atlas.Reserve(3, 20)) << "a taller glyph opens a shelf above";
    // The first shelf's 4 rows plus 20 and 2 of padding.
    EXPECT_EQ(atlas.Rows(), 26);
    // With padding it needs all 256 rows, so it fits only an empty page.
    EXPECT_FALSE(atlas.Reserve(3, 254)) << "no room left above the shelves";

    uint32_t generation = atlas.Generation();
    atlas.Reset();
    EXPECT_EQ(atlas.Rows(), 0);
    EXPECT_GT(atlas.Generation(), generation);
    EXPECT_TRUE(atlas.Reserve(3, 254)) << "the whole page is free again";
}

} // namespace
