#include "BuyWeapon.h"
#include "WorldPlaytest.h"
#include "support/OffscreenGl.h"

#include "engine/assets/SceneLoading.h"
#include "engine/input/InputRegistry.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/Texture.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "game/combat/weapons/RangedWeapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/GameplayUtils.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/framework/stash/ObjectRespawner.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerAbilityManager.h"
#include "game/interface/shop/PlayerStoreProfile.h"
#include "game/interface/shop/SalesManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/StuffManager.h"
#include "game/interface/shop/economy/DailyBonusesManager.h"
#include "game/interface/shop/economy/Exchange.h"
#include "game/interface/shop/panels/Highlights.h"
#include "game/interface/shop/panels/ShopInfoPanels.h"
#include "game/interface/shop/preview/PreviewManager.h"
#include "game/interface/shop/preview/ShopPictures.h"
#include "game/player/values/LevelManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/GameEventManager.h"
#include "game/quests/Qwest.h"
#include "game/quests/tasks/QuestTasks.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/Garage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <ctime>
#include <functional>
#include <map>
#include <memory>

using namespace Testing;
using Game::ShopManager;
using Game::Character::PlayerInfoManager;

namespace {

constexpr int Revolver = 109; ///< priced 600 in the catalogue
constexpr int Lasergun = 120; ///< needs VIP 1
constexpr int Minigun = 124;  ///< needs level 2
constexpr int StarterPack = 500;
constexpr int Taxi = 600;
constexpr int BodyArmour = 313; ///< bullet armour 0.2, blast armour 0.1
constexpr int RedCap = 323;
constexpr int AmmoBox = 204; ///< 12 gauge shells
constexpr int Wings = 329;
constexpr int Fedora = 340;
constexpr int Bandana = 344;
constexpr int CashForGems = 700; ///< money priced in gems
constexpr int Flight = 402;
constexpr int SuperKick = 403;
constexpr int HeroLanding = 405;
constexpr int LandingBlast = 406;
constexpr int HeavySlot = 731; ///< opens the second heavy weapon slot, 10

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
    /// Sets the local wall clock of the run to `day` days after 10 March 2030, at `hour`:`minute`.
    void SetLocalTime(int day, int hour, int minute) {
        std::tm local{};
        local.tm_year = 2030 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 10 + day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        Engine::World::Current().Clock().WallClockStart = int64_t(std::mktime(&local)) - int64_t(Engine::Time::Real());
    }
    Game::DailyBonusesManager& Daily() { return *Engine::World::Current().Find<Game::DailyBonusesManager>(); }
    /// The shop's preview room, once it has loaded, or null when it does not within 5 s.
    Game::PreviewManager* PreviewRoom() {
        Game::PreviewManager* room = nullptr;
        RunUntil(
            [&] {
                room = Game::PreviewManager::Instance();
                return room && room->Inited();
            },
            std::chrono::seconds(5));
        return room && room->Inited() ? room : nullptr;
    }
    /// Starts the game again on the same profile and waits for the hero to stand in the world.
    void RelaunchToTheHero() {
        Relaunch();
        ASSERT_TRUE(RunUntil(
            [&] {
                Game::Character::PlayerManager* players = Game::Character::PlayerManager::Instance();
                player = players ? players->Player.Get() : nullptr;
                return player && player->AnimController() && player->AnimController()->AnimOnGround() &&
                       Engine::Time::LevelTime() > 3.5;
            },
            std::chrono::seconds(30)));
    }
    /// What hangs from the accessory point of that name below `body` ("Hat", "Mask"): the mesh of its one
    /// accessory, or null when nothing (or more than one thing) hangs there.
    static std::shared_ptr<Engine::Mesh> Hanging(Engine::SceneObject& body, std::string_view point) {
        std::function<Engine::Transform*(Engine::Transform&)> find = [&](Engine::Transform& t) -> Engine::Transform* {
            for (size_t i = 0; i < t.ChildCount(); ++i) {
                if (t.Child(i).Owner().Name() == point) return &t.Child(i);
                if (Engine::Transform* below = find(t.Child(i))) return below;
            }
            return nullptr;
        };
        Engine::Transform* at = find(body.GetTransform());
        if (!at || at->ChildCount() != 1) return nullptr;
        auto* renderer = at->Child(0).Owner().Get<Engine::MeshRenderer>();
        return renderer ? renderer->SharedMesh : nullptr;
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
    // 1100 for the revolver's 600; a day that has it on sale takes the sale price instead.
    PlayerInfoManager::SetMoney(500 + ShopManager::SalePrice(Item(Revolver)));
    OpenShop();
    EXPECT_TRUE(Game::GameplayUtils::PausedByGame()) << "the shop pauses the game";

    Choose(Revolver);
    ASSERT_EQ(Item(Revolver).ShopVariables.price, 600);
    EXPECT_EQ(EquipLabel(), "") << "nothing to equip before buying";
    Screenshot("shop-weapons-16x9");
    Tap("Buy");
    Seconds(0.4);
    EXPECT_EQ(PlayerInfoManager::Money(), 500);
    EXPECT_TRUE(ShopManager::BoughtAlredy(Revolver));
    ASSERT_TRUE(shop.DialogOpen()) << "a bought weapon asks for its slot";
    Screenshot("shop-weapon-slots");
    TapKey("1"); // each row answers to the number before its name, as well as to a tap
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

    // Large sums are written short, each with its currency: the taxi's 14,900 (less the day's sale) against a
    // wallet of 123,456 and 10,000 gems, then what is missing from 2,000, which falls back to a plain number
    // below 10,000.
    PlayerInfoManager::SetMoney(123'456);
    PlayerInfoManager::SetGems(10'000);
    Choose(Taxi);
    Seconds(1.5); // the camera glides to the garage
    const std::map<int, std::pair<std::string, std::string>> shortTaxi{
        {0, {"14.9k", "12.9k"}}, {10, {"13.41k", "11.41k"}}, {20, {"11.92k", "9920"}}, {30, {"10.43k", "8430"}}};
    const auto& [taxiPrice, taxiMissing] = shortTaxi.at(Game::SalesManager::GetSale(Taxi));
    EXPECT_EQ(shop.Links.MoneyLabel->Content, "$123.5k");
    EXPECT_EQ(shop.Links.GemsLabel->Content, "<icon=F1C8> 10k");
    EXPECT_TRUE(shop.Links.BuySelectedItemButton->Label.ends_with("  $" + taxiPrice))
        << shop.Links.BuySelectedItemButton->Label;
    Screenshot("shop-large-sums");
    PlayerInfoManager::SetMoney(2000);
    Tap("Buy");
    Seconds(0.4);
    ASSERT_TRUE(shop.Links.MoneyPanel->ActiveInHierarchy());
    EXPECT_EQ(shop.Links.MoneyPanelText->Content,
              "Taxi costs $" + taxiPrice + ". You need <color=Danger>$" + taxiMissing + "</color> more.");
    Screenshot("shop-large-sums-missing");
    TapKey("Escape");
    Frames(2);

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

    // Just enough gems for the money missing (the price is the day's: a sale may be on).
    const int missing = ShopManager::SalePrice(Item(Wings)) - 100, gems = (missing + 99) / 100;
    PlayerInfoManager::SetGems(gems);
    Tap("Buy");
    Seconds(0.4);
    ASSERT_TRUE(shop.Links.MoneyExchange->ExtendedButtonShown()) << "the exchange aims at the missing money";
    EXPECT_EQ(shop.Links.MoneyExchange->InCurrency(), gems);
    Screenshot("shop-exchange-and-buy");
    Tap("Exchange");
    Frames(2);
    EXPECT_EQ(PlayerInfoManager::Gems(), 0);
    EXPECT_EQ(PlayerInfoManager::Money(), gems * 100 - missing);
    EXPECT_TRUE(ShopManager::BoughtAlredy(Wings)) << "the exchange buys the item whose purchase failed";

    // Gems are not changed from money: a gem-priced entry without the gems says how many are missing.
    Choose(CashForGems);
    Tap("Buy");
    Seconds(0.4);
    EXPECT_FALSE(ShopManager::BoughtAlredy(CashForGems));
    EXPECT_FALSE(shop.Links.MoneyPanel->ActiveInHierarchy()) << "no exchange of gems for money is offered";
    ASSERT_TRUE(shop.Links.GemsPanel->ActiveInHierarchy());
    EXPECT_NE(shop.Links.GemsPanelText->Content.find(std::to_string(ShopManager::SalePrice(Item(CashForGems)))),
              std::string::npos)
        << "all its price is missing";
    Screenshot("shop-not-enough-gems");
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(shop.Links.GemsPanel->ActiveInHierarchy());
    EXPECT_TRUE(shop.IsOpen());

    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(shop.IsOpen());
    EXPECT_FALSE(Game::GameplayUtils::PausedByGame()) << "closing the shop resumes the game";
    Screenshot("shop-hero-in-red-cap");

    RelaunchToTheHero();
    if (HasFatalFailure()) return;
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

// A garment that hardens the hero says so in its panel, a bar per stat, and does it once worn: its armour is
// added to the hero's, stays after a relaunch and goes when it is taken off.
TEST_F(ShopPlaytest, ArmourShowsWhatItAddsAndWearingItHardensTheHero) {
    StartInWorld({1280, 720}, 3.5);
    ShopManager& shop = Shop();
    const float bare = player->Defence.GetValue(Game::DamageType::Bullet);
    PlayerInfoManager::SetMoney(ShopManager::SalePrice(Item(BodyArmour)));
    OpenShop();
    Choose(BodyArmour);
    Seconds(1.5); // the bars fill
    auto* panel = dynamic_cast<Game::ShopInfoPanelSkin*>(shop.Links.InfoPanels->Current());
    ASSERT_NE(panel, nullptr) << "a garment has the stats panel";
    Engine::Transform& rows = panel->m_StatViewHolder->GetTransform();
    ASSERT_EQ(rows.ChildCount(), 2u) << "a row for each stat it adds";
    struct Row {
        const char* name;
        float value;
    };
    const Row expected[] = {{"BULLET ARMOUR", 0.2f}, {"BLAST ARMOUR", 0.1f}};
    for (size_t i = 0; i < 2; ++i) {
        auto* view = rows.Child(i).Owner().Get<Game::StatView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_StatName->Content, expected[i].name);
        EXPECT_FLOAT_EQ(view->m_Slider->Max, 0.25f);
        EXPECT_NEAR(view->m_Slider->Value(), expected[i].value, 0.01f) << expected[i].name;
    }
    Screenshot("shop-armour-stats");
    Choose(RedCap);
    EXPECT_EQ(rows.ChildCount(), 0u) << "a cap adds nothing, so shows no bars";
    Choose(BodyArmour);

    Tap("Buy");
    Frames(2);
    ASSERT_TRUE(ShopManager::BoughtAlredy(BodyArmour));
    EXPECT_NEAR(player->Defence.GetValue(Game::DamageType::Bullet), bare + 0.2f, 1e-4f) << "worn at once";
    TapKey("Escape");
    Frames(2);

    RelaunchToTheHero();
    if (HasFatalFailure()) return;
    ShopManager& again = Shop();
    EXPECT_NEAR(player->Defence.GetValue(Game::DamageType::Bullet), bare + 0.2f, 1e-4f) << "still worn";
    OpenShop();
    Choose(BodyArmour);
    ASSERT_EQ(EquipLabel(), "UNEQUIP");
    Tap("Equip");
    Frames(2);
    EXPECT_FALSE(Game::StuffManager::AlredyEquiped(Item(BodyArmour)));
    EXPECT_NEAR(player->Defence.GetValue(Game::DamageType::Bullet), bare, 1e-4f) << "taken off, it adds nothing";
    EXPECT_TRUE(again.IsOpen());
}

// The daily bonus opens a few seconds into a new day and pays that day's reward once. Taken a minute before
// midnight, it stays shut for the rest of that date and comes back just after midnight with the next day's
// reward, the day taken ticked.
TEST_F(ShopPlaytest, TheDailyBonusPaysOncePerCalendarDay) {
    StartInWorld({1280, 720}, 1);
    SetLocalTime(1, 23, 58); // later than the day the returning player took the bonus
    Shop();
    ASSERT_FALSE(Daily().PanelShown()) << "the panel waits a moment after the start";
    ASSERT_TRUE(RunUntil([&] { return Daily().PanelShown(); }, std::chrono::seconds(5)));
    Seconds(2.5); // the days come up one by one
    Screenshot("daily-bonus-day1");
    EXPECT_TRUE(ScreenShows("DAILY BONUS"));
    int money = PlayerInfoManager::Money();
    Tap("Take");
    Frames(2);
    EXPECT_FALSE(Daily().PanelShown());
    EXPECT_EQ(PlayerInfoManager::Money(), money + 500) << "day one pays its 500 exactly";
    int gems = PlayerInfoManager::Gems();

    Relaunch();
    SetLocalTime(1, 23, 59);
    Seconds(5);
    EXPECT_FALSE(Daily().PanelShown()) << "one bonus a day";
    EXPECT_EQ(PlayerInfoManager::Money(), money + 500);

    Relaunch();
    SetLocalTime(2, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Daily().PanelShown(); }, std::chrono::seconds(5))) << "a new date, a new bonus";
    Seconds(2.5);
    Game::DailyBonusUIButton* first = Daily().BonusButtonByIndex(0);
    Game::DailyBonusUIButton* second = Daily().BonusButtonByIndex(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->m_Checkmark->ActiveSelf()) << "day one is ticked";
    EXPECT_TRUE(second->m_Border->Owner().ActiveSelf()) << "day two is today's";
    Screenshot("daily-bonus-day2");
    Tap("Take");
    Frames(2);
    EXPECT_EQ(PlayerInfoManager::Gems(), gems + 5) << "day two pays its gems";
    EXPECT_EQ(Daily().CurrentBonusIndex(), 2);
}

// The pause the player asked for stays on top: a bonus that falls due meanwhile waits for play to resume.
// Over play, Escape takes the bonus panel first and leaves the game running.
TEST_F(ShopPlaytest, TheDailyBonusWaitsForAPauseAndEscapeClosesItBeforePausing) {
    StartInWorld({1280, 720}, 1);
    SetLocalTime(1, 12, 0);
    Shop();
    TapKey("Escape");
    Seconds(5);
    EXPECT_FALSE(Daily().PanelShown()) << "no bonus over the pause menu";
    EXPECT_TRUE(Engine::Ui::FindControl("Resume").has_value()) << "the pause menu's buttons are uncovered";
    Screenshot("daily-bonus-after-pause");
    TapKey("Escape");
    ASSERT_TRUE(RunUntil([&] { return Daily().PanelShown(); }, std::chrono::seconds(2)))
        << "the bonus opens once play resumes";
    Seconds(2.5);
    TapKey("Escape");
    Frames(3);
    EXPECT_FALSE(Daily().PanelShown()) << "Escape closes the bonus panel";
    EXPECT_FALSE(Game::GameplayUtils::OnPause()) << "and does not pause as well";
    EXPECT_FALSE(Engine::Ui::FindControl("Resume").has_value());
}

// The preview room dresses the hero's mannequin in the selected garment, leaving the hero as he was, and puts
// a selected weapon in its hand; the panel beside it describes each kind of item in its own way.
TEST_F(ShopPlaytest, ThePreviewRoomShowsTheSelectedItemOnTheMannequin) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    OpenShop();
    Game::PreviewManager* room = PreviewRoom();
    ASSERT_NE(room, nullptr) << "the preview room loads with the first opening";
    auto dummySlot = [&](const std::string& slot) {
        Engine::Transform* child = room->PreviewDummy->GetTransform().Find(slot);
        return child ? child->Owner().Get<Engine::SkinnedMeshRenderer>() : nullptr;
    };
    Choose(RedCap);
    Seconds(1.5); // the camera glides to the wardrobe
    ASSERT_NE(dummySlot("Head"), nullptr);
    EXPECT_EQ(dummySlot("Head")->SharedMesh, Engine::MeshLibrary::Get("people/Hero/Head/RedCap"))
        << "the mannequin wears the cap";
    EXPECT_NE(WearSlot("Head")->SharedMesh, Engine::MeshLibrary::Get("people/Hero/Head/RedCap"))
        << "and the hero does not";
    EXPECT_FALSE(room->CameraMoving());
    Screenshot("shop-preview-red-cap");
    // A second tap on the cap shows the mannequin as the hero is, a third tries the cap on again.
    Choose(RedCap);
    EXPECT_EQ(dummySlot("Head")->SharedMesh, WearSlot("Head")->SharedMesh) << "a second tap takes the cap off";
    Choose(RedCap);
    EXPECT_EQ(dummySlot("Head")->SharedMesh, Engine::MeshLibrary::Get("people/Hero/Head/RedCap"))
        << "a third puts it on again";

