/*
 * Keeps the record of what the player owns, as item ID and amount, and carries a purchase from
 * price check to equipped item. Coin-priced and gem-priced items have separate records, chosen in
 * a purchase by the item's gemPrice. Buy checks the wallet, takes the price and calls Give, which
 * raises the amount, may equip the item, and saves. The record is shared static state, so the
 * static methods work on it with or without a ShopManager instance. OnFrame runs Init once the
 * hero's weapons are ready, and Init brings up the other managers in the order they depend on each
 * other.
 */
#include "game/interface/shop/ShopManager.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/Registered.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/ItemsManager.h"
#include "game/interface/shop/PlayerAbilityManager.h"
#include "game/interface/shop/SalesManager.h"
#include "game/interface/shop/StuffManager.h"
#include "game/interface/shop/panels/ShopInfoPanels.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/values/PlayerInfoManager.h"
#include "game/quests/GameEventManager.h"

#include <algorithm>

namespace Game {

// A new game forgets what was bought, with coins and with gems.
static const bool shopManagerRegistered = Engine::Register<ShopElement>() && Engine::Register<ShopManager>() && [] {
    BaseProfile::AddNewGameReset(BaseProfile::NewGameReset::Shop, [] { ShopManager::ClearBI(false); });
    return true;
}();

using Character::PlayerInfoManager;
using Character::PlayerInfoType;

void ShopManager::Describe(Engine::Fields& fields) {
    fields.Add("ShowDebug", &ShopManager::ShowDebug)
        .Add("Links", &ShopManager::Links)
        .Add("ShopIcons", &ShopManager::Icons);
    // Equip is overloaded, so the cast in this chain picks the member that takes no arguments.
    fields.Operation("Open", &ShopManager::Open)
        .Operation("Close", &ShopManager::Close)
        .Operation("BuySelectedItem", &ShopManager::BuySelectedItem)
        .Operation("BuyWeaponAmmoItem", &ShopManager::BuyWeaponAmmoItem)
        .Operation("EquipSelected", static_cast<void (ShopManager::*)()>(&ShopManager::Equip))
        .Operation("CloseDialogPanel", &ShopManager::CloseDialogPanel)
        .Operation("CloseMoneyPanel", &ShopManager::CloseMoneyPanel)
        .Operation("CloseGemsPanel", &ShopManager::CloseGemsPanel)
        .Operation("ActivateVipPanel", &ShopManager::ActivateVipPanel)
        .Operation("ActivateLevelPanel", &ShopManager::ActivateLevelPanel);
}

namespace {

struct Owned {
    std::map<int, int> coins, gems;
    bool loaded = false;
};

// Plain access that does not read the profile. LoadBI must use this one: through LoadedBI it would
// call itself without end, since loaded is set only after the reading.
Owned& BI() {
    static Engine::RunStatic<Owned> owned;
    return *owned;
}

/// Every use of the record reads it first, so that no change is saved over what the player owns.
Owned& LoadedBI() {
    if (!BI().loaded) ShopManager::LoadBI();
    return BI();
}

/// The gem-priced record keeps its two lists under the coin record's names behind a prefix.
std::string GemsKey(const char* key) { return std::string(ShopManager::GemsPrefix).append(key); }

std::map<int, int> ReadPairs(const std::string& keysKey, const std::string& valuesKey) {
    std::map<int, int> pairs;
    try {
        auto keys = BaseProfile::ResolveArray<int>(keysKey);
        auto values = BaseProfile::ResolveArray<int>(valuesKey);
        // The lists are paired by position and the longer one is cut: keys 4, 9, 12 with values 1,
        // 30 read as 4:1 and 9:30. If either list is missing, nothing counts as bought.
        if (keys && values)
            for (size_t i = 0; i < std::min(keys->size(), values->size()); ++i) pairs[(*keys)[i]] = (*values)[i];
    } catch (const std::exception& error) {
        Engine::Log::Warning("The record {} is unreadable ({}); it reads as nothing bought.", keysKey, error.what());
        pairs.clear();
    }
    return pairs;
}

void WritePairs(const std::map<int, int>& pairs, const std::string& keysKey, const std::string& valuesKey) {
    std::vector<int> keys, values;
    for (auto [key, value] : pairs) {
        keys.push_back(key);
        values.push_back(value);
    }
    BaseProfile::StoreArray(keys, keysKey);
    BaseProfile::StoreArray(values, valuesKey);
}

} // namespace

ShopManager* ShopManager::Instance() { return RegisteredOrFound<ShopManager>(); }

void ShopManager::OnWake() {
    if (!Registered<ShopManager>()) Registered<ShopManager>() = this;
}

void ShopManager::OnDestroy() {
    if (Registered<ShopManager>().Get() == this) Registered<ShopManager>().Reset();
}

void ShopManager::OnFrame() {
    // Set up once the hero stands in the world, so that the saved loadout has a body to go on.
    if (!inited) {
        Character::PlayerManager* players = Character::PlayerManager::Instance();
        Character::Player* hero = players ? players->DefaulPlayer() : nullptr;
        WeaponController* weapons = hero ? hero->Get<WeaponController>() : nullptr;
        if (weapons && weapons->Initialized()) Init();
    }
    // Escape backs out one panel at a time through the back buttons of the money panel, the dialog and the shop.
    if (IsOpen()) UpdateWallet();
}

void ShopManager::Init() {
    if (inited) return;
    Registered<ShopManager>() = this;
    // Comes first because LoadAbilities below looks up its saved IDs in the catalogue.
    if (ItemsManager* items = ItemsManager::Instance()) items->Init();
    LoadBI();
    if (StuffManager* stuff = StuffManager::Instance()) stuff->Init();
    PlayerAbilityManager::LoadAbilities();
    PlayerAbilityManager::EnableEbilities();
    // After the catalogue and the record, since a draw goes through the ordered items and skips
    // those already bought.
    if (SalesManager* sales = SalesManager::Instance()) sales->Init();
    inited = true;
    FillShopStuffDictionary();
    if (ShopInfoPanelManager* info = Links.InfoPanels.Get()) info->Init();
}

void ShopManager::LoadBI() {
    Owned& owned = BI();
    owned.coins = ReadPairs(KeysKey, ValuesKey);
    owned.gems = ReadPairs(GemsKey(KeysKey), GemsKey(ValuesKey));
    owned.loaded = true;
}

void ShopManager::SaveBI() {
    // The ids and their counts are two lists: saved apart, a stop between them would pair counts with the
    // wrong items.
    BaseProfile::SaveTogether together;
    Owned& owned = LoadedBI();
    WritePairs(owned.coins, KeysKey, ValuesKey);
    WritePairs(owned.gems, GemsKey(KeysKey), GemsKey(ValuesKey));
}

void ShopManager::SavePlayerInfo() {
    if (ShopManager* shop = Instance(); shop && shop->ShowDebug) Engine::Log::Info("Saving player info");
    SaveBI();
}

// Returns 0 both for an item never bought and for one whose amount stands at 0; only the entry's
// presence tells them apart.
int ShopManager::GetBIValue(int id, bool inGems) {
    const auto& map = inGems ? LoadedBI().gems : LoadedBI().coins;
    auto it = map.find(id);
    return it == map.end() ? 0 : it->second;
}

bool ShopManager::HasBIValue(int id) { return LoadedBI().coins.count(id) > 0; }

void ShopManager::SetBIValue(int id, int value) {
    LoadedBI().coins[id] = value;
    SaveBI();
}

void ShopManager::DeleteFromBI(int id, bool fromGems) {
    (fromGems ? LoadedBI().gems : LoadedBI().coins).erase(id);
    SaveBI();
}

void ShopManager::ClearBI(bool coinsOnly) {
    // Clearing the ID list is enough, since ReadPairs pairs no further than the shorter list. BI
    // does not mark the record as loaded, so with coinsOnly set, gem purchases not yet read are
    // still picked up by the next LoadedBI.
    BaseProfile::ClearArray(KeysKey);
    BI().coins.clear();
    if (!coinsOnly) {
        BaseProfile::ClearArray(GemsKey(KeysKey));
        BI().gems.clear();
    }
}

bool ShopManager::BoughtAlredy(const GameItem& item) {
    const auto& map = item.ShopVariables.gemPrice ? LoadedBI().gems : LoadedBI().coins;
    // Presence decides, not the amount: an entry that stands at 0 still counts as bought.
    return map.count(item.ID) > 0;
}

std::string ShopManager::NameOfWeapon(const Weapon& weapon) {
    ItemsManager* items = ItemsManager::Instance();
    if (GameItemWeapon* item = items ? items->ItemOfWeapon(weapon) : nullptr) return item->ShopVariables.Name;
    return weapon.Owner().Name();
}

bool ShopManager::BoughtAlredy(int gameItemID) {
    ItemsManager* items = ItemsManager::Instance();
    // An ID outside the catalogue counts as not bought, even if the record still holds it.
    GameItem* item = items ? items->GetItem(gameItemID) : nullptr;
    return item && BoughtAlredy(*item);
}

int ShopManager::SalePrice(const GameItem& item) {
    float percent = float(SalesManager::GetSale(item.ID));
    // The cast drops the fraction, in the player's favour: 99 at 10 percent off is 89.1 and costs
    // 89.
    return int(float(item.ShopVariables.price) * (100.0f - percent) / 100.0f);
}

bool ShopManager::ItemAvailableForBuy(const GameItem& item) {
    const ShopVariables& shop = item.ShopVariables;
    if (BoughtAlredy(item)) {
        // A MaxAmount of 0 means no limit and 1 means bought once for good.
        if (shop.MaxAmount == 0) return item.CanBeBought();
        if (shop.MaxAmount == 1) return false;
        int64_t held = GetBIValue(item.ID, shop.gemPrice);
        // The total after the purchase has to stay below MaxAmount: with a limit of 100 and stacks
        // of 30, holding 60 allows another stack and holding 70 does not.
        return held + shop.PerStackAmount < shop.MaxAmount && item.CanBeBought();
    }
    // Level and VIP level are asked for only before the first purchase; an owned item took the
    // branch above.
    if (shop.playerLvl > PlayerInfoManager::Level() || shop.VipLvl > PlayerInfoManager::VipLevel()) return false;
    return item.CanBeBought();
}

bool ShopManager::EnoughMoneyToBuyItem(const GameItem& item) {
    int64_t wallet = item.ShopVariables.gemPrice ? PlayerInfoManager::Gems() : PlayerInfoManager::Money();
    return wallet >= int64_t(SalePrice(item));
}

bool ShopManager::ItemAvailableForEquip(const GameItem& item) {
    // InstantEquip items are put on by Give when bought, so they are not offered for equipping.
    return BoughtAlredy(item) && !item.ShopVariables.InstantEquip && item.CanBeEquiped();
}

// Only the wallet and the bought-once rule are checked here; level, VIP and larger amount limits
// belong to ItemAvailableForBuy, which the caller has to ask. A refusal leaves wallet and record
// unchanged and, for lack of funds, opens the matching money or gems panel if there is a shop.
bool ShopManager::Buy(GameItem& item) {
    ShopManager* shop = Instance();
    if (shop && shop->ShowDebug) Engine::Log::Info("try buy item {0}", item.Owner().Name());
    // An item owned once is never paid for twice.
    if (item.ShopVariables.MaxAmount == 1 && BoughtAlredy(item)) return false;
    int64_t price = SalePrice(item);
    if (!EnoughMoneyToBuyItem(item)) {
        if (shop && item.ShopVariables.gemPrice)
            shop->ActivateGemsPanel(true, &item);
        else if (shop)
            shop->ActivateMoneyPanel(true, &item);
        return false;
    }
    // The price paid and the item given reach the device in one save, whenever the game may be stopped.
    BaseProfile::SaveTogether together;
    if (item.ShopVariables.gemPrice)
        PlayerInfoManager::SetGems(int64_t(PlayerInfoManager::Gems()) - price);
    else {
        PlayerInfoManager::SetMoney(int64_t(PlayerInfoManager::Money()) - price);
        PlayerInfoManager::SetTotalSpentMoney(int64_t(PlayerInfoManager::TotalSpentMoney()) - price);
    }
    // Quests and achievements hear of the purchase before the item is counted and put on.
    if (GameEventManager* events = GameEventManager::Instance()) {
        events->Event.GetShopEvent();
        events->Event.BuyItemEvent(&item);
    }
    Give(item, true);
    // A value saves itself only after it has grown enough; the charge is saved with the item at once.
    PlayerInfoManager::Instance().SaveAllInfoValues();
    return true;
}

// Hands over an item without charging for it. The record is raised before Equip and OnBuy, so they
// find the item owned, and it is saved after both.
void ShopManager::Give(GameItem& item, bool onBuy) {
    auto& map = item.ShopVariables.gemPrice ? LoadedBI().gems : LoadedBI().coins;
    if (auto* ammo = dynamic_cast<GameItemAmmo*>(&item)) {
        // What was fired or picked up since the reserve was last kept goes into the record first.
        if (AmmoManager* manager = AmmoManager::Instance())
            if (JointAmmoContainer* container = manager->GetContainer(ammo->AmmoType)) container->SaveAmmo();
    }
    // Looked up only now, as saving the reserve above can change the entry: 12 rounds left plus a
    // stack of 30 gives 42.
    auto it = map.find(item.ID);
    if (it != map.end()) {
        // An owned one-time item ends here, without being equipped, saved or passed to OnBuy
        // again.
        if (item.ShopVariables.MaxAmount == 1) return;
        it->second += item.ShopVariables.PerStackAmount;
    } else
        map[item.ID] = item.ShopVariables.PerStackAmount;
    if (item.ShopVariables.InstantEquip || StuffManager::CanEquipInstantly(item, onBuy)) Equip(item, true);
    item.OnBuy();
    SavePlayerInfo();
    if (ShopManager* shop = Instance()) shop->UpdateInfo();
}

void ShopManager::Equip(GameItem& item, bool equipOnly) {
    if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipItem(&item, equipOnly);
    if (ShopManager* shop = Instance()) shop->UpdateInfo();
}

} // namespace Game
