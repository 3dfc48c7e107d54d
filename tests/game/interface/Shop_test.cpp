/*
 * Exercises the shop's rules from purchase to use: prices, stack limits, the stored record of
 * owned items, clothes and their slots, powers, daily sales and timed power-ups. A test adds items
 * under the catalogue, calls Assemble to register them, then buys, gives or equips through the
 * managers and reads back money, counts and the loadout. Most of that state is static or kept in
 * the profile, so several tests reload it, or change the stored form directly, to see whether
 * memory and storage agree. Items added after an Assemble need another one before they can be
 * found by ID.
 */
#include "support/TemporaryProfile.h"
#include "support/TestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/menus/UniversalYesNoPanel.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerAbilityManager.h"
#include "game/interface/shop/PlayerStoreProfile.h"
#include "game/interface/shop/SalesManager.h"
#include "game/interface/shop/ShopManager.h"
#include "game/interface/shop/StuffManager.h"
#include "game/interface/shop/preview/PreviewManager.h"
#include "game/player/values/PlayerInfoManager.h"

using namespace Engine;
using namespace Game;
using Character::PlayerInfoManager;

namespace {

/// A catalogue with a few items of its own, the player's values, the ammunition reserves and the shop.
class ShopTest : public Testing::WorldTest {
protected:
    // The values, reserves and equipment managers exist before the catalogue, and the catalogue
    // before any item, since items are created as its children.
    void SetUp() override {
        WorldTest::SetUp();
        SceneObject& managers = SceneObject::Create("Managers");
        managers.Add<PlayerInfoManager>();
        ammo = &managers.Add<AmmoManager>();
        managers.Add<StuffManager>();
        catalogue = &SceneObject::Create("Items");
        catalogue->Add<ItemsManager>();
    }
    // Creates the item as a child of the catalogue and fills in the fields that the shop reads. It
    // does not register the item, which leaves the test free to set more fields, such as slots or
    // garment, before calling Assemble.
    template <class T>
    T& Add(const char* name, int id, int price) {
        T& item = SceneObject::Create(name, &catalogue->GetTransform()).Add<T>();
        item.ID = id;
        item.ShopVariables.Name = name;
        item.ShopVariables.price = price;
        return item;
    }
    void Assemble() { ItemsManager::Instance()->AssembleGameitems(); }

