/*
 * Draws people's looks from seeds. LookFor mixes the seed with the faction and picks from that
 * faction's dress, one choice after another from a single random stream; Crowd feeds it a running
 * series of seeds and redraws anyone who would match the person before. Nothing is remembered
 * between calls.
 */
#include "art/characters/Crowd.h"

#include "art/characters/FactionDress.h"
#include "engine/core/Random.h"

namespace Art::Characters {
namespace {

// The list must hold at least one option.
template <typename T>
T Pick(Engine::Random& random, const std::vector<T>& options) {
    return options[size_t(random.Range(0, int(options.size())))];
}

uint64_t Mix(uint64_t seed, uint64_t salt) {
    // splitmix64: neighbouring seeds give unrelated streams.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::string_view FactionName(Faction faction) { return DressOf(faction).Name; }

Look LookFor(Faction faction, uint64_t seed) {
    const FactionDress& dress = DressOf(faction);
    Engine::Random random(Mix(seed, uint64_t(faction)));
    Look look;
    // Every pick moves the stream on, so adding, removing or reordering one changes the choices
    // after it for existing seeds, and with them the people known by number.
    look.Build = Pick(random, dress.Builds);
    look.Height = random.Range(dress.Height.x, dress.Height.y);
    look.Skin = Pick(random, dress.Skins.empty() ? SkinTones() : dress.Skins);
    look.Hair = Pick(random, dress.Hair);
    look.HairColor = Pick(random, dress.HairColors.empty() ? HairColours() : dress.HairColors);
    look.Top = Pick(random, dress.Tops);
    look.TopColours = {Pick(random, dress.TopColors), Pick(random, dress.Accents)};
    look.Checked = random.Chance(dress.Checked);
    look.Bottom = Pick(random, dress.Bottoms);
    look.BottomColor = Pick(random, dress.BottomColors);
    look.Footwear = Pick(random, dress.Footwear);
    look.ShoeColor = Pick(random, dress.ShoeColors);
    // The colour is drawn only when something is worn, so this chance also shifts the picks that
    // follow.
    if (random.Chance(dress.HeadwearChance)) {
        look.Headwear = dress.Headwear;
        look.HeadwearColor = Pick(random, dress.HeadwearColors);
    }
    look.Scarf = random.Chance(dress.Scarf);
    if (look.Scarf) look.ScarfColor = Pick(random, dress.ScarfColors);
    look.Sunglasses = random.Chance(dress.Sunglasses);
    if (random.Chance(dress.Backpack)) {
        look.Back = BackItem::Backpack;
        look.BackColor = Pick(random, dress.BackpackColors);
    }
    look.Tattoo = random.Chance(dress.Tattoo);
    look.Metallic = dress.Metallic;
    return look;
}

std::vector<Look> Crowd(Faction faction, uint64_t seed, int count) {
    std::vector<Look> people;
    uint64_t draw = 0;
    constexpr int Tries = 8;
    for (int i = 0; i < count; ++i) {
        // The counter numbers draws, not people: if the second person takes draws 1 and 2, the
        // third starts at draw 3.
        Look look = LookFor(faction, Mix(seed, draw++));
        // At most seven redraws follow the first look, and the last is kept even if it still
        // matches, so a faction with one top in one colour cannot loop for ever.
        for (int t = 1; t < Tries && !people.empty() && people.back().Top == look.Top &&
                        people.back().TopColours.Main == look.TopColours.Main;
             ++t)
            look = LookFor(faction, Mix(seed, draw++));
        people.push_back(look);
    }
    return people;
}

} // namespace Art::Characters
