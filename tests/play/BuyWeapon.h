// Arming the hero as a player does: a new hero carries only his fists, the bat and the service pistol, and
// every other gun is bought.
#pragma once

#include "engine/assets/Templates.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/interface/shop/GameItem.h"
#include "game/interface/shop/PlayerStoreProfile.h"
#include "game/interface/shop/ShopManager.h"
#include "game/player/values/PlayerInfoManager.h"

#include <gtest/gtest.h>

#include <string>

/// Gives the hero the money for the catalogue's weapon (`weapons/items/NAME`) and buys it with the shop closed,
/// so that it goes into the first free slot of its kind and stays there across launches. The slot it went
/// into, or -1 (with a test failure) when the purchase or the slot failed.
inline int BuyWeapon(const std::string& weapon) {
    Engine::SceneObject* offer = Engine::Templates::Get("weapons/items/" + weapon);
    auto* item = offer ? offer->Get<Game::GameItemWeapon>() : nullptr;
    EXPECT_NE(item, nullptr) << weapon << " is not in the catalogue";
    if (!item) return -1;
    Game::Character::PlayerInfoManager::SetMoney(Game::Character::PlayerInfoManager::Money() +
                                                 Game::ShopManager::SalePrice(*item));
    EXPECT_TRUE(Game::ShopManager::Buy(*item)) << weapon << " is for sale";
    for (const auto& [key, id] : Game::PlayerStoreProfile::CurrentLoadout().Weapons)
        if (id == item->ID) return Game::Loadout::WeaponSlotFromKey(key);
    ADD_FAILURE() << "the hero found no free slot for the " << weapon;
    return -1;
}
