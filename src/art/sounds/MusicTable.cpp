// The music: two tracks for each radio station, the menu themes and the music of a quest against the clock.
// Stations differ in tempo, feel, key, harmony, instruments and form, so that switching station is heard at once.

#include "art/sounds/MusicStyle.h"

namespace Art {

namespace {

using enum Instrument;

// One row a sound, kept as written: a row reads more easily on a few long lines than reflowed.
// clang-format off
const MusicStyle Stations[] = {
    {.Name = "RadioHarbour", .Seed = 101, .Tempo = 112, .Swing = 0.12f, .Root = 40, .Scale = Mode::Dorian, .Chords = Voicing::Seventh,
     .Verse = {0, 3, 0, 4}, .Chorus = {2, 6, 3, 4},
     .Kick = "x.....x...x.....", .Snare = "....x.......x..o", .Hat = "o.x.o.x.o.x.o.xO",
     .Bass = "1.1..8.5..1.3.5.", .ChordRhythm = "..x...x-..x..x..",
     .BassSound = PluckBass, .ChordSound = Organ, .LeadSound = SquareLead, .LeadDensity = 0.5f, .LeadOctave = 24,
     .Form = "IVVCCVCB", .Room = {0.2f, 0.45f, 0.5f}, .ChordGain = 0.35f, .LeadGain = 0.35f},
    {.Name = "RadioPulse", .Seed = 202, .Tempo = 124, .Root = 33, .Scale = Mode::Minor,
     .Verse = {0, 5, 2, 6}, .Chorus = {5, 6, 0, 0},
     .Kick = "x...x...x...x...", .Snare = "....x.......x...", .Hat = "..x...x...x...xo",
     .Bass = "..1...1...1.8.1.", .ChordRhythm = "x---------------",
     .BassSound = SawBass, .ChordSound = SawPad, .LeadSound = Bell, .LeadDensity = 0.6f, .LeadOctave = 36,
     .Form = "IVVCBVCC", .Room = {0.3f, 0.7f, 0.4f}, .BassGain = 0.7f, .ChordGain = 0.3f, .LeadGain = 0.35f},
    {.Name = "RadioSunset", .Seed = 303, .Tempo = 84, .Swing = 0.3f, .Root = 41, .Scale = Mode::Major, .Chords = Voicing::Seventh,
     .Verse = {0, 5, 1, 4}, .Chorus = {3, 4, 2, 5},
     .Kick = "x......x..x.....", .Snare = "....x.......x...", .Hat = "o.o.o.o.o.o.o.oo",
     .Bass = "1......5..1...3.", .ChordRhythm = "x.....x...x-----",
     .BassSound = FmBass, .ChordSound = ElectricPiano, .LeadSound = SoftLead, .LeadDensity = 0.4f, .LeadOctave = 24,
     .Form = "IVVCVCBC", .Room = {0.3f, 0.6f, 0.6f}, .DrumGain = 0.8f, .ChordGain = 0.45f, .LeadGain = 0.4f},
    {.Name = "RadioOldTown", .Seed = 404, .Tempo = 138, .Root = 40, .Scale = Mode::Mixolydian, .Chords = Voicing::Power,
     .Verse = {0, 0, 6, 3}, .Chorus = {3, 0, 6, 0},
     .Kick = "x.....x.x.......", .Snare = "....x.......x...", .Hat = "x.x.x.x.x.x.x.x.",
     .Bass = "1.1.1.1.1.1.5.5.", .ChordRhythm = "x.x.x.x.x.x.x.x.",
     .BassSound = PluckBass, .ChordSound = DrivenGuitar, .LeadSound = SquareLead, .LeadDensity = 0.5f, .LeadOctave = 24,
     .Form = "IVVCCVVCCB", .Room = {0.18f, 0.4f, 0.5f}, .ChordGain = 0.3f, .LeadGain = 0.3f},

    // Second tracks: each keeps its station's feel and instruments in another key, tempo and groove.
    {.Name = "RadioHarbourNight", .Seed = 111, .Tempo = 100, .Swing = 0.18f, .Root = 38, .Scale = Mode::Dorian, .Chords = Voicing::Seventh,
     .Verse = {0, 3, 4, 3}, .Chorus = {5, 3, 0, 4},
     .Kick = "x.......x.x.....", .Snare = "....x.......x...", .Hat = "x.o.x.o.x.o.x.oO",
     .Bass = "1..1..5.8..5.3..", .ChordRhythm = "x..x....x..x....",
     .BassSound = PluckBass, .ChordSound = Organ, .LeadSound = SquareLead, .LeadDensity = 0.4f, .LeadOctave = 24,
     .Form = "IVCVCBCC", .Room = {0.22f, 0.5f, 0.5f}, .ChordGain = 0.35f, .LeadGain = 0.32f},
    {.Name = "RadioPulseDrive", .Seed = 212, .Tempo = 128, .Root = 36, .Scale = Mode::Minor,
     .Verse = {0, 0, 5, 6}, .Chorus = {3, 4, 5, 6},
     .Kick = "x...x...x...x...", .Snare = "....x.......x.x.", .Hat = "x.xox.xox.xox.xo",
     .Bass = "1.8.1.8.1.8.5.8.", .ChordRhythm = "x---x---x---x---",
     .BassSound = SawBass, .ChordSound = SawPad, .LeadSound = Bell, .LeadDensity = 0.7f, .LeadOctave = 36,
     .Form = "IVVCCBCCC", .Room = {0.32f, 0.7f, 0.4f}, .BassGain = 0.7f, .ChordGain = 0.28f, .LeadGain = 0.32f},
    {.Name = "RadioSunsetGlow", .Seed = 313, .Tempo = 76, .Swing = 0.34f, .Root = 43, .Scale = Mode::Major, .Chords = Voicing::Seventh,
     .Verse = {0, 3, 1, 4}, .Chorus = {5, 1, 4, 0},
     .Kick = "x.........x.....", .Snare = "....x.......x...", .Hat = "o.o.o.o.o.o.o.o.",
     .Bass = "1.....5...3...5.", .ChordRhythm = "x-------x-----x-",
     .BassSound = FmBass, .ChordSound = ElectricPiano, .LeadSound = SoftLead, .LeadDensity = 0.35f, .LeadOctave = 24,
     .Form = "IVCVCBCB", .Room = {0.35f, 0.65f, 0.6f}, .DrumGain = 0.75f, .ChordGain = 0.45f, .LeadGain = 0.4f},

    // The menus: calm, wide and warm, with no drums until the chorus comes round.
    {.Name = "MenuTheme", .Seed = 501, .Tempo = 92, .Swing = 0.1f, .Root = 41, .Scale = Mode::Major, .Chords = Voicing::Seventh,
     .Verse = {0, 4, 5, 3}, .Chorus = {3, 4, 0, 5},
     .Kick = "x.......x.......", .Snare = "........x.......", .Hat = "..o...o...o...o.",
     .Bass = "1-------5-------", .ChordRhythm = "x---------------",
     .BassSound = FmBass, .ChordSound = SawPad, .LeadSound = Bell, .LeadDensity = 0.3f, .LeadOctave = 36,
     .Form = "IIVCVCBC", .Room = {0.45f, 0.8f, 0.6f}, .DrumGain = 0.6f, .BassGain = 0.6f, .ChordGain = 0.5f, .LeadGain = 0.4f},
    {.Name = "MenuThemeShop", .Seed = 502, .Tempo = 104, .Swing = 0.2f, .Root = 45, .Scale = Mode::Mixolydian, .Chords = Voicing::Seventh,
     .Verse = {0, 6, 3, 4}, .Chorus = {3, 0, 6, 4},
     .Kick = "x.....x...x.....", .Snare = "....o.......o...", .Hat = "o.o.o.o.o.o.o.o.",
     .Bass = "1...5...8...5...", .ChordRhythm = "..x...x...x...x.",
     .BassSound = PluckBass, .ChordSound = ElectricPiano, .LeadSound = SoftLead, .LeadDensity = 0.45f, .LeadOctave = 24,
     .Form = "IVVCVCCB", .Room = {0.3f, 0.6f, 0.5f}, .DrumGain = 0.7f, .ChordGain = 0.45f, .LeadGain = 0.4f},

    // Against the clock: fast, minor, driving sixteenths and no let-up.
    {.Name = "TimedQuest", .Seed = 601, .Tempo = 150, .Root = 38, .Scale = Mode::Minor, .Chords = Voicing::Power,
     .Verse = {0, 0, 5, 4}, .Chorus = {5, 6, 0, 4},
     .Kick = "x...x...x...x.x.", .Snare = "....x.......x...", .Hat = "xxxxxxxxxxxxxxxx",
     .Bass = "1111111155553333", .ChordRhythm = "x.x.x.x.x.x.x.x.",
     .BassSound = SawBass, .ChordSound = DrivenGuitar, .LeadSound = SquareLead, .LeadDensity = 0.6f, .LeadOctave = 24,
     .Form = "VVCCVCCVCC", .Room = {0.15f, 0.35f, 0.5f}, .BassGain = 0.7f, .ChordGain = 0.28f, .LeadGain = 0.3f},
};
// clang-format on

} // namespace

// The span views the static array, so pointers to its rows stay valid for the whole run. A new row
// needs no registration: the library lists, finds and bakes whatever is here. Names have to be
// unique across effects and music, because a lookup tries the effects first and then takes the
// first matching row. Editing a musical field changes the row's fingerprint, so its baked file is
// made again. Fields a row leaves out keep MusicStyle's defaults, and those it gives must follow
// the order of their declaration. Steps missing from a short pattern play as rests.
std::span<const MusicStyle> MusicTable() { return Stations; }

} // namespace Art