    // A new fixture is built for each test, and this member is constructed before SetUp runs, so
    // the managers start with it already in place.
    Testing::TemporaryProfile profile;
    SceneObject* catalogue = nullptr;
    AmmoManager* ammo = nullptr;
};

TEST_F(ShopTest, BuyingChargesTheSalePriceOnceAndWithTooLittleMoneyChargesNothing) {
    auto& hat = Add<GameItemClothes>("Cap", 301, 1000);
    Assemble();
    // One short of the price of 1000. Neither the money nor the ownership may change when the
    // purchase is refused.
    PlayerInfoManager::SetMoney(999);
    EXPECT_FALSE(ShopManager::Buy(hat));
    EXPECT_EQ(PlayerInfoManager::Money(), 999);
    EXPECT_FALSE(ShopManager::BoughtAlredy(hat));

    PlayerInfoManager::SetMoney(2500);
    EXPECT_TRUE(ShopManager::Buy(hat));
    EXPECT_EQ(PlayerInfoManager::Money(), 1500);
    EXPECT_EQ(ShopManager::GetBIValue(301, false), 1);
    EXPECT_FALSE(ShopManager::Buy(hat)) << "an item owned once is refused before it is paid for again";
    EXPECT_EQ(PlayerInfoManager::Money(), 1500);

    // The flag of GetBIValue selects the record: true reads the gems record and false the ordinary
    // one. Paying in gems takes 60 − 50 = 10 and leaves the ordinary record untouched.
    auto& gemItem = Add<GameItemBonus>("Cash", 700, 50);
    gemItem.ShopVariables.gemPrice = true;
    gemItem.ShopVariables.MaxAmount = 0;
    PlayerInfoManager::SetGems(60);
    EXPECT_TRUE(ShopManager::Buy(gemItem));
    EXPECT_EQ(PlayerInfoManager::Gems(), 10);
    EXPECT_EQ(ShopManager::GetBIValue(700, true), 1);
    EXPECT_EQ(ShopManager::GetBIValue(700, false), 0) << "a gem item counts only in the gems record";
}

TEST_F(ShopTest, SumsNearTheTopOfMoneyDoNotWrap) {
    // The price is zero, so a refusal can only come from the size of the bonus. The sum would be
    // 4,000,000,000, past the 32-bit limit of 2,147,483,647; wrapped, it would be negative and
    // look like an amount well below the limit.
    auto& bonus = Add<GameItemBonus>("Cash", 710, 0);
    bonus.BonusType = BonusTypes::Money;
    bonus.BonusValue = 2'000'000'000;
    PlayerInfoManager::SetMoney(2'000'000'000);
    EXPECT_FALSE(bonus.CanBeBought()) << "money plus the bonus passes the top instead of wrapping below it";
    PlayerInfoManager::SetMoney(0);
    EXPECT_TRUE(bonus.CanBeBought());
}

// Buying needs the count after the purchase to stay below MaxAmount: 8 + 1 is below 10, while 9 +
// 1 is not. Give skips that check for stackable items but still refuses a second copy of something
// owned once.
TEST_F(ShopTest, TheStackLimitIsStrictAndGiftsAreNotCapped) {
    auto& kit = Add<GameItemPack>("Kit", 510, 10);
    kit.ShopVariables.InstantEquip = false;
    kit.ShopVariables.MaxAmount = 10;
    Assemble();
    struct Case {
        int held;
        bool forSale;
    };
    for (Case c : {Case{1, true}, Case{8, true}, Case{9, false}, Case{10, false}}) {
        ShopManager::SetBIValue(kit.ID, c.held);
        EXPECT_EQ(ShopManager::ItemAvailableForBuy(kit), c.forSale) << c.held << " held";
    }
    // The loop's last case left ten held, so this gift makes eleven.
    ShopManager::Give(kit, false);
    EXPECT_EQ(ShopManager::GetBIValue(kit.ID, false), 11) << "a gift past the limit still counts";

    auto& cap = Add<GameItemClothes>("Cap", 302, 0);
    // The cap came after the first Assemble, so the catalogue has to be gathered again.
    Assemble();
    ShopManager::Give(cap, false);
    ShopManager::Give(cap, false);
    EXPECT_EQ(ShopManager::GetBIValue(cap.ID, false), 1) << "an item owned once is given once";
    EXPECT_FALSE(ShopManager::ItemAvailableForBuy(cap));
}

TEST_F(ShopTest, TheOwnedRecordIsReadBeforeItIsWrittenAndANewGameForgetsIt) {
    // The record is two parallel arrays, IDs and amounts matched by position: one of item 114 and
    // forty of item 200.
    BaseProfile::StoreArray(std::vector<int>{114, 200}, ShopManager::KeysKey);
    BaseProfile::StoreArray(std::vector<int>{1, 40}, ShopManager::ValuesKey);
    ShopManager::SetBIValue(205, 3); // before anything has read the record
    // Loading again replaces what is in memory with what was stored, so the checks below see what
    // the save really wrote.
    ShopManager::LoadBI();
    EXPECT_EQ(ShopManager::GetBIValue(114, false), 1) << "what was owned is not saved over";
    EXPECT_EQ(ShopManager::GetBIValue(200, false), 40);
    EXPECT_EQ(ShopManager::GetBIValue(205, false), 3);

    ShopManager::ClearBI(false);
    EXPECT_FALSE(ShopManager::HasBIValue(114)) << "the reset empties memory too";
    // This write saves the whole record. If the reset had cleared only the storage, the old
    // entries still in memory would be stored again here.
    ShopManager::SetBIValue(1, 1);
    ShopManager::LoadBI();
    EXPECT_FALSE(ShopManager::HasBIValue(114)) << "no later save writes the old purchases back";

    // An array is stored as one value for each index plus a Length entry. This puts text where a
    // number belongs and claims two elements, so the read fails at the first one and the record as
    // a whole counts as empty.
    BaseProfile::StoreValue(std::string("not a number"), std::string(ShopManager::KeysKey) + "0");
    BaseProfile::StoreValue(2, std::string(ShopManager::KeysKey) + "Length");
    EXPECT_NO_THROW(ShopManager::LoadBI()) << "an unreadable record reads as nothing bought";
    EXPECT_FALSE(ShopManager::HasBIValue(1));
}

// The live reserve is the true count, not the stored one. A purchase adds to the reserve and then
// writes the sum down: 75 + 30 = 105 in both places. Starting from the stored count would lose the
// 75.
TEST_F(ShopTest, BuyingAmmunitionKeepsWhatWasFiredAndPickedUpSinceTheLastReload) {
    auto& rounds = Add<GameItemAmmo>("Rounds", 202, 100);
    rounds.AmmoType = AmmoTypes::mm556;
    rounds.ShopVariables.PerStackAmount = 30;
    Assemble(); // creates the shared container
    JointAmmoContainer* reserve = ammo->GetContainer(AmmoTypes::mm556);
    ASSERT_NE(reserve, nullptr);
    reserve->SetAmmoCount(75); // taken from the reserve, not yet written down
    PlayerInfoManager::SetMoney(100);
    ASSERT_TRUE(ShopManager::Buy(rounds));
    EXPECT_EQ(reserve->AmmoCount(), 105);
    EXPECT_EQ(ShopManager::GetBIValue(202, false), 105);
    EXPECT_TRUE(ShopManager::ItemAvailableForBuy(rounds)) << "ammunition has no limit";
}

// The item registered first keeps the ID. The later one has its own ID field changed, so code must
// read the ID from the item after assembling instead of relying on the number it was given.
TEST_F(ShopTest, ADuplicateIdGetsAnotherAndIsStillRegistered) {
    auto& first = Add<GameItemClothes>("First", 310, 1);
    auto& second = Add<GameItemClothes>("Second", 310, 1);
    Assemble();
    EXPECT_EQ(ItemsManager::Instance()->GetItem(310), &first);
    EXPECT_NE(second.ID, 310);
    EXPECT_EQ(ItemsManager::Instance()->GetItem(second.ID), &second);
    EXPECT_EQ(ItemsManager::Instance()->GetItem(999), nullptr);
}

TEST_F(ShopTest, AMissingOrUnreadableLoadoutStartsANewOneWithEveryWearSlot) {
    // Three ways for the loadout to be unusable: no stored value, broken JSON, and valid JSON that
    // is an array instead of an object.
    for (const char* stored : {"", "{not json", "[1, 2]"}) {
        SCOPED_TRACE(stored);
        if (*stored)
            BaseProfile::StoreValue(std::string(stored), PlayerStoreProfile::loadoutSavingKey);
        else
            BaseProfile::ClearValue(PlayerStoreProfile::loadoutSavingKey);
        PlayerStoreProfile::LoadLoadout();
        const Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
        EXPECT_EQ(loadout.Skin.size(), 23u);
        EXPECT_TRUE(loadout.Weapons.empty());
        EXPECT_EQ(loadout.ActiveSuperpowers, std::vector<int>(3, 0));
        EXPECT_EQ(loadout.PasiveSuperpowers, std::vector<int>(5, 0));
    }
    // A loadout that can be read but has gaps is completed, not discarded: what it holds is kept
    // and short lists are padded with zeros up to their full length, three active and five passive
    // powers.
    Loadout partial = Loadout::FromJson(R"({"Weapons":{"WeaponSlot12":114},"Skin":{"HatID":7},
        "ActiveSuperpowers":[400],"PasiveSuperpowers":[]})");
    EXPECT_EQ(partial.Skin.size(), 23u) << "missing wear slots are added empty";
    EXPECT_EQ(partial.Skin["HatID"], 7);
    EXPECT_EQ(partial.ActiveSuperpowers, (std::vector<int>{400, 0, 0}));
    // The slot number is the tail of the key. A key of another form gives −1, which no weapon slot
    // uses.
    EXPECT_EQ(Loadout::WeaponSlotFromKey("WeaponSlot12"), 12);
    EXPECT_EQ(Loadout::WeaponSlotFromKey("HatID"), -1);

    PlayerStoreProfile::CurrentLoadout().Weapons["WeaponSlot3"] = 114;
    PlayerStoreProfile::SaveLoadout();
    // Reading back replaces the loadout in memory, so the weapon can only be there if the save
    // stored it.
    PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons.at("WeaponSlot3"), 114) << "saved and read back";
}

