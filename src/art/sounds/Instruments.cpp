/*
 * Renders single notes and drum hits into mono buffers of floats. A pitched note runs sample by
 * sample: the case for its instrument shapes one sample from oscillators, a string or FM, then the
 * shared phases advance and velocity scales the result. Each call starts its filters and phases
 * afresh, so notes can overlap in a mix without affecting one another, except through the caller's
 * noise generator. Drums take another path: they are described as effect recipes, rendered by the
 * effect code and resampled to the rate asked for.
 */
#include "art/sounds/Instruments.h"

#include "art/sounds/EffectRecipe.h"

#include <algorithm>
#include <cmath>

namespace Art {

namespace {

constexpr float Release = 0.08f; ///< seconds of fade after a held note lets go, for instruments without a ring

/// Seconds an instrument rings past the end of a held note.
float Tail(Instrument instrument) {
    // A tail must outlast the fade that PlayNote applies, or the buffer ends in a click. Gate
    // reaches zero 0.08 s after the hold, so 0.15 s is enough for the default. The exponential
    // releases never reach zero: the electric piano's is down to about 0.8% after 1.2 s, the pad's
    // to about 2% after 0.5 s.
    switch (instrument) {
    case Instrument::ElectricPiano:
        return 1.2f;
    case Instrument::Bell:
        return 1.0f;
    case Instrument::SawPad:
        return 0.5f;
    case Instrument::PluckBass:
    case Instrument::DrivenGuitar:
        return 0.3f;
    default:
        return 0.15f;
    }
}

/// 1 while held, then a short linear release: keeps sustained notes from ending in a click.
float Gate(float t, float held, float attack) {
    // An attack of zero skips the division, which would be 0/0 on the first sample.
    float rise = attack > 0 ? std::min(t / attack, 1.0f) : 1.0f;
    if (t <= held) return rise;
    // The rise stays a factor here, so a note shorter than its attack fades from the level it had
    // reached instead of jumping to full. Halfway through the release, 0.04 s after the hold, the
    // factor is 0.5.
    return rise * std::max(0.0f, 1 - (t - held) / Release);
}

// Maps a phase of 0..1 to -1..1, so the caller has to keep the phase wrapped.
float SawWave(float phase) { return 2 * phase - 1; }

} // namespace

// SoftLead draws from `noise` on each sample, so the length of its notes changes what later users
// of the same generator get. Reordering calls can therefore change a track even when its notes
// stay the same.
std::vector<float> PlayNote(Instrument instrument, float hz, float held, float velocity, int sampleRate, Noise& noise) {
    float rate = float(sampleRate);
    // Half a second of Bell at 32000 Hz gives (0.5 + 1.0) * 32000 = 48000 samples.
    std::vector<float> out(size_t((held + Tail(instrument)) * rate));
    // The filters and operators carry state from one sample to the next, so they live outside the
    // loop.
    Resonant filter;
    FmOperator fm, tine;
    OnePole tone;
    PluckedString string(hz, rate, instrument == Instrument::DrivenGuitar ? 0.95f : 0.45f,
                         instrument == Instrument::DrivenGuitar ? 0.997f : 0.994f, noise);
    // Phases count cycles, not radians.
    float phase = 0, phase2 = 0, phase3 = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / rate;
        // `f` drives only the first phase. The leads bend it for vibrato; the other cases leave it
        // at the note's pitch.
        float s = 0, f = hz;
        switch (instrument) {
        case Instrument::PluckBass:
            s = tone.LowPass(string.Process(), 900, rate) * 1.6f * Gate(t, held, 0);
            break;
        case Instrument::FmBass:
            // The third argument falls from 2.2 towards 0.4 and is near 1.06 after an eighth of a
            // second, so the start of the note differs most from its body.
            s = fm.Process(hz, 1, 0.4f + 1.8f * std::exp(-t * 8), rate) * std::exp(-t * 1.5f) * Gate(t, held, 0.005f);
            break;
        case Instrument::SawBass: {
            // The cutoff falls from 1580 Hz towards 180 Hz, passing about 695 Hz after a ninth of
            // a second: the pluck at the front of the note.
            float cutoff = 180 + 1400 * std::exp(-t * 9);
            s = filter.Process(SawWave(phase) * 0.6f + SawWave(phase2) * 0.4f, FilterKind::LowPass, cutoff, 2.2f, rate);
            s *= Gate(t, held, 0.003f);
            break;
        }
        case Instrument::ElectricPiano: {
            float decay = std::exp(-t * 1.6f);
            s = fm.Process(hz, 1, 1.2f * std::exp(-t * 3), rate) * decay;
            // A short strike fourteen times above the note, down to about 8% of its start after
            // 0.1 s.
            s += tine.Process(hz, 14, 0.2f, rate) * std::exp(-t * 25) * 0.25f;
            // Applied after both parts are summed, so they let go together.
            s *= t <= held ? 1 : std::exp(-(t - held) * 4);
            break;
        }
        case Instrument::SawPad: {
            // The pad has its own envelope because Gate's 0.08 s release would cut off its longer
            // fade.
            float rise = std::min(t / 0.15f, 1.0f);
            float fall = t <= held ? 1 : std::exp(-(t - held) * 8);
            s = filter.Process(SawWave(phase) + SawWave(phase2) + SawWave(phase3) * 0.5f, FilterKind::LowPass, 1600,
                               0.8f, rate);
            // The three saws can add up to 2.5, and 0.4 brings that back to 1 before any boost
            // from the filter.
            s *= 0.4f * rise * fall;
            break;
        }
        case Instrument::Organ: {
            // Swings the level between 0.85 and 1 six times a second.
            float wobble = 1 - 0.15f * (0.5f + 0.5f * std::sin(TwoPi * 6 * t));
            // The partials are whole multiples of one phase, so wrapping that phase leaves each of
            // them unbroken. Their weights sum to 2.15, which 0.45 brings just under 1.
            s = (std::sin(TwoPi * phase) + 0.6f * std::sin(2 * TwoPi * phase) + 0.35f * std::sin(3 * TwoPi * phase) +
                 0.2f * std::sin(4 * TwoPi * phase)) *
                0.45f * wobble * Gate(t, held, 0.006f);
            break;
        }
        case Instrument::DrivenGuitar:
            s = std::tanh(string.Process() * 6) * 0.5f;
            // The gate comes after the tanh: ahead of it, the sixfold drive would hold the level
            // up through much of the fade.
            s = filter.Process(s, FilterKind::LowPass, 2800, 0.9f, rate) * Gate(t, held, 0);
            break;
        case Instrument::SquareLead: {
            // The depth is 12 cents, so 440 Hz moves between about 437 and 443 Hz. The vibrato
            // sets in abruptly at 0.15 s without a click, because it changes how fast the phase
            // moves and not the phase itself.
            float vibrato = t > 0.15f ? std::exp2(12.0f / 1200 * std::sin(TwoPi * 5.5f * t)) : 1.0f;
            s = phase < 0.5f ? 0.5f : -0.5f;
            s = filter.Process(s, FilterKind::LowPass, 2400, 1.1f, rate) * Gate(t, held, 0.01f);
            f = hz * vibrato;
            break;
        }
        case Instrument::Bell:
            // The decay runs from the strike and ignores the end of the hold. A longer `held` only
            // lengthens the buffer, and the bell is down to 3% or less by its end.
            s = fm.Process(hz, 3.5f, 2 * std::exp(-t * 4), rate) * std::exp(-t * 3.5f) * 0.8f;
            break;
        case Instrument::SoftLead: {
            float vibrato = t > 0.2f ? std::exp2(10.0f / 1200 * std::sin(TwoPi * 5 * t)) : 1.0f;
            s = (std::sin(TwoPi * phase) + 0.15f * std::sin(2 * TwoPi * phase) + 0.03f * noise.White()) *
                Gate(t, held, 0.03f);
            f = hz * vibrato;
            break;
        }
        }
        phase += f / rate;
        phase2 += hz * 1.004f / rate; // a few cents sharp: the slow beating of two players
        phase3 += hz * 0.5f * 0.997f / rate;
        // Wrapping keeps the phases in the range that SawWave and the square's comparison with 0.5
        // rely on, and keeps float steps fine on long notes.
        phase -= std::floor(phase);
        phase2 -= std::floor(phase2);
        phase3 -= std::floor(phase3);
        out[i] = s * velocity;
    }
    return out;
}

