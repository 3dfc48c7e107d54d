#pragma once
// A sound effect described as data: a few layers of a tone source shaped by an envelope, a filter sweep,
// modulation and drive, plus a room and a level. Every effect of the game is one row of the table in
// EffectTable.cpp. Any thread.

#include "art/sounds/Dsp.h"
#include "art/sounds/Reverb.h"
#include "art/sounds/Wave.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Art {

enum class ToneSource : uint32_t {
    Silent, ///< an unused layer
    WhiteNoise,
    PinkNoise,
    BrownNoise,
    Sine,
    Square,
    Saw,
    Fm,     ///< sine carrier with a sine modulator (bells, blips, metal)
    Pluck,  ///< plucked string
    Pulses, ///< a train of sharp pulses, as from an engine's cylinders firing
};

/// Every field is four bytes wide, so a layer has no padding and its bytes fingerprint it.
struct Layer {
    ToneSource Source = ToneSource::Silent;
    float Delay = 0; ///< seconds from the start; in a loop, a delayed layer is one event that wraps round the seam
    float Attack = 0.002f, Hold = 0, Decay = 0.2f; ///< seconds; the decay reaches -60 dB
    float Gain = 1;
    float Hz = 0, HzEnd = 0; ///< pitch glides exponentially from Hz to HzEnd (0: steady)
    float Glide = 0;         ///< seconds the glide takes; 0 means the whole envelope
    FilterKind Filter = FilterKind::None;
    float Cutoff = 1000, CutoffEnd = 0; ///< Hz, swept like the pitch
    float Q = 0.7f;
    float FmRatio = 1, FmIndex = 0;        ///< modulator frequency ratio and depth; the depth fades with the envelope
    float TremoloHz = 0, TremoloDepth = 0; ///< amplitude wobble, depth 0..1
    float VibratoHz = 0, VibratoCents = 0; ///< pitch wobble
    float Drive = 0;                       ///< 0 clean .. 10 heavily saturated
    float Crackle = 0;                     ///< 0..1: random gating in 2 ms grains (gravel, fire, foam)
};
static_assert(sizeof(Layer) == 21 * 4, "a new field must be four bytes wide and counted here");

struct EffectRecipe {
    std::string_view Name;
    uint32_t Seed = 1;
    float Seconds = 1;
    bool Loop = false;   ///< layers from the start are tuned to whole cycles of the loop; delayed ones are events
    bool Stereo = false; ///< a wide room for sounds heard all round (beds); positional sounds stay mono
    float LevelDb = -18; ///< loudest tenth of a second, RMS dBFS
    Art::Room Room{0, 0.3f, 0.5f};
    int Variants = 1;        ///< distinct takes, named Name1, Name2...; 1 means just Name
    float VariantSpread = 0; ///< each take shifts pitch and filters by up to this fraction
    std::array<Layer, 5> Layers{};
};

/// The game's effects.
std::span<const EffectRecipe> EffectTable();

/// Renders one take (0-based) of the effect, finished: levelled, limited, free of DC, loop folded.
Wave RenderEffect(const EffectRecipe& recipe, int variant = 0);

/// Changes whenever the recipe's sound would change.
uint64_t Fingerprint(const EffectRecipe& recipe, int variant);

} // namespace Art