    Choose(Revolver);
    Seconds(1.5);
    Engine::SceneObject* held = room->CurrentPreviewObject();
    ASSERT_NE(held, nullptr) << "the mannequin holds the revolver";
    EXPECT_NE(held->GetTransform().Parent(), nullptr);
    EXPECT_EQ(dummySlot("Head")->SharedMesh, WearSlot("Head")->SharedMesh) << "the cap is off the mannequin again";
    auto* panels = Shop().Links.InfoPanels.Get();
    ASSERT_NE(panels, nullptr);
    ASSERT_NE(panels->Current(), nullptr);
    EXPECT_EQ(panels->Current()->Type, Game::ItemsTypes::Weapon) << "a weapon has the weapon panel";
    Tap("MoreButton");
    Seconds(0.6);
    auto* weaponPanel = static_cast<Game::ShopInfoPanelDefault*>(panels->Current());
    EXPECT_GT(weaponPanel->Progress(), 0.9f) << "the details fold out";
    EXPECT_TRUE(ScreenShows("Damage Type"));
    Screenshot("shop-preview-revolver");

    // Everything else stands on its own stand: a pack on the counter, a car in the garage.
    for (int id : {StarterPack, Taxi}) {
        Choose(id);
        Seconds(1.5);
        ASSERT_NE(room->CurrentPreviewObject(), nullptr) << id;
        EXPECT_EQ(room->CurrentPreviewObject()->GetTransform().Parent(),
                  room->GetTransform(Item(id).PreviewVariables.ItemPosition));
    }
    Screenshot("shop-preview-taxi");
    // Ammunition has its crate on the counter; no entry of the catalogue is without a picture (a missing one is
    // logged as an error, which fails the test).
    Choose(AmmoBox);
    Seconds(1.5);
    EXPECT_NE(room->CurrentPreviewObject(), nullptr) << "a box of shells is shown";
    for (const auto& entry : Game::ItemsManager::Instance()->Ordered())
        if (entry && !entry->ShopVariables.isDivision && !entry->ShopVariables.HideInShop) {
            Choose(entry->ID);
            Frames(2);
        }
}

