#pragma once
// A full-screen pass over a camera's finished picture: colour grading for moods and districts, and a fade
// to a colour for cuts, deaths and loading. Put it on the camera's object; several filters apply in order.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class ScreenFilter : public Component {
public:
    static void Describe(Fields& fields);

    Color Tint{1, 1, 1, 1}; ///< multiplies the picture
    float Saturation = 1;   ///< 0 grey .. 1 as drawn .. >1 stronger
    float Contrast = 1;     ///< around mid-grey
    float Brightness = 1;
    Color Fade{0, 0, 0, 0}; ///< drawn over everything; alpha is the amount

    /// Changes nothing: the pass can be skipped.
    bool Neutral() const;
};

} // namespace Engine
