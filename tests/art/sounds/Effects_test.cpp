/*
 * Renders the takes listed in the effect table and measures the resulting waves, then checks
 * single properties with recipes made up for the purpose. AllTakes turns the table into one test
 * case per recipe and variant, and EveryEffect renders that take and holds it to its row's length
 * and level. Loops are also measured across the join of end and start with LoopWindowRms, while
 * one-shots must begin and end near silence. The later tests cover repeatable rendering, whole
 * cycles in loops, events that wrap round the seam and the balance between sounds.
 */
#include "support/TestSupport.h"

#include "art/sounds/EffectRecipe.h"
#include "art/sounds/Finish.h"
#include "art/sounds/SoundLibrary.h"

#include <cmath>

using namespace Art;

namespace {

// The pointer leads into the effect table, which therefore has to outlive the tests. Variants
// count from 0 here and from 1 in printed names.
struct Take {
    const EffectRecipe* Recipe;
    int Variant;
    friend void PrintTo(const Take& take, std::ostream* out) {
        *out << take.Recipe->Name << " take " << take.Variant + 1;
    }
};

std::vector<Take> AllTakes() {
    std::vector<Take> takes;
    for (const EffectRecipe& recipe : EffectTable())
        for (int v = 0; v < recipe.Variants; ++v) takes.push_back({&recipe, v});
    return takes;
}

/// RMS of `frames` frames centred on `centre`, wrapping round the ends as a loop does.
float LoopWindowRms(const Wave& wave, size_t centre, size_t frames) {
    // Summed in double, because thousands of small squares added in float would lose precision.
    double sum = 0;
    size_t total = wave.Frames(), channels = size_t(wave.Channels);
    for (size_t k = 0; k < frames; ++k) {
        // Adding the total before subtracting keeps the unsigned value from dropping below zero.
        // With centre 0 and 100 frames the window runs over the last 50 frames and then the first
        // 50.
        size_t frame = (centre + total - frames / 2 + k) % total;
        for (size_t c = 0; c < channels; ++c)
            sum += double(wave.Samples[frame * channels + c]) * wave.Samples[frame * channels + c];
    }
    return float(std::sqrt(sum / double(frames * channels)));
}

class EveryEffect : public testing::TestWithParam<Take> {};

TEST_P(EveryEffect, StaysBelowFullScaleWithoutOffsetAtTheLevelOfItsRow) {
    const EffectRecipe& recipe = *GetParam().Recipe;
    Wave wave = RenderEffect(recipe, GetParam().Variant);
    // Adding a half rounds to the nearest whole frame instead of cutting the fraction off.
    ASSERT_EQ(wave.Frames(), size_t(recipe.Seconds * float(wave.SampleRate) + 0.5f));
    // Stops at a NaN or an infinity, since the figures measured below would mean nothing with one
    // in the wave.
    for (float s : wave.Samples) ASSERT_TRUE(std::isfinite(s));
    WaveStats stats = Measure(wave);
    EXPECT_LT(ToDecibels(stats.Peak), -0.5f);
    EXPECT_LT(ToDecibels(stats.Dc), -60.0f);
    // Soft limiting may pull the loudest shots down a little, never more than that.
    if (recipe.Seconds >= 0.2f) {
        // Sounds shorter than 0.2 s are exempt from this comparison with the row's level.
        EXPECT_NEAR(ToDecibels(LoudestWindowRms(wave)), recipe.LevelDb, 3.0f);
    }
    if (recipe.Loop) {
        EXPECT_LT(stats.SeamJump, 3.0f) << "the last sample leads into the first like any other step";
        // Heard across the seam, the loop is no louder or quieter than anywhere else in it.
        size_t window = size_t(wave.SampleRate / 20);
        float quietest = 1, loudest = 0;
        // Windows of a twentieth of a second move on by half their length. Keeping the centres a
        // full window away from both ends means none of them touches the seam.
        for (size_t centre = window; centre + window < wave.Frames(); centre += window / 2) {
            quietest = std::min(quietest, LoopWindowRms(wave, centre, window));
            loudest = std::max(loudest, LoopWindowRms(wave, centre, window));
        }
        // Centred on frame 0, so half of it is the end of the loop and half the start.
        float seam = LoopWindowRms(wave, 0, window);
        EXPECT_GE(seam, quietest * 0.9f);
        EXPECT_LE(seam, loudest * 1.1f);
    } else {
        EXPECT_LT(std::abs(wave.Samples.front()), 1e-3f);
        EXPECT_LT(std::abs(wave.Samples.back()), 1e-3f)
            << "a one-shot ends at silence, so cutting it short cannot click";
    }
}

// The number is added only when there are several takes, which gives names such as Footstep1.
INSTANTIATE_TEST_SUITE_P(Table, EveryEffect, testing::ValuesIn(AllTakes()), [](const auto& param) {
    const EffectRecipe& recipe = *param.param.Recipe;
    return std::string(recipe.Name) + (recipe.Variants > 1 ? std::to_string(param.param.Variant + 1) : "");
});

TEST(Effects, TakesOfOneSoundDifferButEachTakeIsTheSameEveryTime) {
    // The table must contain this name with at least two variants, as the result of the search is
    // dereferenced unchecked.
    const EffectRecipe& footstep = *std::find_if(EffectTable().begin(), EffectTable().end(),
                                                 [](const EffectRecipe& r) { return r.Name == "Footstep"; });
    Wave first = RenderEffect(footstep, 0), again = RenderEffect(footstep, 0), second = RenderEffect(footstep, 1);
    // Compares sample by sample, so any randomness in a take has to come out the same on each
    // rendering.
    EXPECT_EQ(first.Samples, again.Samples);
    EXPECT_NE(first.Samples, second.Samples);
    EXPECT_NE(Fingerprint(footstep, 0), Fingerprint(footstep, 1));
}

TEST(Effects, LoopsAreMadeOfWholeCyclesSoAToneKeepsItsLevelAcrossTheSeam) {
    EffectRecipe hum;
    hum.Seconds = 0.5f;
    hum.Loop = true;
    hum.Layers[0] = {.Source = ToneSource::Sine, .Hz = 101.3f}; // 50.65 cycles: the blend at the seam would half cancel
    Wave wave = RenderEffect(hum);
    size_t window = size_t(wave.SampleRate / 100); // one cycle of the tone
    float quietest = 1, loudest = 0;
    // A window holds slightly more than one cycle, so its peak reaches the tone's full height
    // wherever it starts. A partial cancellation at the seam would show as a lower peak.
    for (size_t from = 0; from + window <= wave.Frames(); from += window) {
        float peak = 0;
        for (size_t i = from; i < from + window; ++i) peak = std::max(peak, std::abs(wave.Samples[i]));
        quietest = std::min(quietest, peak);
        loudest = std::max(loudest, peak);
    }
    EXPECT_GT(quietest, loudest * 0.95f);
    EXPECT_LT(Measure(wave).SeamJump, 1.7f) << "a sine's steepest step is pi/2 times its mean one";
}

TEST(Effects, ADelayedLayerInALoopIsOneEventThatWrapsRoundTheSeam) {
    EffectRecipe bed;
    bed.Seconds = 2;
    bed.Loop = true;
    // A chirp 0.1 s long, starting 0.05 s before the end: its tail must come round to the start.
    bed.Layers[0] = {
        .Source = ToneSource::Sine, .Delay = 1.95f, .Attack = 0.005f, .Hold = 0.05f, .Decay = 0.05f, .Hz = 3000};
    Wave wave = RenderEffect(bed);
    // Turns times in seconds into sample positions. The end is exclusive and must not lie beyond
    // the wave.
    auto peakBetween = [&](float from, float to) {
        float peak = 0;
        for (size_t i = size_t(from * float(wave.SampleRate)); i < size_t(to * float(wave.SampleRate)); ++i)
            peak = std::max(peak, std::abs(wave.Samples[i]));
        return peak;
    };
    float loudest = peakBetween(0, 2);
    EXPECT_GT(peakBetween(1.95f, 2), loudest * 0.5f);
    EXPECT_GT(peakBetween(0, 0.03f), loudest * 0.1f) << "the tail plays at the start of the next pass";
    EXPECT_LT(peakBetween(0.3f, 1.9f), loudest * 0.01f) << "silent between events, not held to the end";
}

TEST(Effects, LevelsFollowTheTableSoInterfaceSoundsSitBelowGunshots) {
    auto loudness = [](std::string_view name) { return ToDecibels(LoudestWindowRms(*SoundLibrary::Generate(name))); };
    EXPECT_LT(loudness("Confirm") + 6, loudness("Pistol"));
    // Taken together, the two margins ask that the city bed lies more than 4 dB below a footstep.
    EXPECT_LT(loudness("AmbientCity") + 10, loudness("Footstep1") + 6);
    EXPECT_LT(loudness("Pistol"), loudness("Explosion"));
}

} // namespace
