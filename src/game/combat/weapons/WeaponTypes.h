#pragma once
// The weapon vocabulary shared by weapons, the animation layer, kill combos and quest tasks. The numbers are
// stored in authored data and compared, so they never change.

#include "engine/core/TypeName.h"

namespace Game {

/// The catalogue name of a weapon; each member's name is also a profile key that a new game deletes.
enum class WeaponNameList {
    SuperKick = -11,
    Ability = -10,
    Any = -2,
    None = -1,
    Fists = 0,
    Baton = 1,
    Bat = 2,
    SmallKnife = 3,
    Crowbar = 4,
    GolfClub = 5,
    Knife = 6,
    Axe = 7,
    ServicePistol = 8,
    HeavyRevolver = 9,
    HeavyPistol = 10,
    CombatRifle = 11,
    Carbine = 12,
    MachineGun = 13,
    Shotgun = 14,
    ShortShotgun = 15,
    AutoShotgun = 16,
    MachinePistol = 17,
    Launcher = 18,
    Blaster = 19,
    Lasergun = 20,
    Railgun = 21,
    MultiRocket = 22,
    RPG = 23,
    Minigun = 24,
    PlasmaBlades = 25
};

enum class RangedWeaponType {
    None = -1,
    Pistol = 0,
    Revolver = 1,
    Shotgun = 2,
    SemiRiffle = 3,
    AssaultRifle = 4,
    Launcher = 5,
    Lasergun = 6,
    RocketLauncher = 7,
    Minigun = 8,
    FireEyes = 9
};

enum class MeleeWeaponType { Hand = 0, Knife = 1, DoubleHand = 2, BattleAxe = 3 };

enum class WeaponArchetype { Ranged = 0, Grenade = 1, Melee = 2 };

/// The loadout kind of a weapon; it decides the slot a weapon goes into.
enum class WeaponTypes { None = -1, Melee = 0, Pistol = 1, Rifle = 2, Heavy = 3, Shotgun = 4, SMG = 5 };

enum class WeaponSlotTypes { None = -1, Melee = 0, Additional = 1, Main = 2, Heavy = 3, Universal = 4 };

/// The ammunition a weapon takes; every weapon of one kind draws from the same reserve.
enum class AmmoTypes {
    None = -1,
    mm9 = 0,
    cal357 = 1,
    mm556 = 2,
    mm762 = 3,
    cal12 = 4,
    Rocket = 5,
    HomingRocket = 6,
    Grenade = 7,
    Battery = 8,
    HVBattery = 9
};

enum class AttackMethod { None = -1, Attack = 0, AttackByDirection = 1, AttackEntity = 2 };

enum class ShotSFXType { None = -1, Gun = 0, Laser = 1, AlternativeLaser = 2 };

enum class PersonalWeaponType { Fire = 0, Cold = 1 };

} // namespace Game

template <>
struct Engine::EnumRange<Game::AmmoTypes> {
    static constexpr int First = -1;
    static constexpr int Last = 9;
};

template <>
struct Engine::EnumRange<Game::WeaponNameList> {
    static constexpr int First = -11;
    static constexpr int Last = 64; ///< room for weapons still to come
};
