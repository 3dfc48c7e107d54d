#include "art/sounds/EffectRecipe.h"
#include "art/sounds/Fingerprint.h"
#include "art/sounds/Finish.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Art {

namespace {

constexpr int SampleRate = 44100;
constexpr float LoopCrossfade = 0.08f; ///< seconds of noise blended across a loop's seam
constexpr float Grain = 0.002f;        ///< seconds per crackle grain

/// A frequency moved to the nearest whole number of cycles over a loop, so the loop joins in phase.
float WholeCycles(float hz, float loopSeconds) {
    if (hz <= 0) return 0;
    return std::max(1.0f, std::round(hz * loopSeconds)) / loopSeconds;
}

/// Softens the jump of a naive sawtooth or square, so that high notes do not alias into a whistle.
float PolyBlep(float phase, float step) {
    if (phase < step) {
        float t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        float t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

/// Whether a layer's two ends are unrelated (noise, or a tone roughened by crackle) rather than in phase.
bool IsNoise(const Layer& layer) {
    return layer.Source == ToneSource::WhiteNoise || layer.Source == ToneSource::PinkNoise ||
           layer.Source == ToneSource::BrownNoise || layer.Crackle > 0;
}

struct Take {
    float PitchScale = 1, FilterScale = 1;
};

void RenderLayer(const Layer& layer, const EffectRecipe& recipe, const Take& take, Noise& noise, Wave& out) {
    const float rate = float(out.SampleRate);
    // In a loop, a layer that starts late is one event with its envelope (a bell, a gull, a clank), wrapping
    // round the seam; the others sound through the whole loop at full level.
    const bool event = recipe.Loop && layer.Delay > 0;
    const bool loop = recipe.Loop && !event;
    const size_t loopFrames = size_t(recipe.Seconds * rate + 0.5f);
    Envelope envelope{layer.Attack, layer.Hold, layer.Decay};
    size_t start = size_t(layer.Delay * rate);
    size_t length = size_t(envelope.Length() * rate) + 1;
    size_t end = loop    ? out.Frames()
                 : event ? start + std::min(length, loopFrames)
                         : std::min(out.Frames(), start + length);
    float glide = layer.Glide > 0 ? layer.Glide : envelope.Length();

    float hz = layer.Hz * take.PitchScale, hzEnd = layer.HzEnd * take.PitchScale;
    float tremolo = layer.TremoloHz, vibrato = layer.VibratoHz;
    if (loop) {
        hz = WholeCycles(hz, recipe.Seconds);
        hzEnd = 0; // a glide would leave the loop out of phase
        tremolo = WholeCycles(tremolo, recipe.Seconds);
        vibrato = WholeCycles(vibrato, recipe.Seconds);
    }
    float cutoff = layer.Cutoff * take.FilterScale, cutoffEnd = layer.CutoffEnd * take.FilterScale;

    Resonant filter;
    FmOperator fm;
    std::unique_ptr<PluckedString> string;
    if (layer.Source == ToneSource::Pluck) string = std::make_unique<PluckedString>(hz, rate, 0.8f, 0.996f, noise);
    float phase = 0, grainGain = 1;
    size_t grainLength = std::max<size_t>(1, size_t(Grain * rate));
    float drive = layer.Drive > 0 ? 1 + layer.Drive : 0;
    float driveNorm = drive > 0 ? 1 / std::tanh(drive) : 1;

    for (size_t i = start; i < end; ++i) {
        float t = float(i - start) / rate;
        float amplitude = loop ? 1.0f : envelope.At(t);
        float sweep = std::min(t / glide, 1.0f);
        float f = hzEnd > 0 ? hz * std::pow(hzEnd / hz, sweep) : hz;
        if (layer.VibratoCents != 0) f *= std::exp2(layer.VibratoCents / 1200 * std::sin(TwoPi * vibrato * t));
        float step = f / rate;
        float s = 0;
        switch (layer.Source) {
        case ToneSource::Silent:
            return;
        case ToneSource::WhiteNoise:
            s = noise.White();
            break;
        case ToneSource::PinkNoise:
            s = noise.Pink();
            break;
        case ToneSource::BrownNoise:
            s = noise.Brown();
            break;
        case ToneSource::Sine:
            s = std::sin(TwoPi * phase);
            break;
        case ToneSource::Square:
            s = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, step) - PolyBlep(std::fmod(phase + 0.5f, 1.0f), step);
            break;
        case ToneSource::Saw:
            s = 2 * phase - 1 - PolyBlep(phase, step);
            break;
        case ToneSource::Fm:
            s = fm.Process(f, layer.FmRatio, layer.FmIndex * (loop ? 1 : amplitude), rate);
            break;
        case ToneSource::Pluck:
            s = string->Process();
            break;
        case ToneSource::Pulses:
            s = std::exp(-12 * phase) - 0.083f;
            break;
        }
        phase += step;
        phase -= std::floor(phase);
        if (layer.Crackle > 0) {
            if ((i - start) % grainLength == 0) {
                float u = noise.Uniform();
                grainGain = (1 - layer.Crackle) + layer.Crackle * 3 * u * u * u;
            }
            s *= grainGain;
        }
        if (layer.Filter != FilterKind::None) {
            float c = cutoffEnd > 0 ? cutoff * std::pow(cutoffEnd / cutoff, sweep) : cutoff;
            s = filter.Process(s, layer.Filter, c, layer.Q, rate);
        }
        if (drive > 0) s = std::tanh(s * drive) * driveNorm;
        if (layer.TremoloDepth > 0) s *= 1 - layer.TremoloDepth * (0.5f - 0.5f * std::cos(TwoPi * tremolo * t));
        out.Samples[event ? i % loopFrames : i] += s * amplitude * layer.Gain;
    }
}

} // namespace

Wave RenderEffect(const EffectRecipe& recipe, int variant) {
    Noise noise(uint64_t(recipe.Seed) * 7919 + uint64_t(variant));
    Take take;
    if (variant > 0 && recipe.VariantSpread > 0) {
        take.PitchScale = 1 + recipe.VariantSpread * noise.White();
        take.FilterScale = 1 + recipe.VariantSpread * noise.White();
    }
    Wave wave(SampleRate, 1, recipe.Seconds + (recipe.Loop ? LoopCrossfade : 0));
    if (recipe.Loop) {
        // Each layer is folded by the crossfade that suits it, then the layers are mixed.
        Wave mixed(SampleRate, 1, recipe.Seconds);
        for (const Layer& layer : recipe.Layers) {
            if (layer.Source == ToneSource::Silent) continue;
            std::fill(wave.Samples.begin(), wave.Samples.end(), 0.0f);
            RenderLayer(layer, recipe, take, noise, wave);
            Wave folded = wave;
            if (layer.Delay > 0)
                folded.Samples.resize(mixed.Samples.size()); // an event wraps round the seam by itself
            else
                FoldLoop(folded, LoopCrossfade, IsNoise(layer));
            for (size_t i = 0; i < mixed.Samples.size(); ++i) mixed.Samples[i] += folded.Samples[i];
        }
        wave = std::move(mixed);
    } else {
        for (const Layer& layer : recipe.Layers) RenderLayer(layer, recipe, take, noise, wave);
    }
    if (recipe.Room.Wet > 0 || recipe.Stereo) wave = AddRoom(wave, recipe.Room, recipe.Loop, recipe.Stereo);
    FinishOptions options;
    options.Loop = recipe.Loop;
    options.LevelDb = recipe.LevelDb;
    options.Crossfade = 0; // folded above, before the room, so the room's tail wraps too
    Finish(wave, options);
    return wave;
}

uint64_t Fingerprint(const EffectRecipe& recipe, int variant) {
    Hasher hash;
    hash.Add(recipe.Name).Add(recipe.Seed).Add(recipe.Seconds).Add(recipe.Loop).Add(recipe.Stereo);
    hash.Add(recipe.LevelDb).Add(recipe.Room.Wet).Add(recipe.Room.Size).Add(recipe.Room.Damping);
    hash.Add(recipe.VariantSpread).Add(variant);
    hash.AddBytes(recipe.Layers.data(), sizeof(Layer) * recipe.Layers.size());
    return hash.Value();
}

} // namespace Art
