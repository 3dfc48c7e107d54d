/*
 * Adds reverberation by running the sound through two banks of delay lines, one for each output
 * channel. Both banks hear the same sum of the input channels, so the width comes only from their
 * different delay lengths, while the dry signal keeps its own left and right. The delay lines hold
 * the room's memory for one call: they start silent, and a loop relies on them staying filled from
 * its first pass to its second.
 */
#include "art/sounds/Reverb.h"

#include <array>
#include <vector>

namespace Art {

namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime so the echoes never line up into a buzz.
constexpr std::array<int, 4> CombDelays{1116, 1277, 1422, 1557};
constexpr std::array<int, 2> AllPassDelays{556, 341};
// Lengthens each delay of the right bank: at 32000 Hz the first comb is 809 samples on the left
// and 826 on the right.
constexpr int StereoSpread = 23;

class Comb {
public:
    explicit Comb(size_t length) : line_(length, 0.0f) {}
    float Process(float in, float feedback, float damping) {
        float out = line_[index_];
        // A one-pole low-pass inside the feedback path, so each trip round the line loses more
        // treble, as echoes off soft walls do.
        filtered_ = out * (1 - damping) + filtered_ * damping;
        // The slot is read before it is overwritten, which makes the delay exactly the length of
        // the line. That length must not be zero, or the modulo below fails.
        line_[index_] = in + filtered_ * feedback;
        index_ = (index_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    size_t index_ = 0;
    float filtered_ = 0;
};

class AllPass {
public:
    explicit AllPass(size_t length) : line_(length, 0.0f) {}
    // Smears the combs' separate echoes into a denser tail, with a fixed feedback of a half.
    float Process(float in) {
        float delayed = line_[index_];
        line_[index_] = in + delayed * 0.5f;
        index_ = (index_ + 1) % line_.size();
        return delayed - in;
    }

private:
    std::vector<float> line_;
    size_t index_ = 0;
};

struct Tank {
    std::vector<Comb> Combs;
    std::vector<AllPass> AllPasses;
    // Scaling by the sample rate keeps the echo times, and so the size of the room, the same at
    // other rates.
    Tank(float rateScale, int spread) {
        for (int d : CombDelays) Combs.emplace_back(size_t(float(d + spread) * rateScale));
        for (int d : AllPassDelays) AllPasses.emplace_back(size_t(float(d + spread) * rateScale));
    }
    float Process(float in, float feedback, float damping) {
        float sum = 0;
        for (Comb& comb : Combs) sum += comb.Process(in, feedback, damping);
        for (AllPass& pass : AllPasses) sum = pass.Process(sum);
        return sum;
    }
};

} // namespace

Wave AddRoom(const Wave& dry, const Room& room, bool loop, bool stereo) {
    int channels = (stereo || dry.Channels == 2) ? 2 : 1;
    Wave out;
    out.SampleRate = dry.SampleRate;
    out.Channels = channels;
    out.Samples.assign(dry.Frames() * size_t(channels), 0.0f);
    float rateScale = float(dry.SampleRate) / 44100.0f;
    Tank left(rateScale, 0), right(rateScale, StereoSpread);
    // Size 0..1 gives 0.7..0.98. It has to stay below 1, or the tail would grow instead of dying
    // away.
    float feedback = 0.7f + 0.28f * room.Size;
    // A comb can build a steady input up to 1 / (1 - feedback) times, which is 50 at the largest
    // size, and four of them add up; hence the small input.
    const float inputGain = 0.015f;
    size_t frames = dry.Frames();
    auto input = [&](size_t frame, int channel) {
        return dry.Channels == 2 ? dry.Samples[2 * frame + size_t(channel)] : dry.Samples[frame];
    };
    // A sound that does not loop starts at the second pass, with the room still silent.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < frames; ++i) {
            float inLeft = input(i, 0), inRight = input(i, dry.Channels == 2 ? 1 : 0);
            float wetLeft = left.Process((inLeft + inRight) * inputGain, feedback, room.Damping);
            float wetRight = channels == 2 ? right.Process((inLeft + inRight) * inputGain, feedback, room.Damping) : 0;
            if (pass == 0) continue; // the first pass of a loop only fills the room with its end
            if (channels == 2) {
                // The dry part gives way at half the rate the room comes in: Wet 0.4 mixes 0.8 of
                // the dry sound with 0.4 of the room.
                out.Samples[2 * i] = inLeft * (1 - room.Wet * 0.5f) + wetLeft * room.Wet;
                out.Samples[2 * i + 1] = inRight * (1 - room.Wet * 0.5f) + wetRight * room.Wet;
            } else {
                out.Samples[i] = inLeft * (1 - room.Wet * 0.5f) + wetLeft * room.Wet;
            }
        }
    }
    return out;
}

} // namespace Art
