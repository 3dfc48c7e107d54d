/*
 * Drives the cheat panel through its buttons and checks what each press does to the player's
 * values and the stored profile. The fixture sets up the managers and a registered player before
 * it spawns the panel, so that the presses have something to act on. Tests open the panel first
 * and then click buttons by name; the effects are read from the static player info, the hit entity
 * or the store. A temporary profile holds whatever is written, and the last test wipes it.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/Templates.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/combat/EntityManager.h"
#include "game/combat/FactionsManager.h"
#include "game/damage/HitEntity.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/cheats/CheatManager.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/player/values/StatsManager.h"

using namespace Engine;
using namespace Game;
using namespace Game::Character;

namespace {

// The player is a bare HitEntity without a body, enough for the cheats that change health.
class CheatsTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<FactionsManager>();
        managers.Add<PlayerInfoManager>();
        managers.Add<Stats::LevelManager>();
        player = &SceneObject::Create("Player").Add<HitEntity>();
        player->Initialization(true, true);
        EntityManager::Instance().RegisterPlayer(*player);
        SceneObject& canvas = SceneObject::Create("Hud");
        canvas.Add<Ui::Canvas>();
        panel = Templates::Spawn("hud/CheatPanel", &canvas.GetTransform());
    }
    /// Shows the panel, as a development build does, and opens its buttons with the tab.
    void Open() {
        // Activated by hand, so the button tests run the same way whether or not this is a
        // development build.
        panel->Find("Panel")->SetActive(true);
        panel->Find("Panel/Open")->Get<Ui::Button>()->Click();
    }
    void Press(const char* button) { panel->Find(std::string("Panel/Buttons/") + button)->Get<Ui::Button>()->Click(); }

    Testing::TemporaryProfile profile;
    HitEntity* player = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(CheatsTest, OnlyADevelopmentBuildShowsThePanelAndItsButtonsWaitBehindItsTab) {
    // The expected value is taken from the device, so the check holds for either kind of build.
    EXPECT_EQ(panel->Find("Panel")->ActiveSelf(), Device::IsDevelopmentBuild());
    EXPECT_FALSE(panel->Find("Panel/Buttons")->ActiveSelf());
    Open();
    EXPECT_TRUE(panel->Find("Panel/Buttons")->ActiveSelf());
    panel->Find("Panel/Open")->Get<Ui::Button>()->Click();
    EXPECT_FALSE(panel->Find("Panel/Buttons")->ActiveSelf()) << "the tab folds them again";
}

TEST_F(CheatsTest, TheButtonsGrantExperienceHealthStaminaMoneyAndGems) {
    Open();
    Press("Experience");
    EXPECT_GT(PlayerInfoManager::Level(), 20);
    Press("Health");
    EXPECT_FLOAT_EQ(player->Health.Max, 1000000);
    EXPECT_FLOAT_EQ(player->Health.Current, 1000000);
    Stats::StatsManager stats;
    stats.Init();
    // Stamina is lowered to 3 first, so a full reading afterwards can come only from the press.
    stats.stamina.Set(3);
    Press("Stamina");
    EXPECT_FLOAT_EQ(stats.stamina.Current, stats.stamina.Max);
    Press("Gems");
    EXPECT_EQ(PlayerInfoManager::Gems(), 10000);
    Press("Money");
    Press("Weapon");
    // Read after both presses, so the sum covers Money and Weapon together.
    EXPECT_EQ(PlayerInfoManager::Money(), 2000000);
    // Ten below the limit, so the next grant overshoots and has to be cut to the maximum instead
    // of overflowing or being refused.
    PlayerInfoManager::SetMoney(PlayerInfoManager::MoneyMaxValue - 10);
    Press("Money");
    EXPECT_EQ(PlayerInfoManager::Money(), PlayerInfoManager::MoneyMaxValue) << "a full purse stays full";
}

TEST_F(CheatsTest, WipingTheProfileLeavesNothingStoredNotEvenTheConsent) {
    Open();
    BaseProfile::StoreValue(500, "Money");
    // Written straight to the store under a plain key, unlike the money above, so the wipe has to
    // clear more than what BaseProfile wrote.
    profile.Store().SetInt("PrivacyPolicyAcceptedKey", 1);
    Press("WipeProfile");
    EXPECT_FALSE(BaseProfile::HasKey("Money"));
    EXPECT_FALSE(profile.Store().Has("PrivacyPolicyAcceptedKey")) << "the next start asks for consent again";
}

} // namespace
