#pragma once
// A radio station's music described as data: tempo, key, chords for verse and chorus, drum, bass and chord
// rhythms as sixteen-step patterns, the instruments, how busy the tune is and the order of the sections.
// The sequencer turns a style into one looping track. The stations are rows of MusicTable.cpp. Any thread.

#include "art/sounds/Reverb.h"
#include "art/sounds/Wave.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Art {

enum class Mode : uint32_t { Major, Minor, Dorian, Mixolydian };
enum class Voicing : uint32_t { Triad, Seventh, Power };
enum class Instrument : uint32_t {
    PluckBass,
    FmBass,
    SawBass,
    ElectricPiano,
    SawPad,
    Organ,
    DrivenGuitar,
    SquareLead,
    Bell,
    SoftLead
};

struct MusicStyle {
    std::string_view Name;
    uint32_t Seed = 1;
    float Tempo = 120; ///< beats a minute, four to a bar
    float Swing = 0;   ///< 0 straight .. 0.5: how late each second sixteenth falls, in sixteenths
    int Root = 40;     ///< MIDI note of the key's tonic, in the bass's octave
    Art::Mode Scale = Mode::Minor;
    Art::Voicing Chords = Voicing::Triad;
    std::array<int, 4> Verse{0, 0, 0, 0}; ///< scale degree of each bar's chord, 0 the tonic
    std::array<int, 4> Chorus{0, 0, 0, 0};
    // Sixteen steps a bar. Drums: x hit, o soft, O open hat, . rest. Bass: 1 root, 3 third, 5 fifth, 8 octave,
    // - hold, . rest. Chords: x strike, - hold, . rest.
    std::string_view Kick, Snare, Hat, Bass, ChordRhythm;
    Instrument BassSound = Instrument::PluckBass, ChordSound = Instrument::ElectricPiano, LeadSound = Instrument::Bell;
    float LeadDensity = 0.5f; ///< chance of a tune note on each eighth
    int LeadOctave = 24;      ///< semitones above Root
    /// One letter a section: I intro (no bass or tune), V verse, C chorus (busier tune), B break (no drums).
    std::string_view Form = "IVVCVCCB";
    int BarsPerSection = 4;
    Art::Room Room{0.25f, 0.6f, 0.5f};
    float DrumGain = 1, BassGain = 0.8f, ChordGain = 0.45f, LeadGain = 0.5f;
};

std::span<const MusicStyle> MusicTable();

/// Seconds of one pass through the form.
float TrackSeconds(const MusicStyle& style);
/// The whole track, stereo, finished as a seamless loop: what rings past the end sounds again at the start.
Wave RenderMusic(const MusicStyle& style);
uint64_t Fingerprint(const MusicStyle& style);

} // namespace Art
