/*
 * Holds a fixed table of wearable items, each a small edit to a Look, and turns any one of them
 * into a mesh for a single wear slot. A caller finds an entry by name or walks the whole table,
 * then passes it with a body and a slot. The build applies the edit to a copy of the body's look
 * and lets the ordinary wear slot builder draw the result, so no garment has geometry of its own
 * here.
 */
#include "art/characters/Garments.h"

#include "art/characters/Crowd.h"

#include <algorithm>

namespace Art::Characters {
namespace {

using enum WearSlot;

// Short-sleeved tops claim Forearms as well: WhiteTShirt yields a mesh for that slot just as
// DenimJacket does.
const std::vector<WearSlot> TopSlots = {Body, Arms, Forearms};
const std::vector<WearSlot> BottomSlots = {Body, Thighs, Shins};

// Each row says only what it changes; the rest of the body's look stays as it was.
Garment Wearing(std::string_view name, Top top, uint32_t main, uint32_t accent, bool checked = false) {
    // Checked is written even when false, so a plain top clears the pattern of a checked one
    // already on the body.
    return {name, TopSlots, [=](Look& l) {
                l.Top = top, l.TopColours = {Color::Hex(main), Color::Hex(accent)}, l.Checked = checked;
            }};
}
/// A garment that sets one choice of the look and its colour.
template <class Kind>
Garment Wearing(std::string_view name, std::vector<WearSlot> covers, Kind Look::*choice, Kind kind, Color Look::*colour,
                Color shade) {
    // The member pointers are captured by value and applied to whichever look is passed in later.
    // Kind is deduced from both arguments, so pairing a field with a value of another enum does
    // not compile.
    return {name, std::move(covers), [=](Look& l) { l.*choice = kind, l.*colour = shade; }};
}

// This copies TopSlots and BottomSlots while it is initialised, so both must stay defined above
// it. Names are views, which the string literals keep valid.
const std::vector<Garment> AllGarments = {
    Wearing("MaroonJacket", Top::Jacket, 0x7E2A36, 0xE8DCC8),
    Wearing("DenimJacket", Top::Jacket, 0x4A6A94, 0xE8E4DA),
    Wearing("LeatherJacket", Top::Jacket, 0x3A2A22, 0x8C6A4F),
    Wearing("WhiteTShirt", Top::TShirt, 0xF2F0EA, 0xF2F0EA),
    Wearing("CoralTShirt", Top::TShirt, 0xE8836B, 0xF2F0EA),
    Wearing("MintTShirt", Top::TShirt, 0x9CCFB8, 0x3A3D44),
    Wearing("CheckedShirt", Top::Shirt, 0xB5573F, 0x2B2523, true),
    Wearing("BlueShirt", Top::Shirt, 0x6FA8C7, 0xE8E4DA),
    Wearing("GreyHoodie", Top::Hoodie, 0x8C9AA8, 0x3A3D44),
    Wearing("BlackHoodie", Top::Hoodie, 0x26282E, 0xE8836B),
    Wearing("NavySuit", Top::Suit, 0x2B3550, 0xB5573F),
    Wearing("WhiteSuit", Top::Suit, 0xE8E4DA, 0x46546B),
    Wearing("SportVest", Top::Vest, 0xFFB238, 0x26282E),
    Wearing("BodyArmour", Top::Armour, 0x46546B, 0x2B2F38),
    Wearing("BlueJeans", BottomSlots, &Look::Bottom, Bottom::Jeans, &Look::BottomColor, Color::Hex(0x3E5577)),
    Wearing("BlackJeans", BottomSlots, &Look::Bottom, Bottom::Jeans, &Look::BottomColor, Color::Hex(0x26282E)),
    Wearing("KhakiShorts", BottomSlots, &Look::Bottom, Bottom::Shorts, &Look::BottomColor, Color::Hex(0xB8A88A)),
    Wearing("SlateTrousers", BottomSlots, &Look::Bottom, Bottom::Trousers, &Look::BottomColor, Color::Hex(0x46546B)),
    Wearing("CoralSkirt", BottomSlots, &Look::Bottom, Bottom::Skirt, &Look::BottomColor, Color::Hex(0xE8836B)),
    Wearing("WhiteTrainers", {Foots}, &Look::Footwear, Footwear::Trainers, &Look::ShoeColor, Color::Hex(0xF2F0EA)),
    Wearing("RedTrainers", {Foots}, &Look::Footwear, Footwear::Trainers, &Look::ShoeColor, Color::Hex(0xE5484D)),
    Wearing("BrownBoots", {Foots}, &Look::Footwear, Footwear::Boots, &Look::ShoeColor, Color::Hex(0x6B4A32)),
    Wearing("BlackShoes", {Foots}, &Look::Footwear, Footwear::Formal, &Look::ShoeColor, Color::Hex(0x1E1F24)),
    Wearing("RedCap", {Head}, &Look::Headwear, Headwear::Cap, &Look::HeadwearColor, Color::Hex(0xE5484D)),
    Wearing("TealCap", {Head}, &Look::Headwear, Headwear::Cap, &Look::HeadwearColor, Color::Hex(0x2EC4B6)),
    Wearing("Helmet", {Head}, &Look::Headwear, Headwear::Helmet, &Look::HeadwearColor, Color::Hex(0x46546B)),
    Wearing("Backpack", {ExternalBody}, &Look::Back, BackItem::Backpack, &Look::BackColor, Color::Hex(0x7FB069)),
    Wearing("OrangeCape", {ExternalBody}, &Look::Back, BackItem::Cape, &Look::BackColor, HeroOrange),
    Wearing("SlateCape", {ExternalBody}, &Look::Back, BackItem::Cape, &Look::BackColor, Color::Hex(0x46546B)),
    Wearing("Wings", {ExternalBody}, &Look::Back, BackItem::Wings, &Look::BackColor, Color::Hex(0xF4F1E8)),
    {"LongHair", {Head}, [](Look& l) { l.Hair = HairStyle::Long; }},
    {"Sunglasses", {Face}, [](Look& l) { l.Sunglasses = true; }},
    {"OrangeScarf", {ExternalBody}, [](Look& l) { l.Scarf = true, l.ScarfColor = HeroOrange; }},
    {"SleeveTattoo", {Forearms}, [](Look& l) { l.Tattoo = true; }},
};

} // namespace

std::span<const Garment> Garments() { return AllGarments; }

// Matching is exact and case-sensitive, and the first of two equal names would win. The pointer
// refers into the table, so the caller must not delete it.
const Garment* GarmentNamed(std::string_view name) {
    for (const Garment& garment : AllGarments)
        if (garment.Name == name) return &garment;
    return nullptr;
}

std::optional<MeshData> BuildGarment(const Look& body, const Garment& garment, WearSlot slot) {
    // RedCap covers only Head, so asking for it in Body ends here with no mesh.
    if (std::find(garment.Covers.begin(), garment.Covers.end(), slot) == garment.Covers.end()) return std::nullopt;
    Look worn = body;
    garment.Wear(worn);
    // The skeleton comes from the changed look, so Wear has to run first.
    MeshData mesh = BuildWearSlot(slot, worn, SkeletonFor(worn));
    // The slot is not part of this name: a jacket's Body and Arms meshes are both called
    // "DenimJacket".
    mesh.Name = std::string(garment.Name);
    return mesh;
}

} // namespace Art::Characters
