#include "game/interface/shop/GameItem.h"

#include "game/combat/weapons/Weapon.h"

namespace Game {

static const bool registered =
    Engine::Register<GameItem>() && Engine::Register<GameItemWeapon>() && Engine::Register<GameItemAmmo>();

void GameItem::Describe(Engine::Fields& fields) {
    fields.Add("ID", &GameItem::ID).Add("ShopName", &GameItem::ShopName).Add("ShopVariables", &GameItem::ShopVariables);
}

void GameItemWeapon::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("Weapon", &GameItemWeapon::Weapon);
}

void GameItemAmmo::Describe(Engine::Fields& fields) {
    GameItem::Describe(fields);
    fields.Add("AmmoType", &GameItemAmmo::AmmoType);
}

} // namespace Game
