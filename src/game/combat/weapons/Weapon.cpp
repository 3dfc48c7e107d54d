#include "game/combat/weapons/Weapon.h"

namespace Game {

static const bool registered =
    Engine::Register<Weapon>() && Engine::Register<RangedWeapon>() && Engine::Register<WeaponController>();

void Weapon::Describe(Engine::Fields& fields) {
    fields.Add("Name", &Weapon::Name)
        .Add("WeaponNameInList", &Weapon::WeaponNameInList)
        .Add("Damage", &Weapon::Damage)
        .Add("AttackDistance", &Weapon::AttackDistance)
        .Add("AttackDelay", &Weapon::AttackDelay)
        .Add("AimOffset", &Weapon::AimOffset);
}

void RangedWeapon::Describe(Engine::Fields& fields) {
    Weapon::Describe(fields);
    fields.Add("Muzzle", &RangedWeapon::Muzzle)
        .Add("IgnoreMuzzleDirection", &RangedWeapon::IgnoreMuzzleDirection)
        .Add("IsRecharging", &RangedWeapon::IsRecharging);
}

void WeaponController::Describe(Engine::Fields& fields) {
    fields.Add("currentWeapon", &WeaponController::currentWeapon);
}

} // namespace Game