// Each drum sets a length a little longer than its longest layer's decay; keep that margin when
// changing either number.
std::vector<float> PlayDrum(Drum drum, int sampleRate, uint32_t seed) {
    using enum ToneSource;
    using enum FilterKind;
    EffectRecipe recipe;
    recipe.Seed = seed;
    recipe.Room = {0, 0.3f, 0.5f};
    switch (drum) {
    case Drum::Kick:
        recipe.Seconds = 0.45f;
        recipe.LevelDb = -9;
        // A sine falling from 150 to 46 Hz makes the body, and a 12 ms burst of noise the click of
        // the beater.
        recipe.Layers = {{{.Source = Sine, .Decay = 0.4f, .Hz = 150, .HzEnd = 46, .Glide = 0.09f, .Drive = 1.5f},
                          {.Source = WhiteNoise, .Decay = 0.012f, .Gain = 0.3f, .Filter = LowPass, .Cutoff = 4000}}};
        break;
    case Drum::Snare:
        recipe.Seconds = 0.3f;
        recipe.LevelDb = -11;
        recipe.Layers = {{{.Source = WhiteNoise, .Decay = 0.2f, .Filter = BandPass, .Cutoff = 2200, .Q = 0.7f},
                          {.Source = Sine, .Decay = 0.09f, .Gain = 0.6f, .Hz = 190, .HzEnd = 160}}};
        break;
    case Drum::ClosedHat:
    case Drum::OpenHat:
        // Both hats share one layer and differ only in length and decay.
        recipe.Seconds = drum == Drum::OpenHat ? 0.35f : 0.08f;
        recipe.LevelDb = -17;
        recipe.Layers = {{{.Source = WhiteNoise,
                           .Decay = drum == Drum::OpenHat ? 0.3f : 0.045f,
                           .Filter = HighPass,
                           .Cutoff = 7500,
                           .Q = 0.9f}}};
        break;
    }
    Wave wave = RenderEffect(recipe);
    // Multiplies before dividing, since the whole-number ratio of the rates would be 0 when going
    // down. Rounding down also keeps each read below inside the wave: 1000 samples from 44100 to
    // 32000 Hz give 725, and the last is read at about 997.8. Samples are counted as frames, so
    // the recipe has to render mono.
    std::vector<float> out(wave.Samples.size() * size_t(sampleRate) / size_t(wave.SampleRate));
    // Resampled by simple interpolation: drums are made at the effects' rate and played at the music's.
    double step = double(wave.SampleRate) / sampleRate;
    for (size_t i = 0; i < out.size(); ++i) {
        double at = double(i) * step;
        size_t k = size_t(at);
        float frac = float(at - double(k));
        // The last sample has no neighbour and blends towards silence. At position 13.78 the
        // result is 22% of sample 13 and 78% of sample 14.
        float a = wave.Samples[k], b = k + 1 < wave.Samples.size() ? wave.Samples[k + 1] : 0.0f;
        out[i] = a + (b - a) * frac;
    }
    return out;
}

} // namespace Art
