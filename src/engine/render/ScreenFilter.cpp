/*
 * Registers the filter, describes its fields and tells whether its settings would change the
 * picture.
 */
#include "engine/render/ScreenFilter.h"

namespace Engine {

static const bool screenFilterRegistered = Engine::Register<ScreenFilter>();

void ScreenFilter::Describe(Fields& fields) {
    fields.Add("Tint", &ScreenFilter::Tint)
        .Add("Saturation", &ScreenFilter::Saturation)
        .Add("Contrast", &ScreenFilter::Contrast)
        .Add("Brightness", &ScreenFilter::Brightness)
        .Add("Fade", &ScreenFilter::Fade)
        .Add("Shader", &ScreenFilter::Shader);
}

// Comparisons are exact, so a Saturation of 1.001 is not neutral; Fade's colour is ignored while
// its alpha is zero.
bool ScreenFilter::Neutral() const {
    return Shader.empty() && Tint == Color(1, 1, 1, 1) && Saturation == 1 && Contrast == 1 && Brightness == 1 &&
           Fade.a <= 0;
}

} // namespace Engine
