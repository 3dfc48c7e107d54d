#include "support/TestSupport.h"

#include "art/sounds/Finish.h"
#include "art/sounds/MusicStyle.h"

#include <cmath>

using namespace Art;

namespace {

// A station cut down to two short sections: the whole sequencer, in a fraction of the time of a real track.
MusicStyle ShortStation() {
    MusicStyle style = MusicTable()[0];
    style.Form = "VC";
    style.BarsPerSection = 2;
    return style;
}

TEST(Music, ATrackIsStereoAndLoopsWithoutAClickOrAJumpInLevel) {
    MusicStyle style = ShortStation();
    Wave track = RenderMusic(style);
    ASSERT_EQ(track.Channels, 2);
    EXPECT_NEAR(track.Seconds(), TrackSeconds(style), 0.01f);
    WaveStats stats = Measure(track);
    EXPECT_LT(ToDecibels(stats.Peak), -0.5f);
    EXPECT_LT(ToDecibels(stats.Dc), -60.0f);
    EXPECT_LT(stats.SeamJump, 3.0f);
    // What rings past the end is heard again at the start: the opening is not the dry silence of a first note.
    float opening = 0;
    for (size_t i = 0; i < 200; ++i) opening = std::max(opening, std::abs(track.Samples[i]));
    EXPECT_GT(opening, 1e-3f);
}

TEST(Music, TheSameStyleGivesTheSameTrackAndADifferentStationAnother) {
    MusicStyle style = ShortStation();
    Wave first = RenderMusic(style);
    EXPECT_EQ(first.Samples, RenderMusic(style).Samples);
    MusicStyle other = MusicTable()[2];
    other.Form = "VC";
    other.BarsPerSection = 2;
    EXPECT_NE(Fingerprint(style), Fingerprint(other));
    EXPECT_NE(TrackSeconds(style), TrackSeconds(other));
}

TEST(Music, ABreakDropsTheDrumsAndTheBass) {
    MusicStyle style = ShortStation();
    style.Form = "VB";
    Wave track = RenderMusic(style);
    // Energy below 120 Hz: kick and bass in the verse, only the chords' lowest partials in the break.
    auto low = [&](size_t fromFrame, size_t frames) {
        double sum = 0, smooth = 0;
        float a = 1 - std::exp(-2 * 3.14159f * 120 / float(track.SampleRate));
        for (size_t i = fromFrame; i < fromFrame + frames; ++i) {
            smooth += a * (track.Samples[2 * i] - smooth);
            sum += smooth * smooth;
        }
        return sum / double(frames);
    };
    size_t half = track.Frames() / 2;
    EXPECT_GT(low(half / 4, half / 2), 4 * low(half + half / 4, half / 2));
}

} // namespace
