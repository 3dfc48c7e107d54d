#pragma once
// A little room: parallel damped combs into series all-passes, with the right channel's delays offset so
// the room sounds wide. A loop is passed through twice so that its start already carries the tail of its
// end, and the seam stays seamless. Any thread.

#include "art/sounds/Wave.h"

namespace Art {

struct Room {
    float Wet = 0.2f;     ///< 0 dry .. 1 all room
    float Size = 0.5f;    ///< 0 small room .. 1 hall; sets the decay
    float Damping = 0.4f; ///< 0 bright .. 1 dull
};

/// Returns the wave with its room added; a mono wave comes back stereo when `stereo` is set.
Wave AddRoom(const Wave& dry, const Room& room, bool loop, bool stereo);

} // namespace Art
