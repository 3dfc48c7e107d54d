// Turns a station's style into a track: sections of bars, each bar a chord, with drums, bass, chords and a
// tune placed on a grid of sixteenths. The tune of a section is a seeded motif over its chords, so a chorus
// comes back as the same chorus. Rendered once past the end and folded, so the track loops seamlessly.

#include "art/sounds/Fingerprint.h"
#include "art/sounds/Finish.h"
#include "art/sounds/Instruments.h"
#include "art/sounds/MusicStyle.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Art {

namespace {

constexpr int SampleRate = 32000;   ///< music is long: this rate keeps it small and still bright enough
constexpr float TailSeconds = 2.5f; ///< what may ring past the end, folded onto the start
constexpr float LevelDb = -15;
constexpr int StepsPerBar = 16;

constexpr std::array<std::array<int, 7>, 4> ModeSteps{{
    {0, 2, 4, 5, 7, 9, 11}, // major
    {0, 2, 3, 5, 7, 8, 10}, // natural minor
    {0, 2, 3, 5, 7, 9, 10}, // dorian
    {0, 2, 4, 5, 7, 9, 10}, // mixolydian
}};

/// Semitones above the root of a scale degree, any degree (negative ones go below).
int Degree(const MusicStyle& style, int degree) {
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int index = degree - octave * 7;
    return octave * 12 + ModeSteps[size_t(style.Scale)][size_t(index)];
}

std::vector<int> ChordNotes(const MusicStyle& style, int degree) {
    switch (style.Chords) {
    case Voicing::Power:
        return {Degree(style, degree), Degree(style, degree) + 7, Degree(style, degree) + 12};
    case Voicing::Seventh:
        return {Degree(style, degree), Degree(style, degree + 2), Degree(style, degree + 4), Degree(style, degree + 6)};
    default:
        return {Degree(style, degree), Degree(style, degree + 2), Degree(style, degree + 4)};
    }
}

struct Grid {
    float StepSeconds;
    float Swing;
    /// Seconds from the track's start of a sixteenth.
    float At(int step) const { return (float(step) + (step % 2 == 1 ? Swing : 0.0f)) * StepSeconds; }
};

struct Track {
    Wave Dry, Wet; ///< drums and bass stay dry; chords and tune get the room
};

void Place(Wave& bus, const std::vector<float>& note, float seconds, float gain, float pan) {
    bus.AddMono(note, size_t(seconds * float(bus.SampleRate)), gain, pan);
}

/// A tune for one kind of section: for each eighth of two bars, a scale step above the chord's root, or none.
std::array<std::optional<int>, 16> Motif(const MusicStyle& style, char section) {
    Noise noise(uint64_t(style.Seed) * 131 + uint64_t(section));
    float density = style.LeadDensity * (section == 'C' ? 1.2f : section == 'B' ? 0.5f : 0.8f);
    std::array<std::optional<int>, 16> motif;
    int step = 2 + int(noise.Uniform() * 3);
    for (size_t slot = 0; slot < motif.size(); ++slot) {
        if (slot != 0 && noise.Uniform() > density) continue;
        int move = int(noise.Uniform() * 5) - 2;
        step = std::clamp(step + (move == 0 ? 1 : move), -2, 7);
        if (slot % 4 == 0) step = (step / 2) * 2; // strong beats land on chord tones
        motif[slot] = step;
    }
    return motif;
}

void PlayDrums(const MusicStyle& style, const Grid& grid, int bar, char section, bool lastBar, Track& track,
               const std::map<Drum, std::vector<float>>& kit) {
    if (section == 'B') return;
    float gain = style.DrumGain;
    for (int s = 0; s < StepsPerBar; ++s) {
        float at = grid.At(bar * StepsPerBar + s);
        auto hit = [&](std::string_view pattern, Drum drum, Drum open, float level, float pan) {
            char c = s < int(pattern.size()) ? pattern[size_t(s)] : '.';
            if (c == '.') return;
            Place(track.Dry, kit.at(c == 'O' ? open : drum), at, gain * level * (c == 'o' ? 0.5f : 1.0f), pan);
        };
        hit(style.Kick, Drum::Kick, Drum::Kick, 1, 0);
        if (section != 'I') {
            // A fill on the last bar of a section leads into the next one.
            bool fill = lastBar && s >= 12;
            if (fill)
                Place(track.Dry, kit.at(Drum::Snare), at, gain * (0.5f + 0.12f * float(s - 12)), 0.05f);
            else
                hit(style.Snare, Drum::Snare, Drum::Snare, 0.9f, 0.05f);
        }
        hit(style.Hat, Drum::ClosedHat, Drum::OpenHat, 0.6f, 0.3f);
    }
}

void PlayBass(const MusicStyle& style, const Grid& grid, int bar, char section, int chord, Track& track, Noise& noise) {
    if (section == 'I') return;
    std::string_view pattern = section == 'B' ? std::string_view("1---------------") : style.Bass;
    for (int s = 0; s < StepsPerBar; ++s) {
        char c = s < int(pattern.size()) ? pattern[size_t(s)] : '.';
        if (c == '.' || c == '-') continue;
        int length = 1;
        while (s + length < StepsPerBar && s + length < int(pattern.size()) && pattern[size_t(s + length)] == '-')
            ++length;
        int interval = c == '3' ? Degree(style, chord + 2) - Degree(style, chord) : c == '5' ? 7 : c == '8' ? 12 : 0;
        float hz = NoteHz(float(style.Root + Degree(style, chord) + interval));
        float held = grid.StepSeconds * float(length) * 0.9f;
        Place(track.Dry, PlayNote(style.BassSound, hz, held, 0.9f, SampleRate, noise), grid.At(bar * StepsPerBar + s),
              style.BassGain, 0);
    }
}

void PlayChords(const MusicStyle& style, const Grid& grid, int bar, char section, int chord, Track& track,
                Noise& noise) {
    std::string_view pattern =
        section == 'B' || section == 'I' ? std::string_view("x---------------") : style.ChordRhythm;
    std::vector<int> notes = ChordNotes(style, chord);
    for (int s = 0; s < StepsPerBar; ++s) {
        if (s >= int(pattern.size()) || pattern[size_t(s)] != 'x') continue;
        int length = 1;
        while (s + length < StepsPerBar && s + length < int(pattern.size()) && pattern[size_t(s + length)] == '-')
            ++length;
        float held = grid.StepSeconds * float(length) * 0.85f;
        for (size_t n = 0; n < notes.size(); ++n) {
            float hz = NoteHz(float(style.Root + 12 + notes[n]));
            float pan = (n % 2 == 0 ? -0.35f : 0.35f) * (0.5f + 0.5f * float(n) / float(notes.size()));
            Place(track.Wet, PlayNote(style.ChordSound, hz, held, 0.7f + 0.1f * noise.White(), SampleRate, noise),
                  grid.At(bar * StepsPerBar + s) + 0.004f * float(n), style.ChordGain / std::sqrt(float(notes.size())),
                  pan);
        }
    }
}

void PlayTune(const MusicStyle& style, const Grid& grid, int bar, int barInSection, char section, int chord,
              Track& track, Noise& noise) {
    if (section == 'I') return;
    auto motif = Motif(style, section);
    // The second pair of bars answers the first: same rhythm, its last notes moved.
    size_t half = size_t(barInSection % 2) * 8;
    bool answer = barInSection >= 2;
    for (size_t slot = 0; slot < 8; ++slot) {
        std::optional<int> step = motif[half + slot];
        if (!step) continue;
        size_t next = slot + 1;
        while (next < 8 && !motif[half + next]) ++next;
        int value = *step + (answer && half == 8 && slot >= 4 ? -1 - int(slot % 2) : 0);
        float held = grid.StepSeconds * 2 * float(std::min<size_t>(next - slot, 3)) * 0.8f;
        float hz = NoteHz(float(style.Root + style.LeadOctave + Degree(style, chord + value)));
        Place(track.Wet, PlayNote(style.LeadSound, hz, held, 0.75f + 0.15f * noise.White(), SampleRate, noise),
              grid.At(bar * StepsPerBar + int(slot) * 2), style.LeadGain, 0.12f);
    }
}

/// Adds what rings past `frames` onto the start and cuts it off there.
void FoldTail(Wave& wave, size_t frames) {
    size_t channels = size_t(wave.Channels);
    for (size_t i = frames * channels; i < wave.Samples.size(); ++i)
        wave.Samples[i - frames * channels] += wave.Samples[i];
    wave.Samples.resize(frames * channels);
}

} // namespace