// The mannequin holds each kind of weapon as the hero holds it standing in the street: the gun's grip in his
// right hand and its barrel where the hero's points, not raised in an aim with nothing to aim at. Each weapon is
// measured in the hero's hands first, then in the mannequin's, both in the frame of the model that holds it.
TEST_F(ShopPlaytest, TheMannequinHoldsEveryKindOfWeaponAsTheHeroDoesInTheStreet) {
    StartInWorld({1280, 720}, 3.5);
    auto* controller = player->Get<Game::WeaponController>();
    ASSERT_NE(controller, nullptr);
    const char* const hand = "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R";
    struct Hold {
        Engine::Vec3 grip{0}, barrel{0, 0, 1}, top{0, 1, 0};
        float handToGrip = 1e3f;
    };
    // The model holding a weapon: the one whose skeleton the weapon hangs in.
    auto holdOf = [&](const Engine::Transform& model) {
        const Engine::Transform* rig = &model;
        while (rig && rig->Owner().Name() != "metarig") rig = rig->Parent();
        EXPECT_TRUE(rig && rig->Parent()) << "the weapon hangs in a skeleton";
        if (!rig || !rig->Parent()) return Hold{};
        const Engine::Transform& body = *rig->Parent();
        const Engine::Transform* palm = body.Find(hand);
        return Hold{body.InverseTransformPoint(model.Position()), body.InverseTransformDirection(model.Forward()),
                    body.InverseTransformDirection(model.Up()),
                    palm ? glm::length(model.Position() - palm->Position()) : 1e3f};
    };
    auto text = [](Engine::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); };
    auto degrees = [](Engine::Vec3 a, Engine::Vec3 b) {
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    };
    // A pistol, a rifle, a shotgun, a heavy gun (a new hero has one heavy slot) and the bat he starts with.
    const char* const weapons[] = {"HeavyRevolver", "CombatRifle", "Shotgun", "MachineGun", "Bat"};
    std::map<std::string, Hold> street;
    std::map<std::string, int> ids;
    for (const char* weapon : weapons) {
        SCOPED_TRACE(weapon);
        const int slot = std::string(weapon) == "Bat" ? 1 : BuyWeapon(weapon);
        ASSERT_GE(slot, 0);
        controller->ChooseSlot(slot);
        Seconds(1.2); // the arms settle into the carry
        Game::Weapon* held = controller->currentWeapon.Get();
        ASSERT_NE(held, nullptr);
        Engine::Transform* model = held->GetTransform().Find("Model");
        ASSERT_NE(model, nullptr);
        street[weapon] = holdOf(*model);
        ids[weapon] = Engine::Templates::Get(std::string("weapons/items/") + weapon)->Get<Game::GameItemWeapon>()->ID;
    }
    OpenShop();
    Game::PreviewManager* room = PreviewRoom();
    ASSERT_NE(room, nullptr);
    for (const char* weapon : weapons) {
        SCOPED_TRACE(weapon);
        Choose(ids[weapon]);
        Seconds(1.5); // the camera glides to the mannequin and his arms blend into the pose
        Engine::SceneObject* shown = room->CurrentPreviewObject();
        ASSERT_NE(shown, nullptr);
        const Hold there = holdOf(shown->GetTransform());
        const Hold& here = street[weapon];
        EXPECT_LT(there.handToGrip, 0.12f) << "the grip lies in his hand";
        EXPECT_LT(glm::length(there.grip - here.grip), 0.08f)
            << "the grip sits where the hero's does: " << text(there.grip) << " against " << text(here.grip);
        EXPECT_LT(degrees(there.barrel, here.barrel), 15.0f) << "the barrel points where the hero's does";
        EXPECT_LT(degrees(there.top, here.top), 20.0f) << "and is not turned over";
        Screenshot(fmt::format("shop-preview-holds-{}", weapon));
    }
}

