#pragma once
// Items of the catalogue as the weapons see them: an identity that is also the save key, a shop price and the
// amount one purchase gives. A weapon item names the weapon template it puts in a slot; an ammunition item
// names the ammunition kind whose shared reserve it fills.

#include "engine/scene/Component.h"
#include "game/combat/weapons/WeaponTypes.h"

#include <string>

namespace Game {

class Weapon;

struct ShopVariables {
    int Price = 0;          ///< in money
    int PerStackAmount = 1; ///< what one purchase gives
    static void Describe(Engine::Fields& fields) {
        fields.Add("Price", &ShopVariables::Price).Add("PerStackAmount", &ShopVariables::PerStackAmount);
    }
};

class GameItem : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    int ID = 0;
    std::string ShopName;
    Game::ShopVariables ShopVariables;
};

class GameItemWeapon : public GameItem {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Game::Weapon> Weapon; ///< the template that goes into a slot
};

class GameItemAmmo : public GameItem {
public:
    static void Describe(Engine::Fields& fields);

    AmmoTypes AmmoType = AmmoTypes::None;
};

} // namespace Game
