#pragma once
// How each faction dresses, as one row per faction: the choices the crowd generator may pick from and how
// often each extra is worn. An empty skin or hair list means the shared human tones.

#include "art/characters/Crowd.h"

#include <span>

namespace Art::Characters {

struct FactionDress {
    Characters::Faction Faction = Characters::Faction::NoneFaction;
    std::string_view Name;
    std::vector<Build> Builds;
    Vec2 Height; ///< metres, lowest and highest
    std::vector<Color> Skins;
    std::vector<HairStyle> Hair;
    std::vector<Color> HairColors;
    std::vector<Top> Tops;
    std::vector<Color> TopColors, Accents;
    float Checked = 0; ///< chance of a checked top
    std::vector<Bottom> Bottoms;
    std::vector<Color> BottomColors;
    std::vector<Characters::Footwear> Footwear;
    std::vector<Color> ShoeColors;
    Characters::Headwear Headwear = Characters::Headwear::None;
    float HeadwearChance = 0;
    std::vector<Color> HeadwearColors;
    float Scarf = 0; ///< chance
    std::vector<Color> ScarfColors;
    float Sunglasses = 0, Backpack = 0; ///< chances
    std::vector<Color> BackpackColors;
    float Tattoo = 0; ///< chance
    bool Metallic = false;
};

const FactionDress& DressOf(Faction faction);
const std::vector<Color>& SkinTones();
const std::vector<Color>& HairColours();

} // namespace Art::Characters