// With false as its second argument, EquipItem is a toggle: it puts on what is off and takes off
// what is on. With true it only ever puts on.
TEST_F(ShopTest, WearingAGarmentTakesOffWhatSatInItsSlotsAndASecondProceedTakesItOff) {
    auto& jacket = Add<GameItemClothes>("Jacket", 320, 1);
    jacket.Garment = "DenimJacket";
    auto& hoodie = Add<GameItemClothes>("Hoodie", 321, 1);
    hoodie.Garment = "GreyHoodie";
    Assemble();
    StuffManager& stuff = *StuffManager::Instance();
    stuff.EquipItem(&jacket, false);
    EXPECT_EQ(StuffManager::IDInSkinSlot(SkinSlot::Body), 320) << "a garment fills the slots it covers";
    EXPECT_EQ(StuffManager::IDInSkinSlot(SkinSlot::Forearms), 320);
    stuff.EquipItem(&hoodie, false);
    EXPECT_EQ(StuffManager::IDInSkinSlot(SkinSlot::Body), 321);
    // The jacket also filled the forearms. Losing one slot takes it out of all of them, so no
    // half-worn garment remains in the loadout.
    EXPECT_FALSE(StuffManager::AlredyEquiped(jacket));
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().GetEquipedSkinIDs(), std::vector<int>{321});
    stuff.EquipItem(&hoodie, true);
    EXPECT_TRUE(StuffManager::AlredyEquiped(hoodie)) << "equipping only leaves it on";
    stuff.EquipItem(&hoodie, false);
    EXPECT_FALSE(StuffManager::AlredyEquiped(hoodie));
}

