/*
 * Plays three achievements through to what the player sees of them: one earned at a stroke, one
 * that counts up and outlives a restart, and one that completes while the shop already holds the
 * game. Each test starts in the world, finds its goal component there and brings about the event
 * that should advance it, by real input or a direct call. It then checks the goal's own
 * `achiveParams` against the panel, the journal's list or the pause state. Goals belong to the
 * loaded world, so they are looked up again after a relaunch.
 */
#include "WorldPlaytest.h"

#include "engine/assets/SceneLoading.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/damage/HitEntity.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/menus/UIGame.h"
#include "game/interface/quests/AchievmentPanel.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/achievements/AchievementKinds.h"
#include "game/vehicles/VehicleSpecific.h"

#include <algorithm>

using namespace Testing;
using namespace std::chrono_literals;
using Engine::Vec3;
using Engine::World;
using Game::Character::PlayerInfoManager;

namespace {

// Lookups shared by the tests below. They read the current world at each call and keep nothing, so
// they need a loaded world but also work after a relaunch.
class AchievementsPlaytest : public WorldPlaytest {
protected:
    Game::UI::AchievmentCompleteViewController& Panel() {
        return *Game::UI::UIGame::Instance()->achievmentUI->Get<Game::UI::AchievmentCompleteViewController>();
    }
    // Finds the goal by its component type. A missing one is reported with EXPECT, since gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    template <class T>
    T& Goal() {
        T* goal = World::Current().Find<T>();
        EXPECT_NE(goal, nullptr);
        return *goal;
    }
    // The first tank in play, or null while there is none, so that a wait can poll it. A tank that
    // is present but still inactive does not count.
    Game::Vehicle::DrivableVehicle* ParkedTank() const {
        for (auto* found : World::Current().FindAll<Game::Vehicle::DrivableVehicle>())
            if (found->VehicleSpecificPrefab &&
                found->VehicleSpecificPrefab->Name == Game::Vehicle::VehicleList::SteelSnake &&
                found->Owner().ActiveInHierarchy())
                return found;
        return nullptr;
    }
};

const Vec3 ShoreStart{-377, 0, -131}; // the beach beyond the depot yard's west fence

// The depot's tank, rolled down the yard's west shore into the sea by its driver.
TEST_F(AchievementsPlaytest, DrivingTheTankIntoTheSeaUnlocksItsAchievementWithAPanelAndAListRow) {
    StartInWorld({1280, 720}, 3.5);
    auto& sunk = Goal<Game::DrownTankAchievement>();
    ASSERT_FALSE(sunk.achiveParams.isDone);

    // A vehicle parked across town comes into play once the hero is near its spot.
    Engine::SceneObject* spot = World::Current().FindObject("Vehicles/DepotTank");
    ASSERT_NE(spot, nullptr);
    player->GetTransform().SetPosition(spot->GetTransform().Position() + Vec3(-8, 0.5f, 0));
    ASSERT_TRUE(RunUntil([&] { return ParkedTank() != nullptr; }, 10s)) << "no tank in the depot";
    Engine::Ref<Game::Vehicle::DrivableVehicle> tank = ParkedTank();
    // Parked on the beach, nose to the sea.
    tank->GetTransform().SetPosition(OnGround(ShoreStart) + Vec3(0, 0.6f, 0));
    // A yaw of 270 degrees points the nose along (sin 270, cos 270) = (-1, 0) in x and z: due
    // west, so holding W alone takes it to the water.
    tank->GetTransform().SetRotation(Engine::Math::Euler(0, 270, 0));
    // The tank was set down 0.6 m above the ground; it drops and comes to rest before the hero is
    // placed by its door.
    Seconds(1.5);
    GetInto(*tank);

    // Read before the drive, so that the reward is checked as a difference: with 10 gems now and a
    // reward of 5, exactly 15 must follow.
    int gems = PlayerInfoManager::Gems();
    PressKey("W");
    // The outcome is kept rather than asserted at once: a failed ASSERT leaves the test, and W
    // must be released and the screenshot taken first.
    bool shown = RunUntil([&] { return Panel().Shown(); }, 25s);
    ReleaseKey("W");
    if (!shown) Screenshot("achievement-tank-ashore");
    ASSERT_TRUE(shown) << "the tank never sank; it stands at " << tank->GetTransform().Position().x << ", "
                       << tank->GetTransform().Position().z;
    EXPECT_TRUE(sunk.achiveParams.isDone);
    EXPECT_TRUE(ScreenShows(sunk.achievementName));
    EXPECT_EQ(PlayerInfoManager::Gems(), gems + sunk.Rewards.MoneyReward) << "the reward is paid in gems";
    Frames(30); // the panel eases in
    EXPECT_TRUE(Game::GameplayUtils::OnPause()) << "the panel holds the game";
    Screenshot("achievement-complete");
    Tap("AchievementConfirm");
    EXPECT_FALSE(Panel().Shown());
    EXPECT_FALSE(Game::GameplayUtils::OnPause()) << "confirming resumes the game it paused";

    // The journal (J) turns to its achievements page (K), where the goal reads unlocked and others their progress.
    TapKey("J");
    bool journal = RunUntil([&] { return ScreenShows("QUESTS"); }, 2s);
    if (!journal) Screenshot("achievement-no-journal");
    ASSERT_TRUE(journal);
    Frames(30);
    Screenshot("achievements-journal");
    TapKey("K");
    auto* list = World::Current().Find<Game::UI::AchievmentPanel>();
    ASSERT_TRUE(RunUntil([&] { return list->Owner().ActiveInHierarchy(); }, 2s)) << "no achievements page";
    Frames(30);
    // Collected only once the page is up, and matched by the title shown, among active rows only.
    auto rows = World::Current().FindAll<Game::UI::AchievementPanelItem>();
    auto row = std::find_if(rows.begin(), rows.end(), [&](Game::UI::AchievementPanelItem* r) {
        return r->Owner().ActiveInHierarchy() && r->m_Title->Content == sunk.achievementName;
    });
    // The checks below dereference the row, so the test must stop here if no title matched.
    ASSERT_NE(row, rows.end());
    EXPECT_TRUE((*row)->m_CompliteIcon->ActiveSelf()) << "a done goal wears its mark";
    EXPECT_FALSE((*row)->m_SliderProgress->Owner().ActiveSelf());
    EXPECT_TRUE(ScreenShows("0/100")) << "the kills show their count";
    Screenshot("achievements-list");
    TapKey("Escape");
    EXPECT_TRUE(RunUntil([&] { return !list->Owner().ActiveInHierarchy(); }, 2s));
}

// People of the street knocked down by the hero count on the kill goal; the pause menu keeps the count.
TEST_F(AchievementsPlaytest, PeopleTheHeroKillsCountAndThePauseMenuKeepsTheCountForTheNextRun) {
    StartInWorld({1280, 720}, 3.5);
    std::vector<Engine::Ref<Game::HitEntity>> people;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The wait runs this again and again, so each try starts empty. Otherwise one lone
            // passer-by found on three tries would fill the list. The cap of three below matters
            // too: with five people about, the size would pass 3 and the wait would never end.
            people.clear();
            for (Game::HitEntity* someone : World::Current().FindAll<Game::HitEntity>())
                if (someone->Faction == Game::Faction::Civilian && !someone->IsDead() &&
                    someone->Owner().ActiveInHierarchy() && people.size() < 3)
                    people.emplace_back(someone);
            return people.size() == 3;
        },
        15s))
        << "nobody about on the start street";
    // The blow is dealt by a call, naming the hero as the one who struck, so the count does not
    // hang on his aim or reach.
    for (auto& someone : people)
        someone->OnHit(Game::DamageType::MeleeHit, player.Get(), 100000, someone->GetTransform().Position(),
                       Engine::Math::Forward, 0);
    auto& kills = Goal<Game::KillAchievement>();
    // An exact match: the counter must have started at 0 and taken each of the three deaths once.
    ASSERT_TRUE(RunUntil([&] { return kills.achiveParams.achiveCounter == 3; }, 3s))
        << "counted " << kills.achiveParams.achiveCounter;

    TapKey("Escape"); // the pause menu, which saves the goals as it opens
    ASSERT_TRUE(RunUntil([&] { return Game::GameplayUtils::OnPause(); }, 2s));
    Relaunch();
    // Set before the scene loads: an unmeasured device's check would replace the world first
    // found, and the lookups below could land in the wrong one.
    Game::BaseProfile::SetPerformanceDetected(true);
    Engine::SceneLoading::Load("Game", Engine::LoadMode::Single);
    WaitForScene("Game");
    // This launch does not go through StartInWorld, so `player` is not renewed; nothing from here
    // on uses it.
    ASSERT_TRUE(RunUntil([&] { return Game::GameEventManager::Instance() && Game::UI::UIGame::Instance(); }, 10s));
    // Looked up afresh, because `kills` refers to the goal of the world before the relaunch.
    // Nobody has been struck in this run, so a 3 can only come from what was saved.
    EXPECT_EQ(Goal<Game::KillAchievement>().achiveParams.achiveCounter, 3);
    Seconds(4); // the waiting panel and the daily offer have had their turn
    TapKey("J");
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("QUESTS"); }, 3s));
    Frames(2);
    TapKey("K");
    EXPECT_TRUE(RunUntil([&] { return ScreenShows("3/100"); }, 2s)) << "the list shows the kills of the last run";
    Frames(30);
    Screenshot("achievements-kills-after-restart");
}

