// The radio stations. Each differs in tempo, feel, key, harmony, instruments and form, so that switching
// station is heard at once.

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
};
// clang-format on

} // namespace

std::span<const MusicStyle> MusicTable() { return Stations; }

} // namespace Art
