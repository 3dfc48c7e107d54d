// The crowd generator: the same seed gives the same people, a street of civilians varies, and each faction's
// dress is its own.

#include "art/characters/Crowd.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using namespace Art::Characters;

// Turns a colour into a tuple because std::set needs an ordering, which tuples have. Only r, g and
// b count, and they are compared exactly, so two shades a hair apart are two keys.
auto Key(Engine::Color c) { return std::make_tuple(c.r, c.g, c.b); }

TEST(Crowd, TheSameSeedGivesTheSamePeople) {
    std::vector<Look> a = Crowd(Faction::Civilian, 42, 20), b = Crowd(Faction::Civilian, 42, 20);
    std::vector<Look> other = Crowd(Faction::Civilian, 43, 20);
    int differences = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Height, b[i].Height);
        EXPECT_EQ(a[i].TopColours.Main, b[i].TopColours.Main);
        EXPECT_EQ(a[i].Hair, b[i].Hair);
        // The bool adds 0 or 1. The index runs over the first crowd's size, so all three crowds
        // must be equally long.
        differences += a[i].Height != other[i].Height;
    }
    // At least 16 of the 20 places must differ in height; up to four may coincide by chance.
    EXPECT_GT(differences, 15) << "another seed gives other people";
}

TEST(Crowd, AStreetOfTwentyCiviliansVariesInBuildSkinHairAndDress) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        std::vector<Look> street = Crowd(Faction::Civilian, seed, 20);
        std::set<Build> builds;
        std::set<HairStyle> hair;
        std::set<std::tuple<float, float, float>> skins, tops;
        std::set<Top> kinds;
        // Both start outside the permitted 1.65 to 1.95, so the first person replaces both.
        float shortest = 10, tallest = 0;
        for (size_t i = 0; i < street.size(); ++i) {
            const Look& look = street[i];
            builds.insert(look.Build), hair.insert(look.Hair), kinds.insert(look.Top);
            skins.insert(Key(look.Skin)), tops.insert(Key(look.TopColours.Main));
            shortest = std::min(shortest, look.Height), tallest = std::max(tallest, look.Height);
            EXPECT_GE(look.Height, 1.65f);
            EXPECT_LE(look.Height, 1.95f);
            // Neighbours may share the kind of top or its colour, but not both. The first person
            // has nobody before them to compare with.
            if (i > 0) {
                EXPECT_FALSE(look.Top == street[i - 1].Top && look.TopColours.Main == street[i - 1].TopColours.Main);
            }
        }
        EXPECT_GE(builds.size(), 3u);
        EXPECT_GE(hair.size(), 3u);
        EXPECT_GE(skins.size(), 4u);
        EXPECT_GE(kinds.size(), 4u);
        EXPECT_GE(tops.size(), 8u);
        // The permitted heights span 0.30, so a street must use more than half of that.
        EXPECT_GT(tallest - shortest, 0.15f);
    }
}

TEST(Crowd, NoTwoFactionsShareAColourOfTop) {
    // One set per faction, indexed by the enumerator's value, so the factions must be numbered
    // from 0 without gaps.
    std::vector<std::set<std::tuple<float, float, float>>> colours(FactionCount);
    for (int f = 0; f < FactionCount; ++f)
        for (const Look& look : Crowd(Faction(f), 5, 60)) colours[size_t(f)].insert(Key(look.TopColours.Main));
    // Starting g at f + 1 meets each pair once and never sets a faction against itself. Repeats
    // within one faction are fine, as the set merges them.
    for (int f = 0; f < FactionCount; ++f)
        for (int g = f + 1; g < FactionCount; ++g)
            for (auto colour : colours[size_t(f)])
                EXPECT_FALSE(colours[size_t(g)].contains(colour))
                    << FactionName(Faction(f)) << " and " << FactionName(Faction(g));
}

TEST(Crowd, UniformsComeWithTheirHeadwear) {
    struct Row {
        Faction Who;
        Headwear Wears;
    } rows[] = {{Faction::Police, Headwear::Cap}, {Faction::Military, Headwear::Helmet}};
    // Thirty people per faction, so that a uniform or headwear that depended on the seed's draws
    // would be likely to show.
    for (const Row& row : rows)
        for (const Look& look : Crowd(row.Who, 9, 30)) {
            EXPECT_EQ(look.Top, Top::Uniform);
            EXPECT_EQ(look.Headwear, row.Wears);
        }
    Look hero = LookFor(Faction::Player, 123);
    EXPECT_EQ(hero.Top, Top::Jacket);
    EXPECT_EQ(hero.TopColours.Main, HeroTeal);
    EXPECT_TRUE(hero.Scarf);
    EXPECT_EQ(hero.ScarfColor, HeroOrange);
    EXPECT_TRUE(LookFor(Faction::Transformer, 1).Metallic);
    EXPECT_EQ(LookFor(Faction::BossMafia, 1).Build, Build::Hulking);
}

} // namespace
