#pragma once
// What a person looks like, as the crowd generator picks it and the body builder reads it: build, height, skin,
// hair and one choice per slot of dress. The shapes behind each choice are rows of the wardrobe's tables.

#include "art/kit/Types.h"

#include <cstdint>

namespace Art::Characters {

enum class Build : uint8_t { Slim, Average, Heavy, Hulking };
enum class HairStyle : uint8_t { Bald, Short, Long, Bun };
enum class Top : uint8_t { TShirt, Shirt, Jacket, Hoodie, Suit, Vest, Uniform, Armour };
enum class Bottom : uint8_t { Jeans, Shorts, Skirt, Trousers };
enum class Footwear : uint8_t { Trainers, Boots, Formal };
enum class Headwear : uint8_t { None, Cap, Helmet };
enum class BackItem : uint8_t { None, Backpack, Cape, Wings };

/// A garment's colours: its main colour, and a second one for what shows at the front of an open jacket, a
/// suit's tie, a uniform's badge, a hood's lining or a robot's trim.
struct Colours {
    Color Main;
    Color Accent;
};

struct Look {
    Characters::Build Build = Characters::Build::Average;
    float Height = 1.8f; ///< metres, 1.65 to 1.95
    Color Skin;
    HairStyle Hair = HairStyle::Short;
    Color HairColor;

    Characters::Top Top = Characters::Top::TShirt;
    Colours TopColours;
    bool Checked = false; ///< the top is a checked pattern of its two colours
    Characters::Bottom Bottom = Characters::Bottom::Jeans;
    Color BottomColor;
    Characters::Footwear Footwear = Characters::Footwear::Trainers;
    Color ShoeColor;

    Characters::Headwear Headwear = Characters::Headwear::None;
    Color HeadwearColor;
    bool Scarf = false;
    Color ScarfColor;
    bool Sunglasses = false;
    BackItem Back = BackItem::None;
    Color BackColor;
    bool Tattoo = false;   ///< a coloured sleeve down the forearms, in the top's accent colour
    bool Metallic = false; ///< a machine, not a person: joints and plates, and a lit visor for a face
};

} // namespace Art::Characters
