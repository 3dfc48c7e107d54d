#pragma once
// Solids of revolution: bottles, hydrants, lamp posts, the lighthouse, wheels and tyres. A profile in the
// (radius, height) plane is turned about the y axis.

#include "art/kit/Types.h"

namespace Art {

struct LatheOptions {
    int Segments = 12;          ///< around the axis
    float CreaseDegrees = 40;   ///< profile corners sharper than this stay hard
    bool ClosedProfile = false; ///< the profile's last point joins its first (a tyre's section)
    bool Caps = true;           ///< flat discs where an open profile ends off the axis
};

/// Profile points are (radius, height) in metres, usually from bottom to top; a radius of zero is a point on the
/// axis. The surface faces away from the axis whichever way the profile runs.
MeshData Lathe(const std::vector<Vec2>& profile, const LatheOptions& options = {});

} // namespace Art
