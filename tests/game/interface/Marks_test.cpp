#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/combat/pickups/PickUp.h"
#include "game/framework/pools/PoolManager.h"
#include "game/interface/quests/SearchProcessing.h"
#include "game/interface/quests/UIMarkManager.h"

using namespace Engine;
using Game::UIMarkManager;

namespace {

/// The controls of a 1920 × 1080 screen: a jump button with a fire button just above it, in the lower right.
class MarkTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ui::SetScreenSize({1920, 1080});
        SceneObject& controls = SceneObject::Create("Controls");
        canvas = &controls.Add<Ui::Canvas>();
        Button("Jump", {1600, 400}, {140, 140});
        Button("Fire", {1600, 560}, {140, 140});
        marks = &SceneObject::Create("Marks").Add<UIMarkManager>();
        marks->m_KeepClearOf = {canvas};
        Frames(1);
    }
    Ui::Button& Button(const char* name, Vec2 at, Vec2 size) {
        SceneObject& object = SceneObject::Create(name, &canvas->GetTransform());
        object.Add<Ui::RectTransform>().Pin({0, 0}, at, size);
        return object.Add<Ui::Button>();
    }
    Ui::Canvas* canvas = nullptr;
    UIMarkManager* marks = nullptr;
    const Vec2 middle{960, 540};
    const Vec2 half{30, 30}; ///< a mark 60 pixels square
};

bool Covers(Vec2 mark, Vec2 half, const PixelRect& button) {
    return mark.x + half.x > button.Min.x && mark.x - half.x < button.Max.x && mark.y + half.y > button.Min.y &&
           mark.y - half.y < button.Max.y;
}

TEST_F(MarkTest, AMarkOnAButtonSlidesTowardsTheMiddleUntilItCoversNoButton) {
    ASSERT_EQ(canvas->Hits().size(), 2u) << "both buttons were laid out";
    // On the jump button, on the fire button, and on the join between them.
    for (Vec2 at : {Vec2(1670, 470), Vec2(1650, 620), Vec2(1700, 545)}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        Vec2 placed = marks->ClearOfControls(at, half, middle);
        for (const Ui::HitEntry& hit : canvas->Hits()) EXPECT_FALSE(Covers(placed, half, hit.Visible));
        // Still on the line from the middle, so it points the same way, and no nearer than it must be.
        Vec2 way = glm::normalize(at - middle), moved = placed - middle;
        EXPECT_NEAR(way.x * moved.y - way.y * moved.x, 0.0f, 0.5f);
        EXPECT_GT(glm::dot(way, moved), 400.0f);
    }
}

TEST_F(MarkTest, AMarkInSightOnAButtonGoesToTheNearestClearSpotBesideItAndStaysOnTheScreen) {
    // The jump button spans 1600-1740 across and 400-540 up, the fire button 560-700 over it: a 60-pixel mark
    // clears them 31 pixels out from their edges.
    const PixelRect screen{half, Vec2(1920, 1080) - half};
    struct Case {
        Vec2 at;
        PixelRect within;
        Vec2 placed;
    };
    const Case cases[] = {
        {{1720, 470}, screen, {1771, 470}},                     // out past the nearer side, at its height
        {{1700, 550}, screen, {1771, 550}},                     // the gap between the two is narrower than the mark
        {{1620, 450}, screen, {1569, 450}},                     // the other side is nearer
        {{1720, 420}, {half, {1750, 1050}}, {1720, 369}},       // kept off the screen's edge, it goes below
        {{1720, 470}, {{1700, 450}, {1750, 500}}, {1720, 470}}, // nowhere clear: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        std::optional<Vec2> placed = marks->NearestClear(c.at, half, c.within);
        if (c.placed == c.at) {
            EXPECT_FALSE(placed.has_value());
            continue;
        }
        ASSERT_TRUE(placed.has_value());
        EXPECT_NEAR(placed->x, c.placed.x, 0.5f);
        EXPECT_NEAR(placed->y, c.placed.y, 0.5f);
        for (const Ui::HitEntry& hit : canvas->Hits()) EXPECT_FALSE(Covers(*placed, half, hit.Visible));
    }
    EXPECT_EQ(marks->NearestClear({1200, 900}, half, screen), std::optional<Vec2>(Vec2(1200, 900)));
}

