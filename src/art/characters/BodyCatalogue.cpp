/*
 * Turns a name into a look, and the look into a mesh. BodyNamed reads the names of whole bodies;
 * BuildNamedBody tries it first, and when it finds nothing reads the name back from its last
 * slash, as a garment in a wear slot and then as a bare wear slot. Whatever height a look was
 * given, its mesh is built at the reference height. KeptNamedBody puts the same build behind a
 * folder of kept meshes.
 */
#include "art/characters/BodyCatalogue.h"

#include "art/characters/Garments.h"
#include "art/characters/WearSlots.h"
#include "art/kit/Optimize.h"
#include "art/models/ModelBake.h"

#include <charconv>

namespace Art::Characters {
namespace {

constexpr int CiviliansInLineUp = 16, OthersInLineUp = 3;
const Color WingWhite = Color::Hex(0xF4F1E8);

/// The depot's boss: a hulking commander in scorched armour and a helmet, a red cape at his back, a tattooed
/// sleeve. Nobody else in the city dresses like him, so he is drawn from his own look, not from a crowd.
Look WarlordLook() {
    Look look;
    look.Build = Build::Hulking;
    look.Height = 1.95f;
    look.Skin = Color::Hex(0xA8754F);
    look.Hair = HairStyle::Bald;
    look.HairColor = Color::Hex(0x1E1612);
    look.Top = Top::Armour;
    look.TopColours = {Color::Hex(0x4A3A2A), Color::Hex(0xE0522C)};
    look.Bottom = Bottom::Trousers;
    look.BottomColor = Color::Hex(0x2E2A24);
    look.Footwear = Footwear::Boots;
    look.ShoeColor = Color::Hex(0x1A1714);
    look.Headwear = Headwear::Helmet;
    look.HeadwearColor = Color::Hex(0x2B2B2B);
    look.Sunglasses = true;
    look.Back = BackItem::Cape;
    look.BackColor = Color::Hex(0xB8232E);
    look.Tattoo = true;
    return look;
}

// Tries the three aliases first, then each faction's own name; the match is exact, letter case
// included.
std::optional<Faction> FactionCalled(std::string_view name) {
    if (name == "Soldier") return Faction::Military;
    if (name == "Robot") return Faction::Transformer;
    if (name == "Mannequin") return Faction::NoneFaction;
    for (int f = 0; f < FactionCount; ++f)
        if (FactionName(Faction(f)) == name) return Faction(f);
    return std::nullopt;
}

} // namespace

std::optional<NamedBody> BodyNamed(std::string_view name) {
    if (name == "Hero" || name == "Hero/Wings") {
        // Both names use the same fixed seed, so the wings are built for the very build and
        // skeleton width that the hero's body has.
        NamedBody hero{LookFor(Faction::Player, 1), name != "Hero"};
        // The cape is bought in the shop; the hero starts in the jacket and scarf alone.
        hero.Look.Back = hero.OnlyBack ? BackItem::Wings : BackItem::None;
        hero.Look.BackColor = WingWhite;
        return hero;
    }
    if (name == "Warlord") return NamedBody{WarlordLook(), false};
    // The name splits at its first digit: "Police2" gives the kind "Police" and the number 2,
    // while "Robot" has no digit and counts as person 1.
    size_t digits = name.find_first_of("0123456789");
    std::string_view kind = name.substr(0, digits);
    int number = 1;
    if (digits != std::string_view::npos) {
        auto [end, fault] = std::from_chars(name.data() + digits, name.data() + name.size(), number);
        // The digits must run to the end of the name, fit an int and be at least 1, so "Police2x"
        // and "Police0" are both refused.
        if (fault != std::errc() || end != name.data() + name.size() || number < 1) return std::nullopt;
    }
    std::optional<Faction> faction = FactionCalled(kind);
    if (!faction) return std::nullopt;
    // Person n of a faction is the n-th of one fixed crowd, so neighbouring numbers look different.
    std::vector<Look> crowd = Crowd(*faction, 2026, number);
    // The number is at least 1, so the crowd has a last person. Person 3 is the same however many
    // follow, since a crowd is drawn in order; a high number costs the drawing of everyone before
    // it.
    return NamedBody{crowd.back(), false};
}

// Each name here must be one that BodyNamed can read. The list comes to 39: the hero, 16
// civilians, three from each of six factions, and four single figures.
std::vector<std::string> LineUpNames() {
    std::vector<std::string> names = {"Hero"};
    for (int i = 1; i <= CiviliansInLineUp; ++i) names.push_back("Civilian" + std::to_string(i));
    // Starting at Gang passes over the mannequin's faction, the player and the civilians, which
    // stand before it in the enum.
    for (int f = int(Faction::Gang); f < FactionCount; ++f) {
        Faction faction = Faction(f);
        // These two appear once each, among the single names added below.
        if (faction == Faction::Transformer || faction == Faction::BossMafia) continue;
        std::string kind = faction == Faction::Military ? "Soldier" : std::string(FactionName(faction));
        for (int i = 1; i <= OthersInLineUp; ++i) names.push_back(kind + std::to_string(i));
    }
    for (const char* single : {"BossMafia", "Robot", "Warlord", "Mannequin"}) names.push_back(single);
    return names;
}

std::optional<MeshData> BuildNamedBody(std::string_view name) {
    std::optional<NamedBody> named = BodyNamed(name);
    size_t slash = name.rfind('/');
    // A slash at the very start is left out because slash - 1 would then wrap round and the search
    // for an earlier slash would cover the whole name.
    if (!named && slash != std::string_view::npos && slash > 0) {
        // "Hero/Body/DenimJacket": a garment in one wear slot of a body.
        size_t before = name.rfind('/', slash - 1);
        const Garment* garment = GarmentNamed(name.substr(slash + 1));
        // An unknown garment falls through to the wear slot reading below, but a known one settles
        // the matter: a bad body or slot then gives nothing. In "Hero/Body/DenimJacket" the
        // slashes are at 4 and 9, so the slot is the four letters from 5.
        if (garment && before != std::string_view::npos) {
            std::optional<NamedBody> body = BodyNamed(name.substr(0, before));
            std::optional<WearSlot> slot = WearSlotNamed(name.substr(before + 1, slash - before - 1));
            if (!body || body->OnlyBack || !slot) return std::nullopt;
            Look look = body->Look;
            look.Height = ReferenceHeight;
            return BuildGarment(look, *garment, *slot);
        }
    }
    if (!named && slash != std::string_view::npos) {
        // "Hero/Body": one wear slot of a body.
        std::optional<NamedBody> body = BodyNamed(name.substr(0, slash));
        std::optional<WearSlot> slot = WearSlotNamed(name.substr(slash + 1));
        // A name that stands for the back alone, such as "Hero/Wings", has no wear slots to build.
        if (!body || body->OnlyBack || !slot) return std::nullopt;
        Look look = body->Look;
        look.Height = ReferenceHeight;
        return BuildWearSlot(*slot, look, SkeletonFor(look));
    }
    if (!named) return std::nullopt;
    Look look = named->Look;
    // Set before any skeleton is made from the look, so that skeleton and mesh agree on the
    // height.
    look.Height = ReferenceHeight;
    if (!named->OnlyBack) return BuildBody(look, std::string(name)).Mesh;
    MeshData back = BuildSlot(Slot::Back, look, SkeletonFor(look));
    // BuildSlot leaves its mesh unoptimised; BuildBody does that step for whole bodies, so the
    // back on its own needs it here.
    Optimize(back);
    back.Name = std::string(name);
    return back;
}

std::optional<MeshData> KeptNamedBody(const std::filesystem::path& folder, std::string_view name) {
    // The builder holds only a view of the name, so it must not be kept beyond the life of the
    // caller's string.
    return ModelBake::KeptMesh(folder, "people", name, [name] { return BuildNamedBody(name); });
}

} // namespace Art::Characters
