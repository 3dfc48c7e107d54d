#pragma once
// A full-screen pass over a camera's finished picture: colour grading for moods and districts, and a fade
// to a colour for cuts, deaths and loading; or a pass through a fragment shader of its own (a drawn look).
// Put it on the camera's object; several filters apply in order.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>

namespace Engine {

class ScreenFilter : public Component {
public:
    static void Describe(Fields& fields);

    Color Tint{1, 1, 1, 1}; ///< multiplies the picture
    float Saturation = 1;   ///< 0 grey .. 1 as drawn .. >1 stronger
    float Contrast = 1;     ///< around mid-grey
    float Brightness = 1;
    Color Fade{0, 0, 0, 0}; ///< drawn over everything; alpha is the amount
    /// A fragment shader under assets/shaders that draws the pass instead of the grade and fade above; it reads
    /// the picture as uScene and each of Properties as the vec4 u<name>. A shader that does not build leaves
    /// the picture as it was.
    std::string Shader;
    std::map<std::string, Vec4, std::less<>> Properties;

    /// Changes nothing: the pass can be skipped.
    bool Neutral() const;
};

} // namespace Engine
