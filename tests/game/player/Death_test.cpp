/*
 * Plays the hero's death without a hero: PlayerDieManager gets a menu, a dead panel, a black
 * screen and a message to work with, and the tests drive it frame by frame. One test checks the
 * resurrection fee against the player's money, the other a second death during the fade of the
 * first. The controls panel is opened before a test starts, because the sequence has to return to
 * whatever was open.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interface/MenuPanelManager.h"
#include "game/player/PlayerDieManager.h"
#include "game/player/values/PlayerInfoManager.h"

using namespace Engine;
using Game::Character::PlayerDieManager;
using Game::Character::PlayerInfoManager;

namespace {

class DeathTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<PlayerInfoManager>();
        deaths = &managers.Add<PlayerDieManager>();
        SceneObject& menu = SceneObject::Create("Menu");
        menus = &menu.Add<Game::UI::MenuPanelManager>();
        controls = &SceneObject::Create("Controls", &menu.GetTransform()).Add<Animator>();
        SceneObject& panel = SceneObject::Create("DeadPanel");
        deaths->Links.MenuManager = *menus;
        deaths->Links.DeadPanel = panel.Add<Animator>();
        deaths->Links.BlackScreen = SceneObject::Create("Black", &panel.GetTransform()).Add<Ui::Image>();
        deaths->Links.DeadMessageText = SceneObject::Create("Message", &panel.GetTransform()).Add<Ui::Text>();
        // The typing waits in real time, which these frames do not spend.
        deaths->DeadMessage = "X";
        deaths->TextTypingDelay = 0;
        deaths->WaitingTime = 0;
        // The components get a frame to start before a panel is opened through them.
        Frames(1);
        menus->OpenPanel(controls);
    }
    // Gives up after 600 frames, so a sequence that hangs fails the test instead of blocking the
    // run; false means it was still going.
    bool RunUntilFree() {
        for (int i = 0; i < 600 && deaths->SequenceRunning(); ++i) Frames(1);
        return !deaths->SequenceRunning();
    }
    Testing::TemporaryProfile profile;
    PlayerDieManager* deaths = nullptr;
    Game::UI::MenuPanelManager* menus = nullptr;
    Animator* controls = nullptr;
};

// A fee of 500 against 200 money leaves 0, not -300. Help waives the fee, and a cost of 0 takes
// nothing.
TEST_F(DeathTest, TheFeeIsChargedDownToNothingAndNeverWhenWaivedOrFree) {
    struct Case {
        int money, cost;
        bool helped;
        int left;
    };
    for (const Case& c :
         {Case{800, 500, false, 300}, Case{200, 500, false, 0}, Case{300, 500, true, 300}, Case{300, 0, false, 300}}) {
        SCOPED_TRACE(testing::Message() << c.money << " money, fee " << c.cost << (c.helped ? ", helped" : ""));
        PlayerInfoManager::SetMoney(c.money);
        deaths->ChangeRessurectInfo();
        // The accessor gives a read-only view, so the cast puts the case's fee over the one just
        // set by ChangeRessurectInfo; the other way round it would be overwritten.
        const_cast<PlayerDieManager::RessurectInfo&>(deaths->CurrentRessurectInfo()).RessurectCost = c.cost;
        deaths->PayRessurectCost(c.helped);
        EXPECT_EQ(PlayerInfoManager::Money(), c.left);
        EXPECT_EQ(deaths->CurrentRessurectInfo().RessurectCost, 0) << "settled either way";
    }
}

// At the second death the dead panel may still be the current one. If the manager noted that as
// the panel to return to, the player would be left on it.
TEST_F(DeathTest, ADeathWhileTheScreenStillFadesBringsBackTheControlsNotTheDeadPanel) {
    deaths->OnPlayerDie();
    Frames(2);
    EXPECT_EQ(menus->CurrentPanel(), deaths->Links.DeadPanel.Get());
    ASSERT_TRUE(RunUntilFree());
    // Free again while the black screen fades: the next death opens a sequence of its own.
    ASSERT_GT(deaths->Links.BlackScreen->Colour->a, 0);
    deaths->OnPlayerDie();
    EXPECT_TRUE(deaths->SequenceRunning());
    ASSERT_TRUE(RunUntilFree());
    // The sequence reports itself free before the fade is done, so the black screen needs this
    // extra second to reach 0.
    Seconds(1);
    EXPECT_EQ(menus->CurrentPanel(), controls) << "the panel open before the first death comes back";
    EXPECT_FALSE(deaths->Links.DeadPanel->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(deaths->Links.BlackScreen->Colour->a, 0);
}

} // namespace