// The shop's entries looked over in a few runs side by side, each run taking every so many of them.
class ShopPreviewPlaytest : public ShopPlaytest, public testing::WithParamInterface<int> {
public:
    static constexpr int Runs = 4;
};

// Every entry, selected, shows its own picture in the preview room: a weapon in the mannequin's hand, a garment
// on it, anything else on its stand. The pictures (shop-preview-all-NNN.png) make one sheet to look over.
TEST_P(ShopPreviewPlaytest, EverySelectedEntryShowsItsOwnPictureInThePreviewRoom) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    OpenShop();
    Game::PreviewManager* room = PreviewRoom();
    ASSERT_NE(room, nullptr);
    int shown = 0;
    for (const auto& entry : Game::ItemsManager::Instance()->Ordered()) {
        if (!entry || entry->ShopVariables.isDivision || entry->ShopVariables.HideInShop) continue;
        if (shown++ % Runs != GetParam()) continue;
        SCOPED_TRACE(entry->ShopVariables.Name);
        Choose(entry->ID);
        Seconds(1.2); // the camera glides to the item's place
        if (auto* skin = dynamic_cast<Game::GameItemSkin*>(entry.Get())) {
            bool wearing = false;
            for (const auto& [slot, id] : room->PreviewLoadout().Skin) wearing = wearing || id == skin->ID;
            EXPECT_TRUE(wearing) << "the mannequin wears it";
        } else if (!dynamic_cast<Game::GameItemAbility*>(entry.Get())) {
            EXPECT_NE(room->CurrentPreviewObject(), nullptr) << "it stands in the room";
        }
        Screenshot(fmt::format("shop-preview-all-{:03}", shown));
    }
    EXPECT_GT(shown, 90);
}

INSTANTIATE_TEST_SUITE_P(Entries, ShopPreviewPlaytest, testing::Range(0, ShopPreviewPlaytest::Runs));

// A hat and a mask: choosing one shows it on the mannequin's head only; bought, the hero and its ragdoll wear
// it, a hat takes the place of a cap, the two are worn together, and both are still worn after a relaunch.
TEST_F(ShopPlaytest, HatsAndMasksAreTriedOnTheMannequinWornWhenBoughtAndKeptAcrossARelaunch) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    PlayerInfoManager::SetMoney(10000);
    OpenShop();
    Game::PreviewManager* room = PreviewRoom();
    ASSERT_NE(room, nullptr) << "the preview room loads with the first opening";
    Choose(RedCap);
    Tap("Buy");
    Frames(2);
    ASSERT_EQ(WearSlot("Head")->SharedMesh, Engine::MeshLibrary::Get("people/Hero/Head/RedCap"));

    auto fedora = Engine::MeshLibrary::Get("accessories/Fedora"),
         bandana = Engine::MeshLibrary::Get("accessories/Bandana");
    ASSERT_TRUE(fedora && !fedora->Data().Positions.empty());
    Choose(Fedora);
    Seconds(1.5); // the camera glides to the mannequin's head
    EXPECT_EQ(Hanging(*room->PreviewDummy, "Hat"), fedora) << "the mannequin tries the hat on";
    EXPECT_EQ(Hanging(player->Owner(), "Hat"), nullptr) << "and the hero does not wear it yet";
    Screenshot("shop-preview-fedora");
    Tap("Buy");
    Frames(2);
    EXPECT_EQ(Hanging(player->Owner(), "Hat"), fedora) << "the bought hat is on the hero's head";
    EXPECT_NE(WearSlot("Head")->SharedMesh, Engine::MeshLibrary::Get("people/Hero/Head/RedCap"))
        << "in place of the cap";
    EXPECT_EQ(EquipLabel(), "UNEQUIP");
    Engine::SceneObject* ragdoll = Game::Character::PlayerManager::Instance()->PlayerRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(Hanging(*ragdoll, "Hat"), fedora) << "and on its ragdoll's";

    Choose(Bandana);
    Seconds(1.5);
    EXPECT_EQ(Hanging(*room->PreviewDummy, "Mask"), bandana);
    Screenshot("shop-preview-bandana");
    Tap("Buy");
    Frames(2);
    EXPECT_EQ(Hanging(player->Owner(), "Mask"), bandana);
    EXPECT_EQ(Hanging(player->Owner(), "Hat"), fedora) << "a mask goes with the hat";
    TapKey("Escape");
    Frames(2);
    ASSERT_FALSE(Shop().IsOpen());
    Seconds(1);
    Screenshot("shop-hero-in-fedora");
    Drag("LookPad", {260, 0}, 1.0);
    Seconds(0.5);
    Screenshot("shop-hero-in-fedora-front");

    RelaunchToTheHero();
    if (HasFatalFailure()) return;
    Shop();
    // Meshes are made afresh for each run.
    EXPECT_EQ(Hanging(player->Owner(), "Hat"), Engine::MeshLibrary::Get("accessories/Fedora"))
        << "the hat is still worn after a relaunch";
    EXPECT_EQ(Hanging(player->Owner(), "Mask"), Engine::MeshLibrary::Get("accessories/Bandana"));
}

