/*
 * Turns a raw generated wave into a clip ready to play, working on its samples in place. Finish
 * drives the rest: it closes the seam of a loop or filters a one-shot, removes the offset, scales
 * to the wanted loudness, limits the peaks and, for a one-shot, fades the ends. Each step relies
 * on the ones before it, so their order matters. Samples are interleaved: a frame holds one sample
 * for each channel, and sample c of frame i is at i * Channels + c.
 */
#include "art/sounds/Finish.h"

#include "art/sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace Art {

namespace {
// At 48000 samples a second this is 144 frames at each end.
constexpr float EdgeFade = 0.003f; ///< seconds: a one-shot starts and ends at silence
// Samples below this share of the ceiling pass unchanged. A higher value leaves more of the wave
// untouched but less room to bend the peaks in.
constexpr float Knee = 0.6f;       ///< fraction of the ceiling where limiting starts
/// Fades both ends to silence, then takes out what offset is left in the shape of the same fade, so that
/// the mean is zero and the ends stay at zero.
void FadeEdges(Wave& wave) {
    size_t channels = size_t(wave.Channels), frames = wave.Frames();
    // Half the clip at most, so that the two fades never overlap in a very short one.
    size_t fade = std::min(frames / 2, size_t(EdgeFade * float(wave.SampleRate)));
    // Gain of frame i: 0 on the first and last frame, rising in a straight line to 1. With a fade
    // of 144 frames, frame 72 gets 0.5. If the fade is 0 frames long, the comparison holds for
    // every frame and the division is never reached.
    auto weight = [&](size_t i) {
        size_t fromEdge = std::min(i, frames - 1 - i);
        return fromEdge >= fade ? 1.0f : float(fromEdge) / float(fade);
    };
    for (size_t c = 0; c < channels; ++c) {
        double sum = 0, weights = 0;
        for (size_t i = 0; i < frames; ++i) {
            float& sample = wave.Samples[i * channels + c];
            sample *= weight(i);
            sum += sample;
            weights += weight(i);
        }
        // Subtracting offset * weight takes away offset * weights = sum in total, which brings the
        // mean to zero, while the ends have weight 0 and stay silent. The weights can add up to
        // zero: with two frames and a fade of one, both are ends, hence the test.
        float offset = weights > 0 ? float(sum / weights) : 0.0f;
        for (size_t i = 0; i < frames; ++i) wave.Samples[i * channels + c] -= offset * weight(i);
    }
}

} // namespace

// Slides a window over the samples and keeps a running sum of squares, so the cost does not grow
// with the window's length. All channels share one sum, and the result is their common RMS, not
// that of the louder channel.
float LoudestWindowRms(const Wave& wave, float seconds) {
    size_t channels = size_t(wave.Channels);
    // At least one frame, and always whole frames, so that each channel has an equal share of
    // every window.
    size_t window = std::max<size_t>(1, size_t(seconds * float(wave.SampleRate))) * channels;
    // A clip shorter than the window is measured over its whole length, without counting silence
    // after its end.
    window = std::min(window, wave.Samples.size());
    if (window == 0) return 0;
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < wave.Samples.size(); ++i) {
        sum += double(wave.Samples[i]) * wave.Samples[i];
        // The sample that has just left the window is taken out again. The sum is kept in double
        // because rounding errors from these additions and subtractions build up over a long clip.
        if (i >= window) sum -= double(wave.Samples[i - window]) * wave.Samples[i - window];
        // Only full windows count; the first is complete at i = window - 1.
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    return float(std::sqrt(std::max(loudest, 0.0) / double(window)));
}

