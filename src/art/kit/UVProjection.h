#pragma once
// Texture coordinates for the few surfaces that carry a pattern (facades, road marks): projected, in metres.

#include "art/kit/Types.h"

namespace Art {

/// Each vertex projected along the axis its normal is closest to, so walls and roofs each get an undistorted map.
void ProjectBoxUVs(MeshData& mesh, float metresPerUnit = 1);

} // namespace Art