TEST_F(ShopTest, AHelmetNamesWhatItWouldTakeOffBeyondItsOwnSlot) {
    // The first entry of OccupiedSlots is the item's own slot, so the order matters. What is worn
    // there counts as a plain swap, and only items met in the further slots are reported as
    // conflicts.
    auto& helmet = Add<GameItemAccessory>("Helmet", 349, 1);
    helmet.OccupiedSlots = {SkinSlot::Hat, SkinSlot::Head, SkinSlot::Face};
    auto& hood = Add<GameItemAccessory>("Hood", 350, 1);
    hood.OccupiedSlots = {SkinSlot::Hat, SkinSlot::Head}; // the helmet's own slot comes first: it simply swaps
    auto& balaclava = Add<GameItemAccessory>("Balaclava", 351, 1);
    balaclava.OccupiedSlots = {SkinSlot::Face, SkinSlot::Mask};
    auto& rifle = Add<GameItemWeapon>("Rifle", 352, 1);
    Assemble();
    StuffManager& stuff = *StuffManager::Instance();
    EXPECT_TRUE(StuffManager::SkinSlotIsEmpty(SkinSlot::Face));
    EXPECT_TRUE(StuffManager::GetSkinConflicts(helmet).empty()) << "nothing worn, nothing in the way";
    stuff.EquipItem(&hood, false);
    // The hood and the balaclava share no slot, so both are worn at once. The helmet meets the
    // hood in its own slot and the balaclava on the face. The hood also covers the head but is not
    // named for it, because it is being swapped out anyway.
    stuff.EquipItem(&balaclava, false);
    EXPECT_FALSE(StuffManager::SkinSlotIsEmpty(SkinSlot::Face));
    EXPECT_EQ(StuffManager::GetSkinConflicts(helmet), std::vector<GameItem*>{&balaclava});
    EXPECT_TRUE(StuffManager::GetSkinConflicts(rifle).empty()) << "a weapon is worn nowhere";
}

