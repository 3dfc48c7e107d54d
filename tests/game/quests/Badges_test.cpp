/*
 * Follows a badge in time as its counter goes from nothing to two points and back to none. The
 * view asks the counter at intervals instead of being told of changes, so each change shows only
 * after a wait. It then fades the whole badge through its canvas group and slides the bubble
 * inside it, and the times stepped here leave room for both the wait and the motion.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/CountScriptable.h"

using namespace Engine;
using namespace Game;
using Character::PlayerInfoManager;

namespace {

/// The upgrade button's badge: a bubble that holds the number of points to spend.
class BadgeTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject::Create("Values").Add<PlayerInfoManager>();
        SceneObject& badge = SceneObject::Create("Badge");
        // The badge sleeps until the test wakes it, so the view's references are in place and its
        // first interval starts at a known moment.
        badge.SetActive(false);
        group = &badge.Add<Ui::CanvasGroup>();
        SceneObject& bubble = SceneObject::Create("Bubble", &badge.GetTransform());
        holder = &bubble.Add<Ui::RectTransform>();
        view = &badge.Add<SimpleCountView>();
        view->m_Counter = &counter;
        view->m_CountLabel = &bubble.Add<Ui::Text>();
        view->m_CanvasGroup = group;
        view->m_ViewHolder = holder;
    }
    Testing::TemporaryProfile profile;
    UpgradeCount counter;
    Ui::CanvasGroup* group = nullptr;
    Ui::RectTransform* holder = nullptr;
    SimpleCountView* view = nullptr;
};

TEST_F(BadgeTest, ItAsksItsCounterAtItsIntervalAndSlidesAndFadesInAndOut) {
    PlayerInfoManager::Instance().SetInfoValue(Character::PlayerInfoType::UpgradePoints, 2);
    view->Owner().SetActive(true);
    Seconds(0.3f);
    EXPECT_FALSE(view->Showing()) << "nothing is asked before the first interval";
    EXPECT_EQ(group->Alpha, 0.0f);
    // The checks stand at 0.3 and 0.6 s after waking, so the first question has to fall between
    // them.
    Seconds(0.3f);
    ASSERT_TRUE(view->Showing());
    EXPECT_EQ(view->m_CountLabel->Content, "2");
    // This is 1 s after waking, with the fade under way. The wide bounds on alpha allow for the
    // exact frame on which it began.
    Seconds(0.4f);
    EXPECT_GT(group->Alpha, 0.2f) << "half way in, a second to come in full";
    EXPECT_LT(group->Alpha, 0.8f);
    EXPECT_GT(holder->Position.x, 10.0f) << "still sliding from the right";
    Seconds(1);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(holder->Position.x, 0.0f);

    PlayerInfoManager::Instance().SetInfoValue(Character::PlayerInfoType::UpgradePoints, 0);
    // Long enough for the rest of the current interval and then the full way out, so alpha and
    // position are read at their ends and not in motion.
    Seconds(1.7f);
    EXPECT_FALSE(view->Showing()) << "the last point spent hides it at the next question";
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    // Hidden, the bubble rests 50 to the right of its place, ready to slide in again.
    EXPECT_FLOAT_EQ(holder->Position.x, 50.0f);
}

} // namespace
