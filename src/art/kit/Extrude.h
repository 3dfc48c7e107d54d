#pragma once
// Flat shapes given depth: building footprints, signs, window frames, number plates, letters.

#include "art/kit/MeshOps.h"
#include "art/kit/Outline.h"

namespace Art {

struct ExtrudeOptions {
    Art::Axis Axis = Art::Axis::Z; ///< Z: the shape lies in xy and grows along +z; Y: its (x, y) lie on the ground's
                                   ///< (x, z) and it grows up; X: it grows along +x with its y kept up
    float Bevel = 0;               ///< metres taken off each rim, rounded in `BevelSegments` steps
    int BevelSegments = 1;
    float CreaseDegrees = 40;
};

/// A closed solid: the shape's faces at both ends, walls round the outline and round every hole.
MeshData Extrude(const Shape& shape, float depth, const ExtrudeOptions& options = {});

} // namespace Art