// The tenth purchase is made in the open shop, which holds the game: the panel shows over the shop, and closing
// it leaves the shop's pause alone.
TEST_F(AchievementsPlaytest, TheTenthPurchaseAnnouncesItselfOverTheShopAndClosingItLeavesTheShopPaused) {
    StartInWorld({1280, 720}, 3.5);
    auto& shopper = Goal<Game::GetStoreAchievement>();
    // Written straight into the goal, so that a single real purchase takes it from 9 to 10.
    shopper.achiveParams.achiveCounter = 9; // nine purchases made before
    ASSERT_TRUE(RunUntil([] { return Game::ShopManager::Instance() && Game::ShopManager::Instance()->Inited(); }, 5s));
    Game::ShopManager& shop = *Game::ShopManager::Instance();
    Game::GameItem& cap = *Game::ItemsManager::Instance()->GetItem(323);
    // Sets the purse to exactly the price, whatever the hero had, so the purchase can be paid for
    // and does not depend on the starting money.
    PlayerInfoManager::SetMoney(Game::ShopManager::SalePrice(cap));
    Tap("OpenShop");
    ASSERT_TRUE(RunUntil([&] { return shop.IsOpen(); }, 2s));
    Seconds(0.4);
    // The tab to tap is taken from the item's own division, so the test follows the item if it
    // moves to another category.
    Tap(shop.CategoryView(cap.Division())->Owner().Name());
    Frames(2);
    shop.SelectItem(&cap);
    Frames(2);
    Tap("Buy");
    ASSERT_TRUE(RunUntil([&] { return Panel().Shown(); }, 2s)) << "no panel for the tenth purchase";
    EXPECT_TRUE(shopper.achiveParams.isDone);
    Frames(30);
    Screenshot("achievement-over-shop");
    Tap("AchievementConfirm");
    Frames(2);
    EXPECT_FALSE(Panel().Shown());
    EXPECT_TRUE(shop.IsOpen());
    // The same confirming tap ends the pause in the tank's test, where the panel itself had paused
    // the game; here the shop paused it first and is still open.
    EXPECT_TRUE(Game::GameplayUtils::OnPause()) << "the shop's pause is not the panel's to end";
}

} // namespace