TEST_F(MarkTest, AMarkInACornerFullOfPanelsTakesTheOtherCornerOfItsSideOrComesInAlongItsLineWhenBothAreFull) {
    // The HUD's bars along the top and a panel down the right side cover the whole upper right quarter of the
    // border (the view rectangle's right edge is at 1728, its top at 972). They take no touches.
    SceneObject& hud = SceneObject::Create("Hud");
    hud.Add<Ui::Canvas>();
    auto addPanel = [&](Vec2 at, Vec2 size) {
        SceneObject& panel = SceneObject::Create("Panel", &hud.GetTransform());
        panel.Add<Ui::RectTransform>().Pin({0, 0}, at, size);
        auto& image = panel.Add<Ui::Image>();
        image.RaycastTarget = false;
        marks->m_KeepClearOfPanels.emplace_back(&image);
    };
    addPanel({900, 900}, {1020, 140});
    addPanel({1650, 480}, {270, 440});
    Frames(1);
    const Vec2 corner{1728, 972};
    auto expectClear = [&](Vec2 placed) {
        for (const auto& panel : marks->m_KeepClearOfPanels) EXPECT_FALSE(Covers(placed, half, panel->VisibleRect()));
        for (const Ui::HitEntry& hit : canvas->Hits()) EXPECT_FALSE(Covers(placed, half, hit.Visible));
    };
    // The lower right quarter is open beside and below the jump button: the mark stays at the right, on the
    // edge or out past it, still saying that the target lies to the right, rather than come in towards the
    // middle as if it lay ahead.
    Vec2 placed = marks->ClearAlongBorder(corner, half, corner, middle);
    expectClear(placed);
    EXPECT_GE(placed.x, 1728 - 0.5f) << "the mark left the right edge";
    EXPECT_LE(placed.x, 1920 - half.x) << "the mark is off the screen";
    EXPECT_LT(placed.y, middle.y) << "the mark is not in the other quarter";

    // With that quarter full as well, along the bottom and up the right edge, it comes in along its line.
    addPanel({900, 40}, {1020, 140});
    addPanel({1650, 160}, {270, 330});
    Frames(1);
    placed = marks->ClearAlongBorder(corner, half, corner, middle);
    expectClear(placed);
    Vec2 way = glm::normalize(corner - middle), moved = placed - middle;
    EXPECT_NEAR(way.x * moved.y - way.y * moved.x, 0.0f, 0.5f) << "the mark points the way it did";
}

TEST_F(MarkTest, AMarkBesideAColumnOfButtonsDownTheRightEdgeStaysAtThatSideAtAboutItsHeight) {
    // Buttons all the way down the right edge of the view rectangle (at 1728), as the jump, sprint and fire
    // buttons stand in the game. Round the corner, on the bottom edge, the mark would say "behind you".
    for (float y = 150; y <= 900; y += 150) Button("Column", {1728, y}, {80, 150});
    Frames(1);
    for (Vec2 at : {Vec2(1728, 540), Vec2(1728, 300), Vec2(1728, 800)}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        Vec2 placed = marks->ClearAlongBorder(at, half, {1728, at.y < middle.y ? 108.0f : 972.0f}, middle);
        for (const Ui::HitEntry& hit : canvas->Hits()) EXPECT_FALSE(Covers(placed, half, hit.Visible));
        EXPECT_GE(placed.x, 1768 + half.x) << "the mark is not out beside the column";
        EXPECT_LE(placed.x, 1920 - half.x) << "the mark is off the screen";
        EXPECT_NEAR(placed.y, at.y, 1.0f) << "the mark moved up or down";
    }
}

TEST_F(MarkTest, AMarkClearOfTheButtonsOrWithoutControlsToKeepClearOfStaysWhereItIs) {
    EXPECT_EQ(marks->ClearOfControls({1200, 900}, half, middle), Vec2(1200, 900));
    marks->m_KeepClearOf.clear();
    EXPECT_EQ(marks->ClearOfControls({1670, 470}, half, middle), Vec2(1670, 470));
}

// A search of two marks over three quest items at 1, 2 and 3 metres from the middle of the view. The nearest is
// switched off while still in use, as a knocked-down man is while his ragdoll lies in his place: the two marks
// go to the two that can be seen, and the hidden one gets its mark back once it is up again.
TEST(SearchMarks, TheMarksGoToTheNearestCopiesThatCanBeSeen) {
    World world;
    SceneObject& managers = SceneObject::Create("Managers");
    managers.Add<Game::PoolManager>();
    managers.Add<UIMarkManager>();
    SceneObject& item = world.CreateTemplateObject("Phone");
    item.Add<Game::QuestPickUp>();
    std::vector<Game::QuestPickUp*> copies;
    for (float x : {1.0f, 2.0f, 3.0f})
        copies.push_back(Game::PoolManager::Instance().GetFromPool(*item.Get<Game::QuestPickUp>(), {x, 0, 0}));
    Game::SearchProcess<Game::QuestPickUp> search;
    search.countMarks = 2;
    search.Initialize();
    auto targets = [&] {
        std::vector<Transform*> marked;
        for (const auto& mark : search.Marks()) marked.push_back(mark->Target());
        return marked;
    };
    copies[0]->Owner().SetActive(false);
    search.Processing();
    EXPECT_EQ(targets(), (std::vector<Transform*>{&copies[1]->GetTransform(), &copies[2]->GetTransform()}));
    copies[0]->Owner().SetActive(true);
    search.Processing();
    EXPECT_EQ(targets(), (std::vector<Transform*>{&copies[0]->GetTransform(), &copies[1]->GetTransform()}));
    search.Release();
}

} // namespace
