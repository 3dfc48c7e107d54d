#pragma once
// The last steps every generated sound goes through, so that none clips, none sits off centre, loops join
// without a click, and sounds stand at the levels their table gives them. Any thread.

#include "art/sounds/Wave.h"

namespace Art {

struct FinishOptions {
    bool Loop = false;
    float LevelDb = -18;     ///< loudness of the loudest tenth of a second (RMS, dBFS)
    float CeilingDb = -1;    ///< no sample goes above this
    float Crossfade = 0.05f; ///< seconds of a loop's extra tail blended into its head
};

/// For a loop, `wave` holds the loop plus Crossfade seconds more, which this folds back into the start.
void Finish(Wave& wave, const FinishOptions& options);

/// RMS of the loudest window of `seconds`, all channels together.
float LoudestWindowRms(const Wave& wave, float seconds = 0.1f);

/// Folds the last `seconds` of the wave into its start and drops them. Noise wants an equal-power crossfade
/// (its two ends are unrelated); a tone of whole cycles an equal-gain one, or it would swell at the seam.
void FoldLoop(Wave& wave, float seconds, bool equalPower = true);
/// Keeps every sample below `ceiling`: untouched below the knee, bent smoothly above it.
void SoftLimit(Wave& wave, float ceiling);
void RemoveDc(Wave& wave);

} // namespace Art
