#include "game/interface/shop/ShopManager.h"

#include "game/combat/weapons/AmmoManager.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/framework/profile/BaseProfile.h"
#include "game/interface/shop/GameItem.h"
#include "game/player/Player.h"
#include "game/player/PlayerManager.h"
#include "game/player/values/PlayerInfoManager.h"

#include <algorithm>

namespace Game {

std::vector<std::pair<int, int>> ShopManager::Load() {
    std::vector<std::pair<int, int>> records;
    try {
        auto keys = BaseProfile::ResolveArray<int>(KeysKey);
        auto values = BaseProfile::ResolveArray<int>(ValuesKey);
        if (keys && values)
            for (size_t i = 0; i < std::min(keys->size(), values->size()); ++i)
                records.emplace_back((*keys)[i], (*values)[i]);
    } catch (const std::exception&) {
        // an unreadable record reads as nothing bought
    }
    return records;
}

void ShopManager::Store(const std::vector<std::pair<int, int>>& records) {
    std::vector<int> keys, values;
    for (auto [key, value] : records) {
        keys.push_back(key);
        values.push_back(value);
    }
    BaseProfile::StoreArray(keys, KeysKey);
    BaseProfile::StoreArray(values, ValuesKey);
}

int ShopManager::GetBIValue(int id, bool inGems) {
    if (inGems) return 0;
    for (auto [key, value] : Load())
        if (key == id) return value;
    return 0;
}

bool ShopManager::HasBIValue(int id) {
    auto records = Load();
    return std::any_of(records.begin(), records.end(), [id](auto r) { return r.first == id; });
}

void ShopManager::SetBIValue(int id, int value) {
    auto records = Load();
    auto it = std::find_if(records.begin(), records.end(), [id](auto r) { return r.first == id; });
    if (it != records.end())
        it->second = value;
    else
        records.emplace_back(id, value);
    Store(records);
}

bool ShopManager::BoughtAlredy(const GameItem& item) { return GetBIValue(item.ID, false) > 0; }

void ShopManager::Give(const GameItem& item, bool inGems) {
    if (inGems) return;
    if (auto* ammo = dynamic_cast<const GameItemAmmo*>(&item)) {
        SetBIValue(item.ID, GetBIValue(item.ID, false) + ammo->ShopVariables.PerStackAmount);
        if (AmmoManager* manager = AmmoManager::Instance()) manager->UpdateAmmo(ammo->AmmoType);
        return;
    }
    SetBIValue(item.ID, 1);
}

bool ShopManager::Buy(const GameItem& item) {
    if (Character::PlayerInfoManager::Money() < item.ShopVariables.Price) return false;
    Character::PlayerInfoManager::Instance().ChangeInfoValue(Character::PlayerInfoType::Money,
                                                             -item.ShopVariables.Price, false);
    Give(item, false);
    return true;
}

void ShopManager::Equip(const GameItem& item, bool temporary) {
    auto* weaponItem = dynamic_cast<const GameItemWeapon*>(&item);
    Character::PlayerManager* players = Character::PlayerManager::Instance();
    if (!weaponItem || !weaponItem->Weapon || !players || !players->Player) return;
    auto* controller = players->Player->Get<WeaponController>();
    if (!controller) return;
    int slot = controller->WeaponSet.GetEmptySlotOfTypeInt(WeaponController::GetTargetSlot(*weaponItem->Weapon));
    if (slot >= 0) controller->EquipWeapon(*weaponItem, slot, temporary);
}

} // namespace Game
