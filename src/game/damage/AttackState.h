/*
 * Defines the melee and ranged attack states and a plain struct that carries one of each side by
 * side, with the weapon types and two flags. By default it holds no attack, and CanAttack is
 * false.
 */
#pragma once
// A humanoid's attack snapshot, refreshed before each attack decision. The melee numbers are the animator's
// attack indices.

#include "engine/core/TypeName.h"
#include "game/combat/weapons/WeaponTypes.h"

namespace Game {

enum class MeleeAttackState {
    None = -2,
    Idle = -1,
    PunchLeft1 = 0,
    PunchLeft2 = 1,
    PunchLeft3 = 2,
    PunchRight1 = 3,
    PunchRight2 = 4,
    PunchRight3 = 5,
    PunchRight4 = 6,
    StabRight1 = 20,
    StabRight2 = 21,
    StabRight3 = 22,
    DoubleArmHit1 = 30,
    DoubleArmHit2 = 31,
    DoubleArmHit3 = 32,
    BattleAxeHit1 = 40,
    BattleAxeHit2 = 41,
    LowKickLeft1 = 100,
    LowKickRight1 = 101,
    HighKickLeft1 = 102,
    HighKickRight1 = 103,
    HighKickRight2 = 104,
    HighKick360Right1 = 105,
    GroundSmash = 125
};

// Idle is 0 here but -1 in MeleeAttackState, so the numbers of the two are not interchangeable.
enum class RangedAttackState { None = -1, Idle = 0, Shoot = 1, Recharge = 2, ShootInFriendly = 3 };

struct AttackState {
    // The types are written with Game:: because each member has the same name as its type and
    // hides it inside the struct.
    Game::MeleeAttackState MeleeAttackState = Game::MeleeAttackState::None;
    Game::RangedAttackState RangedAttackState = Game::RangedAttackState::None;
    Game::RangedWeaponType RangedWeaponType = Game::RangedWeaponType::None;
    Game::MeleeWeaponType MeleeWeaponType = Game::MeleeWeaponType::Hand;
    bool Aim = false;
    bool CanAttack = false;
};

} // namespace Game

// The bounds are the lowest and highest enumerators, None and GroundSmash; an enumerator added
// outside them needs a wider range here.
template <>
struct Engine::EnumRange<Game::MeleeAttackState> {
    static constexpr int First = -2;
    static constexpr int Last = 125;
};
