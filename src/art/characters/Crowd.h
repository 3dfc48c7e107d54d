#pragma once
// Who walks the streets: a look for each person from a seed and the faction they belong to. Factions are told
// apart by dress at a distance (the police in navy with caps, soldiers in olive with helmets); civilians vary
// in build, skin, hair and dress; the hero is always the same teal jacket and orange scarf.

#include "art/characters/Look.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Art::Characters {

enum class Faction : uint8_t {
    NoneFaction, ///< nobody's: the shop's mannequin
    Player,
    Civilian,
    Gang,
    Police,
    Military,
    Rednecks,
    Mafia,
    Yakuza,
    Transformer,
    BossMafia,
    Count
};
inline constexpr int FactionCount = int(Faction::Count);
std::string_view FactionName(Faction faction);

/// The same faction and seed always give the same look.
Look LookFor(Faction faction, uint64_t seed);
/// `count` people of one faction from one seed; neighbours in the list never wear the same top in the same
/// colour, so a street of them looks varied.
std::vector<Look> Crowd(Faction faction, uint64_t seed, int count);

/// The hero's colours, for the tests and the interface that must match them.
inline const Color HeroTeal = Color::Hex(0x12B8AA);
inline const Color HeroOrange = Color::Hex(0xFF7A14);

} // namespace Art::Characters