TEST_F(ShopTest, WornItemsAddTheirStatsOnceEachAndLoseThemWhenTakenOff) {
    using Character::Stats::StatsList;
    auto& armour = Add<GameItemClothes>("Armour", 322, 1);
    armour.Garment = "BodyArmour";
    armour.StatAttributes = {{StatsList::BulletsDefence, 0.2f}, {StatsList::Health, 10}};
    auto& helmet = Add<GameItemAccessory>("Helmet", 347, 1);
    helmet.OccupiedSlots = {SkinSlot::Hat, SkinSlot::Head};
    helmet.StatAttributes = {{StatsList::BulletsDefence, 0.05f}};
    Assemble();
    Character::Stats::UpgradeList table;
    // The bonus starts at 9, a leftover that the calculation has to replace and not add to.
    table.m_Details = {{.stat = StatsList::Health}, {.stat = StatsList::BulletsDefence, .bonusvalue = 9}};
    auto bonus = [&](StatsList stat) { return table.GetStatMas(stat)->bonusvalue; };

    StuffManager& stuff = *StuffManager::Instance();
    stuff.EquipItem(&armour, false);
    stuff.EquipItem(&helmet, false);
    // 0.2 from the armour and 0.05 from the helmet make 0.25. Counting the helmet once for each of
    // its two slots would give 0.30.
    StuffManager::CalculateBonusStats(table);
    EXPECT_FLOAT_EQ(bonus(StatsList::BulletsDefence), 0.25f) << "the last count is replaced; two slots count once";
    EXPECT_FLOAT_EQ(bonus(StatsList::Health), 10);

    stuff.EquipItem(&armour, false);
    StuffManager::CalculateBonusStats(table);
    EXPECT_FLOAT_EQ(bonus(StatsList::BulletsDefence), 0.05f);
    EXPECT_FLOAT_EQ(bonus(StatsList::Health), 0) << "taken off, its bonus goes";
}

TEST_F(ShopTest, AGarmentBringsWhatComesWithItOnTheHeroAndOnTheMannequin) {
    auto& suit = Add<GameItemClothes>("Suit", 323, 1);
    suit.Garment = "NavySuit";
    auto& shoes = Add<GameItemClothes>("Shoes", 324, 1);
    shoes.Garment = "BlackShoes";
    auto& mask = Add<GameItemAccessory>("Mask", 348, 1);
    mask.OccupiedSlots = {SkinSlot::Mask, SkinSlot::Face};
    suit.RelatedCloth = {&shoes};
    suit.RelatedAccesories = {&mask};
    // The two garments refer to each other, so equipping has to stop at items it has already
    // handled or it would go round without end.
    shoes.RelatedCloth = {&suit}; // each names the other
    Assemble();
    StuffManager& stuff = *StuffManager::Instance();
    stuff.EquipItem(&suit, false);
    EXPECT_TRUE(StuffManager::AlredyEquiped(suit));
    EXPECT_TRUE(StuffManager::AlredyEquiped(shoes));
    EXPECT_EQ(StuffManager::IDInSkinSlot(SkinSlot::Face), 348);
    // Taking the suit off removes its companions too, which leaves the hero wearing nothing before
    // the mannequin is tried.
    stuff.EquipItem(&suit, false);
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().GetEquipedSkinIDs(), std::vector<int>{});

    // The mannequin has a loadout of its own. It is reset first, and trying clothes on changes
    // that copy only.
    PreviewManager& room = SceneObject::Create("Room").Add<PreviewManager>();
    room.ResetPreviewLoadout();
    room.SetNewClothes(suit);
    EXPECT_EQ(room.PreviewLoadout().Skin.at(Loadout::KeyFromSkinSlot(SkinSlot::Foots)), 324)
        << "the mannequin tries the shoes on with the suit";
    EXPECT_TRUE(PlayerStoreProfile::CurrentLoadout().GetEquipedSkinIDs().empty()) << "the hero wears nothing new";
}