// Cuts the last stretch off and blends it into the start, so that the jump from the last kept
// frame to frame 0 carries on as the wave once did. With 100 frames and a fold of 10, frames 90 to
// 99 fade out over frames 0 to 9 and 90 frames remain. The clip gets shorter by the fold, so a
// caller who needs an exact length must supply that much more.
void FoldLoop(Wave& wave, float seconds, bool equalPower) {
    size_t channels = size_t(wave.Channels);
    // No more than half the frames, so the tail being read never overlaps the head being written.
    // A fold of 0 skips the blend and leaves the wave as it was.
    size_t fold = std::min(size_t(seconds * float(wave.SampleRate)), wave.Frames() / 2);
    size_t length = wave.Frames() - fold;
    for (size_t i = 0; i < fold; ++i) {
        // The half-frame shift makes the fade symmetric: with a fold of 10, t runs from 0.05 to
        // 0.95.
        float t = (float(i) + 0.5f) / float(fold);
        // Sine and cosine keep the summed power constant, which suits unrelated signals such as
        // noise; at the middle each gain is 0.71. The straight gains add up to 1 and suit parts
        // that match in phase, but would make noise dip by about 3 dB at the middle, where each is
        // 0.5.
        float in = equalPower ? std::sin(t * TwoPi / 4) : t, out = equalPower ? std::cos(t * TwoPi / 4) : 1 - t;
        for (size_t c = 0; c < channels; ++c) {
            float& head = wave.Samples[i * channels + c];
            head = head * in + wave.Samples[(length + i) * channels + c] * out;
        }
    }
    // Must follow the blend, which still reads the frames dropped here.
    wave.Samples.resize(length * channels);
}

// Bends what lies above the knee into the room left under the ceiling. The curve leaves the knee
// with slope 1, so there is no corner, and it approaches the ceiling without passing it. With a
// ceiling of 1 the knee is 0.6, and a sample of 1 becomes 0.6 + 0.4 * tanh(1) = 0.90; a sample of
// -1 becomes -0.90.
void SoftLimit(Wave& wave, float ceiling) {
    float knee = ceiling * Knee, room = ceiling - knee;
    for (float& s : wave.Samples) {
        float magnitude = std::abs(s);
        if (magnitude > knee) s = std::copysign(knee + room * std::tanh((magnitude - knee) / room), s);
    }
}

// Each channel loses its own mean, since the offsets of left and right can differ. Shifting a
// whole channel by a constant does not disturb a loop's seam.
void RemoveDc(Wave& wave) {
    size_t channels = size_t(wave.Channels), frames = wave.Frames();
    if (frames == 0) return;
    for (size_t c = 0; c < channels; ++c) {
        double sum = 0;
        for (size_t i = 0; i < frames; ++i) sum += wave.Samples[i * channels + c];
        float mean = float(sum / double(frames));
        for (size_t i = 0; i < frames; ++i) wave.Samples[i * channels + c] -= mean;
    }
}

// The wave is changed in place, and a loop comes out shorter by its crossfade. Limiting comes
// after scaling and is not made up for, so a clip with high peaks ends a little below LevelDb.
void Finish(Wave& wave, const FinishOptions& options) {
    if (wave.Samples.empty()) return;
    // A loop goes without the high-pass: a filter that starts from rest would treat the first
    // frames after the fold differently from those leading up to the wrap, and open the seam
    // again.
    if (options.Loop)
        FoldLoop(wave, options.Crossfade);
    else {
        // A high-pass well below hearing takes out the slow drift that noise and drive leave behind.
        size_t channels = size_t(wave.Channels);
        // The filter remembers earlier samples, so each channel needs a fresh one and must step
        // over the samples of the others.
        for (size_t c = 0; c < channels; ++c) {
            OnePole block;
            for (size_t i = c; i < wave.Samples.size(); i += channels)
                wave.Samples[i] = block.HighPass(wave.Samples[i], 12, float(wave.SampleRate));
        }
    }
    // Comes before measuring, because an offset would count as loudness and make the gain too
    // small.
    RemoveDc(wave);
    float loudness = LoudestWindowRms(wave);
    // A silent wave has no finite gain that would reach the level, so it is left as it is.
    if (loudness > 0)
        for (float& s : wave.Samples) s *= FromDecibels(options.LevelDb) / loudness;
    // The gain sets the RMS and not the peaks, so single samples can stand well above the ceiling
    // until this step.
    SoftLimit(wave, FromDecibels(options.CeilingDb));
    // Comes last because limiting an uneven wave can bring an offset back, which the fade takes
    // out again. A loop is left alone: fading its ends would put a gap of silence into every
    // round.
    if (!options.Loop) FadeEdges(wave);
}

} // namespace Art