// An entry that needs a higher level or VIP level says which and offers no buy button; each leads to the panel
// that sells that level, and once it is bought the entry can be bought.
TEST_F(ShopPlaytest, TheLevelAndVipPanelsSellWhatAnEntryNeeds) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    PlayerInfoManager::SetMoney(5000);
    PlayerInfoManager::SetGems(100);
    ASSERT_EQ(PlayerInfoManager::Level(), 1);
    OpenShop();
    Choose(Minigun);
    Seconds(0.5);
    auto* requirement = Shop().Links.Requirement.Get();
    ASSERT_NE(requirement, nullptr);
    EXPECT_EQ(requirement->State(), Game::ShopInfoRequirementPanel::AnimationState::SHOW);
    EXPECT_TRUE(ScreenShows("LVL - 2"));
    EXPECT_FALSE(Shop().Links.BuySelectedItemButton->Owner().ActiveInHierarchy()) << "no buy button yet";
    Screenshot("shop-needs-level");
    Tap("Level");
    Seconds(0.4);
    ASSERT_TRUE(Shop().Links.LevelPanel->ActiveInHierarchy());
    int threshold = Game::Character::Stats::LevelManager::Instance()->ExpForNextLevel;
    EXPECT_TRUE(ScreenShows(std::to_string(2 * threshold))) << "two per point of the next threshold";
    Screenshot("shop-level-panel");
    Tap("Upgrade");
    Frames(2);
    EXPECT_EQ(PlayerInfoManager::Level(), 2);
    EXPECT_EQ(PlayerInfoManager::Money(), 5000 - 2 * threshold);
    EXPECT_EQ(Game::BaseProfile::ResolveValue(std::string("MoneyPlayerInfo"), 0), 5000 - 2 * threshold)
        << "the price is saved with the level it bought";
    TapKey("Escape");
    Frames(2);
    EXPECT_FALSE(Shop().Links.LevelPanel->ActiveInHierarchy());
    EXPECT_TRUE(Shop().IsOpen()) << "one Escape closes only the panel";
    EXPECT_TRUE(Shop().Links.BuySelectedItemButton->Owner().ActiveInHierarchy()) << "now it can be bought";

    Choose(Lasergun);
    Seconds(0.5);
    EXPECT_TRUE(ScreenShows("VIP - 1"));
    Tap("Vip");
    Seconds(0.4);
    ASSERT_TRUE(Shop().Links.VipPanel->ActiveInHierarchy());
    Screenshot("shop-vip-panel");
    Tap("Upgrade");
    Frames(2);
    EXPECT_EQ(PlayerInfoManager::VipLevel(), 1);
    EXPECT_EQ(PlayerInfoManager::Gems(), 50);
    EXPECT_TRUE(ScreenShows("MONEY BONUS")) << "the panel moves on to the next level";
    TapKey("Escape");
    Frames(2);

    // A task that asks for the revolver leaves only the categories that lead to it and points the way.
    auto* highlights = Game::UIHighlightsManager::Instance();
    ASSERT_NE(highlights, nullptr);
    Game::GameItem& revolver = Item(Revolver);
    Shop().ChangeCategory(Item(RedCap).Division());
    Frames(1);
    highlights->SetTargetItem(&revolver);
    Frames(2);
    EXPECT_FALSE(Shop().CategoryView(Item(RedCap).Division())->Owner().ActiveSelf()) << "clothes are out of the way";
    EXPECT_TRUE(Shop().CategoryView(revolver.Division())->Owner().ActiveSelf());
    ASSERT_TRUE(highlights->m_DinamicHighLights->ActiveSelf()) << "a ring points at the weapons tab";
    Screenshot("shop-highlight-tab");
    Tap(Shop().CategoryView(revolver.Division())->Owner().Name());
    Frames(2);
    EXPECT_TRUE(highlights->m_DinamicHighLights->ActiveSelf()) << "and then at the revolver's entry";
    Shop().SelectItem(&revolver);
    Frames(2);
    EXPECT_FALSE(highlights->m_DinamicHighLights->ActiveSelf());
    EXPECT_TRUE(highlights->m_BuyShopButton->ActiveInHierarchy()) << "the buy button glows";
    highlights->SetTargetItem(nullptr);
    Frames(1);
    EXPECT_TRUE(Shop().CategoryView(Item(RedCap).Division())->Owner().ActiveSelf()) << "every category is back";
}