float TrackSeconds(const MusicStyle& style) {
    return float(style.Form.size()) * float(style.BarsPerSection) * 4 * 60 / style.Tempo;
}

Wave RenderMusic(const MusicStyle& style) {
    Grid grid{60 / style.Tempo / 4, style.Swing};
    Track track{Wave(SampleRate, 2, TrackSeconds(style) + TailSeconds),
                Wave(SampleRate, 2, TrackSeconds(style) + TailSeconds)};
    std::map<Drum, std::vector<float>> kit;
    for (Drum drum : {Drum::Kick, Drum::Snare, Drum::ClosedHat, Drum::OpenHat})
        kit[drum] = PlayDrum(drum, SampleRate, style.Seed + uint32_t(drum));
    Noise noise(style.Seed);
    int bars = int(style.Form.size()) * style.BarsPerSection;
    for (int bar = 0; bar < bars; ++bar) {
        char section = style.Form[size_t(bar / style.BarsPerSection)];
        int barInSection = bar % style.BarsPerSection;
        int chord = (section == 'C' ? style.Chorus : style.Verse)[size_t(barInSection % 4)];
        PlayDrums(style, grid, bar, section, barInSection == style.BarsPerSection - 1, track, kit);
        PlayBass(style, grid, bar, section, chord, track, noise);
        PlayChords(style, grid, bar, section, chord, track, noise);
        PlayTune(style, grid, bar, barInSection, section, chord, track, noise);
    }
    size_t frames = size_t(TrackSeconds(style) * SampleRate);
    FoldTail(track.Dry, frames);
    FoldTail(track.Wet, frames);
    Wave mixed = AddRoom(track.Wet, style.Room, true, true);
    for (size_t i = 0; i < mixed.Samples.size(); ++i) mixed.Samples[i] += track.Dry.Samples[i];
    FinishOptions options;
    options.Loop = true;
    options.LevelDb = LevelDb;
    options.Crossfade = 0;
    Finish(mixed, options);
    return mixed;
}

uint64_t Fingerprint(const MusicStyle& style) {
    Hasher hash;
    hash.Add(style.Name).Add(style.Seed).Add(style.Tempo).Add(style.Swing).Add(style.Root);
    hash.Add(uint32_t(style.Scale)).Add(uint32_t(style.Chords));
    for (int d : style.Verse) hash.Add(d);
    for (int d : style.Chorus) hash.Add(d);
    for (std::string_view text : {style.Kick, style.Snare, style.Hat, style.Bass, style.ChordRhythm, style.Form})
        hash.Add(text);
    hash.Add(uint32_t(style.BassSound)).Add(uint32_t(style.ChordSound)).Add(uint32_t(style.LeadSound));
    hash.Add(style.LeadDensity).Add(style.LeadOctave).Add(style.BarsPerSection);
    hash.Add(style.Room.Wet).Add(style.Room.Size).Add(style.Room.Damping);
    hash.Add(style.DrumGain).Add(style.BassGain).Add(style.ChordGain).Add(style.LeadGain);
    return hash.Value();
}

} // namespace Art
