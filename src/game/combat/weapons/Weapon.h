#pragma once
// What the player's side needs of weapons: a weapon's catalogue name, damage and reach, and the controller
// on a body that says which weapon is in hand. Attacks themselves are the weapons' own business.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/combat/weapons/WeaponTypes.h"

#include <string>

namespace Game {

class Weapon : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    std::string Name; ///< shown by the combo meter; the catalogue name when empty
    WeaponNameList WeaponNameInList = WeaponNameList::None;
    float Damage = 10;
    float AttackDistance = 100; ///< metres, the longest shot
    float AttackDelay = 0.2f;   ///< seconds between shots
    Engine::Vec2 AimOffset{0};  ///< right and up, scaled by the distance to the look point
};

class RangedWeapon : public Weapon {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Engine::Transform> Muzzle; ///< where shots start
    bool IgnoreMuzzleDirection = false;    ///< keep a shot direction that points behind the muzzle
    bool IsRecharging = false;
};

/// On a body: the weapon in hand.
class WeaponController : public Engine::Component {
public:
    static void Describe(Engine::Fields& fields);

    Engine::Ref<Weapon> currentWeapon;

    Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
};

} // namespace Game