// Everything the shop sells comes with what the player needs to judge it, and the catalogue is as wide as the
// game promises: every firearm with its ammunition, thirty wearables, ten vehicles.
TEST_F(ShopPlaytest, EveryEntryHasANameAPictureADescriptionAndAPriceAndEveryFirearmItsAmmunition) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    std::map<Game::ItemsTypes, int> kinds;
    for (const auto& entry : Game::ItemsManager::Instance()->Ordered()) {
        if (!entry || entry->ShopVariables.isDivision || entry->ShopVariables.HideInShop) continue;
        SCOPED_TRACE(entry->Owner().Name());
        ++kinds[entry->Type];
        // An entry that sets its own shop record replaces its item's whole, the name with it.
        EXPECT_FALSE(entry->ShopVariables.Name.empty()) << "a name for its row";
        EXPECT_GT(entry->ShopVariables.Description.size(), 10u) << "a description that says something";
        EXPECT_TRUE(entry->Icon()) << "an icon for its row";
        EXPECT_TRUE(entry->ShopVariables.price > 0 || entry->ShopVariables.MaxAmount == 1) << "a price";
        bool wearable = dynamic_cast<Game::GameItemSkin*>(entry.Get()) != nullptr;
        bool held =
            dynamic_cast<Game::GameItemWeapon*>(entry.Get()) || dynamic_cast<Game::GameItemAbility*>(entry.Get());
        EXPECT_TRUE(wearable || held || entry->PreviewVariables.PreviewModel) << "something for the preview room";
        if (auto* weapon = dynamic_cast<Game::GameItemWeapon*>(entry.Get());
            weapon && weapon->Weapon && weapon->Weapon->AmmoType != Game::AmmoTypes::None) {
            bool sold = false;
            for (const auto& other : Game::ItemsManager::Instance()->Ordered())
                if (auto* ammo = dynamic_cast<Game::GameItemAmmo*>(other.Get()))
                    sold = sold || ammo->AmmoType == weapon->Weapon->AmmoType;
            EXPECT_TRUE(sold) << "its ammunition is sold too";
        }
    }
    EXPECT_GE(kinds[Game::ItemsTypes::Clothes], 30) << "wearables";
    EXPECT_GE(kinds[Game::ItemsTypes::Vehicle], 10) << "vehicles";
    EXPECT_GE(kinds[Game::ItemsTypes::Weapon], 20) << "weapons";
}

// The list rows show pictures drawn from the entries' own models, taken while the shop is first open: every
// listed entry gets one, each shows its model on a clear ground (neither blank nor filling its whole square),
// entries of different models look different (two powers by the hero's pose), and every row of every tab shows its
// entry's picture in place of the icon. The sheet of pictures is written as shop-list-pictures.png to look over.
TEST_F(ShopPlaytest, EveryListRowShowsAPictureDrawnFromItsEntrysModel) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    OpenShop();
    Game::ShopPictures* pictures = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            pictures = Game::ShopPictures::Instance();
            return pictures && pictures->Finished();
        },
        std::chrono::seconds(60)))
        << "the pictures are taken, one entry a frame";
    EXPECT_EQ(pictures->Sheet()->Target().DepthTexture(), 0u) << "the sheet, now only shown, holds no depth";
    Engine::Image sheet = pictures->Sheet()->Read();
    sheet.WritePng(ScreenshotFolder() + "/shop-list-pictures.png");
    // A picture's pixels, and the share of them that the model covers.
    auto cellOf = [&](const Game::GameItem& item) {
        std::optional<Engine::Vec4> uv = pictures->UvOf(item);
        std::vector<uint8_t> pixels;
        if (!uv) return std::make_pair(pixels, 0.0f);
        int x0 = int(std::lround(uv->x * sheet.Width)), x1 = int(std::lround(uv->z * sheet.Width));
        int top = int(std::lround((1 - uv->w) * sheet.Height)), bottom = int(std::lround((1 - uv->y) * sheet.Height));
        int covered = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &sheet.Pixels[size_t(y * sheet.Width + x) * 4];
                pixels.insert(pixels.end(), p, p + 4);
                covered += p[3] > 128;
            }
        return std::make_pair(pixels, float(covered) / float(std::max(1, (x1 - x0) * (bottom - top))));
    };
    for (const auto& entry : Game::ItemsManager::Instance()->Ordered()) {
        if (!entry || entry->ShopVariables.isDivision || entry->ShopVariables.HideInShop) continue;
        SCOPED_TRACE(entry->ShopVariables.Name);
        auto [pixels, covered] = cellOf(*entry);
        ASSERT_FALSE(pixels.empty()) << "a picture was taken";
        EXPECT_GT(covered, 0.015f) << "the model is in it";
        EXPECT_LT(covered, 0.9f) << "and the ground shows round it";
    }
    std::vector<std::vector<uint8_t>> distinct;
    for (int id : {Revolver, Minigun, Taxi, RedCap, Fedora, Wings, StarterPack, Flight, SuperKick}) {
        std::vector<uint8_t> pixels = cellOf(Item(id)).first;
        for (const auto& other : distinct)
            EXPECT_NE(pixels, other) << Item(id).ShopVariables.Name << " has a picture of its own";
        distinct.push_back(pixels);
    }
    // What is sold besides weapons, garments, vehicles and powers (ammunition, packs, bonuses, cash, slots) is
    // told apart by its picture alone.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> goods;
    for (const auto& entry : Game::ItemsManager::Instance()->Ordered()) {
        if (!entry || entry->ShopVariables.isDivision || entry->ShopVariables.HideInShop) continue;
        if (dynamic_cast<Game::GameItemSkin*>(entry.Get()) || dynamic_cast<Game::GameItemAbility*>(entry.Get()) ||
            dynamic_cast<Game::GameItemWeapon*>(entry.Get()) || dynamic_cast<Game::GameItemVehicle*>(entry.Get()))
            continue;
        std::vector<uint8_t> pixels = cellOf(*entry).first;
        for (const auto& [name, other] : goods)
            EXPECT_NE(pixels, other) << entry->ShopVariables.Name << " looks like " << name;
        goods.emplace_back(entry->ShopVariables.Name, std::move(pixels));
    }
    EXPECT_GE(goods.size(), 15u) << "ammunition of ten kinds, two packs, experience, two slots, two sums of cash";
    unsigned sheetTexture = pictures->Sheet()->ColorTexture()->Id();
    for (Game::ShopElement* tab :
         {Shop().CategoryView(Item(Revolver).Division()), Shop().CategoryView(Item(Taxi).Division()),
          Shop().CategoryView(Item(RedCap).Division())}) {
        ASSERT_NE(tab, nullptr);
        Shop().ChangeCategory(tab->GameItem.Get());
        Frames(2);
        for (Game::GameItem* entry : Shop().ItemsOf(*tab->GameItem)) {
            Game::ShopElement* row = Shop().EntryView(entry);
            ASSERT_NE(row, nullptr);
            ASSERT_NE(row->Icon.Get(), nullptr);
            EXPECT_EQ(row->Icon->Texture, sheetTexture) << entry->ShopVariables.Name;
            EXPECT_EQ(row->Icon->Uv, *pictures->UvOf(*entry)) << entry->ShopVariables.Name;
            EXPECT_FALSE(row->Icon->Icon) << entry->ShopVariables.Name << ": the picture, not the icon";
        }
        Screenshot("shop-list-pictures-" + tab->GameItem->Owner().Name());
    }
}