TEST_F(ShopTest, PowersTakeSlotsDisableWhatTheyReplaceAndANewWorldStartsWithNone) {
    auto& climb = Add<GameItemWallClimb>("Climb", 404, 1);
    auto& other = Add<GameItemWallClimb>("Other", 405, 1);
    Assemble();
    // The second argument is the index of the slot. Adding a power to an occupied slot disables
    // the one there before the new one takes its place.
    PlayerAbilityManager::AddAbility(climb, 0);
    EXPECT_TRUE(PlayerAbilityManager::IsAbilityAdded(climb));
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().PasiveSuperpowers[0], 404);
    PlayerAbilityManager::AddAbility(other, 0);
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(climb));
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().PasiveSuperpowers[0], 405);

    // The loadout is emptied directly, behind the ability manager's back. LoadAbilities has to
    // drop the power it still counts as added, not merely add those that are listed.
    PlayerStoreProfile::CurrentLoadout().PasiveSuperpowers = {0, 0, 0, 0, 0}; // a new game
    PlayerAbilityManager::LoadAbilities();
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(other)) << "no power of the last world stays equipped";
    // Removing a power that holds no slot must leave the five zeros as they are.
    PlayerAbilityManager::RemoveAbility(other);
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().PasiveSuperpowers, std::vector<int>(5, 0));
}

TEST_F(ShopTest, TheDaysSalesLowerThePriceShownAndChargedAndStayTheSameAllDay) {
    auto& first = Add<GameItemClothes>("First", 330, 500);
    auto& coat = Add<GameItemClothes>("Coat", 331, 999);
    Assemble();
    // Two sales are asked for but only the coat qualifies, so one is drawn. A sale is a
    // percentage: 999 less 20% is 799.2, and the price is the whole number 799.
    SalesManager& sales = SceneObject::Create("Sales").Add<SalesManager>();
    sales.SalesValues = {20};
    sales.SalesCount = 2;
    sales.Init();
    EXPECT_EQ(SalesManager::GetSale(first.ID), 0) << "the first item never goes on sale";
    ASSERT_EQ(SalesManager::GetSale(coat.ID), 20) << "the only other item is drawn";
    EXPECT_EQ(ShopManager::SalePrice(coat), 799);
    PlayerInfoManager::SetMoney(799);
    EXPECT_TRUE(ShopManager::Buy(coat)) << "exactly the sale price is enough";
    EXPECT_EQ(PlayerInfoManager::Money(), 0);

    SalesManager& again = SceneObject::Create("SalesAgain").Add<SalesManager>();
    // A different percentage makes a fresh draw visible: the coat would show 30 instead of 20.
    again.SalesValues = {30};
    again.Init();
    EXPECT_EQ(SalesManager::GetSale(coat.ID), 20) << "later the same day the stored sales hold";

    BaseProfile::StoreValue(int64_t(1), SalesManager::lastSalesUpdateKey); // a day long past
    // The first pass has no percentages to choose from, the second has one but no item, since the
    // coat is now owned. Both must end with no sale at all.
    for (std::vector<int> values : {std::vector<int>{}, std::vector<int>{10}}) {
        SalesManager& empty = SceneObject::Create("Empty").Add<SalesManager>();
        empty.SalesValues = values;
        // The old date is stored again on each pass, so that the second one draws anew as well and
        // does not keep the result of the first.
        BaseProfile::StoreValue(int64_t(1), SalesManager::lastSalesUpdateKey);
        empty.Init();
        EXPECT_EQ(SalesManager::GetSale(first.ID), 0);
        EXPECT_EQ(SalesManager::GetSale(coat.ID), 0) << "nothing unowned is left to put on sale";
    }
}

