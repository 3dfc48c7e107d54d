#include "WorldPlaytest.h"

#include "engine/assets/SceneLoading.h"
#include "engine/input/InputRegistry.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerStoreProfile.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/values/PlayerInfoManager.h"

using namespace Testing;
using Game::ShopManager;
using Game::Character::PlayerInfoManager;

namespace {

constexpr int Revolver = 109; ///< priced 1000 in the catalogue
constexpr int RedCap = 323;
constexpr int Wings = 329;

class ShopPlaytest : public WorldPlaytest {
protected:
    ShopManager& Shop() {
        EXPECT_TRUE(RunUntil([] { return ShopManager::Instance() && ShopManager::Instance()->Inited(); },
                             std::chrono::seconds(5)))
            << "the shop never set itself up";
        return *ShopManager::Instance();
    }
    Game::GameItem& Item(int id) {
        Game::GameItem* item = Game::ItemsManager::Instance()->GetItem(id);
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
    void OpenShop() {
        Screenshot("shop-world-hud");
        Tap("OpenShop");
        ASSERT_TRUE(RunUntil([&] { return Shop().IsOpen(); }, std::chrono::seconds(2)))
            << "the hud button opens the shop";
        Seconds(0.4); // the panel eases in
    }
    void Choose(int id) {
        Game::GameItem& item = Item(id);
        Shop().ChangeCategory(item.Division());
        Frames(1);
        Shop().SelectItem(&item);
        Frames(2);
    }
    std::string EquipLabel() {
        Engine::Ui::Button* equip = Shop().Links.EquipButton.Get();
        return equip && equip->Owner().ActiveInHierarchy() ? equip->Label : "";
    }
    /// The renderer of one of the hero's wear slots.
    Engine::SkinnedMeshRenderer* WearSlot(const std::string& slot) {
        Engine::Transform* child = player->GetTransform().Find(slot);
        return child ? child->Owner().Get<Engine::SkinnedMeshRenderer>() : nullptr;
    }
};

// The whole round of a purchase: the hud opens the shop, a weapon bought goes into the slot the player picks,
// a garment bought is worn at once, a purchase without the money charges nothing, and after a relaunch that
// never opens the shop the weapon is still in its slot and fires, and the garment is still worn.
TEST_F(ShopPlaytest, ABoughtWeaponAndGarmentStayOnAcrossARelaunchAndTooLittleMoneyBuysNothing) {
    StartInWorld({1280, 720}, 3.5);
    ShopManager& shop = Shop();
    // 1500 for the revolver's 1000; a day that has it on sale takes the sale price instead.
    PlayerInfoManager::SetMoney(500 + ShopManager::SalePrice(Item(Revolver)));
    OpenShop();
    EXPECT_TRUE(Game::GameplayUtils::PausedByGame()) << "the shop pauses the game";

    Choose(Revolver);
    ASSERT_EQ(Item(Revolver).ShopVariables.Price, 1000);
    EXPECT_EQ(EquipLabel(), "") << "nothing to equip before buying";
    Screenshot("shop-weapons-16x9");
    Tap("Buy");
    Seconds(0.4);
    EXPECT_EQ(PlayerInfoManager::Money(), 500);
    EXPECT_TRUE(ShopManager::BoughtAlredy(Revolver));
    ASSERT_TRUE(shop.DialogOpen()) << "a bought weapon asks for its slot";
    Screenshot("shop-weapon-slots");
    Tap("Slot1");
    Frames(2);
    EXPECT_FALSE(shop.DialogOpen());
    EXPECT_EQ(EquipLabel(), "UNEQUIP");
    int slot = -1;
    for (const auto& [key, id] : Game::PlayerStoreProfile::CurrentLoadout().Weapons)
        if (id == Revolver) slot = Game::Loadout::WeaponSlotFromKey(key);
    ASSERT_GE(slot, 0) << "the loadout holds the revolver";

    PlayerInfoManager::SetMoney(1000);
    Choose(RedCap);
    Tap("Buy");
    Frames(2);
    EXPECT_EQ(PlayerInfoManager::Money(), 1000 - ShopManager::SalePrice(Item(RedCap)));
    auto* head = WearSlot("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->SharedMesh, Engine::MeshLibrary::Get("people/Hero/Head/RedCap")) << "the hero wears the cap";
    Engine::SceneObject* ragdoll = Game::Character::PlayerManager::Instance()->PlayerRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    Engine::Transform* ragdollHead = ragdoll->GetTransform().Find("Head");
    ASSERT_NE(ragdollHead, nullptr);
    EXPECT_EQ(ragdollHead->Owner().Get<Engine::SkinnedMeshRenderer>()->SharedMesh, head->SharedMesh)
        << "and so does its ragdoll";
    EXPECT_EQ(EquipLabel(), "UNEQUIP");

    PlayerInfoManager::SetMoney(100);
    Choose(Wings);
    Tap("Buy");
    Seconds(0.4);
    EXPECT_EQ(PlayerInfoManager::Money(), 100) << "nothing is charged";
    EXPECT_FALSE(ShopManager::BoughtAlredy(Wings));
    EXPECT_TRUE(shop.Links.MoneyPanel->ActiveInHierarchy()) << "the shop says what is missing";
    Screenshot("shop-not-enough-money");
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(shop.Links.MoneyPanel->ActiveInHierarchy());
    EXPECT_TRUE(shop.IsOpen()) << "one Escape closes only the panel";

    PlayerInfoManager::SetGems(59); // 59 gems cover the 5,900 missing
    Tap("Buy");
    Seconds(0.4);
    Tap("Exchange");
    Frames(2);
    EXPECT_EQ(PlayerInfoManager::Gems(), 0);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_TRUE(ShopManager::BoughtAlredy(Wings)) << "the exchange buys the item whose purchase failed";
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(shop.IsOpen());
    EXPECT_FALSE(Game::GameplayUtils::PausedByGame()) << "closing the shop resumes the game";
    Screenshot("shop-hero-in-red-cap");

    Relaunch();
    ASSERT_TRUE(RunUntil(
        [&] {
            Game::Character::PlayerManager* players = Game::Character::PlayerManager::Instance();
            player = players ? players->Player.Get() : nullptr;
            return player && player->AnimController() && player->AnimController()->AnimOnGround() &&
                   Engine::Time::LevelTime() > 3.5;
        },
        std::chrono::seconds(30)));
    Shop();
    EXPECT_FALSE(ShopManager::Instance()->IsOpen());
    auto* controller = player->Get<Game::WeaponController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->WeaponSet.ValidIndex(slot));
    ASSERT_TRUE(controller->WeaponSet.Slots[size_t(slot)].WeaponPrefab);
    EXPECT_EQ(controller->WeaponSet.Slots[size_t(slot)].WeaponPrefab.Get(),
              static_cast<Game::GameItemWeapon&>(Item(Revolver)).Weapon.Get());
    controller->ChooseSlot(slot);
    Seconds(0.8);
    auto* gun = dynamic_cast<Game::RangedWeapon*>(controller->currentWeapon.Get());
    ASSERT_NE(gun, nullptr) << "the revolver is in hand";
    int loaded = gun->AmmoInCartridgeCount();
    Engine::InputRegistry::Current().SetButton("Fire", true);
    Seconds(0.5);
    Engine::InputRegistry::Current().SetButton("Fire", false);
    EXPECT_LT(gun->AmmoInCartridgeCount(), loaded) << "and it fires";
    head = WearSlot("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->SharedMesh, Engine::MeshLibrary::Get("people/Hero/Head/RedCap")) << "the cap is still worn";
}

TEST_F(ShopPlaytest, TheShopFitsAFourByThreeScreenAndItsKeyOpensIt) {
    StartInWorld({1024, 768}, 3.5);
    Shop();
    TapKey("P");
    ASSERT_TRUE(RunUntil([&] { return Shop().IsOpen(); }, std::chrono::seconds(2))) << "the shop's key opens it";
    Seconds(0.4);
    Choose(RedCap);
    Screenshot("shop-clothes-4x3");
    EXPECT_TRUE(ScreenShows("SHOP"));
}

} // namespace