// The weapons and the vehicles are listed cheapest first, so the first quest's pay buys the first gun that
// the list shows the player.
// Each tab's list is sorted by price, and a tap on a tab shows its list from the top, where the entry it
// selects is, however far the list before it was dragged.
TEST_F(ShopPlaytest, TheWeaponsAndVehiclesAreListedCheapestFirstFromTheTop) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    OpenShop();
    for (int id : {Revolver, Taxi}) {
        Game::GameItem* division = Item(id).Division();
        SCOPED_TRACE(division->ShopVariables.Name);
        Tap("Tab" + division->Owner().Name());
        Frames(2);
        Engine::Transform* rows = Shop().Links.Elements.Get();
        ASSERT_NE(rows, nullptr);
        auto* list = rows->Owner().GetInParent<Engine::Ui::ScrollView>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Offset().y, 0) << "the list starts at its top";
        Drag(rows->Child(2).Owner().Name(), {0, 300});
        Frames(2);
        EXPECT_GT(list->Offset().y, 0) << "dragged down the list";
        ASSERT_GT(rows->ChildCount(), 5u);
        int previous = 0;
        for (size_t i = 0; i < rows->ChildCount(); ++i) {
            auto* row = rows->Child(i).Owner().Get<Game::ShopElement>();
            ASSERT_TRUE(row && row->GameItem);
            EXPECT_GE(row->GameItem->ShopVariables.price, previous) << row->GameItem->ShopVariables.Name;
            previous = row->GameItem->ShopVariables.price;
        }
    }
}

// The two landing powers, bought by taps and put in passive slots: a 12 m drop that hurts an ordinary hero
// costs nothing with the hero landing, the blast is armed, and both are still on after a relaunch.
TEST_F(ShopPlaytest, TheLandingPowersSaveTheHeroFromAFallAndStayOnAcrossARelaunch) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    OpenShop();
    int slot = 0;
    const std::map<int, std::string> questions = {{HeroLanding, "PASSIVE POWER SLOT FOR HERO LANDING"},
                                                  {LandingBlast, "PASSIVE POWER SLOT FOR LANDING BLAST"}};
    for (int id : {HeroLanding, LandingBlast}) {
        SCOPED_TRACE(Item(id).ShopVariables.Name);
        Choose(id);
        PlayerInfoManager::SetMoney(ShopManager::SalePrice(Item(id)));
        Tap("Buy");
        Seconds(0.4);
        EXPECT_EQ(PlayerInfoManager::Money(), 0);
        if (!Shop().DialogOpen()) Tap("Equip");
        const std::string slotButton = "Slot" + std::to_string(++slot);
        ASSERT_TRUE(RunUntil([&] { return Engine::Ui::FindControl(slotButton).has_value(); }, std::chrono::seconds(2)))
            << "a power asks for its slot";
        EXPECT_EQ(Shop().Links.DialogTitle->Content, questions.at(id)) << "named in capitals, as a weapon is";
        Tap(slotButton);
        Frames(2);
        EXPECT_EQ(EquipLabel(), "UNEQUIP");
    }
    EXPECT_TRUE(player->UseSuperLandingExplosion);
    TapKey("Escape");
    Seconds(4); // landings in the first seconds after loading are soft on the camera only
    auto drop = [&] {
        Engine::RaycastHit hit;
        EXPECT_TRUE(Engine::Physics::Raycast({-20, 200, 40}, Engine::Math::Down, hit, 400,
                                             Engine::Layers::Mask({"Terrain", "SimpleStaticObject"}),
                                             Engine::TriggerInteraction::Ignore));
        player->GetTransform().SetPosition(hit.Point + Engine::Vec3(0, 12, 0));
        player->Get<Engine::RigidBody>()->SetVelocity(Engine::Vec3(0));
        float before = player->Health.Current;
        EXPECT_TRUE(RunUntil([&] { return !player->AnimController()->AnimOnGround(); }, std::chrono::seconds(1)));
        EXPECT_TRUE(RunUntil([&] { return player->AnimController()->AnimOnGround(); }, std::chrono::seconds(4)));
        Frames(2);
        return before - player->Health.Current;
    };
    EXPECT_TRUE(player->AnimController()->useSuperheroLandings);
    EXPECT_LT(drop(), 1.0f) << "the hero lands on its feet";

    RelaunchToTheHero();
    if (HasFatalFailure()) return;
    Shop();
    EXPECT_TRUE(player->AnimController()->useSuperheroLandings);
    EXPECT_TRUE(player->UseSuperLandingExplosion);
    // Taken off again, the same drop hurts: the power, not the place, saved the hero.
    Game::PlayerAbilityManager::RemoveAbility(static_cast<Game::GameItemAbility&>(Item(HeroLanding)));
    EXPECT_FALSE(player->AnimController()->useSuperheroLandings);
    EXPECT_GT(drop(), 10.0f);
}

// A locked weapon slot is its own item, sold for gems: tapped in the weapon choice it asks to be bought, a yes
// takes exactly its price in gems and opens the slot there and in the shop's slot question, and it is still
// open after a relaunch.
TEST_F(ShopPlaytest, ALockedWeaponSlotIsBoughtForGemsFromTheWeaponChoiceAndStaysOpen) {
    StartInWorld({1280, 720}, 3.5);
    Shop();
    auto* controller = player->Get<Game::WeaponController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->WeaponSet.ValidIndex(10));
    EXPECT_FALSE(controller->WeaponSet.Slots[10].Available()) << "the second heavy slot starts locked";
    const int price = Item(HeavySlot).ShopVariables.price;
    PlayerInfoManager::SetGems(price + 5);
    Tap("Choose");
    Seconds(0.5);
    Tap("SlotMinigun");
    Seconds(0.5);
    ASSERT_TRUE(ScreenShows("buy " + Item(HeavySlot).ShopVariables.Name + " for " + std::to_string(price) + " gems"))
        << "a locked slot offers itself";
    Screenshot("weapon-choice-buy-slot");
    Tap("Yes");
    Seconds(0.4);
    EXPECT_TRUE(ShopManager::BoughtAlredy(HeavySlot));
    EXPECT_EQ(PlayerInfoManager::Gems(), 5) << "its price, in gems";
    EXPECT_TRUE(controller->WeaponSet.Slots[10].Available());
    TapKey("Escape");
    Seconds(0.4);

    RelaunchToTheHero();
    if (HasFatalFailure()) return;
    Shop();
    controller = player->Get<Game::WeaponController>();
    EXPECT_TRUE(controller->WeaponSet.Slots[10].Available()) << "the slot stays open";
    EXPECT_EQ(PlayerInfoManager::Gems(), 5);
}