TEST_F(ShopTest, TheSlotOfferNamesTheSalePriceItCharges) {
    auto& slot = Add<GameItemBonus>("Spare weapon slot", 730, 40);
    slot.ShopVariables.gemPrice = true;
    slot.BonusType = BonusTypes::WeaponSlot;
    Assemble();
    // The day's sales are stored as JSON that maps an item's ID to its percentage. With today's
    // midnight as the date of the last update, Init keeps this sale instead of drawing others.
    BaseProfile::StoreValue(std::string(R"({"730":30})"), SalesManager::currentSalesKey);
    BaseProfile::StoreValue(SalesManager::TodayMidnight(), SalesManager::lastSalesUpdateKey);
    SceneObject::Create("Sales").Add<SalesManager>().Init();
    ShopManager& shop = SceneObject::Create("Shop").Add<ShopManager>();
    SceneObject& question = SceneObject::Create("YesNo");
    auto& panel = question.Add<UI::UniversalYesNoPanel>();
    panel.MessageText = &question.Add<Ui::Text>();
    PlayerInfoManager::SetGems(100);

    shop.BuyWeaponSlot(slot);
    // 40 gems less 30% is 28, and 100 − 28 = 72 are left after the answer. The question and the
    // charge have to use the same reduced price.
    EXPECT_EQ(panel.MessageText->Content, "Do you realy want to buy Spare weapon slot for 28 gems?");
    panel.YesClick();
    EXPECT_EQ(PlayerInfoManager::Gems(), 72) << "the price named is the price paid";
}

TEST_F(ShopTest, APowerUpRunsInThreeSecondStepsStandsStillInTheShopAndThenCoolsDown) {
    ShopManager& shop = SceneObject::Create("Shop").Add<ShopManager>();
    auto& boost = Add<GameItemPowerUp>("Boost", 800, 0);
    Assemble();
    // Two units add up to 120, so each is worth 60 seconds.
    ShopManager::Give(boost, true);
    ShopManager::Give(boost, true);
    EXPECT_EQ(boost.RemainingDuration, 120) << "each unit bought adds its duration";
    EXPECT_TRUE(boost.CanBeEquiped()) << "a fresh purchase is not cooling down";
    EXPECT_FALSE(ShopManager::ItemAvailableForEquip(boost) && boost.ShopVariables.InstantEquip);

    StuffManager::Instance()->EquipItem(&boost, false);
    ASSERT_TRUE(boost.isActive);
    EXPECT_TRUE(StuffManager::AlredyEquiped(boost));
    // A short remainder that is no multiple of three, so the last step passes zero instead of
    // landing on it.
    boost.RemainingDuration = 5;
    shop.ShopOpeningEvent.Raise();
    // Four seconds are longer than one step, so a timer that kept running in the shop would show.
    Seconds(4);
    EXPECT_EQ(boost.RemainingDuration, 5) << "no time passes while the shop is open";
    shop.ShopCloseningEvent.Raise();
    // Just over three seconds lets exactly one step fall due: 5 − 3 = 2.
    Seconds(3.1f);
    EXPECT_EQ(boost.RemainingDuration, 2);
    EXPECT_TRUE(boost.isActive);
    Seconds(3.1f);
    EXPECT_EQ(boost.RemainingDuration, -1) << "5, 2, then below zero";
    EXPECT_FALSE(boost.isActive);
    EXPECT_TRUE(StuffManager::ActivePowerUps().empty());
    // The remaining time is stored under the item's ID. The default of 0 differs from −1, so a
    // missing entry would fail the check.
    EXPECT_EQ(BaseProfile::ResolveValue("duration800", 0), -1);
    EXPECT_TRUE(boost.OnCooldown());
    EXPECT_FALSE(boost.CanBeEquiped()) << "used up and cooling down";
    EXPECT_GT(boost.CooldownLeft(), 590);
}

} // namespace
