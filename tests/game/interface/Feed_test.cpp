/*
 * Checks how the in-game feed lets messages through: they wait in a queue, come up one at a time
 * with a pause between, and push out the oldest line when the display is full. Time is advanced by
 * the test, so counts can be checked just before and just after a line is due.
 */
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/interface/InGameLogManager.h"

using namespace Engine;
using namespace Game;

namespace {

class FeedTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& root = SceneObject::Create("Feed");
        feed = &root.Add<InGameLogManager>();
        feed->StartedShowTime = 0.5f;
        // Far longer than any test here runs, so a line that vanishes was pushed out and did not
        // expire.
        feed->MessageLifeTime = 100;
        text = &SceneObject::Create("Lines", &root.GetTransform()).Add<Ui::Text>();
        feed->Feed = text;
    }
    InGameLogManager* feed = nullptr;
    Ui::Text* text = nullptr;
};

TEST_F(FeedTest, LinesComeUpOneByOneAndAtMostThreeStay) {
    for (int i = 0; i < 5; ++i) feed->RegisterNewMessage(MessageType::Money, std::to_string(i));
    Frames(1);
    EXPECT_EQ(feed->ShownCount(), 1u);
    EXPECT_FALSE(feed->LogFree());
    // Just short of the pause of 0.5 seconds; the further 0.1 carries it past.
    Seconds(0.45f);
    EXPECT_EQ(feed->ShownCount(), 1u) << "the next waits its turn";
    Seconds(0.1f);
    EXPECT_EQ(feed->ShownCount(), 2u);
    Seconds(3);
    EXPECT_EQ(feed->ShownCount(), 3u) << "the fourth pushes the oldest out";
    EXPECT_EQ(feed->WaitingCount(), 0u);
    // Five lines came up and three stay, namely 2, 3 and 4.
    EXPECT_NE(text->Content.find("4 money"), std::string::npos);
    EXPECT_EQ(text->Content.find("1 money"), std::string::npos);
}

TEST_F(FeedTest, AHiddenFeedKeepsItsLinesWaitingAndOnlyTheNewestOfALongSpell) {
    // Hides the text alone. The feed stays active and goes on collecting.
    text->Owner().SetActive(false);
    for (size_t i = 0; i < InGameLogManager::MaxWaiting + 20; ++i)
        feed->RegisterNewMessage(MessageType::Item, std::to_string(i));
    Seconds(2);
    EXPECT_EQ(feed->ShownCount(), 0u);
    EXPECT_EQ(feed->WaitingCount(), InGameLogManager::MaxWaiting);
    text->Owner().SetActive(true);
    Frames(1);
    ASSERT_EQ(feed->ShownCount(), 1u);
    // Messages 0 to 19 were dropped to keep the queue at its limit, which leaves 20 as the first
    // to show.
    EXPECT_NE(feed->Lines().front().find(">20<"), std::string::npos) << "the oldest gave way";
}

TEST_F(FeedTest, PaidMoneyReadsLikeMoneyInRed) {
    // Without a pause both lines are up as soon as they are registered, with no frame needed. The
    // colour follows the message type, not the minus sign in the text.
    feed->StartedShowTime = 0;
    feed->RegisterNewMessage(MessageType::Money, "-300");
    feed->RegisterNewMessage(MessageType::NegativeMoney, "-300");
    std::vector<std::string> lines = feed->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "<color=#CCFFCC>-300 money</color>");
    EXPECT_EQ(lines[1], "<color=#FF0000>-300 money</color>");
}

} // namespace