// Each vehicle of the catalogue, bought by taps, waits in the player's garage; the last one chosen is there
// again after a relaunch, and every one is still owned.
TEST_F(ShopPlaytest, EveryVehicleBoughtWaitsInTheGarageAndStaysOwnedAcrossARelaunch) {
    StartInWorld({1280, 720}, 3.5);
    ShopManager& shop = Shop();
    auto* garage = Game::Vehicle::GarageManager::Instance();
    ASSERT_TRUE(garage && garage->MainRespawner);
    // The garage works while its part of the city is awake: the hero waits on its drive.
    PutHeroAt(garage->GetTransform().TransformPoint({0, 0, 9}));
    Seconds(2);
    std::vector<int> bought;
    std::vector<Game::GameItem*> vehicles = shop.ItemsOf(*Item(Taxi).Division());
    for (Game::GameItem* item : vehicles) {
        auto* vehicle = dynamic_cast<Game::GameItemVehicle*>(item);
        ASSERT_NE(vehicle, nullptr);
        SCOPED_TRACE(vehicle->ShopVariables.Name);
        PlayerInfoManager::SetMoney(ShopManager::SalePrice(*vehicle) + 10);
        OpenShop();
        Choose(vehicle->ID);
        Tap("Buy");
        Frames(3);
        EXPECT_LT(PlayerInfoManager::Money(), ShopManager::SalePrice(*vehicle)) << "it was paid for";
        ASSERT_TRUE(ShopManager::BoughtAlredy(*vehicle));
        bought.push_back(vehicle->ID);
        EXPECT_EQ(garage->MainRespawner->ObjectPrefab.Get(), vehicle->VehiclePrefab.Get()) << "it is the garage's now";
        TapKey("Escape");
        EXPECT_TRUE(RunUntil(
            [&] {
                Engine::SceneObject* standing = garage->MainRespawner->GetControlledObject();
                auto* drivable = standing ? standing->Get<Game::Vehicle::DrivableVehicle>() : nullptr;
                return drivable && standing->Name().rfind(vehicle->VehiclePrefab->Name(), 0) == 0;
            },
            std::chrono::seconds(12)))
            << "and it stands in the garage once the shop is closed";
    }
    EXPECT_GE(bought.size(), 10u);
    Screenshot("shop-garage-last-vehicle");

    RelaunchToTheHero();
    if (HasFatalFailure()) return;
    Shop();
    for (int id : bought) EXPECT_TRUE(ShopManager::BoughtAlredy(id)) << id;
    garage = Game::Vehicle::GarageManager::Instance();
    ASSERT_TRUE(garage && garage->MainRespawner);
    PutHeroAt(garage->GetTransform().TransformPoint({0, 0, 9}));
    auto* last = dynamic_cast<Game::GameItemVehicle*>(&Item(bought.back()));
    EXPECT_TRUE(RunUntil(
        [&] {
            Engine::SceneObject* standing = garage->MainRespawner->GetControlledObject();
            return standing && standing->Name().rfind(last->VehiclePrefab->Name(), 0) == 0;
        },
        std::chrono::seconds(12)))
        << "the last one chosen is back in the garage";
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
    TapKey("Escape");
    Frames(2);
    Tap("PauseButton");
    Seconds(0.5);
    EXPECT_TRUE(ScreenShows("Follow us to get bonuses 2000")) << "the pause menu offers the follow-us bonus";
    Screenshot("pause-follow-us-4x3");
}

} // namespace

namespace {

// A quest that asks for the red cap lights the way to it, and buying it by taps ends the task.
TEST_F(ShopPlaytest, ABuyItemTaskLightsTheWayToItsItemAndTheExitOnceItIsBought) {
    StartInWorld({1280, 720}, 3.5);
    ShopManager& shop = Shop();
    Game::GameItem& cap = Item(RedCap);
    auto* highlights = Game::UIHighlightsManager::Instance();
    ASSERT_NE(highlights, nullptr);
    auto errand = std::make_shared<Game::Qwest>();
    errand->Name = "CapErrand";
    errand->StartPosition = player->GetTransform().Position() + Engine::Vec3(0, -50, 0);
    auto buy = std::make_shared<Game::BuyGameItemTask>();
    buy->ItemID = RedCap;
    buy->AddMoneyBeforeStartTask = ShopManager::SalePrice(cap);
    errand->TasksList = {buy};
    auto& hub = *Game::GameEventManager::Instance();
    hub.allQwests.push_back(errand);
    hub.PlaceQuestOnMap(*errand);
    PlayerInfoManager::SetMoney(0);
    hub.StartQwest(*errand); // what walking into its start does
    Frames(2);
    EXPECT_EQ(PlayerInfoManager::Money(), ShopManager::SalePrice(cap)) << "the task pays for the cap first";
    EXPECT_EQ(highlights->TargetItem(), &cap);
    ASSERT_FALSE(highlights->m_ShopButtons.empty());
    EXPECT_TRUE(highlights->m_ShopButtons[0]->ActiveInHierarchy()) << "the shop button glows";
    {
        // The glow drops into place as it fades in, and then a band of light keeps sweeping across it.
        Engine::SceneObject& glow = *highlights->m_ShopButtons[0];
        auto* group = glow.Get<Engine::Ui::CanvasGroup>();
        auto* rect = glow.Get<Engine::Ui::RectTransform>();
        auto* ring = glow.Get<Engine::Ui::Image>();
        ASSERT_TRUE(group && rect && ring);
        EXPECT_LT(group->Alpha, 1.0f);
        EXPECT_GT(rect->Position.y, 1.0f) << "it starts above its place";
        Seconds(0.6);
        EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
        EXPECT_NEAR(rect->Position.y, 0.0f, 0.01f);
        bool swept = false;
        float first = ring->Shine.Location;
        for (int frame = 0; frame < 120 && !swept; ++frame) {
            Frames(1);
            swept = ring->Shine.Location >= 0 && ring->Shine.Location <= 1 && ring->Shine.Location != first;
        }
        EXPECT_TRUE(swept) << "the shine crosses the ring";
        Screenshot("shop-button-glow-shine");
    }

    OpenShop();
    EXPECT_FALSE(shop.CategoryView(Item(Revolver).Division())->Owner().ActiveSelf()) << "weapons are out of the way";
    Tap(shop.CategoryView(cap.Division())->Owner().Name());
    Frames(2);
    shop.SelectItem(&cap);
    Frames(2);
    EXPECT_TRUE(highlights->m_BuyShopButton->ActiveInHierarchy()) << "the buy button glows on the cap";
    Screenshot("shop-buy-task");
    Tap("Buy");
    Frames(2);
    EXPECT_TRUE(ShopManager::BoughtAlredy(cap));
    EXPECT_FALSE(hub.IsActive(*errand)) << "buying the cap ends the task and its quest";
    EXPECT_FALSE(highlights->m_ShopButtons[0]->ActiveSelf());
    EXPECT_EQ(highlights->TargetItem(), nullptr);
    EXPECT_TRUE(highlights->m_ExitShopButton->ActiveInHierarchy()) << "the way out glows";
    EXPECT_TRUE(shop.CategoryView(Item(Revolver).Division())->Owner().ActiveSelf()) << "every category is back";
}

} // namespace
