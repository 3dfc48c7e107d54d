/*
 * Checks the player's values, such as money, gems, experience and level, and the levelling built
 * on them. A change is clamped to the value's bounds, may gain a VIP share, is told to listeners
 * and reaches the profile at certain points. LevelManager spends experience against a growing
 * threshold and pays out levels and upgrade points through the same store. Between changes the
 * profile can lag behind the values in memory, so the tests read the two separately.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/assets/SceneLoading.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"

#include <climits>

using namespace Engine;
using namespace Game;
using namespace Game::Character;
using Game::Character::Stats::LevelManager;

namespace {

class ValuesTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Start();
    }
    // Both managers sit on one object, so destroying the owner of `info` takes `levels` with it.
    // Start sets both pointers anew, which Relaunch relies on.
    void Start() {
        SceneObject& managers = SceneObject::Create("Values");
        info = &managers.Add<PlayerInfoManager>();
        levels = &managers.Add<LevelManager>();
    }
    /// As the game starts again: the values are read back from the profile.
    void Relaunch() {
        Engine::Destroy(info->Owner());
        // The old manager has to be gone before Start adds the next one, because a manager added
        // while another lives removes itself.
        Frames(1);
        Start();
    }
    // The fallback of -1 tells a key that was never written from a stored 0.
    static int Stored(PlayerInfoType type) { return BaseProfile::ResolveValue(PlayerInfoManager::KeyOf(type), -1); }

    Testing::TemporaryProfile profile;
    PlayerInfoManager* info = nullptr;
    LevelManager* levels = nullptr;
};

TEST_F(ValuesTest, ValuesAreClampedToTheirBoundsAlsoNearTheTopOfTheMoneyRange) {
    // Three billion is above the 32-bit limit of 2147483647, so the setter has to take 64 bits and
    // clamp before it narrows.
    PlayerInfoManager::SetMoney(int64_t(3000000000));
    EXPECT_EQ(PlayerInfoManager::Money(), PlayerInfoManager::MoneyMaxValue);
    // Near the top a 32-bit sum would wrap and the clamp would leave nothing.
    info->ChangeInfoValue(PlayerInfoType::Money, 1000000, false);
    EXPECT_EQ(PlayerInfoManager::Money(), PlayerInfoManager::MoneyMaxValue);
    info->ChangeInfoValue(PlayerInfoType::Money, INT_MAX, true);
    EXPECT_EQ(PlayerInfoManager::Money(), PlayerInfoManager::MoneyMaxValue);
    // Narrowed to 32 bits before the clamp, this would wrap to 2147483643 and leave the player
    // rich instead of at 0.
    PlayerInfoManager::SetMoney(int64_t(INT_MIN) - 5);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    PlayerInfoManager::SetGems(-5);
    EXPECT_EQ(PlayerInfoManager::Gems(), 0);
    PlayerInfoManager::SetLevel(0);
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
}

TEST_F(ValuesTest, TheVipLevelAddsItsShareToGains) {
    // VIP level 5 adds 50 percent to money, 100 + 50 = 150, and 100 percent to experience, 100 +
    // 100 = 200. GetVipAmount gives the share alone, and GetVipMult gives the percentage, so 100
    // there means doubling.
    PlayerInfoManager::SetVipLevel(5);
    info->ChangeInfoValue(PlayerInfoType::Money, 100, true);
    info->ChangeInfoValue(PlayerInfoType::Experience, 100, true);
    EXPECT_EQ(PlayerInfoManager::Money(), 150);
    EXPECT_EQ(PlayerInfoManager::Experience(), 200);
    EXPECT_EQ(info->GetVipAmount(PlayerInfoType::Money, 100), 50);
    EXPECT_FLOAT_EQ(info->GetVipMult(PlayerInfoType::Experience), 100);
}

TEST_F(ValuesTest, AValueWritesThroughOnceItHasRisenByItsSaveStepAndAllAreSavedOnUnload) {
    // The save step for money is 1000. A rise of 999 leaves the profile at 0, and one more
    // completes the step and writes the full 1000.
    info->ChangeInfoValue(PlayerInfoType::Money, 999, false);
    EXPECT_EQ(Stored(PlayerInfoType::Money), 0);
    info->ChangeInfoValue(PlayerInfoType::Money, 1, false);
    EXPECT_EQ(Stored(PlayerInfoType::Money), 1000);
    // The drop to 10 stays in memory until SaveAllInfoValues runs, so the profile goes on saying
    // 1000.
    PlayerInfoManager::SetMoney(10);
    EXPECT_EQ(Stored(PlayerInfoType::Money), 1000) << "spending never writes through";
    info->SaveAllInfoValues();
    EXPECT_EQ(Stored(PlayerInfoType::Money), 10);
}

TEST_F(ValuesTest, ReceivedTotalsFollowMoneyAndGemsWhileTheWorldIsLoaded) {
    Scene& game = world->CreateScene("Game");
    // The load event is raised by hand for a scene named Game, which puts the listeners that keep
    // the received totals in place. The unload event further down takes the same name and removes
    // them.
    SceneLoading::Loaded()(game, LoadMode::Additive);
    int heardTotal = -1;
    info->AddOnValueChangedEvent(PlayerInfoType::TotalReceivedMoney, *info, [&](int v) { heardTotal = v; });
    PlayerInfoManager::SetMoney(300);
    PlayerInfoManager::SetMoney(100);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 300) << "spending is not received";
    // Set back to -1 so that the 300 heard earlier cannot pass for a new call.
    heardTotal = -1;
    info->ChangeInfoValue(PlayerInfoType::Money, 0, false);
    EXPECT_EQ(heardTotal, 300) << "a gain of 0 still adds to the total";
    PlayerInfoManager::SetGems(7);
    PlayerInfoManager::SetGems(2);
    // Of the changes to 7, to 2 and by 0, the first alone adds to the total, so it stays at 7.
    info->ChangeInfoValue(PlayerInfoType::Gems, 0, false);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 7);

    // A listener may take itself off while it is called.
    ListenerId once;
    int calls = 0;
    // The id is known once the registration has returned, so the listener captures `once` by
    // reference and reads it when it is called.
    once = info->AddOnValueChangedEvent(PlayerInfoType::Money, [&](int) {
        ++calls;
        info->RemoveOnValueChangedEvent(PlayerInfoType::Money, once);
    });
    PlayerInfoManager::SetMoney(1);
    // Going from 1 to 2 is a gain of 1, which takes the received total from 300 to the 301
    // expected after the unload.
    PlayerInfoManager::SetMoney(2);
    EXPECT_EQ(calls, 1);

    SceneLoading::Unloaded()("Game");
    PlayerInfoManager::SetMoney(500);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 301) << "the listeners went with the world";
}

TEST_F(ValuesTest, ExperienceLevelsUpAsOftenAsItReachesTheGrowingThreshold) {
    EXPECT_EQ(levels->CalculateExpForLvl(0, 1000), 1000);
    // Each level adds a tenth to the threshold before it and drops the fraction at every step, not
    // once at the end. Level 4 is 1331 * 1.1 = 1464.1, kept as 1464, and so on up to 2591 at level
    // 10. A single power, 1000 * 1.1^10, would give 2593.
    struct {
        int level, threshold;
    } thresholds[] = {{1, 1100}, {2, 1210}, {3, 1331}, {10, 2591}, {20, 6715}, {30, 17409}, {49, 106443}, {50, 117087}};
    for (auto t : thresholds) EXPECT_EQ(levels->CalculateExpForLvl(t.level, 1000), t.threshold) << t.level;

    int levelUps = 0;
    levels->OnLevelUpAction.Add([&] { ++levelUps; });
    // From level 1, 2500 - 1100 leaves 1400, and 1400 - 1210 leaves 190 at level 3, which is short
    // of 1331. That makes two level-ups with a point for each.
    levels->AddExperience(2500, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 3);
    EXPECT_EQ(PlayerInfoManager::Experience(), 190);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
    EXPECT_EQ(levelUps, 2);
    EXPECT_EQ(levels->ExpForNextLevel, 1331);
}

TEST_F(ValuesTest, TheTopLevelStillEarnsPoints) {
    PlayerInfoManager::SetLevel(50);
    // The level was set directly and not earned, so the threshold that belongs to it is set here
    // as well.
    levels->ExpForNextLevel = levels->CalculateExpForLvl(50, levels->ExpForFirstLevel);
    // Two full thresholds and 5 over. Each threshold is taken off and pays a point while the level
    // stays at 50, and the 5 remain as experience.
    levels->AddExperience(2 * 117087 + 5, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 50);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
    EXPECT_EQ(PlayerInfoManager::Experience(), 5);
}

TEST_F(ValuesTest, ANewGameKeepsTheTotalsAndReturnsAllGemsEverReceived) {
    // A player back for another game: of the 40 gems received in the games before, 3 are left.
    const std::pair<PlayerInfoType, int> kept[] = {{PlayerInfoType::Money, 5000},
                                                   {PlayerInfoType::AllReceivedGems, 40},
                                                   {PlayerInfoType::Gems, 3},
                                                   {PlayerInfoType::TotalSpentMoney, 900},
                                                   {PlayerInfoType::LvL, 7}};
    // These go straight into the profile, behind the back of the running manager, and take effect
    // when Relaunch reads them.
    for (auto [type, value] : kept) BaseProfile::StoreValue(value, PlayerInfoManager::KeyOf(type));
    Relaunch();
    ASSERT_EQ(PlayerInfoManager::AllRecievedGems(), 40);
    ASSERT_EQ(PlayerInfoManager::Gems(), 3);
    // Money and level fall back to their starting values and the totals stay. Gems are refilled
    // from the total received, so the 3 left become 40.
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    EXPECT_EQ(PlayerInfoManager::Gems(), 40);
    EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), 900);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 40);
}

TEST_F(ValuesTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsValues) {
    PlayerInfoManager::SetMoney(77);
    // The Ref turns false once its object is destroyed. It shows that the second manager takes its
    // whole object with it, not just the component.
    Ref<SceneObject> second = SceneObject::Create("Second");
    second->Add<PlayerInfoManager>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(&PlayerInfoManager::Instance(), info);
    EXPECT_EQ(PlayerInfoManager::Money(), 77);
}

} // namespace
