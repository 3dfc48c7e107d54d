#pragma once
// The sequencer's instruments: one function renders one note, with its release, into a mono buffer. Drums
// are rendered once per track and reused for every hit. Any thread.

#include "art/sounds/Dsp.h"
#include "art/sounds/MusicStyle.h"

#include <vector>

namespace Art {

/// A note of `held` seconds at `hz`, velocity 0..1, followed by the instrument's natural release.
std::vector<float> PlayNote(Instrument instrument, float hz, float held, float velocity, int sampleRate, Noise& noise);

enum class Drum { Kick, Snare, ClosedHat, OpenHat };
std::vector<float> PlayDrum(Drum drum, int sampleRate, uint32_t seed);

} // namespace Art
